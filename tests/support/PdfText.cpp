#include "PdfText.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace TestSupport {

namespace {

struct TPdfObject
{
    QByteArray Dictionary;
    QByteArray Stream; // inflated when it was compressed
};

QByteArray Inflate(const QByteArray &data)
{
    // qUncompress takes the expected size first; it grows its buffer when that is too small.
    const auto hint =
        static_cast<quint32>(std::min<qint64>(qint64(data.size()) * 8 + 1024, 64 * 1024 * 1024));
    QByteArray sized;
    sized.append(char(hint >> 24)).append(char(hint >> 16)).append(char(hint >> 8));
    sized.append(char(hint));
    sized.append(data);
    return qUncompress(sized);
}

QHash<int, TPdfObject> PdfObjects(const QByteArray &data)
{
    QHash<int, TPdfObject> objects;
    static const QRegularExpression header(QStringLiteral("(\\d+)\\s+0\\s+obj\\b"));
    const QString text = QString::fromLatin1(data);
    auto match = header.globalMatch(text);
    while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        const qsizetype start = found.capturedEnd();
        const qsizetype end = data.indexOf("endobj", start);
        if (end < 0)
            break;
        TPdfObject object;
        const qsizetype stream = data.indexOf("stream", start);
        if (stream >= 0 && stream < end) {
            object.Dictionary = data.mid(start, stream - start);
            qsizetype from = stream + 6;
            if (data.at(from) == '\r')
                ++from;
            if (data.at(from) == '\n')
                ++from;
            const qsizetype until = data.indexOf("endstream", from);
            QByteArray raw = data.mid(from, (until < 0 ? end : until) - from);
            object.Stream =
                object.Dictionary.contains("/FlateDecode") ? Inflate(raw) : std::move(raw);
        } else {
            object.Dictionary = data.mid(start, end - start);
        }
        objects.insert(found.captured(1).toInt(), object);
    }
    return objects;
}

// The characters a hexadecimal UTF-16 text of a character map stands for.
QString Utf16(const QString &hex)
{
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text.append(QChar(hex.mid(i, 4).toUShort(nullptr, 16)));
    return text;
}

// Glyph code to characters, from a ToUnicode character map.
QHash<uint, QString> CharacterMap(const QByteArray &cmap)
{
    QHash<uint, QString> map;
    const QString text = QString::fromLatin1(cmap);
    static const QRegularExpression section(QStringLiteral("begin(bfchar|bfrange)(.*?)end\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression single(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression range(QStringLiteral(
        "<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(?:<([0-9A-Fa-f]+)>|\\[([^\\]]*)\\])"));
    static const QRegularExpression hexString(QStringLiteral("<([0-9A-Fa-f]+)>"));
    auto sections = section.globalMatch(text);
    while (sections.hasNext()) {
        const QRegularExpressionMatch one = sections.next();
        if (one.captured(1) == u"bfchar") {
            auto entries = single.globalMatch(one.captured(2));
            while (entries.hasNext()) {
                const QRegularExpressionMatch entry = entries.next();
                map.insert(entry.captured(1).toUInt(nullptr, 16), Utf16(entry.captured(2)));
            }
            continue;
        }
        auto entries = range.globalMatch(one.captured(2));
        while (entries.hasNext()) {
            const QRegularExpressionMatch entry = entries.next();
            const uint first = entry.captured(1).toUInt(nullptr, 16);
            const uint last = entry.captured(2).toUInt(nullptr, 16);
            if (last < first || last - first > 0xFFFF)
                continue;
            if (!entry.captured(3).isEmpty()) {
                const QString start = Utf16(entry.captured(3));
                for (uint code = first; code <= last && !start.isEmpty(); ++code) {
                    QString shifted = start;
                    shifted.back() = QChar(ushort(start.back().unicode() + (code - first)));
                    map.insert(code, shifted);
                }
                continue;
            }
            auto items = hexString.globalMatch(entry.captured(4));
            for (uint code = first; code <= last && items.hasNext(); ++code)
                map.insert(code, Utf16(items.next().captured(1)));
        }
    }
    return map;
}

} // namespace

QString pdfText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QHash<int, TPdfObject> objects = PdfObjects(file.readAll());
    // The fonts are named /F<object number> in the pages; each names its character map.
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    QHash<int, QHash<uint, QString>> maps;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const QRegularExpressionMatch found = toUnicode.match(QString::fromLatin1(it->Dictionary));
        if (found.hasMatch())
            maps.insert(it.key(), CharacterMap(objects.value(found.captured(1).toInt()).Stream));
    }
    static const QRegularExpression operators(QStringLiteral(
        "/F(\\d+)\\s+[-\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>\\s*Tj|\\[([^\\]]*)\\]\\s*TJ|\\bET\\b"));
    static const QRegularExpression hexString(QStringLiteral("<([0-9A-Fa-f]*)>"));
    QList<int> numbers = objects.keys();
    std::sort(numbers.begin(), numbers.end());
    QString result;
    for (int number : std::as_const(numbers)) {
        const QByteArray &stream = objects.value(number).Stream;
        if (!stream.contains("BT"))
            continue;
        const QHash<uint, QString> *font = nullptr;
        const auto glyphs = [&](const QString &hex) {
            for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
                const uint code = hex.mid(i, 4).toUInt(nullptr, 16);
                result.append(font ? font->value(code, QStringLiteral("\uFFFD"))
                                   : QStringLiteral("\uFFFD"));
            }
        };
        auto found = operators.globalMatch(QString::fromLatin1(stream));
        while (found.hasNext()) {
            const QRegularExpressionMatch one = found.next();
            if (!one.captured(1).isEmpty()) {
                const auto map = maps.constFind(one.captured(1).toInt());
                font = map == maps.cend() ? nullptr : &map.value();
            } else if (one.capturedLength(2) > 0 || one.captured(0).endsWith(u"Tj")) {
                glyphs(one.captured(2));
            } else if (one.captured(0).endsWith(u"TJ")) {
                auto items = hexString.globalMatch(one.captured(3));
                while (items.hasNext())
                    glyphs(items.next().captured(1));
            } else if (!result.endsWith(u'\n') && !result.isEmpty()) {
                result.append(u'\n');
            }
        }
    }
    return result;
}

} // namespace TestSupport
