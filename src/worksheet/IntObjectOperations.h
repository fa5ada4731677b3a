#pragma once

// Operations that the designer pop-up menu of the main window offers on a worksheet object. Each
// is implemented by the object classes that have it; the menu finds it with dynamic_cast and
// leaves any other object alone.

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
