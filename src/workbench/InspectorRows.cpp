/*
 * Turns the properties of an object into inspector rows: the caption, the control that edits the
 * value, its text, its choices and the dialog behind its button. InspectorRows collects and orders
 * the names and drops the hidden ones, InspectorRow finds the property and its kind, and ValueRow,
 * with ObjectRow for object values, fills in the rest by kind. Rows are snapshots: values are read
 * here and not written. Dialogs are given by form class name, the key OpenInspectorDialog looks
 * them up by.
 */
#include "InspectorRows.h"

#include "InspectorNames.h"
#include "Language.h"
#include "UtilColorText.h"
#include "UtilGlobals.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>

#include <algorithm>
#include <initializer_list>

namespace {

using TClassNames = std::initializer_list<const char *>;

// Membership here has several effects at once: the properties Excluded hides, which rows get a
// format box, the formats offered and the dialog for VisualScript.
constexpr TClassNames SeriesClasses = {"TIntAreaSeries", "TIntBarSeries", "TIntHorizBarSeries",
                                       "TIntLineSeries", "TIntPieSeries", "TChartSeries"};
constexpr TClassNames DataClasses = {"TIntChart",       "TIntMapChart", "TIntSpark", "TIntTable",
                                     "TIntTableFilter", "TIntTree",     "TIntValue"};

bool IsSeries(const QObject *object)
{
    return InheritsAny(object, SeriesClasses);
}

// Whether the root object's kind hides the property: charts never show their decoration
// properties, chart series neither nor their chart.
bool Excluded(const QObject *root, const QString &name)
{
    static const QStringList chartWords = {QStringLiteral("Emboss"), QStringLiteral("Gradient"),
                                           QStringLiteral("Shadow"), QStringLiteral("SubGradient")};
    const bool chart = InheritsAny(root, {"TIntChart", "TIntWaterfall", "TChart"});
    const bool series = IsSeries(root);
    if (!chart && !series)
        return false;
    if (series && name.contains(u"ParentChart"))
        return true;
    // Matches parts of names, case-sensitively, so "Gradient" also hides a longer name that
    // contains it. The test goes by the root, not by the object shown: a TTeeBrush reached from a
    // chart loses its Gradient row.
    return std::any_of(chartWords.begin(), chartWords.end(),
                       [&name](const QString &word) { return name.contains(word); });
}

QString EnumKeys(const QMetaEnum &metaEnum, int value)
{
    if (metaEnum.isFlag()) {
        QStringList keys;
        for (int i = 0; i < metaEnum.keyCount(); ++i) {
            const int flag = metaEnum.value(i);
            // A key with the value 0 has to be left out, because (value & 0) == 0 would make it
            // match every value. Keys that combine bits are listed beside their parts: with A=1,
            // B=2 and AB=3, the value 3 gives "A,B,AB", and 0 gives an empty text.
            if (flag != 0 && (value & flag) == flag)
                keys.append(QString::fromLatin1(metaEnum.key(i)));
        }
        return keys.join(u',');
    }
    return QString::fromLatin1(metaEnum.valueToKey(value));
}

QStringList EnumNames(const QMetaEnum &metaEnum)
{
    QList<std::pair<int, QString>> values;
    for (int i = 0; i < metaEnum.keyCount(); ++i)
        values.append({metaEnum.value(i), QString::fromLatin1(metaEnum.key(i))});
    // Orders the choices by value; the stable sort keeps keys that share a value as declared. With
    // B=2, A=0, C=2 the list is A, B, C, so a position in it is not the enum value.
    std::stable_sort(values.begin(), values.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList names;
    for (const auto &value : values)
        names.append(value.second);
    return names;
}

QString ColumnKind(const QObject *object)
{
    const QMetaProperty property = FindMetaProperty(object, QStringLiteral("Kind"));
    // With the empty kind returned here InspectorFormats offers a column no formats at all, since
    // it equals none of the kinds compared there.
    if (!property.isValid())
        return {};
    return property.isEnumType() ? EnumKeys(property.enumerator(), property.read(object).toInt())
                                 : property.read(object).toString();
}

// The dialog of a string property's picker button, or empty for a plain edit.
QString StringDialog(const QObject *object, const QString &name)
{
    if (name == u"Name")
        return QStringLiteral("TEditorNameForm");
    if (name == u"Reference" && InheritsAny(object, {"TIntAttributesFilter", "TIntItemsFilter"}))
        return QStringLiteral("TEditorDimensionReferenceForm");
    if (name == u"DrilldownFilter" &&
        InheritsAny(object, {"TIntLabelItem", "TIntSparkColumn", "TIntTableColumn", "TIntTree"}))
        return QStringLiteral("TEditorDrilldownReferenceForm");
    if (name == u"Subtable" && InheritsAny(object, DataClasses))
        return QStringLiteral("TEditorSubtableReferenceForm");
    if (name == u"Subtree" && InheritsAny(object, {"TIntTree", "TIntTreeFilter"}))
        return QStringLiteral("TEditorSubtreeReferenceForm");
    if (name == u"Tablecalculation" && InheritsAny(object, DataClasses))
        return QStringLiteral("TEditorTablecalculationReferenceForm");
    if (name == u"Reference" && InheritsAny(object, {"TIntMapChart"}))
        return QStringLiteral("TEditorTableDimensionReferenceForm");
    if (name == u"Table" && InheritsAny(object, DataClasses))
        return QStringLiteral("TEditorTableReferenceForm");
    if (name == u"SparkLink" && InheritsAny(object, {"TIntTile"}))
        return QStringLiteral("TEditorTileSparkForm");
    if (name == u"Reference" && InheritsAny(object, {"TIntTreeFilter"}))
        return QStringLiteral("TEditorTreeFilterReferenceForm");
    if (name == u"Tree" && InheritsAny(object, {"TIntTree"}))
        return QStringLiteral("TEditorTreeReferenceForm");
    if ((name == u"Value" && InheritsAny(object, {"TIntMapChart", "TIntValue"})) ||
        (name == u"ColorValue" && InheritsAny(object, {"TIntValue"})))
        return QStringLiteral("TEditorValueItemForm");
    return {};
}

bool IsFormatRow(const QObject *object, const QString &name)
{
    if (name == u"AxisValuesFormat")
        return InheritsAny(object, {"TChartAxis"});
    if (name == u"ReferenceFormat")
        return InheritsAny(object, {"TIntMapChart"});
    return name == u"Format" &&
           (IsSeries(object) ||
            InheritsAny(object, {"TIntLabelItem", "TIntSparkColumn", "TIntTableColumn",
                                 "TIntTreeColumn", "TIntValueItem", "TIntWaterfall"}));
}

// The dialog of a string-list property's button and the button's text.
std::pair<QString, QString> StringsDialog(const QObject *object, const QString &name)
{
    if (name == u"SparkFields" && InheritsAny(object, {"TIntTableColumn", "TIntTreeColumn"}))
        return {QStringLiteral("TEditorSparkFieldsForm"), QStringLiteral("(Fields)")};
    if (name == u"SummaryCalc" && InheritsAny(object, {"TIntTableColumn"}))
        return {QStringLiteral("TEditorSummaryCalcForm"), QStringLiteral("(Calc)")};
    if (name == u"ViewFilter" && InheritsAny(object, {"TIntTable"}))
        return {QStringLiteral("TEditorViewFilterForm"), QStringLiteral("(Filter)")};
    if (name == u"VisualScript" &&
        (IsSeries(object) ||
         InheritsAny(object, {"TIntChart", "TIntMapChart", "TIntSpark", "TIntSparkColumn",
                              "TIntSparkItem", "TIntTable", "TIntTableColumn", "TIntTree",
                              "TIntTreeColumn", "TIntValue", "TIntValueItem"})))
        return {QStringLiteral("TEditorVisualForm"), QStringLiteral("(Visual)")};
    // A name tested above also ends here when the object's class is not among those listed for it.
    // The bracketed text is a fixed caption; the row does not show the list's content.
    return {QStringLiteral("TEditorStringsForm"), QStringLiteral("(Strings)")};
}

void ObjectRow(TInspectorRow &row, const QObject *object, QObject *value)
{
    row.ItemObject = value;
    // Overrides the writable flag that InspectorRow stored, so the row of an object property
    // without a setter is enabled too.
    row.Enabled = true;
    if (!value) {
        row.Control = TRowControl::Nothing;
    } else if (value->inherits("TIntDirectLink")) {
        row.Control = TRowControl::Picker;
        row.Dialog = QStringLiteral("TEditorDirectLinkForm");
        row.Text = value->property("Caption").toString();
    } else if (value->inherits("TIntGroupCollection")) {
        // Tested before the row's kind: a group collection of kind Collection would otherwise get
        // the general collection editor.
        row.Control = TRowControl::Picker;
        row.Dialog = QStringLiteral("TEditorGroupsForm");
        row.Text = QStringLiteral("(Groups)");
    } else if (row.Kind == TPropertyKind::Collection) {
        row.Control = TRowControl::Picker;
        row.Dialog = QStringLiteral("TEditorCollectionForm");
        row.Text = QStringLiteral("(Collection)");
    } else {
        row.Control = TRowControl::Details;
        row.Text = u'(' + Ln(QStringLiteral("Details")) + u')';
    }
    Q_UNUSED(object)
}

// Expects Name, Kind and Enabled to be filled in already. Enabled arrives as the property's
// writable flag; some cases raise it to true, and only the label at the end turns it off. Cases
// that complete a row return, and those that break out end in that label.
void ValueRow(TInspectorRow &row, QObject *object, const QMetaProperty &property)
{
    const QString &name = row.Name;
    const QVariant value = property.read(object);
    switch (row.Kind) {
    case TPropertyKind::Color:
        row.Control = TRowControl::ColorButton;
        row.Text = AlphaColorToString(value.toUInt());
        if (InheritsAny(object, {"TIntTile"})) {
            row.Dialog = QStringLiteral("TEditorTileColorForm");
            row.Enabled = true;
        } else {
            row.Dialog = QStringLiteral("TEditorColorForm");
        }
        return;
    case TPropertyKind::Integer:
        row.Control = TRowControl::SpinBox;
        row.Text = QString::number(value.toLongLong());
        return;
    case TPropertyKind::Float:
        row.Control = TRowControl::NumberBox;
        // 17 significant digits are enough to read the same double back, where fewer could lose
        // part of the value. The cost is that 0.1 shows as 0.10000000000000001.
        row.Text = QString::number(value.toDouble(), 'g', 17);
        return;
    case TPropertyKind::Boolean:
        row.Control = TRowControl::BooleanBox;
        row.Items = {QStringLiteral("True"), QStringLiteral("False")};
        // Taken from the list so that the text equals one of the choices. The true text has to
        // stay first in Items.
        row.Text = value.toBool() ? row.Items.at(0) : row.Items.at(1);
        return;
    case TPropertyKind::Enumeration:
        row.Text = EnumKeys(property.enumerator(), value.toInt());
        if (QLatin1StringView(property.enumerator().name()) == QLatin1String("TPattern")) {
            row.Control = TRowControl::Picker;
            row.Dialog = QStringLiteral("TEditorPatternForm");
            row.Enabled = true;
        } else {
            row.Control = TRowControl::EnumBox;
            row.Items = EnumNames(property.enumerator());
        }
        return;
    case TPropertyKind::Set:
        row.Control = TRowControl::Picker;
        row.Dialog = QStringLiteral("TEditorSetForm");
        row.Text = EnumKeys(property.enumerator(), value.toInt());
        return;
    case TPropertyKind::String:
        row.Text = value.toString();
        row.Dialog = StringDialog(object, name);
        if (!row.Dialog.isEmpty()) {
            row.Control = TRowControl::Picker;
            row.Enabled = true;
            // Only the row's text changes, from "A=B" to "A: B". Code that needs the stored
            // reference has to read the property, not the row.
            if (row.Dialog == u"TEditorTreeFilterReferenceForm" ||
                row.Dialog == u"TEditorTreeReferenceForm")
                row.Text = InspectorRefText(row.Text);
        } else if (IsFormatRow(object, name) || (name == u"PercentFormat" && IsSeries(object))) {
            row.Control = TRowControl::FormatBox;
            row.Enabled = true;
            row.Items = InspectorFormats(object, name);
        } else {
            row.Control = TRowControl::LineEdit;
        }
        return;
    case TPropertyKind::Strings: {
        const auto [dialog, text] = StringsDialog(object, name);
        row.Control = TRowControl::Picker;
        row.Dialog = dialog;
        row.Text = text;
        row.Enabled = true;
        return;
    }
    case TPropertyKind::Collection:
    case TPropertyKind::SubObject:
    case TPropertyKind::Reference:
        ObjectRow(row, object, ObjectValue(value));
        return;
    case TPropertyKind::Binary:
    case TPropertyKind::Unsupported:
        break;
    }
    // Shows name and C++ type in place of a value: a property Data of type QByteArray that lands
    // here reads "Data (QByteArray)".
    row.Control = TRowControl::Label;
    row.Enabled = false;
    row.Text = name + u" (" + QString::fromLatin1(property.typeName()) + u')';
}

} // namespace

QString InspectorDisplayName(const QString &name)
{
    QString display = LnInspector(name, true);
    // With the caption "Colour" for the property Color, debug mode gives "Colour (Color)", or "L -
    // Colour (Color)" when HasLnText is true for the name. InspectorRows sorts by the bare
    // caption, so these additions do not affect the order.
    if (DebugMode) {
        if (display != name)
            display += u" (" + name + u')';
        if (HasLnText(name))
            display = QStringLiteral("L - ") + display;
    }
    return display;
}

QString InspectorRefText(const QString &value)
{
    const qsizetype equal = value.indexOf(u'=');
    // Only the first equals sign is replaced: "A=B=C" becomes "A: B=C".
    return equal < 0 ? value : value.left(equal) + u": " + value.mid(equal + 1);
}

QStringList InspectorFormats(const QObject *object, const QString &name)
{
    if (name == u"PercentFormat")
        return {QStringLiteral("#,##0 %"), QStringLiteral("#,##0.0 %"),
                QStringLiteral("#,##0.00 %")};
    const bool column = InheritsAny(object, {"TIntTableColumn", "TIntTreeColumn"});
    const QString kind = column ? ColumnKind(object) : QString();
    // display stands for the naming formats, number for the numeric ones, and both may hold. A
    // series, axis, value item or waterfall gets numbers only; a label item, map chart or spark
    // column gets names only.
    bool display =
        !IsSeries(object) && !InheritsAny(object, {"TChartAxis", "TIntValueItem", "TIntWaterfall"});
    bool number = !InheritsAny(object, {"TIntLabelItem", "TIntMapChart", "TIntSparkColumn"});
    // For columns the kind narrows this further: fkDimension leaves the nine naming formats,
    // fkDouble and fkCalcDouble the seven numeric ones, and another kind leaves an empty list.
    if (column) {
        display = display && kind == u"fkDimension";
        number = number && (kind == u"fkDouble" || kind == u"fkCalcDouble");
    }
    QStringList formats;
    if (display)
        formats << QStringLiteral("Name") << QStringLiteral("Caption1")
                << QStringLiteral("Caption2") << QStringLiteral("Caption3")
                << QStringLiteral("Name (Caption1)") << QStringLiteral("Name - Caption1")
                << QStringLiteral("Caption1 (Name)") << QStringLiteral("Caption1 - Name")
                << QStringLiteral("Attribute=");
    if (number)
        formats << QStringLiteral("#,##0") << QStringLiteral("#,##0.0")
                << QStringLiteral("#,##0.00") << QStringLiteral("#,##0.0000")
                << QStringLiteral("#,##0 %") << QStringLiteral("#,##0.0 %")
                << QStringLiteral("#,##0.00 %");
    return formats;
}

bool InspectorDrawnFlat(const QObject *object, const QString &name)
{
    static const QStringList flat = {QStringLiteral("AreaLinesPen"), QStringLiteral("AxisBehind"),
                                     QStringLiteral("View3D"), QStringLiteral("View3DOptions"),
                                     QStringLiteral("View3DWalls")};
    if (!object)
        return false;
    if (flat.contains(name))
        return true;
    if (name == u"Gradient" && InheritsAny(object, {"TTeeBrush"}))
        return true;
    // Here the class alone decides, so properties such as Rotation or Zoom need no place in the
    // list above.
    return InheritsAny(object, {"TView3DOptions"});
}

TInspectorRow InspectorRow(QObject *object, const QString &name)
{
    TInspectorRow row;
    row.Name = name;
    row.Display = InspectorDisplayName(name);
    if (!object)
        return row;
    if (InspectorDrawnFlat(object, name))
        row.ToolTip = Ln(QStringLiteral("Stored, not drawn: charts are drawn flat."));
    // Comes before the property lookup, because a component's name is held in objectName() and the
    // class need not publish a property called Name.
    if (name == u"Name" && IsComponent(object)) {
        row.Kind = TPropertyKind::String;
        row.Control = TRowControl::Picker;
        row.Dialog = QStringLiteral("TEditorNameForm");
        row.Text = object->objectName();
        return row;
    }
    const QMetaProperty property = FindMetaProperty(object, name);
    if (!property.isValid() || !property.isReadable())
        return row;
    row.Kind = PropertyKindOf(property);
    row.Enabled = property.isWritable();
    ValueRow(row, object, property);
    return row;
}

QString InspectorValueText(const QObject *object, const QString &name)
{
    // Building the whole row keeps this text equal to the one the inspector shows. The cast only
    // satisfies the parameter type; the row and its object pointer are dropped here.
    return InspectorRow(const_cast<QObject *>(object), name).Text;
}

QList<TInspectorRow> InspectorRows(const QObject *root, QObject *object, bool all)
{
    QList<TInspectorRow> rows;
    if (!root || !object)
        return rows;
    const QStringList shown = InspectorNames(object, all);
    QStringList names;
    // Added first, so that the loop below does not list a published property called Name a second
    // time.
    if (IsComponent(object))
        names.append(QStringLiteral("Name"));
    for (const TPublishedProperty &property : PublishedProperties(object->metaObject())) {
        if (property.Readable && !names.contains(property.Name))
            names.append(property.Name);
    }
    // By display name; a display name that is taken already drops the later property.
    QList<std::pair<QString, QString>> ordered;
    for (const QString &name : names)
        ordered.append({LnInspector(name, true), name});
    // Stable, so of several properties with the same caption the one collected first stays first
    // and is the one the loop below considers.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    QStringList taken;
    for (const auto &[display, name] : ordered) {
        if (taken.contains(display))
            continue;
        // Entered before the hiding test, so a hidden property still uses up its caption: if A and
        // B share one and A comes first but is excluded, B gets no row either.
        taken.append(display);
        // The root's exclusions apply even when all is true; the catalogue restricts only when all
        // is false and it has names for the object.
        if (Excluded(root, name) || (!all && !shown.isEmpty() && !shown.contains(name)))
            continue;
        rows.append(InspectorRow(object, name));
    }
    return rows;
}
