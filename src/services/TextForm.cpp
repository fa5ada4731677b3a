/*
 * Converts between a tree of objects with properties and its indented text, in both directions.
 * Writing descends from WriteTextObject through WriteProperty to WriteValue, which comes back to
 * itself or to WriteProperty for nested lists and collections; all of them append to one string.
 * Reading runs through a TParser made for a single text, whose position, nesting depth and first
 * error are shared by its Read methods. On success these leave the position just behind what they
 * took, so the next one can go on from there. The conversions of numbers, strings and colours keep
 * no state between calls apart from the colour tables, which are built once.
 */
#include "TextForm.h"

#include <QColor>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A decimal number of at most 15 significant digits and a power of ten up to 22 either way is
// exact as a whole number and a power of ten in doubles, and one multiplication or division of
// them rounds correctly: the same value the general conversion gives, for the numbers a worksheet
// text mostly holds (positions, sizes and widths, written with trailing zeros), at a small part
// of its cost. False for any other text, which then takes the general conversion.
bool ExactDecimal(QStringView number, double &result)
{
    // The table ends at 1e22 because 5^22 is still below 2^53; 1e23 would already be a rounded
    // double.
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int MaxDigits = 15;
    constexpr int MaxPower = 22;
    // Only ASCII digits count, since the mantissa is built by subtracting the code of '0'.
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype pos = 0;
    const bool negative = number.startsWith(u'-');
    if (negative || number.startsWith(u'+'))
        ++pos;
    qint64 mantissa = 0;
    int digits = 0;
    int exponent = 0;
    // Tells a number from a bare sign or point. A zero sets it too, although it adds no
    // significant digit.
    bool any = false;
    // Adds one digit; leading zeros are not significant.
    const auto take = [&](QChar c) {
        any = true;
        // In 0.005 the zeros only move the exponent: the mantissa becomes 5, the exponent -3, and
        // one digit is counted.
        if (mantissa == 0 && c == u'0')
            return true;
        mantissa = mantissa * 10 + (c.unicode() - u'0');
        // The sixteenth significant digit gives false, so a mantissa that gets used is below 1e15
        // and fits a double exactly.
        return ++digits <= MaxDigits;
    };
    for (; pos < number.size() && isDigit(number.at(pos)); ++pos) {
        if (!take(number.at(pos)))
            return false;
    }
    if (pos < number.size() && number.at(pos) == u'.') {
        ++pos;
        qsizetype end = pos;
        while (end < number.size() && isDigit(number.at(end)))
            ++end;
        // Trailing zeros of the fraction change nothing.
        qsizetype significant = end;
        // FloatToTextForm writes 18 decimals, so 12.500000000000000000 would otherwise exceed 15
        // digits. Trimmed, it is mantissa 125 with exponent -1, that is 125 / 10.
        while (significant > pos && number.at(significant - 1) == u'0')
            --significant;
        // Covers a fraction made of zeros alone, whose digits the loop below does not visit.
        any = any || end > pos;
        for (; pos < significant; ++pos) {
            --exponent;
            if (!take(number.at(pos)))
                return false;
        }
        // Steps over the trailing zeros that were kept out of the mantissa.
        pos = end;
    }
    if (!any)
        return false;
    if (pos < number.size() && (number.at(pos) == u'e' || number.at(pos) == u'E')) {
        ++pos;
        const bool below = pos < number.size() && number.at(pos) == u'-';
        if (pos < number.size() && (number.at(pos) == u'-' || number.at(pos) == u'+'))
            ++pos;
        int power = 0;
        bool anyPower = false;
        for (; pos < number.size() && isDigit(number.at(pos)); ++pos) {
            anyPower = true;
            power = power * 10 + (number.at(pos).unicode() - u'0');
            // Gives up before a long run of exponent digits can overflow the int.
            if (power > 1000)
                return false;
        }
        if (!anyPower)
            return false;
        // The fraction has already lowered the exponent: 1.25e3 has mantissa 125 and exponent -2 +
        // 3 = 1, which gives 1250.
        exponent += below ? -power : power;
    }
    if (pos != number.size())
        return false;
    double value = static_cast<double>(mantissa);
    // Zero skips the range check, because 0e500 is zero whatever its power.
    if (mantissa != 0) {
        if (exponent < -MaxPower || exponent > MaxPower)
            return false;
        // Dividing by the exact 10^n rounds once; multiplying by 10^-n would start from a factor
        // that is itself rounded.
        value = exponent < 0 ? value / Powers[-exponent] : value * Powers[exponent];
    }
    // The sign is applied to the double, not to the whole number, so that "-0" keeps its sign.
    result = negative ? -value : value;
    return true;
}

constexpr int LineLength = 64;     // characters of a string per line
constexpr int BytesPerLine = 32;   // bytes of binary data per line
constexpr int FloatDigits = 18;    // decimals of a floating-point number
// Also the exponent from which FloatToTextForm changes to the E notation.
constexpr int FloatPrecision = 16; // significant digits taken from a floating-point number
constexpr int MaxNesting = 200;    // deeper texts are taken as damaged, not followed

void AppendIndent(QString &out, int level)
{
    out.append(QString(level * 2, u' '));
}

// ---------------------------------------------------------------------------------------------
// Colours

struct TColorNames
{
    QHash<quint32, QString> NameOf;  // colour → name, the first keyword alphabetically
    QHash<QString, quint32> ColorOf; // lower-case name without "cla" → colour
};

// The names are the extended colour keywords every browser knows; Qt carries the same list.
const TColorNames &ColorNames()
{
    // The language runs this initialisation once, even when several threads arrive together, and
    // the tables stay constant afterwards.
    static const TColorNames names = [] {
        TColorNames result;
        QStringList keywords = QColor::colorNames();
        // Transparent has the value 0 as well, which is given to claNull below. As it is removed,
        // "claTransparent" is not accepted as a name.
        keywords.removeAll(QStringLiteral("transparent"));
        std::sort(keywords.begin(), keywords.end());
        for (const QString &keyword : std::as_const(keywords)) {
            const QString lower = keyword.toLower();
            // The value is laid out as 0xAARRGGBB, and keywords are opaque: red is 0xFFFF0000.
            const quint32 color = QColor::fromString(lower).rgba();
            const QString name = QLatin1String("cla") + lower.left(1).toUpper() + lower.mid(1);
            result.ColorOf.insert(lower, color);
            // Keywords can share a colour. For 0xFF00FFFF aqua is stored first and cyan is
            // skipped, while ColorOf accepts both.
            if (!result.NameOf.contains(color))
                result.NameOf.insert(color, name);
        }
        result.NameOf.insert(0, QStringLiteral("claNull"));
        result.ColorOf.insert(QStringLiteral("null"), 0);
        return result;
    }();
    return names;
}

// ---------------------------------------------------------------------------------------------
// Writing values

void WriteValue(QString &out, const TTextValue &value, int level);

// The value gets the property's own level, from which it indents its continuation lines one step
// deeper.
void WriteProperty(QString &out, const TTextProperty &property, int level)
{
    AppendIndent(out, level);
    out.append(property.Path);
    out.append(QLatin1String(" = "));
    WriteValue(out, property.Value, level);
    out.append(TextFormLineBreak);
}

void WriteBinary(QString &out, const QByteArray &bytes, int level)
{
    out.append(u'{');
    // Fewer than 32 bytes stay on the property's line; exactly 32 already get a line of their own.
    const bool multiLine = bytes.size() >= BytesPerLine;
    // 40 bytes give a line of 32 and a line of 8. Empty data skip the loop and leave only the
    // braces.
    for (qsizetype start = 0; start < bytes.size(); start += BytesPerLine) {
        if (multiLine) {
            out.append(TextFormLineBreak);
            AppendIndent(out, level + 1);
        }
        out.append(QString::fromLatin1(bytes.mid(start, BytesPerLine).toHex().toUpper()));
    }
    out.append(u'}');
}

// The closing bracket follows the last "end" directly, and a collection without items becomes
// "<>". Items carry neither a name nor an index.
void WriteCollection(QString &out, const TTextValue &value, int level)
{
    out.append(u'<');
    for (const std::vector<TTextProperty> &item : value.CollectionItems) {
        out.append(TextFormLineBreak);
        AppendIndent(out, level + 1);
        out.append(QLatin1String("item"));
        out.append(TextFormLineBreak);
        for (const TTextProperty &property : item)
            WriteProperty(out, property, level + 2);
        AppendIndent(out, level + 1);
        out.append(QLatin1String("end"));
    }
    out.append(u'>');
}

void WriteValue(QString &out, const TTextValue &value, int level)
{
    switch (value.Kind) {
    case TTextValue::TKind::Integer:
        out.append(QString::number(value.Integer));
        break;
    case TTextValue::TKind::Float:
        out.append(FloatToTextForm(value.Float));
        // Puts back the letter that ReadNumber kept behind the number, in lower case.
        if (!value.FloatSuffix.isNull())
            out.append(value.FloatSuffix);
        break;
    case TTextValue::TKind::String:
        out.append(StringToTextForm(value.Text, level));
        break;
    case TTextValue::TKind::Identifier:
        // Goes out unquoted and unchecked, so the text must already be a name the reader accepts.
        out.append(value.Text);
        break;
    case TTextValue::TKind::Set:
        out.append(u'[');
        out.append(value.Names.join(QLatin1String(", ")));
        out.append(u']');
        break;
    case TTextValue::TKind::List:
        out.append(u'(');
        // A list that comes from ReadList has its content either in Lines or in Items, so at most
        // one of the two loops writes anything for it.
        for (const QString &line : value.Lines) {
            out.append(TextFormLineBreak);
            AppendIndent(out, level + 1);
            out.append(StringToTextForm(line, level + 1));
        }
        for (const TTextValue &item : value.Items) {
            out.append(TextFormLineBreak);
            AppendIndent(out, level + 1);
            WriteValue(out, item, level + 1);
        }
        out.append(u')');
        break;
    case TTextValue::TKind::Collection:
        WriteCollection(out, value, level);
        break;
    case TTextValue::TKind::Binary:
        WriteBinary(out, value.Bytes, level);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

// A recursive-descent reader over the characters of the text. Every fault sets the error and
// makes the callers unwind; nothing is thrown.
class TParser
{
public:
    explicit TParser(const QString &text)
        : FText(text)
    {
    }

    TTextParse Run();

private:
    // A reference, not a copy: the text must outlive the parser, as it does in ParseTextForm.
    const QString &FText;
    // Index of the next unread character. It moves forward only, except where ReadString gives
    // back the blanks behind a string.
    qsizetype FPos = 0;
    // Open objects and open values together. All recursion passes through ReadObject or ReadValue,
    // so this one counter bounds the use of the call stack.
    int FDepth = 0;
    // The first fault with its line; Run takes an empty text as success.
    QString FError;

    bool AtEnd() const { return FPos >= FText.size(); }
    // Gives a null character behind the end. It matches none of the marks the callers look for, so
    // they can look ahead without checking the length.
    QChar Peek(qsizetype ahead = 0) const
    {
        return FPos + ahead < FText.size() ? FText.at(FPos + ahead) : QChar();
    }
    bool Fail(const QString &what);
    void SkipBlanks();
    static bool IsIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool IsIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
    QString ReadIdentifier();
    bool PeekKeyword(QLatin1String word) const;
    bool IsBlockStart() const;
    bool ExpectChar(QChar c);

    bool ReadObject(TTextObject &object);
    bool ReadProperty(TTextProperty &property);
    bool ReadValue(TTextValue &value);
    bool ReadString(QString &text);
    bool ReadStringPiece(QString &text);
    bool ReadNumber(TTextValue &value);
    bool ReadSet(TTextValue &value);
    bool ReadList(TTextValue &value);
    bool ReadCollection(TTextValue &value);
    bool ReadBinary(TTextValue &value);
    bool ReadQualifiedIdentifier(QString &name);
};

// Counts the line feeds before the position, so a CR LF pair counts once. The scan from the start
// of the text runs only when a fault is recorded.
int LineOf(const QString &text, qsizetype pos)
{
    return 1 + static_cast<int>(text.left(pos).count(u'\n'));
}

// Returns false so that a reader can report and give up in one statement. A later message does not
// replace the first, which names the place where reading really stopped. The line number is filled
// in before the message, so a percent sign in the message is not taken for a placeholder.
bool TParser::Fail(const QString &what)
{
    if (FError.isEmpty())
        FError = QStringLiteral("Line %1: %2").arg(LineOf(FText, FPos)).arg(what);
    return false;
}

// Takes the space and every character below it as blank, so line breaks and tabs need no handling
// of their own.
void TParser::SkipBlanks()
{
    while (FPos < FText.size() && FText.at(FPos).unicode() <= 32)
        ++FPos;
}

// Gives an empty string and stays in place when no identifier starts here, which leaves the choice
// of the error message to the caller.
QString TParser::ReadIdentifier()
{
    const qsizetype start = FPos;
    if (!IsIdentStart(Peek()))
        return QString();
    ++FPos;
    while (!AtEnd() && IsIdentPart(FText.at(FPos)))
        ++FPos;
    return FText.mid(start, FPos - start);
}

// Tests for a whole word in any case without moving on. "END" matches "end", but "endless" does
// not, because the character behind the word must not continue an identifier. At the end of the
// text the null character satisfies this.
bool TParser::PeekKeyword(QLatin1String word) const
{
    if (FText.size() - FPos < word.size())
        return false;
    if (QStringView(FText).mid(FPos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const QChar after = FPos + word.size() < FText.size() ? FText.at(FPos + word.size()) : QChar();
    return !IsIdentPart(after);
}

// These words cannot serve as property names directly inside an object, since ReadObject checks
// for them before it reads a property.
bool TParser::IsBlockStart() const
{
    return PeekKeyword(QLatin1String("object")) || PeekKeyword(QLatin1String("inherited")) ||
           PeekKeyword(QLatin1String("inline"));
}

bool TParser::ExpectChar(QChar c)
{
    // Blanks before the mark are skipped, so "Width=5" and "Width = 5" read alike.
    SkipBlanks();
    if (Peek() != c)
        return Fail(QStringLiteral("'%1' expected").arg(c));
    ++FPos;
    return true;
}

// Reads objects side by side until the text ends or the first fault occurs. A text of blanks alone
// is a fault too, not an empty result.
TTextParse TParser::Run()
{
    TTextParse result;
    SkipBlanks();
    if (AtEnd())
        Fail(QStringLiteral("no object in the text"));
    while (FError.isEmpty() && !AtEnd()) {
        if (!IsBlockStart()) {
            Fail(QStringLiteral("'object' expected"));
            break;
        }
        TTextObject object;
        const bool ok = ReadObject(object);
        // The object is stored even after a fault, with what was read of it so far; Complete tells
        // the caller that the result is only partial.
        result.Objects.push_back(std::move(object));
        if (!ok)
            break;
        SkipBlanks();
    }
    result.Complete = FError.isEmpty();
    result.Error = FError;
    return result;
}

// Properties must come before children: after the first nested block the second loop accepts only
// further blocks or "end". The object is filled in place, so the caller still has its finished
// parts after a fault.
bool TParser::ReadObject(TTextObject &object)
{
    // The count is lowered on success only. After a fault the whole parse unwinds, so a count left
    // too high does no harm.
    if (++FDepth > MaxNesting)
        return Fail(QStringLiteral("nesting too deep"));
    // The word is not stored, which is why the writer puts "object" for all three.
    ReadIdentifier(); // object, inherited or inline
    SkipBlanks();
    QString first = ReadIdentifier();
    if (first.isEmpty())
        return Fail(QStringLiteral("object name or class expected"));
    SkipBlanks();
    // Only the colon tells what the first word was: "object Button1: TButton" gives a name and a
    // class, "object TButton" a class without a name.
    if (Peek() == u':') {
        ++FPos;
        SkipBlanks();
        object.Name = first;
        object.ClassName = ReadIdentifier();
        if (object.ClassName.isEmpty())
            return Fail(QStringLiteral("class name expected"));
    } else {
        object.ClassName = first;
    }
    SkipBlanks();
    if (Peek() == u'[') { // position among inherited children: read and ignored
        ++FPos;
        TTextValue position;
        SkipBlanks();
        if (!ReadNumber(position) || !ExpectChar(u']'))
            return false;
    }
    for (;;) {
        SkipBlanks();
        if (AtEnd())
            return Fail(QStringLiteral("'end' expected"));
        if (PeekKeyword(QLatin1String("end")) || IsBlockStart())
            break;
        TTextProperty property;
        if (!ReadProperty(property))
            return false;
        object.Properties.push_back(std::move(property));
    }
    for (;;) {
        SkipBlanks();
        if (AtEnd())
            return Fail(QStringLiteral("'end' expected"));
        if (PeekKeyword(QLatin1String("end")))
            break;
        if (!IsBlockStart())
            return Fail(QStringLiteral("'end' expected"));
        TTextObject child;
        const bool ok = ReadObject(child);
        // Stored before the result is checked, so that a half-read child stays in the partial
        // tree.
        object.Children.push_back(std::move(child));
        if (!ok)
            return false;
    }
    ReadIdentifier(); // end
    --FDepth;
    return true;
}

// Blanks around the points are dropped: "Font . Size = 8" gives the path "Font.Size". The path
// stays one string and is not split into nested objects.
bool TParser::ReadProperty(TTextProperty &property)
{
    QString path = ReadIdentifier();
    if (path.isEmpty())
        return Fail(QStringLiteral("property name expected"));
    for (;;) {
        SkipBlanks();
        if (Peek() != u'.')
            break;
        ++FPos;
        SkipBlanks();
        const QString part = ReadIdentifier();
        if (part.isEmpty())
            return Fail(QStringLiteral("property name expected"));
        path += u'.' + part;
    }
    if (!ExpectChar(u'='))
        return false;
    property.Path = path;
    SkipBlanks();
    return ReadValue(property.Value);
}

// Chooses the reader by the first character alone, so the caller must have skipped the blanks. The
// isDigit test also lets digits of other scripts through; ReadNumber then refuses them.
bool TParser::ReadValue(TTextValue &value)
{
    if (++FDepth > MaxNesting)
        return Fail(QStringLiteral("nesting too deep"));
    bool ok = false;
    const QChar c = Peek();
    if (c == u'\'' || c == u'#') {
        value.Kind = TTextValue::TKind::String;
        ok = ReadString(value.Text);
    } else if (c == u'-' || c == u'+' || c == u'$' || c.isDigit()) {
        ok = ReadNumber(value);
    } else if (c == u'[') {
        ok = ReadSet(value);
    } else if (c == u'(') {
        ok = ReadList(value);
    } else if (c == u'<') {
        ok = ReadCollection(value);
    } else if (c == u'{') {
        ok = ReadBinary(value);
    } else if (IsIdentStart(c)) {
        value.Kind = TTextValue::TKind::Identifier;
        ok = ReadQualifiedIdentifier(value.Text);
    } else {
        ok = Fail(AtEnd() ? QStringLiteral("value expected") : QStringLiteral("invalid value"));
    }
    if (ok)
        --FDepth;
    return ok;
}

// The caller has already seen that an identifier starts here, so this cannot fail. A point is
// taken only when a name begins right behind it, and blanks are not skipped, unlike in a property
// path.
bool TParser::ReadQualifiedIdentifier(QString &name)
{
    name = ReadIdentifier();
    while (Peek() == u'.' && IsIdentStart(Peek(1))) {
        ++FPos;
        name += u'.' + ReadIdentifier();
    }
    return true;
}

// Quoted runs and #n codes glued together form one piece; pieces joined by "+" one string.
bool TParser::ReadString(QString &text)
{
    // The pieces are appended to the same text: 'It''s' + #33 gives It's! as one string.
    if (!ReadStringPiece(text))
        return false;
    for (;;) {
        // Marks the end of the string. Without a "+" behind the blanks, the position returns here
        // and the blanks are left to the caller.
        const qsizetype mark = FPos;
        SkipBlanks();
        if (Peek() != u'+') {
            FPos = mark;
            return true;
        }
        ++FPos;
        SkipBlanks();
        if (Peek() != u'\'' && Peek() != u'#')
            return Fail(QStringLiteral("string expected after '+'"));
        if (!ReadStringPiece(text))
            return false;
    }
}

// Goes on while a quote or "#" follows directly, so 'a'#13#10'b' gives four characters: a, CR, LF
// and b. The first other character ends the piece without being taken.
bool TParser::ReadStringPiece(QString &text)
{
    for (;;) {
        const QChar c = Peek();
        if (c == u'\'') {
            ++FPos;
            for (;;) {
                if (AtEnd())
                    return Fail(QStringLiteral("unterminated string"));
                const QChar d = FText.at(FPos);
                // A quoted run must end on its own line; line breaks inside a value are given as
                // codes such as #13#10.
                if (d == u'\n' || d == u'\r')
                    return Fail(QStringLiteral("unterminated string"));
                ++FPos;
                if (d == u'\'') {
                    if (Peek() == u'\'') { // a doubled quote stands for one
                        text.append(u'\'');
                        ++FPos;
                        continue;
                    }
                    break;
                }
                text.append(d);
            }
        } else if (c == u'#') {
            ++FPos;
            const bool hex = Peek() == u'$';
            if (hex)
                ++FPos;
            const qsizetype start = FPos;
            while (!AtEnd() &&
                   (hex ? isxdigit(FText.at(FPos).unicode()) && FText.at(FPos).unicode() < 128
                        : FText.at(FPos).isDigit() && FText.at(FPos).unicode() < 128))
                ++FPos;
            // At least one digit is needed, and eight at most keep the number within 32 bits in
            // either base.
            if (FPos == start || FPos - start > 8)
                return Fail(QStringLiteral("invalid character code"));
            bool ok = false;
            const uint code =
                QStringView(FText).mid(start, FPos - start).toUInt(&ok, hex ? 16 : 10);
            // 0x10FFFF is the last Unicode code point.
            if (!ok || code > 0x10FFFF)
                return Fail(QStringLiteral("invalid character code"));
            // Such a code needs two UTF-16 units: #128512 becomes the pair D83D DE00.
            if (code > 0xFFFF) {
                const char32_t wide = code;
                text.append(QString::fromUcs4(&wide, 1));
            } else {
                // Half of a surrogate pair passes unchanged, so the two codes that
                // StringToTextForm writes for such a character join up again.
                text.append(QChar(static_cast<char16_t>(code)));
            }
        } else {
            return true;
        }
    }
}

bool TParser::ReadNumber(TTextValue &value)
{
    const qsizetype start = FPos;
    if (Peek() == u'$') { // hexadecimal whole number
        ++FPos;
        const qsizetype digits = FPos;
        while (!AtEnd() && FText.at(FPos).unicode() < 128 && isxdigit(FText.at(FPos).unicode()))
            ++FPos;
        bool ok = false;
        // All 64 bits may be used, so $FFFFFFFFFFFFFFFF becomes -1 after the cast. A "$" without
        // digits fails in this conversion, as does a number of more than 64 bits.
        const quint64 number = QStringView(FText).mid(digits, FPos - digits).toULongLong(&ok, 16);
        if (!ok)
            return Fail(QStringLiteral("invalid number"));
        value.Kind = TTextValue::TKind::Integer;
        value.Integer = static_cast<qint64>(number);
        return true;
    }
    if (Peek() == u'-' || Peek() == u'+')
        ++FPos;
    bool isFloat = false;
    const auto isDigit = [this] {
        return !AtEnd() && FText.at(FPos).unicode() < 128 && FText.at(FPos).isDigit();
    };
    if (!isDigit())
        return Fail(QStringLiteral("invalid number"));
    while (isDigit())
        ++FPos;
    // The point belongs to the number only when a digit follows; otherwise it stays unread.
    if (Peek() == u'.' && Peek(1).unicode() < 128 && Peek(1).isDigit()) {
        isFloat = true;
        ++FPos;
        while (isDigit())
            ++FPos;
    }
    // Likewise, the "e" counts as an exponent only with a digit behind it or behind its sign.
    if ((Peek() == u'e' || Peek() == u'E') &&
        (Peek(1).isDigit() || ((Peek(1) == u'-' || Peek(1) == u'+') && Peek(2).isDigit()))) {
        isFloat = true;
        // Takes the "e" and the character after it, which is a sign or the first digit; the loop
        // takes the rest.
        FPos += 2;
        while (isDigit())
            ++FPos;
    }
    const QString number = FText.mid(start, FPos - start);
    bool ok = false;
    // A whole number beyond 64 bits falls through to the floating-point conversion:
    // 9223372036854775808 becomes a Float, with its digits rounded to a double.
    if (!isFloat) {
        const qint64 whole = number.toLongLong(&ok);
        if (ok) {
            value.Kind = TTextValue::TKind::Integer;
            value.Integer = whole;
            return true;
        }
    }
    double real = 0;
    if (ExactDecimal(number, real))
        ok = true;
    else
        real = number.toDouble(&ok); // the C locale: "." as decimal separator
    // An overflow such as 1e999 ends as an error and not as an infinite value.
    if (!ok || !std::isfinite(real))
        return Fail(QStringLiteral("invalid number"));
    value.Kind = TTextValue::TKind::Float;
    value.Float = real;
    const QChar suffix = Peek().toLower();
    if (suffix == u's' || suffix == u'c' || suffix == u'd') {
        // The letter must stand alone: "1.5s" has a suffix, while in "1.5sec" the letters stay
        // unread. Numbers stored as Integer have returned before this point and take no suffix.
        if (!IsIdentPart(Peek(1))) {
            value.FloatSuffix = suffix;
            ++FPos;
        }
    }
    return true;
}

// "[]" gives a set without names. After a comma another member must follow, so "[a, ]" is refused.
bool TParser::ReadSet(TTextValue &value)
{
    ++FPos; // [
    value.Kind = TTextValue::TKind::Set;
    SkipBlanks();
    if (Peek() == u']') {
        ++FPos;
        return true;
    }
    for (;;) {
        SkipBlanks();
        const QString name = ReadIdentifier();
        if (name.isEmpty())
            return Fail(QStringLiteral("set member expected"));
        value.Names.append(name);
        SkipBlanks();
        if (Peek() == u',') {
            ++FPos;
            continue;
        }
        return ExpectChar(u']');
    }
}

// Values are separated by blanks, not commas. A list of strings alone ends in Lines; ('a' 'b' 5)
// first fills Lines with a and b, then moves them to Items and adds 5 behind them.
bool TParser::ReadList(TTextValue &value)
{
    ++FPos; // (
    value.Kind = TTextValue::TKind::List;
    for (;;) {
        // No check for the end of the text is needed here, because ReadValue reports it as a
        // missing value.
        SkipBlanks();
        if (Peek() == u')') {
            ++FPos;
            return true;
        }
        TTextValue item;
        if (!ReadValue(item))
            return false;
        // Once Items holds a value, later strings go there too, which keeps the order of the list.
        if (item.Kind == TTextValue::TKind::String && value.Items.empty()) {
            value.Lines.append(std::move(item.Text));
            continue;
        }
        // A value of another kind: the list keeps its values whole from here on.
        value.Items.reserve(static_cast<std::size_t>(value.Lines.size()) + 1);
        for (const QString &line : std::as_const(value.Lines))
            value.Items.push_back(TTextValue::FromString(line));
        value.Lines.clear();
        value.Items.push_back(std::move(item));
    }
}

// An item has no class and no children, only properties up to its own "end". The word "item" is
// looked for only between items, so inside one it can still name a property.
bool TParser::ReadCollection(TTextValue &value)
{
    ++FPos; // <
    value.Kind = TTextValue::TKind::Collection;
    for (;;) {
        SkipBlanks();
        if (Peek() == u'>') {
            ++FPos;
            return true;
        }
        if (!PeekKeyword(QLatin1String("item")))
            return Fail(QStringLiteral("'item' expected"));
        ReadIdentifier();
        SkipBlanks();
        if (Peek() == u'[') { // item index: read and ignored
            ++FPos;
            SkipBlanks();
            TTextValue index;
            if (!ReadNumber(index) || !ExpectChar(u']'))
                return false;
        }
        std::vector<TTextProperty> item;
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                return Fail(QStringLiteral("'end' expected"));
            if (PeekKeyword(QLatin1String("end"))) {
                ReadIdentifier();
                break;
            }
            TTextProperty property;
            if (!ReadProperty(property))
                return false;
            item.push_back(std::move(property));
        }
        value.CollectionItems.push_back(std::move(item));
    }
}

// Collects the digits across all lines and decodes them once, so neither the line length nor the
// place of the blanks matters. "{}" gives empty data.
bool TParser::ReadBinary(TTextValue &value)
{
    ++FPos; // {
    value.Kind = TTextValue::TKind::Binary;
    QByteArray hex;
    for (;;) {
        if (AtEnd())
            return Fail(QStringLiteral("'}' expected"));
        const QChar c = FText.at(FPos++);
        if (c == u'}')
            break;
        if (c.unicode() <= 32)
            continue;
        if (c.unicode() >= 128 || !isxdigit(c.unicode()))
            return Fail(QStringLiteral("invalid binary data"));
        hex.append(static_cast<char>(c.unicode()));
    }
    // Two digits make a byte, so an odd count means that half a byte is missing.
    if (hex.size() % 2 != 0)
        return Fail(QStringLiteral("invalid binary data"));
    // fromHex skips foreign characters instead of reporting them, which is why the loop has to
    // refuse them beforehand.
    value.Bytes = QByteArray::fromHex(hex);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TTextValue TTextValue::FromInteger(qint64 value)
{
    TTextValue result;
    result.Kind = TKind::Integer;
    result.Integer = value;
    return result;
}

TTextValue TTextValue::FromFloat(double value)
{
    TTextValue result;
    result.Kind = TKind::Float;
    result.Float = value;
    return result;
}

TTextValue TTextValue::FromString(const QString &value)
{
    TTextValue result;
    result.Kind = TKind::String;
    result.Text = value;
    return result;
}

TTextValue TTextValue::FromIdentifier(const QString &value)
{
    TTextValue result;
    result.Kind = TKind::Identifier;
    // Uses the same field as a string; Kind alone makes WriteValue leave out the quotes.
    result.Text = value;
    return result;
}

TTextValue TTextValue::FromSet(const QStringList &names)
{
    TTextValue result;
    result.Kind = TKind::Set;
    result.Names = names;
    return result;
}

TTextValue TTextValue::FromStrings(const QStringList &lines)
{
    TTextValue result;
    result.Kind = TKind::List;
    // Fills Lines and not Items, the same form ReadList gives for a list of strings alone.
    result.Lines = lines;
    return result;
}

TTextValue TTextValue::FromBytes(const QByteArray &bytes)
{
    TTextValue result;
    result.Kind = TKind::Binary;
    result.Bytes = bytes;
    return result;
}

TTextValue TTextValue::EmptyCollection()
{
    TTextValue result;
    result.Kind = TKind::Collection;
    return result;
}

// The objects follow one another without a separator. No objects give an empty text, which
// ParseTextForm reports as a fault.
QString WriteTextForm(const std::vector<TTextObject> &objects)
{
    QString out;
    for (const TTextObject &object : objects)
        WriteTextObject(out, object, 0);
    return out;
}

// Properties go out before children, the order ReadObject demands. An object without a name gets
// its class alone, without the colon.
void WriteTextObject(QString &out, const TTextObject &object, int level)
{
    AppendIndent(out, level);
    out.append(QLatin1String("object "));
    if (!object.Name.isEmpty()) {
        out.append(object.Name);
        out.append(QLatin1String(": "));
    }
    out.append(object.ClassName);
    out.append(TextFormLineBreak);
    for (const TTextProperty &property : object.Properties)
        WriteProperty(out, property, level + 1);
    for (const TTextObject &child : object.Children)
        WriteTextObject(out, child, level + 1);
    AppendIndent(out, level);
    out.append(QLatin1String("end"));
    out.append(TextFormLineBreak);
}

TTextParse ParseTextForm(const QString &text)
{
    TParser parser(text);
    return parser.Run();
}

// Gives 18 decimals in fixed notation, or the E notation from 1e16 on. The rounding is done on the
// decimal digits as text, so no further binary rounding comes in. For 1.5 the digits are 15
// followed by 14 zeros with exponent 0, which gives 1 before the point and the rest, filled up to
// 18 places, behind it.
QString FloatToTextForm(double value)
{
    // These values have no digits to split, so they must leave before the formatting below.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const QString zero = QLatin1String("0.") + QString(FloatDigits, u'0');
    // Negative zero compares equal to 0 and is therefore written without its sign.
    if (value == 0)
        return zero;

    // The value rounded to 16 significant digits: d.ddddddddddddddde±x.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", FloatPrecision - 1, std::fabs(value));
    const QByteArray scientific(buffer);
    const qsizetype ePos = scientific.indexOf('e');
    QByteArray digits = scientific.left(ePos);
    // Removed by its place, not by its character, so a comma from the C locale would go the same
    // way.
    digits.remove(1, 1); // the point
    int exponent = scientific.mid(ePos + 1).toInt();
    const bool negative = value < 0;

    if (exponent >= FloatPrecision) { // too large for fixed notation: 1.5E20
        // The first digit always stays: 1e16 becomes 1E16, which ReadNumber still takes as a Float
        // because of the E.
        while (digits.size() > 1 && digits.endsWith('0'))
            digits.chop(1);
        QString general = QString::fromLatin1(digits.left(1));
        if (digits.size() > 1)
            general += u'.' + QString::fromLatin1(digits.mid(1));
        general += u'E' + QString::number(exponent);
        return negative ? u'-' + general : general;
    }

    // Keep only the digits down to the 18th decimal, rounding half up.
    const int keep = std::min<int>(FloatPrecision, exponent + FloatDigits + 1);
    if (keep <= 0) {
        // With keep at 0 the first digit stands on the 19th decimal: 6e-19 rounds up to 1e-18,
        // while 4e-19 becomes zero.
        if (keep == 0 && digits.at(0) >= '5') {
            digits = "1";
            exponent = -FloatDigits;
        } else {
            return zero;
        }
    } else if (keep < digits.size()) {
        const bool roundUp = digits.at(keep) >= '5';
        digits.truncate(keep);
        if (roundUp) {
            int i = keep - 1;
            // Carries through the nines. For 9.6e-18 one digit is kept, the 9 turns to 0, and a 1
            // is put in front with the exponent raised to -17, which gives 1e-17.
            while (i >= 0 && digits.at(i) == '9') {
                digits[i] = '0';
                --i;
            }
            if (i >= 0) {
                digits[i] = static_cast<char>(digits.at(i) + 1);
            } else {
                digits.prepend('1');
                ++exponent;
            }
        }
    }

    QString whole;
    QString fraction;
    const QString all = QString::fromLatin1(digits);
    if (exponent >= 0) {
        // The exponent counts the digits before the point less one: 1234.5 has exponent 3, so four
        // digits are whole.
        whole = all.left(exponent + 1);
        if (whole.size() < exponent + 1)
            whole += QString(exponent + 1 - whole.size(), u'0');
        fraction = all.mid(exponent + 1);
    } else {
        whole = QStringLiteral("0");
        // 0.05 has exponent -2, so one zero goes between the point and its digits.
        fraction = QString(-exponent - 1, u'0') + all;
    }
    fraction = fraction.left(FloatDigits);
    fraction += QString(FloatDigits - fraction.size(), u'0');
    const QString text = whole + u'.' + fraction;
    return negative && text != zero ? u'-' + text : text;
}

// Quoted runs and codes touch each other, and the lines of a long value are joined by " +", the
// form ReadString puts together again. The limit counts characters of the value, not of the
// output, so a line full of codes comes out longer.
QString StringToTextForm(const QString &value, int level)
{
    const qsizetype length = value.size();
    // The loop would write nothing for an empty value, and the reader would then find no value
    // behind the "=".
    if (length == 0)
        return QStringLiteral("''");
    QString out;
    const auto newLine = [&out, level] {
        out.append(TextFormLineBreak);
        AppendIndent(out, level + 1);
    };
    // A quote is written as #39 and not doubled. Characters from 128 on become codes as well, so
    // the result is pure ASCII.
    const auto plain = [](QChar c) {
        return c.unicode() >= 32 && c != u'\'' && c.unicode() <= 127;
    };
    // A value of exactly 64 characters stays on the line of its property.
    if (length > LineLength)
        newLine();
    qsizetype i = 0;
    qsizetype lineStart = 0;
    while (i < length) {
        bool lineBreak = false;
        if (plain(value.at(i))) {
            const qsizetype runStart = i;
            // The first character is already known to be plain, so the run has at least one
            // character and the outer loop moves on.
            do {
                ++i;
            } while (i < length && plain(value.at(i)) && i - lineStart < LineLength);
            if (i - lineStart >= LineLength)
                lineBreak = true;
            out.append(u'\'');
            out.append(QStringView(value).mid(runStart, i - runStart));
            out.append(u'\'');
        } else {
            out.append(u'#');
            // Works on UTF-16 units, so a character beyond 0xFFFF gives two codes, such as
            // #55357#56832 for 0x1F600.
            out.append(QString::number(value.at(i).unicode()));
            ++i;
            if (i - lineStart >= LineLength)
                lineBreak = true;
        }
        // 70 plain characters give a run of 64, a " +" and a run of 6 on the next line. At the end
        // of the value no break is made, since a "+" there would lack its string.
        if (lineBreak && i < length) {
            out.append(QLatin1String(" +"));
            newLine();
            lineStart = i;
        }
    }
    return out;
}

QString ColorToTextForm(quint32 color)
{
    const TColorNames &names = ColorNames();
    const auto found = names.NameOf.constFind(color);
    if (found != names.NameOf.constEnd())
        return *found;
    // An unnamed colour keeps its alpha in the first two of eight digits, as in x80FF0000. toUpper
    // applies to the digits only, so the "x" stays small.
    return u'x' + QStringLiteral("%1").arg(static_cast<uint>(color), 8, 16, QChar(u'0')).toUpper();
}

std::optional<quint32> TextFormToColor(const QString &text)
{
    // The prefix decides: an unknown name gives no colour and is not tried as a number.
    if (text.startsWith(QLatin1String("cla"), Qt::CaseInsensitive)) {
        const TColorNames &names = ColorNames();
        const auto found = names.ColorOf.constFind(text.mid(3).toLower());
        if (found == names.ColorOf.constEnd())
            return std::nullopt;
        return *found;
    }
    // One mark and one to eight digits. Missing digits count as leading zeros, so x10 is 16, with
    // an alpha of 0.
    if (text.size() >= 2 && (text.at(0) == u'x' || text.at(0) == u'X' || text.at(0) == u'$') &&
        text.size() <= 9) {
        bool ok = false;
        const uint value = QStringView(text).mid(1).toUInt(&ok, 16);
        if (ok)
            return value;
    }
    return std::nullopt;
}
