#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QTabBar;
class QTabWidget;
class QWidget;

// The program's settings store: an ini file read whole into memory when the object is made
// and written back whole when it is destroyed. Callers never hold one open: they make it on a
// file name, read or write, and let it go (RAII), which rewrites the file.
//
// The file is UTF-8 text of "[Section]" lines followed by "Key=Value" lines. Section and key
// names compare without regard to case; sections and keys keep the order in which they were
// read or first written. Booleans are stored "1"/"0", integers in decimal, floating-point
// numbers with "." whatever the user's locale.
//
// Reading is lenient: a UTF-8 signature is skipped, bytes that are not UTF-8 become U+FFFD,
// lines outside a section, lines without "=" and ";" comment lines are dropped, names and
// values are trimmed, and a section or key that occurs twice keeps its first occurrence (the
// keys of a repeated section join the first one). The next write leaves a clean file.
class TRegistryIni
{
public:
    // Reads the file; a missing file gives an empty store. A file that exists but cannot be
    // read also gives an empty store, which is then never written back over it.
    // An empty file name gives a store that lives in memory only.
    explicit TRegistryIni(const QString &fileName);
    // Writes the whole store back to the file (UpdateFile) unless the file already holds it.
    ~TRegistryIni();

    TRegistryIni(const TRegistryIni &) = delete;
    TRegistryIni &operator=(const TRegistryIni &) = delete;

    QString FileName() const { return FFileName; }

    // Writes the whole store to the file at once through a QSaveFile (a crash while saving
    // leaves the previous file). Returns false when nothing could be written. A file that still
    // holds exactly the bytes this store read or last wrote is left alone (no rewrite and no
    // flush to disk for a store that was only read), which counts as saved; so is a missing
    // file while the store is empty (no empty file is made). The destructor
    // calls it; callers only call it themselves to learn whether the save worked.
    bool UpdateFile();

    QString ReadString(const QString &section, const QString &ident,
                       const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &ident, const QString &value);

    // Decimal, optionally signed, or hexadecimal with a "0x" prefix; anything else that is
    // not a 32-bit integer gives the default.
    int ReadInteger(const QString &section, const QString &ident, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &ident, int value);

    // Fixed "." format; a text that is not a finite number gives the default.
    double ReadFloat(const QString &section, const QString &ident, double defaultValue) const;
    void WriteFloat(const QString &section, const QString &ident, double value);

    // True for any integer other than 0 (read as ReadInteger reads); no integer: the default.
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &ident, bool value);

    bool SectionExists(const QString &section) const;
    void EraseSection(const QString &section);
    // The key names of the section in file order; empty when the section is missing.
    QStringList ReadSection(const QString &section) const;

    // A window's place and size in the section named after its object name: "Top", "Left",
    // "Height", "Width" and "Maximized". Both do nothing in the phone layout (DesktopMode
    // false), for a null window and for a window without object name. Load restores a saved
    // maximized window maximized over its current bounds, else the saved bounds (each key
    // defaulting to the current value), and then keeps the window on the screen.
    void LoadForm(QWidget *form) const;
    void SaveForm(const QWidget *form);

    // The active page of a tab control under section/ident: Load activates the stored index
    // (default 0) when it names a page and changes nothing otherwise; Save writes the active
    // index, 0 when no page is active. A null control does nothing.
    void LoadTabControl(const QString &section, const QString &ident, QTabWidget *tabControl) const;
    void LoadTabControl(const QString &section, const QString &ident, QTabBar *tabControl) const;
    void SaveTabControl(const QString &section, const QString &ident, const QTabWidget *tabControl);
    void SaveTabControl(const QString &section, const QString &ident, const QTabBar *tabControl);

    // The store as the file's bytes, and the store replaced by parsing such bytes.
    QByteArray Text() const;
    void SetText(const QByteArray &bytes);

private:
    struct TIniKey
    {
        QString Name;
        QString Value;
    };
    struct TIniSection
    {
        QString Name;
        QList<TIniKey> Keys;
        QHash<QString, qsizetype> Index; // case-folded key name -> position in Keys
    };

    const TIniSection *FindSection(const QString &section) const;
    TIniSection &AddSection(const QString &section);
    const QString *FindValue(const QString &section, const QString &ident) const;
    static void SetValue(TIniSection &section, const QString &ident, const QString &value,
                         bool replace);
    void Clear();
    std::optional<int> StoredPage(const QString &section, const QString &ident,
                                  int pageCount) const;

    QString FFileName;
    bool FWriteBack = true;
    // The file's bytes as this store read or last wrote them; empty while unknown.
    std::optional<QByteArray> FFileBytes;
    QList<TIniSection> FSections;
    QHash<QString, qsizetype> FSectionIndex; // case-folded section name -> position
};
