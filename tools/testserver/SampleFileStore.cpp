/*
 * Answers file requests by laying the changes made while the server runs over a fixed set of
 * answers, the rules, which it asks through m_rules. Written texts, removed paths and renamed
 * folders are kept in m_written, m_removed and m_folders, under the keys of their paths. answer()
 * holds m_mutex and picks a method by the command; a result without a value leaves the request to
 * the rules. Since the rules know only the paths from before any rename, rulePath() translates a
 * present path before they are asked.
 */
#include "SampleFileStore.h"

#include "SampleReply.h"

#include <QMutexLocker>

#include <utility>
#include <variant>

namespace {

// Compared with the Kind column of the rules' listings and sent in the store's own, so the
// spelling has to suit both.
const QString DirectoryKind = QStringLiteral("Directory");
const QString FileKind = QStringLiteral("File");

// The value after the first line that begins with the key ("FILE="), without the brackets of
// a bracketed value; none when no line has the key.
std::optional<QString> lineValue(const QStringList &lines, const QString &key)
{
    for (const QString &line : lines) {
        if (!line.startsWith(key))
            continue;
        QString value = line.mid(key.size());
        // FILE=[a\b.txt] gives a\b.txt. A lone bracket is kept, since a pair needs two characters;
        // [] gives an empty value, which is not the same as none.
        if (value.size() >= 2 && value.startsWith(u'[') && value.endsWith(u']'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

QString parentOf(const QString &path)
{
    // A path without a backslash has an empty parent, which isFolder() takes as the sign of a
    // root.
    const qsizetype last = path.lastIndexOf(u'\\');
    return last >= 0 ? path.left(last) : QString();
}

QString nameOf(const QString &path)
{
    // Without a backslash lastIndexOf() gives -1, and mid(0) is the whole path.
    return path.mid(path.lastIndexOf(u'\\') + 1);
}

QString joined(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : folder + u'\\' + name;
}

FixtureReply textReply(const QStringList &lines)
{
    // One record for each line under the field Text, the form in which ruleText() reads the rules'
    // replies.
    QList<ReplyRecord> records;
    for (const QString &line : lines)
        records.append(ReplyRecord{line});
    return tableReply({{QStringLiteral("Text"), QStringLiteral("String")}}, records);
}

QString valueText(const ReplyValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *flag = std::get_if<bool>(&value))
        return *flag ? QStringLiteral("True") : QStringLiteral("False");
    if (const auto *number = std::get_if<double>(&value))
        return QString::number(*number);
    if (const auto *number = std::get_if<qint64>(&value))
        return QString::number(*number);
    // Only qint32 may be left here, as std::get throws for another type.
    return QString::number(std::get<qint32>(value));
}

// A reply of the rules read back as a table: true when its output says "OK".
struct RuleTable
{
    bool ok = false;
    QList<ReplyField> fields;
    QList<ReplyRecord> records;

    explicit RuleTable(const std::optional<FixtureReply> &reply)
    {
        if (!reply)
            return;
        for (const ReplyItem &item : reply->items) {
            // Only an output before the first fields sets `ok`, so that one after the table cannot
            // change it. Without a reply it stays false and the table empty.
            if (item.kind == ReplyItem::Kind::Output && !item.lines.isEmpty() && fields.isEmpty())
                ok = item.lines.first() == QLatin1String("OK");
            else if (item.kind == ReplyItem::Kind::Fields)
                fields += item.fields;
            else if (item.kind == ReplyItem::Kind::Records)
                records += item.records;
        }
    }

    qsizetype field(const QString &name) const
    {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields.at(i).name == name)
                return i;
        }
        return -1;
    }

    QString text(qsizetype record, qsizetype field) const
    {
        const ReplyRecord &values = records.at(record);
        // An unknown field (-1) and a record too short for the field both give an empty text. The
        // index of the record is not tested and has to be valid.
        return field >= 0 && field < values.size() ? valueText(values.at(field)) : QString();
    }
};

} // namespace

SampleFileStore::SampleFileStore(RuleLookup rules)
    : m_rules(std::move(rules))
{
}

std::optional<FixtureReply> SampleFileStore::answer(const QStringList &bodyLines)
{
    if (bodyLines.isEmpty())
        return std::nullopt;
    const QString &command = bodyLines.first();
    // Held for the whole request, calls of m_rules included, so that a test and the change based
    // on it form one step.
    QMutexLocker lock(&m_mutex);
    if (command == QLatin1String("SHOW FILES")) {
        // Only the listing of one folder is kept up to date; a deep listing is the rules' own.
        const std::optional<QString> folder = lineValue(bodyLines, QStringLiteral("DIRECTORY="));
        if (!folder || !bodyLines.contains(QStringLiteral("SUBDIRECTORIES=False")))
            return std::nullopt;
        return showFiles(*folder);
    }
    if (command == QLatin1String("CHECK FILE")) {
        const std::optional<QString> path = lineValue(bodyLines, QStringLiteral("FILE="));
        return path ? std::optional(checkFile(*path)) : std::nullopt;
    }
    const std::optional<QString> path = lineValue(bodyLines, QStringLiteral("FILE="));
    if (!path)
        return std::nullopt;
    if (command == QLatin1String("GET FILE"))
        return getFile(*path);
    if (command == QLatin1String("SET FILE")) {
        QStringList text;
        for (const QString &line : bodyLines) {
            // Each TEXT= line is one line of the file; the key's 5 characters are cut off and
            // brackets stay, unlike in lineValue(). An empty TEXT= is a blank line, which
            // setFile() accepts as text.
            if (line.startsWith(QLatin1String("TEXT=")))
                text.append(line.mid(5));
        }
        return setFile(*path, text);
    }
    if (command == QLatin1String("RENAME FILE")) {
        const std::optional<QString> name = lineValue(bodyLines, QStringLiteral("NAME="));
        if (!name)
            return errorReply(QStringLiteral("No new name."));
        return renameFile(*path, *name);
    }
    if (command == QLatin1String("DELETE FILE"))
        return deleteFile(*path);
    return std::nullopt;
}

std::optional<FixtureReply> SampleFileStore::getFile(const QString &path)
{
    // Written files come first, because one may lie below a removed folder, where isRemoved()
    // still says true.
    if (isWritten(path))
        return textReply(m_written.value(keyOf(path)).second);
    if (isRemoved(path))
        return errorReply(QStringLiteral("File \"%1\" does not exist.").arg(path));
    const QString rules = rulePath(path);
    // No renamed folder covers the path, so the rules can answer the request as it stands.
    // Otherwise they are asked under the old path and the reply is built here.
    if (rules == path)
        return std::nullopt;
    const std::optional<QStringList> text = ruleText(rules);
    if (!text)
        return errorReply(QStringLiteral("File \"%1\" does not exist.").arg(path));
    return textReply(*text);
}

FixtureReply SampleFileStore::setFile(const QString &path, const QStringList &text)
{
    if (text.isEmpty())
        return errorReply(QStringLiteral("No text for file \"%1\".").arg(path));
    if (isFolder(path))
        return errorReply(QStringLiteral("\"%1\" is a directory.").arg(path));
    // The key finds the file; the path beside it keeps the spelling for listings. A file written
    // again after its deletion loses its mark as removed.
    m_written.insert(keyOf(path), {path, text});
    m_removed.remove(keyOf(path));
    return okReply();
}

FixtureReply SampleFileStore::checkFile(const QString &path)
{
    return tableReply({{QStringLiteral("Exists"), QStringLiteral("Boolean")}},
                      {ReplyRecord{isFile(path)}});
}

FixtureReply SampleFileStore::renameFile(const QString &path, const QString &name)
{
    // A backslash would put the entry into another folder; only the last part of the path may
    // change.
    if (name.trimmed().isEmpty() || name.contains(u'\\'))
        return errorReply(QStringLiteral("Invalid file name \"%1\".").arg(name));
    const QString target = joined(parentOf(path), name);
    const bool file = isFile(path);
    if (!file && !isFolder(path))
        return errorReply(QStringLiteral("File \"%1\" does not exist.").arg(path));
    // A target with the same key is the entry itself in another spelling, so it does not count as
    // taken.
    if (keyOf(target) != keyOf(path) && (isFile(target) || isFolder(target)))
        return errorReply(QStringLiteral("File \"%1\" already exists.").arg(target));
    if (file) {
        // Fetched first, because remove() drops the written text. A file of the rules becomes a
        // written one under its new name.
        const std::optional<QStringList> text =
            isWritten(path) ? m_written.value(keyOf(path)).second : ruleText(rulePath(path));
        if (!text)
            return errorReply(QStringLiteral("File \"%1\" cannot be read.").arg(path));
        // Removing comes before inserting: with equal keys the other order would lose the new
        // entry. The mark remove() sets on that key is then lifted again.
        remove(path);
        m_written.insert(keyOf(target), {target, *text});
        m_removed.remove(keyOf(target));
        return okReply();
    }
    // Read before moveBelow() drops this folder's entry. The new entry points straight at the
    // rules' folder: after Data\A became Data\B and then Data\C, Data\C stands for Data\A.
    const QString rules = rulePath(path);
    moveBelow(path, target);
    m_removed.insert(keyOf(path));
    m_folders.insert(keyOf(target), {target, rules});
    m_removed.remove(keyOf(target));
    return okReply();
}

FixtureReply SampleFileStore::deleteFile(const QString &path)
{
    if (!isFile(path) && !isFolder(path))
        return errorReply(QStringLiteral("File \"%1\" does not exist.").arg(path));
    // One mark is enough for a folder too, as isRemoved() also looks at the folders above a path.
    remove(path);
    return okReply();
}

FixtureReply SampleFileStore::showFiles(const QString &folder)
{
    if (isRemoved(folder))
        return errorReply(QStringLiteral("Directory \"%1\" does not exist.").arg(folder));
    QList<ReplyRecord> records;
    const auto add = [&records](const QString &kind, const QString &name) {
        records.append(ReplyRecord{kind, name, name});
    };
    // The rules list the folder under its old path, while the tests use the present one. Written
    // and renamed entries are skipped, as the loops below add them and they would appear twice.
    for (const Entry &entry : ruleEntries(rulePath(folder))) {
        const QString path = joined(folder, entry.file);
        if (isRemoved(path) || isWritten(path) || m_folders.contains(keyOf(path)))
            continue;
        records.append(ReplyRecord{entry.kind, entry.name, entry.file});
    }
    const QString folderKey = keyOf(folder);
    // Iterating a QMap gives its values, so `path` is the spelled path and not the key.
    for (const auto &[path, rules] : std::as_const(m_folders)) {
        if (keyOf(parentOf(path)) == folderKey)
            add(DirectoryKind, nameOf(path));
    }
    for (const auto &[path, text] : std::as_const(m_written)) {
        if (keyOf(parentOf(path)) == folderKey)
            add(FileKind, nameOf(path));
    }
    return tableReply({{QStringLiteral("Kind"), QStringLiteral("String")},
                       {QStringLiteral("Name"), QStringLiteral("String")},
                       {QStringLiteral("File"), QStringLiteral("String")}},
                      records);
}

QString SampleFileStore::rulePath(const QString &path) const
{
    const QString key = keyOf(path);
    QString best;
    QString rules = path;
    // The longest folder wins, since one renamed folder may lie in another. With Data\B standing
    // for Data\A, Data\B\x.txt becomes Data\A\x.txt; cutting the path by the key's size needs
    // keyOf() to keep the length. Without a match the path comes back unchanged, which getFile()
    // relies on.
    for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it) {
        if (it.key().size() > best.size() && isAtOrBelow(key, it.key())) {
            best = it.key();
            rules = it.value().second + path.mid(it.key().size());
        }
    }
    return rules;
}

bool SampleFileStore::isAtOrBelow(const QString &key, const QString &folderKey)
{
    // The backslash keeps Data\Rep from covering Data\Reports. at() stays in range, since a key
    // that begins with folderKey without being equal to it is longer.
    return key == folderKey ||
           (key.startsWith(folderKey) && key.at(folderKey.size()) == QLatin1Char('\\'));
}

bool SampleFileStore::isRemoved(const QString &path) const
{
    const QString key = keyOf(path);
    for (const QString &removed : m_removed) {
        if (isAtOrBelow(key, removed))
            return true;
    }
    return false;
}

bool SampleFileStore::isFolder(const QString &path)
{
    if (m_folders.contains(keyOf(path)))
        return true;
    if (isRemoved(path))
        return false;
    const QString parent = parentOf(path);
    if (parent.isEmpty())
        return true; // the root
    const QString name = nameOf(path);
    // The rules show a folder only as an entry of its parent's listing, so that is where it is
    // looked for.
    for (const Entry &entry : ruleEntries(rulePath(parent))) {
        if (entry.kind == DirectoryKind && entry.file.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool SampleFileStore::isFile(const QString &path)
{
    if (isWritten(path))
        return true;
    if (isRemoved(path))
        return false;
    // Either of two sources is enough: the reply to CHECK FILE or the listing of the parent. A
    // reply that is not OK or says False does not settle it.
    const QString rules = rulePath(path);
    const RuleTable check(m_rules({QStringLiteral("CHECK FILE"), QStringLiteral("FILE=") + rules}));
    const qsizetype exists = check.field(QStringLiteral("Exists"));
    if (check.ok && exists >= 0 && !check.records.isEmpty() &&
        check.text(0, exists) == QLatin1String("True"))
        return true;
    const QString name = nameOf(path);
    for (const Entry &entry : ruleEntries(parentOf(rules))) {
        if (entry.kind == FileKind && entry.file.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QList<SampleFileStore::Entry> SampleFileStore::ruleEntries(const QString &folder)
{
    const RuleTable table(
        m_rules({QStringLiteral("SHOW FILES"), QStringLiteral("DIRECTORY=") + folder,
                 QStringLiteral("SUBDIRECTORIES=False")}));
    const qsizetype kind = table.field(QStringLiteral("Kind"));
    const qsizetype name = table.field(QStringLiteral("Name"));
    const qsizetype file = table.field(QStringLiteral("File"));
    QList<Entry> entries;
    // A refused listing and an empty folder give the same empty list; callers cannot tell them
    // apart.
    if (!table.ok || kind < 0 || name < 0 || file < 0)
        return entries;
    for (qsizetype record = 0; record < table.records.size(); ++record)
        entries.append(
            {table.text(record, kind), table.text(record, name), table.text(record, file)});
    return entries;
}

std::optional<QStringList> SampleFileStore::ruleText(const QString &path)
{
    const RuleTable table(
        m_rules({QStringLiteral("GET FILE"), QStringLiteral("FILE=[") + path + u']'}));
    const qsizetype text = table.field(QStringLiteral("Text"));
    // No value means that the rules gave no text; an empty list is a file without lines.
    if (!table.ok || text < 0)
        return std::nullopt;
    QStringList lines;
    for (qsizetype record = 0; record < table.records.size(); ++record)
        lines.append(table.text(record, text));
    return lines;
}

void SampleFileStore::remove(const QString &path)
{
    const QString key = keyOf(path);
    // Drops the store's own entries at and below the path; the mark then hides what the rules have
    // there.
    m_written.removeIf([&key](const auto &entry) { return isAtOrBelow(entry.key(), key); });
    m_folders.removeIf([&key](const auto &entry) { return isAtOrBelow(entry.key(), key); });
    m_removed.insert(key);
}

void SampleFileStore::moveBelow(const QString &from, const QString &to)
{
    const QString key = keyOf(from);
    // Puts the new folder before the rest of the path: from Data\A to Data\B, Data\A\x.txt becomes
    // Data\B\x.txt.
    const auto moved = [&](const QString &path) -> QString { return to + path.mid(from.size()); };
    QMap<QString, QPair<QString, QStringList>> written;
    for (auto it = m_written.cbegin(); it != m_written.cend(); ++it) {
        if (isAtOrBelow(it.key(), key)) {
            const QString path = moved(it.value().first);
            written.insert(keyOf(path), {path, it.value().second});
        }
    }
    QMap<QString, QPair<QString, QString>> folders;
    for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it) {
        // The folder's own entry is left out, as renameFile() adds it under the new name.
        if (isAtOrBelow(it.key(), key) && it.key() != key) {
            const QString path = moved(it.value().first);
            folders.insert(keyOf(path), {path, it.value().second});
        }
    }
    // Erased before the collected entries go in: when the old and new keys are equal, erasing
    // afterwards would take the moved entries as well.
    m_written.removeIf([&key](const auto &entry) { return isAtOrBelow(entry.key(), key); });
    m_folders.removeIf([&key](const auto &entry) { return isAtOrBelow(entry.key(), key); });
    m_written.insert(written);
    m_folders.insert(folders);
}
