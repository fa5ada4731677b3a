/*
 * Closes the program's real message boxes without a person and keeps what each one showed, so a
 * test can judge text and size afterwards. A timer fires inside the modal box's own event loop,
 * records the box and then presses OK, which lets the blocked caller go on. OneReadableBox judges
 * the recorded list, and LongRefusalTexts supplies server replies with the text expected of them.
 */
#include "MessageBoxReader.h"

#include "TestSupport.h"
#include "UtilMessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace TestSupport {

BoxReader::BoxReader(const QString &picture)
    : FPrevious(SetMessagePresenter(nullptr))
{
    FTimer.setInterval(10);
    QObject::connect(&FTimer, &QTimer::timeout, [this, picture] {
        // A tick that finds no visible QMessageBox does nothing, so the timer can run for the
        // reader's whole life and catch several boxes in turn.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Everything is copied before the click, because the box belongs to its caller and may be
        // gone once it closes.
        FBoxes.append({box->text(), box->textFormat(), box->frameGeometry(),
                       box->screen()->availableGeometry()});
        saveScreenshot(box, picture);
        box->button(QMessageBox::Ok)->click();
    });
    FTimer.start();
}

BoxReader::~BoxReader()
{
    SetMessagePresenter(FPrevious);
}

::testing::AssertionResult OneReadableBox(const BoxReader &reader, const QString &message)
{
    if (reader.Boxes().size() != 1)
        return ::testing::AssertionFailure() << reader.Boxes().size() << " boxes were shown";
    const TShownBox &box = reader.Boxes().first();
    if (box.Text != message)
        return ::testing::AssertionFailure()
               << "the box showed\n"
               << box.Text.left(2000).toStdString() << "\ninstead of\n"
               << message.toStdString();
    if (box.Format != Qt::PlainText)
        return ::testing::AssertionFailure() << "the box's text is not plain";
    if (box.Frame.width() > box.Screen.width() || box.Frame.height() > box.Screen.height())
        return ::testing::AssertionFailure()
               << "the box of " << box.Frame.width() << " x " << box.Frame.height()
               << " px does not fit the screen's " << box.Screen.width() << " x "
               << box.Screen.height();
    return ::testing::AssertionSuccess();
}

std::vector<TRefusalText> LongRefusalTexts()
{
    QString firstLines;
    for (int line = 1; line <= 8; ++line)
        firstLines += u"Error line "_s + QString::number(line) + u"\r\n"_s;
    // The long line is cut to 150 characters, 7 of "Error: " and 143 of x, plus an ellipsis; of
    // 100,000 lines the first 8 stay and 99,992 are counted.
    return {
        {"OneLineOfAMillionCharacters",
         [] { return QList<QByteArray>{"Error: " + QByteArray(999'993, 'x')}; },
         u"Error: "_s + QString(143, u'x') + u"\u2026"_s},
        {"AHundredThousandLines",
         [] {
             QList<QByteArray> lines;
             lines.reserve(100'000);
             for (int line = 1; line <= 100'000; ++line)
                 lines.append("Error line " + QByteArray::number(line));
             return lines;
         },
         firstLines + u"Lines not shown: 99992"_s},
        {"Short", [] { return QList<QByteArray>{"Error: Table \"Sales\" is locked."}; },
         u"Error: Table \"Sales\" is locked."_s},
    };
}

} // namespace TestSupport
