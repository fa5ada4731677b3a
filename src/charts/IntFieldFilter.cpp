/*
 * Holds one condition as a single text and derives the operator, value, request line, button text
 * and stored setting from it. Edits go through SetItem, which stores the text and lets
 * UpdateFilter notify, whereas SetItemProperty and LoadSettings store it without a message.
 */
#include "IntFieldFilter.h"

#include "FilterDialogs.h"
#include "RegistryIni.h"
#include "UtilFilter.h"
#include "UtilInput.h"
#include "UtilParse.h"
#include "UtilValue.h"

#include <QLocale>

using namespace Qt::StringLiterals;

TIntFieldFilter::TIntFieldFilter(QWidget *parent)
    : TIntFilterControl(parent)
{
}

TIntFieldFilter::~TIntFieldFilter()
{
    // BeforeDestroy calls the virtual ClearSelection, so it has to run here: in the base
    // destructor the override of this class would no longer be reached.
    BeforeDestroy();
}

void TIntFieldFilter::SetFilterKind(TFilterKind value)
{
    if (value == FFilterKind)
        return;
    FFilterKind = value;
    // While loading, nothing is sent and the text is left to Loaded.
    if (IsLoading())
        return;
    UpdateText();
    SendLocalEdit();
}

void TIntFieldFilter::SetItemProperty(const QString &value)
{
    // Kept untrimmed; update only repaints, and the text itself is rebuilt by the next UpdateText.
    FItem = value;
    update();
}

bool TIntFieldFilter::SetItem(const QString &givenItem)
{
    const QString item = givenItem.trimmed();
    if (item == FItem)
        return false;
    FItem = item;
    UpdateFilter();
    return true;
}

bool TIntFieldFilter::Clear()
{
    return SetItem(QString());
}

bool TIntFieldFilter::FieldReference()
{
    IFilterReferenceEditors *editors = FilterReferenceEditors();
    return editors && editors->EditFieldFilterReference(this);
}

QString TIntFieldFilter::Operator() const
{
    QString key, value;
    SplitKeyValue(FItem, key, value);
    return key;
}

QString TIntFieldFilter::Value() const
{
    QString key, value;
    SplitKeyValue(FItem, key, value);
    return value;
}

void TIntFieldFilter::Query(QStringList &list) const
{
    if (!FItem.isEmpty())
        list.append("FILTERFIELD="_L1 + QueryLine());
}

// With Reference F and Item k=5 the line is [F].[k].[5], and Query puts FILTERFIELD= in front of
// it.
QString TIntFieldFilter::QueryLine() const
{
    if (FItem.isEmpty())
        return QString();
    // The value is what a user typed: escaped, so that a bracket or a line break in it cannot
    // end the request value.
    return u'[' + Reference() + "].["_L1 + Operator() + "].["_L1 + EscapeInputText(Value()) + u']';
}

bool TIntFieldFilter::ItemsText(bool info, QString &text) const
{
    return FrameItemsText(info, text);
}

void TIntFieldFilter::LoadSettings(TRegistryIni &registry)
{
    if (!LoadSaveSettings())
        return;
    const QString section = FilterSettingsSection(SettingsPrefix(), objectName(), Reference());
    if (!registry.SectionExists(section))
        return;
    // A section without this entry reads as empty and clears the condition, whereas a missing
    // section leaves it as it is.
    const QString item = registry.ReadString(section, u"Item"_s, QString());
    if (item == FItem)
        return;
    FItem = item;
    UpdateText();
}

void TIntFieldFilter::SaveSettings(TRegistryIni &registry) const
{
    if (!LoadSaveSettings())
        return;
    registry.WriteString(FilterSettingsSection(SettingsPrefix(), objectName(), Reference()),
                         u"Item"_s, FItem);
}

QString TIntFieldFilter::ShownValue() const
{
    const QString value = Value();
    double number = 0;
    if (FFilterKind != fkNumber || !TryTextToFloat(value, number))
        return value;
    // The stored point becomes the user's decimal sign, so 1234.5 reads 1234,5 in a German locale,
    // with no thousands separator. Fifteen significant digits show 0.1 as 0.1, where seventeen
    // would give 0.10000000000000001.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(number, 'g', 15);
}

QString TIntFieldFilter::SettingsPrefix() const
{
    return u"FieldFilter_"_s;
}

QStringList TIntFieldFilter::ShownEntries() const
{
    if (FItem.isEmpty())
        return {};
    return {ConditionText()};
}

void TIntFieldFilter::AssignSelection(const TIntFilterControl &source)
{
    // The cast is unchecked: Assign calls this only after comparing the classes of both filters.
    const auto &filter = static_cast<const TIntFieldFilter &>(source);
    FFilterKind = filter.FFilterKind;
    FItem = filter.FItem;
}

void TIntFieldFilter::ShowDialog()
{
    if (IFilterDialogs *dialogs = FilterDialogs())
        dialogs->OpenFieldFilter(this);
}

QWidget *TIntFieldFilter::SelectionControl()
{
    QWidget *table = TableFilter();
    return table ? table : this;
}

QString TIntFieldFilter::ConditionText() const
{
    return FilterOperatorText(Operator()) + u' ' + ShownValue();
}
