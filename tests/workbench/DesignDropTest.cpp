#include "DesignDrop.h"
#include "DesignFixture.h"
#include "IntButton.h"
#include "TestSupport.h"

#include <QDropEvent>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using namespace ButtonActions;

// The designer drops worksheet files from the files panel onto the worksheet's cell layouts.
class DesignDropTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        RegisterDesignDrop();
    }
    void TearDown() override
    {
        SetDesignDrop(nullptr);
        DesignFixture::TearDown();
    }

    // The middle of a cell of the layout.
    static QPointF CellCentre(const TIntGrid *layout, int column, int row)
    {
        for (int x = 0; x < layout->width(); x += 4) {
            for (int y = 0; y < layout->height(); y += 4) {
                if (layout->MouseCell(QPointF(x, y)) == QPoint(column, row))
                    return QPointF(x + 8, y + 8);
            }
        }
        return {};
    }

    // Drops a worksheet file of the files panel onto the layout as Qt delivers it.
    static void DropFile(TIntGrid *layout, const QString &text, const QString &path,
                         const QPointF &at)
    {
        TDragItem item;
        item.Source = TDragItem::FileItem;
        item.Kind = FileItemTag;
        item.Text = text;
        item.Path = path;
        std::unique_ptr<QMimeData> data(NewDragData(item));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(layout, &enter);
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(layout, &drop);
        Settle();
    }
};

TEST_F(DesignDropTest, WorksheetFileBecomesAnOpenButtonInTheCell)
{
    DropFile(grid, u"Overview"_s, u"Sales\\Overview"_s, CellCentre(grid, 1, 2));
    auto *button = frame->findChild<TIntButton *>(u"Button"_s);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Action(), baOpen);
    EXPECT_EQ(button->Parameter1(), u"Sales\\Overview"_s);
    EXPECT_EQ(button->Text(), u"Overview"_s);
    EXPECT_EQ(Cells(grid, button), QRect(1, 2, 1, 1));
    EXPECT_EQ(selection.Controls(), QList<QWidget *>{button});
    EXPECT_EQ(inspector.Loaded.value(inspector.Loaded.size() - 1), button);
    EXPECT_TRUE(frame->Modified());
    EXPECT_EQ(UndoSteps(), 0); // a drop stores no undo point

    // A taken cell puts the next one into the first free cell; names count on.
    frame->SetModified(false);
    DropFile(grid, u"Regions"_s, u"Reports\\Regions"_s, CellCentre(grid, 1, 2));
    auto *second = frame->findChild<TIntButton *>(u"Button1"_s);
    ASSERT_TRUE(second);
    EXPECT_EQ(Cells(grid, second), QRect(0, 0, 1, 1));
    EXPECT_EQ(second->Parameter1(), u"Reports\\Regions"_s);
    EXPECT_TRUE(frame->Modified());
    TestSupport::saveScreenshot(&tabs, u"design-drop-file-buttons"_s);
}

TEST_F(DesignDropTest, FullLayoutTakesNothing)
{
    TIntGrid *full = NewGrid(frame->Panel(), u"GridFull"_s, 1, 1);
    AddLabel(full, u"LabelFull"_s, 0, 0);
    DropFile(full, u"Overview"_s, u"Sales\\Overview"_s, CellCentre(full, 0, 0));
    EXPECT_EQ(frame->findChildren<TIntButton *>().size(), 0);
    EXPECT_FALSE(frame->Modified());
    EXPECT_TRUE(selection.Controls().isEmpty());
}

} // namespace
