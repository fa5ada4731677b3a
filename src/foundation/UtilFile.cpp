/*
 * Decodes text files, checks and builds names and paths, places windows on the screen and closes
 * template tool windows. Decoding goes from a byte-order-mark check to a strict UTF-8 scan, whose
 * verdict picks UTF-8, Latin-1 or a refusal. Placement is plain rectangle arithmetic in
 * KeepRectOnScreen; the form functions feed it live geometry and move the widget to the result.
 * Nothing is remembered between calls: tool windows are looked up among the application's
 * top-level widgets when needed.
 */
#include "UtilFile.h"

#include "Language.h"
#include "UtilGlobals.h"
#include "UtilParse.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>
#include <QWidget>

namespace {

constexpr qint64 ToolWindowWaitMs = 5000;

enum class TUtf8Form
{
    Valid,
    // Valid up to an incomplete sequence at the very end, after at least one whole multibyte
    // character: a UTF-8 file that was cut.
    CutAtEnd,
    Invalid
};

// The number of continuation bytes a lead byte announces; -1 for a byte no character starts with.
int continuationBytes(unsigned char lead)
{
    if (lead < 0x80)
        return 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    // 80..BF only continue a character, C0 and C1 could start only overlong forms, and F5..FF
    // would lie beyond U+10FFFF.
    return -1;
}

// The range the first continuation byte must lie in, which rules out overlong forms, surrogates
// and code points beyond U+10FFFF.
bool firstContinuationFits(unsigned char lead, unsigned char next)
{
    // E0 80 80 would be an overlong zero, ED A0 80 the surrogate U+D800, and F4 90 80 80 the value
    // U+110000; each fails at its second byte, so the later bytes need no narrowed range.
    switch (lead) {
    case 0xE0:
        return next >= 0xA0 && next <= 0xBF;
    case 0xED:
        return next >= 0x80 && next <= 0x9F;
    case 0xF0:
        return next >= 0x90 && next <= 0xBF;
    case 0xF4:
        return next >= 0x80 && next <= 0x8F;
    default:
        return next >= 0x80 && next <= 0xBF;
    }
}

TUtf8Form utf8Form(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    bool multibyte = false;
    for (qsizetype i = 0; i < size;) {
        const auto lead = static_cast<unsigned char>(bytes.at(i));
        const int count = continuationBytes(lead);
        if (count < 0)
            return TUtf8Form::Invalid;
        for (int k = 1; k <= count; ++k) {
            // The bytes C3 A9 C3 give CutAtEnd, because the whole character before the cut speaks
            // for UTF-8. The bytes 61 C3 give Invalid: a Latin-1 text ending in an accented letter
            // looks just the same.
            if (i + k >= size)
                return multibyte ? TUtf8Form::CutAtEnd : TUtf8Form::Invalid;
            const auto next = static_cast<unsigned char>(bytes.at(i + k));
            const bool fits = k == 1 ? firstContinuationFits(lead, next) : (next & 0xC0) == 0x80;
            if (!fits)
                return TUtf8Form::Invalid;
        }
        multibyte = multibyte || count > 0;
        i += count + 1;
    }
    return TUtf8Form::Valid;
}

// The width of one code unit of a byte-order-marked encoding.
int unitBytes(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return 2;
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return 4;
    default:
        return 1;
    }
}

QString cutCharacterMessage()
{
    return Ln(QStringLiteral("The text file ends in the middle of a character."));
}

QList<QWidget *> toolWindows()
{
    QList<QWidget *> windows;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget *widget : all) {
        if (qobject_cast<IToolTemplate *>(widget))
            windows.append(widget);
    }
    return windows;
}

// A closed tool window is gone or hidden; one that refused to close is still shown.
bool anyToolWindowOpen()
{
    // Looked up again on each call, so a window destroyed in the meantime is simply not in the
    // list and no stale pointer is read.
    const QList<QWidget *> windows = toolWindows();
    for (QWidget *widget : windows) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

} // namespace

QString PathSlashes(const QString &path)
{
    QString result = path;
    result.replace(u'/', u'\\');
    return result;
}

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder + u'\\' + name;
}

bool IsValidFileName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|=[]");
    for (const QChar c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph || forbidden.contains(c))
            return false;
    }
    const QString trimmed = name.trimmed();
    if (trimmed == u"." || trimmed == u"..")
        return false;
    // The limit counts bytes, not characters: 128 letters of two UTF-8 bytes each make 256 and are
    // refused.
    return name.toUtf8().size() <= MaxFileNameBytes;
}

bool ReadTextFile(const QString &path, QString &text, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    return DecodeTextFile(file.readAll(), text, error);
}

bool DecodeTextFile(const QByteArray &contents, QString &text, QString &error)
{
    QByteArray bytes = contents;
    const auto marked = QStringConverter::encodingForData(bytes);
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        const int unit = unitBytes(*marked);
        // The length includes the mark, itself a whole number of units, so a remainder shows a
        // cut: 7 bytes of UTF-16 leave 1. Testing before decoding leaves `text` untouched on
        // refusal.
        if (bytes.size() % unit != 0) {
            error = cutCharacterMessage();
            return false;
        }
        text = decoder.decode(bytes);
        return true;
    }
    if (marked)
        bytes.remove(0, 3);
    switch (utf8Form(bytes)) {
    case TUtf8Form::Valid:
        text = QString::fromUtf8(bytes);
        return true;
    case TUtf8Form::CutAtEnd:
        error = cutCharacterMessage();
        return false;
    case TUtf8Form::Invalid:
        break;
    }
    text = QString::fromLatin1(bytes);
    return true;
}

bool ForceFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    if (dir.exists())
        return true;
    return dir.mkdir(dir.absolutePath());
}

bool FolderFileNames(const QString &folder, QStringList &names)
{
    names.clear();
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    // Hidden and system files are listed too, and the order is not defined, so a caller that needs
    // one must sort.
    names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    return true;
}

bool ListFiles(const QString &folder, QStringList &list)
{
    list.clear();
    return FolderFileNames(folder, list);
}

QRect KeepRectOnScreen(const QRect &bounds, const QRect &workArea, const QRect &desktop)
{
    // Right and bottom edges are exclusive here: a window may end exactly on them.
    const int workBottom = workArea.y() + workArea.height();
    const int desktopRight = desktop.x() + desktop.width();

    // With a work area and desktop starting at 0 and a work area 1040 high, a window at 900 and
    // 300 high would end at 1200, so it moves up to 740. One 1100 high would land at -60 and is
    // then set back to 0.
    int top = bounds.y();
    if (bounds.y() + bounds.height() > workBottom)
        top = workBottom - bounds.height();
    // The top stays on the desktop even when that leaves the bottom below the work area.
    if (desktop.y() > top)
        top = desktop.y();

    int left = bounds.x();
    if (bounds.x() + bounds.width() > desktopRight)
        left = desktopRight - bounds.width();
    if (desktop.x() > left)
        left = desktop.x();

    return {left, top, bounds.width(), bounds.height()};
}

void KeepFormOnScreen(QWidget *form)
{
    if (!form || !form->isWindow())
        return;
    const QRect frame = form->frameGeometry();
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out task bars and limits the bottom edge; the virtual area spans
    // the joined screens, so a window may straddle two of them side by side.
    const QRect place =
        KeepRectOnScreen(frame, screen->availableGeometry(), screen->virtualGeometry());
    if (place.topLeft() != frame.topLeft())
        form->move(place.topLeft());
}

void CentreForm(QWidget *form)
{
    if (!form || !form->isWindow())
        return;
    const QWidget *owner = form->parentWidget() ? form->parentWidget()->window() : nullptr;
    if (!owner) {
        if (const IMainWindowHost *host = MainWindowHost())
            owner = host->HostWindow();
    }
    QRect area;
    // A hidden owner gives no useful place, and the main window may itself be the form being
    // centred; both cases fall back to the primary screen.
    if (owner && owner != form && owner->isVisible()) {
        area = owner->frameGeometry();
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    // A window not shown yet still grows to what its layout needs when it is shown.
    QRect place = form->frameGeometry();
    // Only the rectangle used for centring grows, not the form. A frame 200 wide that needs 400 is
    // placed 100 further left, so it is centred once it has grown.
    place.setSize(place.size().expandedTo(form->minimumSizeHint()));
    place.moveCenter(area.center());
    form->move(place.topLeft());
    KeepFormOnScreen(form);
}

void OpenUrl(const QString &address)
{
    const QString trimmed = TrimText(address);
    if (trimmed.isEmpty())
        return;
    const QUrl url = QUrl::fromUserInput(trimmed);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void CloseToolWindows()
{
    const QList<QWidget *> windows = toolWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QPointer<QWidget> window = *it;
        if (auto *tool = qobject_cast<IToolTemplate *>(window.data()))
            tool->ClearChanged();
        if (window)
            window->close();
    }

    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ToolWindowWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents does not by itself carry out deletions deferred at this loop level, so
        // they are sent explicitly; a window released with deleteLater then goes during the wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!anyToolWindowOpen())
            return;
        // A window that stays visible keeps the loop running up to the time limit, after which the
        // function returns all the same. The short sleep keeps the wait from occupying a processor
        // core.
        QThread::msleep(10);
    }
}
