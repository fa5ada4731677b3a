#pragma once

#include <QString>

class QObject;

// Operations that the designer pop-up menu of the main window and the button actions offer on a
// worksheet object. Each is implemented by the object classes that have it; the menu finds it with
// dynamic_cast and leaves any other object alone.

// Takes over the look of the worksheet template in force (TemplateValues).
class ITemplateObject
{
public:
    virtual ~ITemplateObject() = default;
    virtual void LoadTemplate() = 0;
};

// Opens the object's column settings dialog (record tables, trees, sparkline grids).
class ICustomizeObject
{
public:
    virtual ~ICustomizeObject() = default;
    virtual void Customize() = 0;
};

// Opens the object's view filter editor (record tables).
class IViewFilterObject
{
public:
    virtual ~IViewFilterObject() = default;
    virtual void Filter() = 0;
};

// Opens the object's zoom dialog (business charts, map charts, waterfalls).
class IZoomObject
{
public:
    virtual ~IZoomObject() = default;
    virtual void OpenZoom() = 0;
};

// Scrolls the object's content by whole pixels, animated where the object can (record tables,
// trees, sparkline grids); used by the scroll button actions.
class IScrollObject
{
public:
    virtual ~IScrollObject() = default;
    virtual void ScrollContentBy(int dx, int dy) = 0;
};

// Opens drill-down on the object's current cell or point (record tables, trees, sparkline grids).
class IDrilldownObject
{
public:
    virtual ~IDrilldownObject() = default;
    virtual void Drilldown() = 0;
};

// Opens the cell input dialog for the current cell (record tables, trees).
class IInputObject
{
public:
    virtual ~IInputObject() = default;
    virtual void OpenInput() = 0;
};

// Opens the text dialog for the column whose field caption is given (record tables, trees).
class ITextObject
{
public:
    virtual ~ITextObject() = default;
    virtual void OpenText(const QString &fieldCaption) = 0;
};

// Shows the object's figures by another dimension (charts, sparkline grids, record tables).
class IDimensionObject
{
public:
    virtual ~IDimensionObject() = default;
    virtual void ChangeDimension(const QString &dimension) = 0;
};

// Draws the sparklines over another dimension (sparkline grids).
class ISparkDimensionObject
{
public:
    virtual ~ISparkDimensionObject() = default;
    virtual void ChangeSparkDimension(const QString &dimension) = 0;
};

// Shares a picture of the object, asking where to save it (charts, map charts, sparkline grids,
// record tables, trees).
class IShareObject
{
public:
    virtual ~IShareObject() = default;
    virtual void ShareObject() = 0;
};

// Opens the tree picker of a tree object for the given sender (trees).
class ITreeReferenceObject
{
public:
    virtual ~ITreeReferenceObject() = default;
    virtual void TreeReference(QObject *sender) = 0;
};
