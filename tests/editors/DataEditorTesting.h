#pragma once

#include "EditorDataForm.h"
#include "EditorTesting.h"
#include "IntChart.h"
#include "IntItemsFilter.h"
#include "IntValue.h"
#include "UtilDesign.h"

#include <QDropEvent>
#include <QMenu>

#include <memory>

// The content editor of a data object (a chart, a key-figure value) on the design worksheet,
// beside a region filter; the sample lookups and the given reply answer the server requests.
template<class TForm>
class DataEditorFixture : public SampleLookupEditorsFixture
{
protected:
    void SetUpWorksheet(const QString &reply)
    {
        SampleLookupEditorsFixture::SetUp();
        ASSERT_TRUE(server.loadFixtures(reply));
        filter = new TIntItemsFilter(grid);
        filter->setObjectName(QStringLiteral("FilterRegion"));
        filter->SetReference(QStringLiteral("Region"));
        grid->ControlCollection()->AddControl(filter, 0, 0);
    }
    // The object's editor after the designer's double click on it, with a fresh request log.
    void OpenEditorOf(QWidget *object, QWidget *clicked)
    {
        grid->AlignChildren();
        Settle();
        frame->SetModified(false);
        QTest::mouseDClick(clicked, Qt::LeftButton, Qt::NoModifier, clicked->rect().center());
        form = TEditorContentForm::OpenEditorOf<TForm>(object);
        server.clearRequests();
    }
    void TearDown() override
    {
        for (QWidget *editor : work.Editors())
            delete editor;
        SetChartEditors(nullptr);
        SetValueEditors(nullptr);
        SampleLookupEditorsFixture::TearDown();
    }

    void Select(TEditorListPage *page, int row)
    {
        form->TabControl()->setCurrentWidget(page);
        page->List()->setCurrentRow(row);
    }
    // The entry of a New submenu of the page.
    static QAction *SubmenuItem(TEditorListPage *page, const QString &submenu, const QString &text)
    {
        auto *menu = page->findChild<QMenu *>(submenu);
        for (QAction *item : menu ? menu->actions() : QList<QAction *>()) {
            if (item->text() == text)
                return item;
        }
        return nullptr;
    }

    TIntItemsFilter *filter = nullptr;
    TForm *form = nullptr;
};
