#include "RegistryIni.h"

#include "UtilFile.h"
#include "UtilGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringView>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A line break inside a name or value would split its line in the file and turn the rest into
// a stray line, so the writer puts spaces in their place.
QString OneLine(QString text)
{
    for (QChar &c : text) {
        if (c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

// Names as the file keeps them: on one line and trimmed, so that what a caller writes is
// found again after the file has been read back.
QString NameOf(const QString &name)
{
    return OneLine(name).trimmed();
}

QString LookupKey(const QString &name)
{
    return NameOf(name).toCaseFolded();
}

// Decimal digits, or hexadecimal ones after "0x", with an optional sign in front; nothing else.
std::optional<int> ParseInteger(const QString &text)
{
    QStringView digits = QStringView(text).trimmed();
    bool negative = false;
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    int base = 10;
    if (digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        digits = digits.mid(2);
    }
    if (digits.isEmpty())
        return std::nullopt;
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 magnitude = 0;
    for (const QChar c : digits) {
        const int digit = c.isDigit() && c.unicode() < 128       ? c.unicode() - u'0'
                          : base == 16 && c >= u'a' && c <= u'f' ? c.unicode() - u'a' + 10
                          : base == 16 && c >= u'A' && c <= u'F' ? c.unicode() - u'A' + 10
                                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    if (!negative && magnitude == limit)
        return std::nullopt;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::optional<double> ParseFloat(const QString &text)
{
    bool ok = false;
    // QString::toDouble uses the C locale whatever the user's locale: "." and no grouping.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Holds back the repaints of a window while its state and bounds change step by step.
class TUpdateBlocker
{
public:
    explicit TUpdateBlocker(QWidget *widget)
        : FWidget(widget)
        , FWasEnabled(widget->updatesEnabled())
    {
        FWidget->setUpdatesEnabled(false);
    }
    ~TUpdateBlocker() { FWidget->setUpdatesEnabled(FWasEnabled); }
    TUpdateBlocker(const TUpdateBlocker &) = delete;
    TUpdateBlocker &operator=(const TUpdateBlocker &) = delete;

private:
    QWidget *FWidget;
    bool FWasEnabled;
};

} // namespace

TRegistryIni::TRegistryIni(const QString &fileName)
    : FFileName(fileName)
{
    if (FFileName.isEmpty())
        return;
    QFile file(FFileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // Writing an empty store over a file we could not read would lose it.
        FWriteBack = false;
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FWriteBack = false;
        return;
    }
    SetText(bytes);
    FFileBytes = bytes;
}

TRegistryIni::~TRegistryIni()
{
    UpdateFile();
}

bool TRegistryIni::UpdateFile()
{
    if (FFileName.isEmpty() || !FWriteBack)
        return false;
    const QByteArray bytes = Text();
    const QFileInfo info(FFileName);
    // Start-up and every settings dialog open the store, often only to read it: rewriting and
    // flushing an unchanged file each time costs a disk sync for nothing.
    if (FFileBytes == bytes && info.isFile() && info.size() == bytes.size())
        return true;
    // Nor does an empty store make a file that is not there: reading a missing file's defaults
    // leaves no empty file behind.
    if (bytes.isEmpty() && !info.exists())
        return true;
    QDir().mkpath(info.absolutePath());
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Settings may hold a saved password: readable by the user alone, whatever the umask.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    FFileBytes = bytes;
    return true;
}

QString TRegistryIni::ReadString(const QString &section, const QString &ident,
                                 const QString &defaultValue) const
{
    const QString *value = FindValue(section, ident);
    return value ? *value : defaultValue;
}

void TRegistryIni::WriteString(const QString &section, const QString &ident, const QString &value)
{
    SetValue(AddSection(section), ident, value, true);
}

int TRegistryIni::ReadInteger(const QString &section, const QString &ident, int defaultValue) const
{
    const QString *value = FindValue(section, ident);
    if (!value)
        return defaultValue;
    return ParseInteger(*value).value_or(defaultValue);
}

void TRegistryIni::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

double TRegistryIni::ReadFloat(const QString &section, const QString &ident,
                               double defaultValue) const
{
    const QString *value = FindValue(section, ident);
    if (!value)
        return defaultValue;
    return ParseFloat(*value).value_or(defaultValue);
}

void TRegistryIni::WriteFloat(const QString &section, const QString &ident, double value)
{
    // QString::number is locale-independent; the shortest text that reads back the same value.
    WriteString(section, ident, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool TRegistryIni::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TRegistryIni::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TRegistryIni::SectionExists(const QString &section) const
{
    return FindSection(section) != nullptr;
}

void TRegistryIni::EraseSection(const QString &section)
{
    const auto found = FSectionIndex.constFind(LookupKey(section));
    if (found == FSectionIndex.cend())
        return;
    FSections.removeAt(found.value());
    FSectionIndex.clear();
    for (qsizetype i = 0; i < FSections.size(); ++i)
        FSectionIndex.insert(FSections.at(i).Name.toCaseFolded(), i);
}

QStringList TRegistryIni::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const TIniSection *found = FindSection(section)) {
        keys.reserve(found->Keys.size());
        for (const TIniKey &key : found->Keys)
            keys.append(key.Name);
    }
    return keys;
}

void TRegistryIni::LoadForm(QWidget *form) const
{
    if (!DesktopMode || !form || form->objectName().isEmpty())
        return;
    const QString section = form->objectName();
    {
        const TUpdateBlocker blocker(form);
        constexpr Qt::WindowStates sized =
            Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
        bool placed = true;
        if (ReadBool(section, QStringLiteral("Maximized"), form->isMaximized())) {
            // The bounds stay as they are: they come back when the user restores the window.
            form->setWindowState((form->windowState() & ~sized) | Qt::WindowMaximized);
        } else {
            form->setWindowState(form->windowState() & ~sized);
            // A form opened for the first time has no place yet and is not moved: a dialog then
            // opens centred on its parent or the screen, with the size it finally has.
            constexpr int none = std::numeric_limits<int>::min();
            const int top = ReadInteger(section, QStringLiteral("Top"), none);
            const int left = ReadInteger(section, QStringLiteral("Left"), none);
            placed = top != none || left != none;
            if (placed)
                form->move(left != none ? left : form->x(), top != none ? top : form->y());
            // A size below one pixel would leave the window invisible: keep the current one.
            const int height = ReadInteger(section, QStringLiteral("Height"), form->height());
            if (height > 0)
                form->resize(form->width(), height);
            const int width = ReadInteger(section, QStringLiteral("Width"), form->width());
            if (width > 0)
                form->resize(width, form->height());
        }
        // A form the platform is still to place is left to it.
        if (placed || form->testAttribute(Qt::WA_Moved))
            KeepFormOnScreen(form);
    }
}

void TRegistryIni::SaveForm(const QWidget *form)
{
    if (!DesktopMode || !form || form->objectName().isEmpty())
        return;
    const QString section = form->objectName();
    const bool maximized = form->isMaximized();
    WriteInteger(section, QStringLiteral("Top"), form->y());
    WriteInteger(section, QStringLiteral("Left"), form->x());
    WriteInteger(section, QStringLiteral("Height"), form->height());
    WriteInteger(section, QStringLiteral("Width"), form->width());
    WriteBool(section, QStringLiteral("Maximized"), maximized);
}

std::optional<int> TRegistryIni::StoredPage(const QString &section, const QString &ident,
                                            int pageCount) const
{
    const int index = ReadInteger(section, ident, 0);
    if (index < 0 || index >= pageCount)
        return std::nullopt;
    return index;
}

void TRegistryIni::LoadTabControl(const QString &section, const QString &ident,
                                  QTabWidget *tabControl) const
{
    if (!tabControl)
        return;
    if (const auto index = StoredPage(section, ident, tabControl->count()))
        tabControl->setCurrentIndex(*index);
}

void TRegistryIni::LoadTabControl(const QString &section, const QString &ident,
                                  QTabBar *tabControl) const
{
    if (!tabControl)
        return;
    if (const auto index = StoredPage(section, ident, tabControl->count()))
        tabControl->setCurrentIndex(*index);
}

void TRegistryIni::SaveTabControl(const QString &section, const QString &ident,
                                  const QTabWidget *tabControl)
{
    if (tabControl)
        WriteInteger(section, ident, std::max(tabControl->currentIndex(), 0));
}

void TRegistryIni::SaveTabControl(const QString &section, const QString &ident,
                                  const QTabBar *tabControl)
{
    if (tabControl)
        WriteInteger(section, ident, std::max(tabControl->currentIndex(), 0));
}

QByteArray TRegistryIni::Text() const
{
    QString text;
    for (const TIniSection &section : FSections) {
        text += u'[' % section.Name % u"]\n";
        for (const TIniKey &key : section.Keys)
            text += key.Name % u'=' % OneLine(key.Value) % u'\n';
        text += u'\n';
    }
    return text.toUtf8();
}

void TRegistryIni::SetText(const QByteArray &bytes)
{
    Clear();
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    const QString text = QString::fromUtf8(data);

    TIniSection *current = nullptr;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[' && line.back() == u']' && line.size() >= 2) {
            current = &AddSection(line.mid(1, line.size() - 2).toString());
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!current || equals < 0)
            continue;
        SetValue(*current, line.left(equals).toString(), line.mid(equals + 1).trimmed().toString(),
                 false);
    }
}

const TRegistryIni::TIniSection *TRegistryIni::FindSection(const QString &section) const
{
    const auto found = FSectionIndex.constFind(LookupKey(section));
    return found == FSectionIndex.cend() ? nullptr : &FSections.at(found.value());
}

TRegistryIni::TIniSection &TRegistryIni::AddSection(const QString &section)
{
    const QString name = NameOf(section);
    const QString key = name.toCaseFolded();
    const auto found = FSectionIndex.constFind(key);
    if (found != FSectionIndex.cend())
        return FSections[found.value()];
    FSections.append(TIniSection{name, {}, {}});
    FSectionIndex.insert(key, FSections.size() - 1);
    return FSections.last();
}

const QString *TRegistryIni::FindValue(const QString &section, const QString &ident) const
{
    const TIniSection *found = FindSection(section);
    if (!found)
        return nullptr;
    const auto key = found->Index.constFind(LookupKey(ident));
    return key == found->Index.cend() ? nullptr : &found->Keys.at(key.value()).Value;
}

void TRegistryIni::SetValue(TIniSection &section, const QString &ident, const QString &value,
                            bool replace)
{
    const QString name = NameOf(ident);
    const QString key = name.toCaseFolded();
    const auto found = section.Index.constFind(key);
    if (found != section.Index.cend()) {
        if (replace)
            section.Keys[found.value()].Value = value;
        return;
    }
    section.Keys.append(TIniKey{name, value});
    section.Index.insert(key, section.Keys.size() - 1);
}

void TRegistryIni::Clear()
{
    FSections.clear();
    FSectionIndex.clear();
}
