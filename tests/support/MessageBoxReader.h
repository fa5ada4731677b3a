#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class IMessagePresenter;

namespace TestSupport {

// What a message box showed: its text, its frame and the room of its screen.
struct TShownBox
{
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
    QRect Frame;
    QRect Screen;
};

// A user who reads every message box that opens (its picture is saved under `picture`) and
// closes it with OK. While it lives the program shows its real message boxes; destroying it puts
// the previous presenter back.
class BoxReader
{
public:
    explicit BoxReader(const QString &picture);
    ~BoxReader();
    BoxReader(const BoxReader &) = delete;
    BoxReader &operator=(const BoxReader &) = delete;

    const QList<TShownBox> &Boxes() const { return FBoxes; }

private:
    IMessagePresenter *FPrevious = nullptr;
    QTimer FTimer;
    QList<TShownBox> FBoxes;
};

// Exactly one box was read: plain text, the message, within its screen.
::testing::AssertionResult OneReadableBox(const BoxReader &reader, const QString &message);

// A refusal the server may answer with: the output lines of the reply, as bytes, and the message
// the user must read of it.
struct TRefusalText
{
    const char *Name;
    std::function<QList<QByteArray>()> Lines;
    QString Message;
};

// A refusal of one line of a million characters, one of 100,000 lines, and a short one.
std::vector<TRefusalText> LongRefusalTexts();

} // namespace TestSupport
