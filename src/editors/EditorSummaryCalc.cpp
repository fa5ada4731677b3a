/*
 * Edits a calculation stored as three key=value lines: a column, an operation and a second column.
 * Loading fills both column boxes with the object's number captions and reads the stored lines by
 * position. OK and "None" both end in Write, which stores the new list, flags the worksheet and
 * closes the dialog. What gets stored comes from word lists that run index for index with the
 * boxes, not from the texts shown.
 */
#include "EditorSummaryCalc.h"

#include "EditorSparkFields.h"
#include "Language.h"
#include "UtilDesign.h"
#include "UtilMessage.h"
#include "UtilParse.h"

#include <QFormLayout>
#include <QLabel>

namespace {

// The calculations as shown (untranslated) and as stored.
const QList<std::pair<QString, QString>> Calculations = {
    {QStringLiteral("+"), QStringLiteral("Addition")},
    {QStringLiteral("-"), QStringLiteral("Subtraction")},
    {QStringLiteral("*"), QStringLiteral("Multiplication")},
    {QStringLiteral("/"), QStringLiteral("Division")},
    {QStringLiteral("Percent"), QStringLiteral("Percent")},
    {QStringLiteral("Percent Deviation"), QStringLiteral("PercentDeviation")}};
// The index of "Percent" in the list above. It stays selected when the stored list has no
// calculation line or an unknown word, so reordering the list means changing this too.
constexpr int DefaultCalculation = 4;

QComboBox *NewBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMaxVisibleItems(20);
    return box;
}

// Selects the entry whose word equals the value without regard to case; nothing when none does.
void SelectWord(QComboBox *box, const QStringList &words, const QString &value)
{
    for (int i = 0; i < words.size(); ++i) {
        if (words.at(i).compare(value, Qt::CaseInsensitive) == 0) {
            box->setCurrentIndex(i);
            return;
        }
    }
}

// The line is split before its key is compared, so callers use value only after a true result.
bool KeyIs(const QString &line, const QString &key, QString &value)
{
    QString lineKey;
    SplitKeyValue(line, lineKey, value);
    return lineKey.trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace

TEditorSummaryCalcForm::TEditorSummaryCalcForm()
    : TEditorForm(QStringLiteral("EditorSummaryCalcForm"), QStringLiteral("Calculation"), false)
{
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    FEditColumn1 = NewBox(QStringLiteral("EditColumn1"), PanelClient());
    FEditCalculation = NewBox(QStringLiteral("EditCalculation"), PanelClient());
    FEditColumn2 = NewBox(QStringLiteral("EditColumn2"), PanelClient());
    form->addRow(Ln(QStringLiteral("Column")), FEditColumn1);
    form->addRow(Ln(QStringLiteral("Calculation")), FEditCalculation);
    form->addRow(Ln(QStringLiteral("Column")), FEditColumn2);
    ClientLayout()->addLayout(form);
    ClientLayout()->addStretch();
    AddButtonNone();
    // Both lists grow in the same step, which keeps a box index valid for the stored words
    // whatever the translation shows.
    for (const auto &[shown, stored] : Calculations) {
        FEditCalculation->addItem(Ln(shown));
        FCalculations.append(stored);
    }
    FEditCalculation->setCurrentIndex(DefaultCalculation);
    resize(312, 151);
    FormCreate();
}

void TEditorSummaryCalcForm::LoadSummaryCalc(QObject *object, const QString &name,
                                             QStringList *strings)
{
    FObject = object;
    FName = name;
    FStrings = strings;
    setWindowTitle(Ln(QStringLiteral("Calculation")) + u": " + GridColumnCaption(object));
    FColumns = GridNumberCaptions(object);
    for (QComboBox *box : {FEditColumn1.data(), FEditColumn2.data()}) {
        box->clear();
        box->addItems(FColumns);
        // A combo box selects its first entry when items are added to an empty one. Resetting to
        // -1 keeps a column that is not set apart from a chosen one, which ButtonOkClick relies
        // on.
        box->setCurrentIndex(-1);
    }
    QStringList lines;
    if (object)
        lines = object->property(name.toLatin1().constData()).toStringList();
    else if (strings)
        lines = *strings;
    QString value;
    if (lines.size() > 0 && KeyIs(lines.at(0), QStringLiteral("Column"), value))
        SelectWord(FEditColumn1, FColumns, value);
    if (lines.size() > 1 && KeyIs(lines.at(1), QStringLiteral("Calculation"), value))
        SelectWord(FEditCalculation, FCalculations, value);
    if (lines.size() > 2 && KeyIs(lines.at(2), QStringLiteral("Column"), value))
        SelectWord(FEditColumn2, FColumns, value);
}

void TEditorSummaryCalcForm::Write(const QStringList &lines)
{
    WriteColumnStrings(FObject, FName, FStrings, lines);
    DesignAddModified();
    done(mrOk);
}

void TEditorSummaryCalcForm::ButtonOkClick()
{
    if (FEditColumn1->currentIndex() < 0 || FEditColumn2->currentIndex() < 0) {
        ShowError(Ln(QStringLiteral("Column is empty.")));
        return;
    }
    // Stored words are written, not shown ones: the entry "Percent Deviation" at index 5 becomes
    // "Calculation=PercentDeviation".
    Write({u"Column=" + FColumns.value(FEditColumn1->currentIndex()),
           u"Calculation=" + FCalculations.value(FEditCalculation->currentIndex()),
           u"Column=" + FColumns.value(FEditColumn2->currentIndex())});
}

void TEditorSummaryCalcForm::ButtonNoneClick()
{
    Write({});
}
