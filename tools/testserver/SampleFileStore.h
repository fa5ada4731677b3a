#pragma once

#include "Fixtures.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The worksheet files of the sample server for the rest of its run. The fixture rules give the
// files and folders the demo starts with; what the client saves ("SET FILE"), renames
// ("RENAME FILE") and deletes ("DELETE FILE") is kept here, in memory only, and changes what
// "GET FILE", "SHOW FILES" (one folder, SUBDIRECTORIES=False) and "CHECK FILE" answer
// afterwards. Paths are compared without regard to case, as the server's file system does.
//
// Requests the store cannot answer better than the rules (any other command, a file it never
// touched) are left to the rules. Every public function may be called from any thread.
class SampleFileStore
{
public:
    // How the store asks the fixture rules, without counting a call (TestServer::ruleReply).
    using RuleLookup = std::function<std::optional<FixtureReply>(const QStringList &bodyLines)>;

    explicit SampleFileStore(RuleLookup rules);

    // The reply to the request, or none to leave it to the rules.
    std::optional<FixtureReply> answer(const QStringList &bodyLines);

private:
    struct Entry
    {
        QString kind; // "Directory" or "File"
        QString name;
        QString file;
    };

    std::optional<FixtureReply> getFile(const QString &path);
    FixtureReply setFile(const QString &path, const QStringList &text);
    FixtureReply checkFile(const QString &path);
    FixtureReply renameFile(const QString &path, const QString &name);
    FixtureReply deleteFile(const QString &path);
    FixtureReply showFiles(const QString &folder);

    // The path the rules know the client's path by: renamed folders lead back to their old names.
    QString rulePath(const QString &path) const;
    // Removed (deleted or renamed away) itself or inside a removed folder.
    bool isRemoved(const QString &path) const;
    bool isWritten(const QString &path) const { return m_written.contains(keyOf(path)); }
    bool isFolder(const QString &path);
    bool isFile(const QString &path);
    // The entries of a folder as the rules list them, under the rules' path of the folder.
    QList<Entry> ruleEntries(const QString &folder);
    // The lines of a file as the rules give them; none when the rules have no text for it.
    std::optional<QStringList> ruleText(const QString &path);
    void remove(const QString &path);
    // Moves what was written into the folder `from`, or renamed below it, into `to`.
    void moveBelow(const QString &from, const QString &to);

    static QString keyOf(const QString &path) { return path.toLower(); }
    static bool isAtOrBelow(const QString &key, const QString &folderKey);

    RuleLookup m_rules;
    QMutex m_mutex;
    QMap<QString, QPair<QString, QStringList>> m_written; // key -> path as written, lines
    QSet<QString> m_removed;                              // keys
    QMap<QString, QPair<QString, QString>> m_folders;     // key -> new path, the rules' path
};
