#include "EditorTablecalculationReference.h"

#include "UtilLookup.h"

#include <QSplitter>

TEditorTablecalculationReferenceForm::TEditorTablecalculationReferenceForm()
    : TEditorReferenceForm(
          QStringLiteral("EditorTablecalculationReferenceForm"), QStringLiteral("Tablecalculation"),
          QStringLiteral("ListTablecalculations"), QStringLiteral("Tablecalculation"),
          QStringLiteral("No tablecalculation selected."), true)
{
    auto *splitter = new QSplitter(PanelClient());
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->addWidget(List());
    FMemoFields = new QPlainTextEdit(splitter);
    FMemoFields->setObjectName(QStringLiteral("MemoFields"));
    FMemoFields->setReadOnly(true);
    splitter->addWidget(FMemoFields);
    splitter->setSizes({244, 244});
    ClientLayout()->addWidget(splitter);
    connect(List(), &QListWidget::itemSelectionChanged, this,
            &TEditorTablecalculationReferenceForm::ShowFields);
}

void TEditorTablecalculationReferenceForm::LoadTablecalculation(QObject *object)
{
    SetObject(object, nullptr);
    FTable = ObjectText(QStringLiteral("Table"));
    QStringList names;
    LoadTableCalculations(FTable, names);
    AddSortedNames(names);
    SelectName(ObjectText(QStringLiteral("Tablecalculation")));
}

void TEditorTablecalculationReferenceForm::ShowFields()
{
    QStringList fields;
    const QString calculation = SelectedName();
    if (!calculation.isEmpty())
        LoadTableCalculationFields(FTable, calculation, fields);
    FMemoFields->setPlainText(fields.join(u'\n'));
}
