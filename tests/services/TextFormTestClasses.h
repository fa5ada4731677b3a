/*
 * Provides small QObject and QWidget classes whose Qt properties give the text form something to
 * read and write, along with a message recorder and a function that registers the classes. Their
 * setters only store a value, so a test sees exactly what the reader assigned. Q_CLASSINFO entries
 * named Default.X state a property's default next to its declaration, and the fields set the value
 * a new object starts with. RegisterTextFormTestClasses has to run before a text that names these
 * classes is read.
 */
#pragma once

#include "ClassRegistry.h"
#include "ComponentProperties.h"
#include "UtilCollection.h"
#include "UtilMessage.h"
#include "UtilTypes.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <ostream>

// Test failures show texts as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Small classes shaped like worksheet objects, covering every kind of published property the
// text form knows. They stand in for the real worksheet classes in the text form's tests.

// A sub-object written with dotted paths (Font.Size …).
class TTestFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Family READ Family WRITE SetFamily)
    Q_PROPERTY(double Size READ Size WRITE SetSize)
    Q_CLASSINFO("Default.Size", "12")
    Q_PROPERTY(TTestFontStyles Style READ Style WRITE SetStyle)
    Q_CLASSINFO("Default.Style", "[]")

public:
    // Each style is a separate bit, so styles can be combined: fsBold | fsUnderline is 5.
    enum TTestFontStyle
    {
        fsBold = 1,
        fsItalic = 2,
        fsUnderline = 4,
        fsStrikeOut = 8
    };
    Q_DECLARE_FLAGS(TTestFontStyles, TTestFontStyle)
    Q_FLAG(TTestFontStyles)

    explicit TTestFont(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    QString Family() const { return FFamily; }
    void SetFamily(const QString &value) { FFamily = value; }
    double Size() const { return FSize; }
    void SetSize(double value) { FSize = value; }
    TTestFontStyles Style() const { return FStyle; }
    void SetStyle(TTestFontStyles value) { FStyle = value; }

private:
    QString FFamily;
    // Equals the Default.Size entry above. Change both together, or a new font no longer counts as
    // having its default size.
    double FSize = 12;
    // Starts as the empty set, matching the declared default [].
    TTestFontStyles FStyle;
};

// A sub-object holding a sub-object: TextSettings.Font.Size.
class TTestTextSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TTestFont *Font READ Font)
    Q_PROPERTY(TAlphaColor FontColor READ FontColor WRITE SetFontColor)
    Q_CLASSINFO("Default.FontColor", "0xFF000000")

public:
    // The font is created with this object as its parent, so Qt deletes it along with the
    // settings.
    explicit TTestTextSettings(QObject *parent = nullptr)
        : QObject(parent)
        , FFont(new TTestFont(this))
    {
    }
    // There is no setter: the font object stays the same and a reader changes the properties
    // inside it.
    TTestFont *Font() const { return FFont; }
    TAlphaColor FontColor() const { return FFontColor; }
    void SetFontColor(TAlphaColor value) { FFontColor = value; }

private:
    TTestFont *FFont;
    TAlphaColor FFontColor = 0xFF000000;
};

// An item of the Columns collection. Its declared defaults are -1 and True rather than zero and
// false, so a property left out of a text must keep the value set by the field initialisers below.
class TTestColumn : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(int ColumnWidth READ ColumnWidth WRITE SetColumnWidth)
    Q_CLASSINFO("Default.ColumnWidth", "-1")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Default.Visible", "True")

public:
    using TCollectionItem::TCollectionItem;
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value) { FFieldName = value; }
    int ColumnWidth() const { return FColumnWidth; }
    void SetColumnWidth(int value) { FColumnWidth = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }

private:
    QString FFieldName;
    int FColumnWidth = -1;
    bool FVisible = true;
};

class TTestColumns : public TCollection
{
    Q_OBJECT

public:
    using TCollection::TCollection;
    // The cast is unchecked. It holds because CreateItem below makes the items of this collection,
    // and it makes them as TTestColumn.
    TTestColumn *Column(int index) const { return static_cast<TTestColumn *>(Item(index)); }

protected:
    // Lets the base collection add items without knowing their type, for instance when item blocks
    // are read from a text.
    TCollectionItem *CreateItem() override { return new TTestColumn(this); }
};

// A cell of the test layout: which control stands where.
class TTestCell : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QWidget *Control READ Control WRITE SetControl)
    Q_PROPERTY(int Row READ Row WRITE SetRow)
    Q_CLASSINFO("Default.Row", "0")

public:
    using TCollectionItem::TCollectionItem;
    QWidget *Control() const { return FControl; }
    // Stores a reference without taking ownership; the control belongs to its Qt parent.
    void SetControl(QWidget *value) { FControl = value; }
    int Row() const { return FRow; }
    void SetRow(int value) { FRow = value; }

private:
    // Becomes null by itself when the control is deleted, so a cell does not keep a dangling
    // pointer. It is also null until a control has been assigned.
    QPointer<QWidget> FControl;
    int FRow = 0;
};

class TTestCells : public TCollection
{
    Q_OBJECT

public:
    using TCollection::TCollection;
    // Relies on CreateItem in the same way as TTestColumns::Column does.
    TTestCell *Cell(int index) const { return static_cast<TTestCell *>(Item(index)); }

protected:
    TCollectionItem *CreateItem() override { return new TTestCell(this); }
};

// Stands in for the worksheet frame; registered under the frame's stored name.
class TTestFrame : public QWidget, public IComponentLoading
{
    Q_OBJECT
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool LoadSaveSettings READ LoadSaveSettings WRITE SetLoadSaveSettings)
    Q_CLASSINFO("Default.LoadSaveSettings", "False")

public:
    explicit TTestFrame(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
    // A fixed text without a setter, so a value for it in a text has nowhere to go.
    QString IntOptions() const { return QStringLiteral("ioEditPaste"); }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value) { FCaption = value; }
    bool LoadSaveSettings() const { return FLoadSaveSettings; }
    void SetLoadSaveSettings(bool value) { FLoadSaveSettings = value; }

    // Counts calls instead of setting a flag, so a test can tell a single notification from a
    // repeated one.
    void Loading() override { ++LoadingCalls; }
    void Loaded() override { ++LoadedCalls; }
    int LoadingCalls = 0;
    // Never reset here; a test that wants to count from zero needs a new frame.
    int LoadedCalls = 0;

private:
    QString FCaption;
    bool FLoadSaveSettings = false;
};

// Stands in for a data object: every value kind.
class TTestTable : public QWidget, public IComponentLoading
{
    Q_OBJECT
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(TTestAlign Align READ Align WRITE SetAlign)
    Q_CLASSINFO("Default.Align", "None")
    Q_PROPERTY(TTestAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_CLASSINFO("Default.Anchors", "[akLeft, akTop]")
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Default.Active", "False")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Default.Color", "0xFF000000")
    Q_PROPERTY(int MaxRecords READ MaxRecords WRITE SetMaxRecords)
    Q_CLASSINFO("Default.MaxRecords", "10000")
    Q_PROPERTY(qint64 Total READ Total WRITE SetTotal)
    Q_CLASSINFO("Default.Total", "0")
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
    Q_PROPERTY(float Opacity READ Opacity WRITE SetOpacity)
    Q_CLASSINFO("Default.Opacity", "1")
    Q_PROPERTY(TTestFont *Font READ Font)
    Q_PROPERTY(TTestTextSettings *TextSettings READ TextSettings)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(TTestColumns *Columns READ Columns)
    Q_PROPERTY(QByteArray Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(QWidget *Link READ Link WRITE SetLink)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount STORED false)

public:
    enum TTestAlign
    {
        // Values run from 0 to 3 without gaps. This is a plain enumeration holding one value at a
        // time, unlike the anchors below.
        None,
        Top,
        Client,
        MostTop
    };
    Q_ENUM(TTestAlign)
    enum TTestAnchor
    {
        // Powers of two, so that anchors combine as bits: the declared default [akLeft, akTop] is
        // 1 | 2 = 3.
        akLeft = 1,
        akTop = 2,
        akRight = 4,
        akBottom = 8
    };
    Q_DECLARE_FLAGS(TTestAnchors, TTestAnchor)
    Q_FLAG(TTestAnchors)

    explicit TTestTable(QWidget *parent = nullptr)
        : QWidget(parent)
        , FFont(new TTestFont(this))
        , FTextSettings(new TTestTextSettings(this))
        , FColumns(new TTestColumns(this))
    {
    }

    // Lists different options from the frame, grid and label, and like theirs it is read-only.
    QString IntOptions() const
    {
        return QStringLiteral("ioDropToFrame,ioDropToGrid,ioEditCut,ioEditCopy,ioEditDuplicate");
    }
    TTestAlign Align() const { return FAlign; }
    void SetAlign(TTestAlign value) { FAlign = value; }
    TTestAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TTestAnchors value) { FAnchors = value; }
    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value) { FCaption = value; }
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor value) { FColor = value; }
    // A new table returns 20000 while the declared default is 10000. This lets a test tell a
    // property that was never assigned from one that was set to its default.
    int MaxRecords() const { return FMaxRecords; }
    void SetMaxRecords(int value) { FMaxRecords = value; }
    // A 64-bit property, so it takes whole numbers that MaxRecords cannot hold.
    qint64 Total() const { return FTotal; }
    void SetTotal(qint64 value) { FTotal = value; }
    double Width() const { return FWidth; }
    // Only stores the number; the widget's real size is not touched.
    void SetWidth(double value) { FWidth = value; }
    // Float rather than double, so a test should compare it with values such as 0.5 or 0.75 that a
    // float holds exactly.
    float Opacity() const { return FOpacity; }
    void SetOpacity(float value) { FOpacity = value; }
    TTestFont *Font() const { return FFont; }
    TTestTextSettings *TextSettings() const { return FTextSettings; }
    QStringList Lines() const { return FLines; }
    void SetLines(const QStringList &value) { FLines = value; }
    // Returns the table's own collection, which is filled in place because there is no setter.
    TTestColumns *Columns() const { return FColumns; }
    QByteArray Picture() const { return FPicture; }
    void SetPicture(const QByteArray &value) { FPicture = value; }
    QWidget *Link() const { return FLink; }
    void SetLink(QWidget *value) { FLink = value; }
    // Declared STORED false, so it is not part of the text form even though it has a setter. A
    // value assigned in code is lost when the object is written and read back.
    int RowCount() const { return FRowCount; }
    void SetRowCount(int value) { FRowCount = value; }

    void Loading() override { ++LoadingCalls; }
    void Loaded() override { ++LoadedCalls; }
    int LoadingCalls = 0;
    int LoadedCalls = 0;

private:
    TTestAlign FAlign = None;
    // Must agree with the Default.Anchors entry, as the other initialisers here do with theirs,
    // apart from FMaxRecords.
    TTestAnchors FAnchors = TTestAnchors(akLeft | akTop);
    bool FActive = false;
    QString FCaption;
    TAlphaColor FColor = 0xFF000000;
    int FMaxRecords = 20000; // differs from the declared default on purpose
    qint64 FTotal = 0;
    // Width has no declared default; 0 is simply its starting value.
    double FWidth = 0;
    float FOpacity = 1;
    // This and the next two are created in the constructor as children of the table, never
    // replaced, and deleted with it.
    TTestFont *FFont;
    TTestTextSettings *FTextSettings;
    TTestColumns *FColumns;
    QStringList FLines;
    QByteArray FPicture;
    // A reference to a widget owned elsewhere, which turns null when that widget is deleted.
    QPointer<QWidget> FLink;
    int FRowCount = 0;
};

// Stands in for the cell layout: it parents other objects and refers to them from its cells.
class TTestGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(TTestCells *Cells READ Cells)

public:
    explicit TTestGrid(QWidget *parent = nullptr)
        : QWidget(parent)
        , FCells(new TTestCells(this))
    {
    }
    QString IntOptions() const
    {
        return QStringLiteral("ioDropToFrame,ioDropToGrid,ioEditCut,ioEditCopy,ioEditPaste,"
                              "ioEditDuplicate,ioEditClear,ioLayout,ioPopup");
    }
    // Each cell refers to a control by pointer, so the grid can describe its layout separately
    // from the Qt tree that owns the controls.
    TTestCells *Cells() const { return FCells; }

private:
    TTestCells *FCells;
};

// Stands in for a plain object.
class TTestLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString IntOptions READ IntOptions)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    explicit TTestLabel(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
    // Unlike the table, offers ioLayout and neither of the ioDropTo options.
    QString IntOptions() const { return QStringLiteral("ioEditCut,ioEditCopy,ioLayout"); }
    QString Text() const { return FText; }
    void SetText(const QString &value) { FText = value; }

private:
    QString FText;
};

// A component that is not a visual control (like a chart series).
class TTestSeries : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)

public:
    // Takes any QObject as its parent, so a series can stand under a frame. The reverse does not
    // work: a widget cannot be created under a series.
    explicit TTestSeries(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value) { FFieldName = value; }

private:
    QString FFieldName;
};

// Records the messages shown while it lives, instead of showing message boxes.
class TMessageCapture : public IMessagePresenter
{
public:
    // SetMessagePresenter installs this object and returns the one it replaces, which is kept for
    // the destructor.
    TMessageCapture()
        : FPrevious(SetMessagePresenter(this))
    {
    }
    // Nested captures must end in reverse order. If an outer one went first, the inner one would
    // later reinstall a pointer to a destroyed object.
    ~TMessageCapture() override { SetMessagePresenter(FPrevious); }
    // A copy would not be the installed presenter, yet its destructor would put the previous one
    // back too early.
    TMessageCapture(const TMessageCapture &) = delete;
    TMessageCapture &operator=(const TMessageCapture &) = delete;

    void ShowMessage(const QString &text) override { Messages.append(text); }
    // Goes into the same list as plain messages, so their order is kept. It answers Ok at once,
    // whichever buttons were offered, so a test never waits for input.
    int Confirm(const QString &text, QMessageBox::StandardButtons) override
    {
        Messages.append(text);
        return QMessageBox::Ok;
    }

    // Oldest first, and never cleared here; a test that loads twice has to allow for the earlier
    // entries.
    QStringList Messages;

private:
    // Not owned. It has to outlive this object, since the destructor hands it back.
    IMessagePresenter *FPrevious;
};

// Registers the test classes with the program's registry (a second call changes nothing).
inline void RegisterTextFormTestClasses()
{
    // The names given here are the ones used in texts: an object line says TIntLabel, not
    // TTestLabel. Fonts, text settings, columns and cells are not registered, because their owners
    // create them.
    RegisterClasses({ClassRegistration<TTestFrame>(QStringLiteral("TIntFrame")),
                     ClassRegistration<TTestTable>(QStringLiteral("TIntTable")),
                     ClassRegistration<TTestGrid>(QStringLiteral("TIntGrid")),
                     ClassRegistration<TTestLabel>(QStringLiteral("TIntLabel")),
                     ClassRegistration<TTestSeries>(QStringLiteral("TIntBarSeries"))});
}
