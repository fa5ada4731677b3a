#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The worksheet text form as plain data: what a stored worksheet, an undo snapshot or the
// designer clipboard holds, without any live objects. The writer turns this data into text
// exactly as earlier versions of the program wrote it; the parser reads such text back and
// keeps whatever it could read when the text is damaged or cut off.

struct TTextProperty;

// One value of a property line.
struct TTextValue
{
    enum class TKind
    {
        Integer,    // 12, -3, $FF
        Float,      // 250.000000000000000000, 1.5s
        String,     // 'Umsatz'#9'Plan'
        Identifier, // Client, True, claWhite, xFF102030, a component name
        Set,        // [akLeft, akTop]
        List,       // ( value value … ), the form of string lists
        Collection, // < item … end … >
        Binary,     // { hex digits }
    };

    TKind Kind = TKind::Integer;
    qint64 Integer = 0;
    double Float = 0;
    QChar FloatSuffix; // 's', 'c', 'd' or none
    QString Text;      // string or identifier
    QStringList Names; // set members
    // A list's values: the strings of a list of strings only (the form of string lists, which may
    // hold many thousand lines) in Lines, the values of any other list in Items.
    QStringList Lines;
    std::vector<TTextValue> Items;
    std::vector<std::vector<TTextProperty>> CollectionItems; // the property lines of each item
    QByteArray Bytes;                                        // binary data

    static TTextValue FromInteger(qint64 value);
    static TTextValue FromFloat(double value);
    static TTextValue FromString(const QString &value);
    static TTextValue FromIdentifier(const QString &value);
    static TTextValue FromSet(const QStringList &names);
    static TTextValue FromStrings(const QStringList &lines);
    static TTextValue FromBytes(const QByteArray &bytes);
    static TTextValue EmptyCollection();
};

// A property line: path (names joined by ".") and value.
struct TTextProperty
{
    QString Path;
    TTextValue Value;
};

// One block: "object Name: TClass", its property lines and the blocks it parents, "end".
struct TTextObject
{
    QString Name;
    QString ClassName;
    std::vector<TTextProperty> Properties;
    std::vector<TTextObject> Children;
};

// What the parser could read of a text.
struct TTextParse
{
    std::vector<TTextObject> Objects; // the blocks, back to back, as far as they could be read
    bool Complete = false;            // the whole text was read without a fault
    QString Error;                    // what went wrong and on which line, when not complete
};

// The line break between the lines of a written text.
inline constexpr QChar TextFormLineBreak = u'\n';

// Writes the blocks back to back, each starting at the left margin.
QString WriteTextForm(const std::vector<TTextObject> &objects);
// Appends one block at the given nesting level (two blanks per level).
void WriteTextObject(QString &out, const TTextObject &object, int level);

// Reads every block of the text. Never throws; stops at the first fault and keeps what was read
// before it, including the beginning of the block in which the fault lies.
TTextParse ParseTextForm(const QString &text);

// Value forms, exposed for the readers and writers of single values.
// A floating-point number in fixed notation with 18 decimals, at most 16 significant digits
// taken from the value; very large values in scientific form.
QString FloatToTextForm(double value);
// A string as quoted runs and #n codes; one longer than 64 characters starts on a new line and
// is cut into lines of 64, each but the last ending in " +". The level is the nesting level of
// the line the value stands on; continuation lines are indented one level deeper.
QString StringToTextForm(const QString &value, int level = 0);
// A colour as its "cla" name or as "x" and eight upper-case hexadecimal digits.
QString ColorToTextForm(quint32 color);
// The colour of a "cla" name (any case) or an "x"/"$" hexadecimal text; none when unreadable.
std::optional<quint32> TextFormToColor(const QString &text);
