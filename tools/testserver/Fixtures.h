#pragma once

#include "ReplyWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules the test server answers with, and the reader of their text form (FIXTURES.md).

// One piece of a reply body, written in order.
struct ReplyItem
{
    enum class Kind
    {
        Output,       // tag "Output" with `lines`
        Statistic,    // tag "Statistic" with `lines`
        Fields,       // tag "Fields" with `fields`
        Records,      // tag "Records" with `records`, laid out by the fields written before
        Tag,          // the bare tag `text` (e.g. an unknown section)
        StringLength, // a string header announcing `length` bytes, without the bytes
        Raw           // the bytes `raw` as they are
    };

    Kind kind = Kind::Output;
    QStringList lines;
    QList<ReplyField> fields;
    QList<ReplyRecord> records;
    QString text;
    qint32 length = 0;
    QByteArray raw;
};

enum class ContentEncoding
{
    Identity,
    Gzip,
    Deflate // zlib stream, as HTTP's "deflate" is
};

// One answer of a rule: the body and how it is delivered.
struct FixtureReply
{
    QList<ReplyItem> items;
    bool writeEnd = true; // append the tag "End"
    int status = 200;     // HTTP status code
    ContentEncoding encoding = ContentEncoding::Identity;
    int delayMs = 0;                      // wait before answering
    bool closeWithoutReply = false;       // close the connection, send nothing
    std::optional<qsizetype> cutAfter;    // send only the first N body bytes, as a whole reply
    std::optional<qsizetype> hangUpAfter; // announce the whole body, send N bytes, then close

    // The body as sent: written, encoded, then cut.
    QByteArray body() const;
    // The binary reply before encoding and cutting.
    QByteArray plainBody() const;
};

// A rule answers requests whose command word (the first body line) equals `command` ("*" answers
// any command) and whose body holds every line of `matches` ("KEY=*" matches any line beginning
// with "KEY="). Its replies are used in order, one per call; the last one answers every further
// call.
struct FixtureRule
{
    QString command;
    QStringList matches;
    QList<FixtureReply> replies;
    QString source; // where the rule was written, for messages ("logon.fixture:3")

    bool matchesRequest(const QStringList &bodyLines) const;
    // The reply for the call with the given 0-based number.
    const FixtureReply &replyForCall(int call) const;

    // A rule with one reply whose body is exactly `body` (no "End" is added).
    static FixtureRule rawReply(const QString &command, const QByteArray &body, int status = 200);
};

struct FixtureError
{
    QString source;
    int line = 0;
    QString message;

    // "source:line: message"
    QString text() const;
};

struct FixtureParseResult
{
    QList<FixtureRule> rules;
    QList<FixtureError> errors;

    bool ok() const { return errors.isEmpty(); }
    QStringList errorTexts() const;
};

// Reads the fixture text form. Never throws; every error names its line.
FixtureParseResult parseFixtures(const QString &text, const QString &source = QString());

// Encodes a body with gzip or zlib (deflate); Identity returns it unchanged.
QByteArray encodeBody(const QByteArray &body, ContentEncoding encoding);
