/*
 * Turns an operator node into another operator of the same family. The node's name picks a family
 * from a fixed table, the dialog lists that family with the present operator selected, and OK
 * writes the chosen name and shown text back to the node. LoadItem has to run before OK, because
 * it stores the node that OK changes.
 */
#include "EditorVisualChange.h"

#include "Language.h"
#include "UtilMessage.h"
#include "VisualItem.h"

namespace {

// An entry shows the operator's text and carries its name under this role, since the two can
// differ: "Addition" is shown as "+".
constexpr int NameRole = Qt::UserRole;

} // namespace

QList<std::pair<QString, QString>> VisualOperatorFamily(const QString &name)
{
    using TFamily = QList<std::pair<QString, QString>>;
    // Built once, on the first call. No name stands in two families, so the first match is the
    // only one.
    static const QList<TFamily> families = {
        {{QStringLiteral("Addition"), QStringLiteral("+")},
         {QStringLiteral("Subtraction"), QStringLiteral("-")},
         {QStringLiteral("Multiplication"), QStringLiteral("*")},
         {QStringLiteral("Division"), QStringLiteral("/")}},
        {{QStringLiteral("Percent"), QStringLiteral("Percent")},
         {QStringLiteral("PercentDeviation"), QStringLiteral("Percent Deviation")}},
        {{QStringLiteral("Equal"), QStringLiteral("=")},
         {QStringLiteral("Unequal"), QStringLiteral("<>")},
         {QStringLiteral("Greater"), QStringLiteral(">")},
         {QStringLiteral("GreaterEqual"), QStringLiteral(">=")},
         {QStringLiteral("Lower"), QStringLiteral("<")},
         {QStringLiteral("LowerEqual"), QStringLiteral("<=")}},
        {{QStringLiteral("And"), QStringLiteral("And")},
         {QStringLiteral("Or"), QStringLiteral("Or")}}};
    for (const TFamily &family : families) {
        for (const auto &entry : family) {
            if (entry.first == name)
                return family;
        }
    }
    return {};
}

TEditorVisualChangeForm::TEditorVisualChangeForm()
    : TEditorVisualChoiceForm(QStringLiteral("EditorVisualChangeForm"), QStringLiteral("Change"),
                              QStringLiteral("ListFunctions"), 272)
{
    FormCreate();
}

void TEditorVisualChangeForm::LoadItem(TVisualItem &item)
{
    FItem = &item;
    ListFunctions()->clear();
    for (const auto &[name, text] : VisualOperatorFamily(item.Name())) {
        auto *entry = new QListWidgetItem(text, ListFunctions());
        entry->setData(NameRole, name);
        // With the node's present operator current, OK without another choice writes the same name
        // back.
        if (name == item.Name())
            ListFunctions()->setCurrentItem(entry);
    }
}

void TEditorVisualChangeForm::ButtonOkClick()
{
    const QListWidgetItem *entry = ListFunctions()->currentItem();
    if (!entry || !FItem) {
        ShowError(Ln(QStringLiteral("Nothing selected.")));
        return;
    }
    // Name and caption come from the same entry, so the node's operator and its shown sign stay in
    // step.
    FItem->SetName(entry->data(NameRole).toString());
    FItem->SetCaption(entry->text());
    FItem->update();
    done(mrOk);
}
