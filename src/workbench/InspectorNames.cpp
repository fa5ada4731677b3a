/*
 * Decides which properties the inspector lists for an object, from a fixed table of class names
 * and comma-separated property names. ClassChain turns an object into the names of its class and
 * ancestors, InspectorEntries matches that chain against the table, and InspectorNames merges the
 * matching lists into one. An empty result means no restriction, not that nothing is shown, and
 * InspectorRows relies on that. CheckInspectorNames compares the merged list with what the object
 * publishes, but only reports. InspectorClassText walks the same chain for another end, the class
 * name a row records.
 */
#include "InspectorNames.h"

#include "ComponentProperties.h"
#include "Language.h"
#include "UtilGlobals.h"
#include "UtilMessage.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>

namespace {

struct TCatalogueEntry
{
    // Compared whole and case-sensitively with the name from the meta-object. A renamed class
    // stops matching, and if no ancestor matches either, the inspector shows everything for it.
    const char16_t *ClassName;
    const char16_t *Names; // comma-separated, alphabetical
};

// The properties a designer sees, per class.
constexpr TCatalogueEntry Catalogue[] = {
    {u"TAreaSeries",
     u"Active,AreaLinesPen,DateCalc,DateOffset,Division,DivisionFixed,Field,FieldCalc,FieldCaption,"
     u"FieldSort,Format,GroupCaption,Groups,HorizAxis,LinePen,Marks,MultiArea,PercentFormat,"
     u"Pointer,SeriesColor,ShowInLegend,StackGroup,Stairs,Transparency,VertAxis,VisualScript"},
    {u"TBarSeries",
     u"Active,BarPen,BarWidthPercent,ColorEachPoint,DateCalc,DateOffset,Division,DivisionFixed,"
     u"Field,FieldCalc,FieldCaption,FieldSort,Format,GroupCaption,Groups,HorizAxis,Marks,"
     u"MarksLocation,MarksOnBar,MultiBar,Pattern,PercentFormat,SeriesColor,ShowInLegend,StackGroup,"
     u"Transparency,VertAxis,VisualScript"},
    {u"TChartAxis", u"AxisValuesFormat,Grid,Inverted,Labels,LabelsAlternate,LabelsAngle,LabelsFont,"
                    u"LabelsMultiLine,Maximum,Minimum,Ticks,Visible"},
    {u"TChartLegend", u"Alignment,Font,Frame,LegendStyle,TextStyle,Visible"},
    {u"TChartTitle", u"Font,Text,Visible"},
    {u"TFont", u"Size,Style"},
    {u"THorizBarSeries",
     u"Active,BarPen,BarWidthPercent,ColorEachPoint,DateCalc,DateOffset,Division,DivisionFixed,"
     u"Field,FieldCalc,FieldCaption,FieldSort,Format,GroupCaption,Groups,HorizAxis,Marks,"
     u"MarksLocation,MarksOnBar,MultiBar,Pattern,PercentFormat,SeriesColor,ShowInLegend,StackGroup,"
     u"Transparency,VertAxis,VisualScript"},
    {u"TIntAttributesFilter",
     u"Caption,Color,Fixed,LoadSaveSettings,Name,Orientation,Print,Reference,TextSettings"},
    {u"TIntButton", u"Action,Color,Name,Parameter1,Parameter2,ReplaceText,Text,TextSettings"},
    {u"TIntChart",
     u"Action,Active,AxisBehind,AxisVisible,BottomAxis,ColorSchema,CommandStatistic,CommandText,"
     u"GroupsToFilters,Hover,LeftAxis,Legend,MaxRecords,Name,NullFactor,Nulls,Parallel,Parameter1,"
     u"Parameter2,Printable,PrinterCaption,PrinterOrientation,RightAxis,Subtable,Table,"
     u"Tablecalculation,Title,TopAxis,View3D,View3DOptions,View3DWalls,VisualScript,ZoomOnClick"},
    {u"TIntColorRange", u"Color,Max,Min"},
    {u"TIntFieldFilter",
     u"Caption,Color,FilterKind,Fixed,LoadSaveSettings,Name,Print,Reference,TextSettings"},
    {u"TIntFrame", u"Infos,LoadSaveSettings,Version"},
    {u"TIntGrid", u"Color,Name"},
    {u"TIntImage", u"Action,Name,Opacity,Parameter1,Parameter2,WrapMode"},
    {u"TIntItemsFilter",
     u"Caption,Color,Day,Details,Fixed,Format,FormatCaption,LoadActual,LoadActualOffset,"
     u"LoadSaveSettings,MultiSelect,Name,NotEmpty,Orientation,Print,Reference,TextSettings"},
    {u"TIntLabel", u"BorderColor,BorderWidth,Margin,Name,TextSettings"},
    {u"TIntLabelItem", u"DrilldownFilter,Field,FieldCaption,FieldSort,Format"},
    {u"TIntLineSeries",
     u"Active,DateCalc,DateOffset,Division,DivisionFixed,Field,FieldCalc,FieldCaption,FieldSort,"
     u"Format,GroupCaption,Groups,HorizAxis,LinePen,Marks,PercentFormat,Pointer,SeriesColor,"
     u"ShowInLegend,Stairs,Transparency,VertAxis,VisualScript"},
    {u"TIntMapChart",
     u"CommandStatistic,CommandText,DefaultColor,EmptyColor,Font,GreaterColor,GreaterValue,"
     u"GroupsToFilters,Labels,LabelsBackground,LessColor,LessValue,MaxRecords,Name,NullFactor,"
     u"Nulls,Parallel,Printable,PrinterCaption,PrinterOrientation,Reference,ReferenceFormat,"
     u"Subtable,Table,Tablecalculation,Value,VisualScript,WrapMode,ZoomOnClick"},
    {u"TIntPieSeries",
     u"Active,DateCalc,DateOffset,Division,DivisionFixed,ExplodeBiggest,Field,FieldCalc,"
     u"FieldCaption,FieldSort,Format,GroupCaption,Groups,Marks,PercentFormat,PieMarks,PiePen,"
     u"SeriesColor,ShowInLegend,Transparency,VisualScript"},
    {u"TIntSpark",
     u"AppDrilldown,ColumnAutoWidth,CommandStatistic,CommandText,GroupsToFilters,Layout,"
     u"LoadSaveSettings,MaxRecords,Name,NullFactor,Nulls,Options,Parallel,Printable,PrinterCaption,"
     u"PrinterOrientation,RowHeight,Subtable,Table,Tablecalculation,TextSettings,VisualScript"},
    {u"TIntSparkColumn", u"Chart,ColumnVisible,ColumnWidth,DrilldownFilter,Enabled,Field,"
                         u"FieldCaption,FieldSort,Format,HeaderHorzAlign,SortOrder,TextColor"},
    {u"TIntSparkItem", u"Color,DateCalc,DateOffset,Division,DivisionFixed,Field,FieldCalc,"
                       u"FieldCaption,Groups,MaxColor,MinColor,NegativeColor,Visible,VisualScript"},
    {u"TIntTab", u"Text,Visible"},
    {u"TIntTabControl", u"Name,TabPosition"},
    {u"TIntTable", u"AppDrilldown,ColumnAutoWidth,CommandStatistic,CommandText,GroupsToFilters,"
                   u"LoadSaveSettings,MaxRecords,Name,NullFactor,Nulls,Options,Parallel,Printable,"
                   u"PrinterCaption,PrinterOrientation,ReadOnly,RowHeight,Subtable,Table,"
                   u"Tablecalculation,TextSettings,VisualScript"},
    {u"TIntTableColumn",
     u"ColumnVisible,ColumnWidth,DateCalc,DateOffset,Division,DivisionFixed,DrilldownFilter,"
     u"Enabled,Field,FieldCalc,FieldCaption,FieldSort,Format,GreaterArrow,GreaterColor,"
     u"GreaterValue,GroupCaption,Groups,HeaderHorzAlign,IsGroup,IsSum,ItemEditing,Layout,LessArrow,"
     u"LessColor,LessValue,SortOrder,Sorting,SparkFields,SummaryCalc,TextColor,VisualScript"},
    {u"TIntTableFilter", u"AllFilters,Help,Name,Orientation,Subtable,Table"},
    {u"TIntTile", u"Action,Color,ColorLink,GreaterColor,GreaterValue,LessColor,LessValue,Name,"
                  u"Parameter1,Parameter2,SparkLines,SparkLink,Text1,Text1Link,Text1Size,Text2,"
                  u"Text2Link,Text2Size,Text3,Text3Link,Text3Size,Text4,Text4Link,Text4Size,Text5,"
                  u"Text5Link,Text5Size,Text6,Text6Link,Text6Size"},
    {u"TIntTree",
     u"AppDrilldown,ColumnAutoWidth,CommandStatistic,CommandText,DrilldownFilter,GroupsToFilters,"
     u"Indent,Invisibles,ItemFactor,KpisItalic,Level,LoadSaveSettings,Name,NullFactor,Nulls,"
     u"Options,Parallel,Printable,PrinterCaption,PrinterOrientation,ReadOnly,RowHeight,Subtable,"
     u"Subtree,SubtreeExpand,SumsBold,SumsBottom,SumsOnly,Table,Tablecalculation,TextSettings,"
     u"TopFromFilter,Tree,VisualScript"},
    {u"TIntTreeColumn",
     u"ColumnVisible,ColumnWidth,DateCalc,DateOffset,Division,DivisionFixed,Enabled,Field,"
     u"FieldCalc,FieldCaption,Format,GreaterArrow,GreaterColor,GreaterValue,GroupCaption,Groups,"
     u"HeaderHorzAlign,ItemEditing,Layout,LessArrow,LessColor,LessValue,SparkFields,SumEditing,"
     u"TextColor,VisualScript"},
    {u"TIntTreeFilter",
     u"Caption,Color,Details,Fixed,Format,FormatCaption,Invisibles,Level,LoadSaveSettings,"
     u"MultiSelect,Name,NotEmpty,Orientation,Print,Reference,SumsOnly,TextSettings,UseFactor"},
    {u"TIntValue", u"Action,Active,ArrowColor,ArrowPosition,ArrowSize,BorderColor,BorderWidth,"
                   u"ChartColor,ChartMargin,ChartPercentColor,ChartSize,ChartVisible,Color,"
                   u"ColorValue,CommandStatistic,CommandText,GreaterArrow,GreaterArrowColor,"
                   u"GreaterTextColor,GreaterValue,GroupsToFilters,Header,LessArrow,LessArrowColor,"
                   u"LessTextColor,LessValue,Margin,Name,NullFactor,Parallel,Parameter1,Parameter2,"
                   u"Subtable,Table,Tablecalculation,TextColor,TextSettings,Value,VisualScript"},
    {u"TIntValueItem", u"DateCalc,DateOffset,Division,DivisionFixed,Field,FieldCalc,FieldCaption,"
                       u"Format,Groups,VisualScript"},
    {u"TIntWaterfall",
     u"Action,AxisBehind,AxisVisible,BottomAxis,ColorSchema,Hover,LastNegativeColor,"
     u"LastPositiveColor,LeftAxis,Legend,Name,Nulls,Parameter1,Parameter2,Printable,PrinterCaption,"
     u"PrinterOrientation,RightAxis,Title,TopAxis,View3D,View3DOptions,View3DWalls,ZoomOnClick"},
    {u"TPieMarks", u"InsideSlice,Rotated"},
    {u"TSeriesMarks", u"Font,Style,Visible"},
    {u"TSeriesPointerItems", u"HorizSize,Style,VertSize,Visible"},
    {u"TTeeBrush", u"Color,Gradient,Kind"},
    {u"TTeeFont", u"Name,Size,Style"},
    {u"TTeeHover", u"Visible"},
    {u"TTeePen", u"Visible,Width"},
    {u"TTextSettings", u"Font,FontColor,HorzAlign,VertAlign,WordWrap"},
    {u"TView3DOptions",
     u"Elevation,HorizOffset,OrthoAngle,Orthogonal,Perspective,Rotation,Tilt,VertOffset,Zoom"},
};

// The classes whose name the rows record for objects of their own or a derived class.
constexpr const char16_t *RecordedClasses[] = {
    u"TAreaSeries", u"TBarSeries",    u"THorizBarSeries",     u"TChartAxis", u"TChartLegend",
    u"TChartTitle", u"TSeriesMarks",  u"TSeriesPointerItems", u"TTeeBrush",  u"TTeeFont",
    u"TTeePen",     u"TTextSettings", u"TView3DOptions",
};

// Splits on the bare comma without trimming, so a blank after a comma would become part of the
// next name and that name would match no property. Long lists are built from adjacent literals:
// without the comma at the end of a piece, "FieldCaption" and "FieldSort" would fuse into one
// name.
QStringList SplitNames(const char16_t *names)
{
    return QString::fromUtf16(names).split(u',');
}

// The worksheet's series stand for the charting library's series classes they are drawn as:
// the catalogue's entries and the rows' class text name those.
constexpr std::pair<const char16_t *, const char16_t *> SeriesBases[] = {
    {u"TIntAreaSeries", u"TAreaSeries"},
    {u"TIntBarSeries", u"TBarSeries"},
    {u"TIntHorizBarSeries", u"THorizBarSeries"},
};

// The class names an object is of: its own and its ancestors', each followed by the library
// class it stands for, if any.
QStringList ClassChain(const QObject *object)
{
    QStringList chain;
    // superClass() is null above QObject, which ends the walk. The object itself is not checked
    // here, so callers have to rule out null first.
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        const QString name = QLatin1StringView(meta->className());
        chain.append(name);
        for (const auto &[own, base] : SeriesBases) {
            // The library name goes in right behind the worksheet class, ahead of the real
            // ancestors: a TIntBarSeries gives TIntBarSeries, TBarSeries, then its superclasses.
            // InspectorClassText takes the first hit and so depends on this order.
            if (name == QString::fromUtf16(own))
                chain.append(QString::fromUtf16(base));
        }
    }
    return chain;
}

} // namespace

QStringList InspectorCatalogueClasses()
{
    QStringList classes;
    for (const TCatalogueEntry &entry : Catalogue)
        classes.append(QString::fromUtf16(entry.ClassName));
    return classes;
}

// Looks up one class by its exact name, without ancestors or the library series names:
// "TIntBarSeries" gives an empty list, although a TIntBarSeries object does use the TBarSeries
// entry.
QStringList InspectorCatalogueNames(const QString &className)
{
    for (const TCatalogueEntry &entry : Catalogue) {
        if (className == QString::fromUtf16(entry.ClassName))
            return SplitNames(entry.Names);
    }
    return {};
}

// Loops over the table rather than the chain, so the result follows table order and holds an entry
// once however often the chain names its class. Null gives an empty list.
QStringList InspectorEntries(const QObject *object)
{
    QStringList entries;
    if (!object)
        return entries;
    const QStringList chain = ClassChain(object);
    for (const TCatalogueEntry &entry : Catalogue) {
        const QString className = QString::fromUtf16(entry.ClassName);
        if (chain.contains(className))
            entries.append(className);
    }
    return entries;
}

// Since the entries are merged, a derived class needs an entry only for what it adds to its
// ancestors' entries. An entry cannot hide an inherited name: the union can only grow.
QStringList InspectorNames(const QObject *object, bool all)
{
    QStringList names;
    if (!object || all)
        return names;
    for (const QString &entry : InspectorEntries(object))
        names.append(InspectorCatalogueNames(entry));
    // Two matching entries may both hold a name, and the result must carry it once.
    // removeDuplicates does not need sorted input; the sorting fixes the order that callers get.
    names.sort();
    names.removeDuplicates();
    // Runs on the merged list, so a name is reported once even when several entries hold it.
    // Missing names stay in the list; in InspectorRows they match no property.
    CheckInspectorNames(object, names);
    return names;
}

bool InspectorPublishes(const QObject *object, const QString &name)
{
    if (!object)
        return false;
    // A component's name is listed under "Name" but InspectorRow reads it from objectName(), so it
    // counts as published without a look at the meta-object.
    if (name == u"Name" && IsComponent(object))
        return true;
    return FindPublishedProperty(object->metaObject(), name).has_value();
}

void CheckInspectorNames(const QObject *object, const QStringList &names)
{
    // Outside debug mode no property is looked up at all. An empty list means that everything is
    // shown, which leaves no names to verify.
    if (!DebugMode || !object || names.isEmpty())
        return;
    QStringList missing;
    for (const QString &name : names) {
        if (!InspectorPublishes(object, name))
            missing.append(name);
    }
    if (missing.isEmpty())
        return;
    missing.sort();
    // Names the object's own class, not the entry the name came from. A name that is wrong in an
    // ancestor's entry is reported under the derived class, so the ancestors' entries have to be
    // searched too.
    ShowError(Ln(QStringLiteral("Inspector not found.")) + u'\n' + Ln(QStringLiteral("Class")) +
              u": " + QLatin1StringView(object->metaObject()->className()) + u"\n\n" +
              missing.join(u'\n'));
}

// Takes the first recorded name, from the object's own class outwards. For a TIntBarSeries its own
// name has no catalogue entry and is passed over; the next one, TBarSeries, is in RecordedClasses
// and is returned. A TIntLineSeries has its own entry and keeps its name.
QString InspectorClassText(const QObject *object)
{
    if (!object)
        return {};
    for (const QString &name : ClassChain(object)) {
        // A name is recorded through RecordedClasses, or through the prefix TInt together with a
        // catalogue entry. Adding a TInt class to the catalogue therefore also changes the class
        // text of its objects. TFont, TPieMarks and TTeeHover have entries but pass neither test.
        const bool recorded =
            std::any_of(std::begin(RecordedClasses), std::end(RecordedClasses),
                        [&](const char16_t *c) { return name == QString::fromUtf16(c); }) ||
            (name.startsWith(u"TInt") && name != u"TIntColorRange" && name != u"TIntWaterfall" &&
             !InspectorCatalogueNames(name).isEmpty());
        if (recorded)
            return name;
    }
    // Reached when no class in the chain is recorded. A TIntWaterfall, which the test above skips,
    // still gets its own name here as long as none of its ancestors is recorded.
    return QLatin1StringView(object->metaObject()->className());
}
