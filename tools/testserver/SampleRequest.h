#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A data request of the client ("CONSOLIDATE RECORDS", "CONSOLIDATE TREE", "SET RECORD",
// "SPREAD RECORDS") read from its lines. Reading checks the form of the lines, refuses a
// keyword a data request does not have and a line the server cannot answer (a date offset, item
// factors, groups turned into filters); whether the names exist is the database's question. Outside
// input: it never throws, and every fault is one readable text in `error`.

// A field line: "DIMENSION=[field].[caption].[format]", "SUM=[field].[caption].[division]" (and
// the other aggregation words), "GROUPSUM=..." with its groups, "CALCDOUBLE=...".
struct SampleFieldLine
{
    QString keyword; // DIMENSION, SUM, AVERAGE, COUNT, COUNTITEMS, MAX, MIN, CALCDOUBLE, CALCSTRING
    QString field;
    QString caption;
    QString third;             // a dimension's format, or a value's division key
    QList<QStringList> groups; // of a GROUP... line: [dimension, item] or [dimension, tree, node]
    bool dateRefused = false;  // a GROUP... line with a date offset or date calculation
    double factor = 1;         // what a value's division divides by

    bool isDimension() const { return keyword == u"DIMENSION"; }
    QString name() const { return caption.isEmpty() ? field : caption; }
};

struct SampleSort
{
    QString name;
    bool descending = false;
};

struct SampleFilter
{
    enum class Kind
    {
        Item,      // FILTER=[dimension].[item], ITEM=...
        TreeNode,  // FILTERTREE=[dimension].[tree].[node]
        Attribute, // FILTERATTRIBUTE=[dimension].[attribute].[value]
        Field      // FILTERFIELD=[field].[operator].[value]
    };
    Kind kind = Kind::Item;
    QString dimension; // or the field of a field filter
    QString tree;      // or the attribute, or the operator
    QString item;      // the item, node or value
};

struct SampleVisualItem
{
    QString kind;
    QString id;
    QStringList inputs;
};

struct SampleVisualGroup
{
    QString name;
    QList<SampleVisualItem> items;
};

struct SampleRequest
{
    QString command;
    QString table;
    QString subtable;
    QString tablecalculation;
    QList<SampleFieldLine> fields;
    QList<SampleSort> sorts;
    QList<SampleFilter> filters;
    QList<SampleVisualGroup> visual;
    int maxRecords = 0;
    // A tree request.
    QString treeDimension;
    QString tree;
    QString treeTop;
    QString subtree; // the sum node whose part of the tree is answered; empty for the whole
    bool subtreeExpand = false; // every level of the subtree, whatever LEVEL says
    int level = 0;
    bool sumsOnly = false;
    // A write: the keyword of its value line (VALUE, DISTRIBUTION, FACTOR, PERCENT, TARGET),
    // the figure and the value as typed (its character references decoded).
    QString writeKeyword;
    QString writeField;
    QString writeValue;
    // CREATE=True: a spread at a position without records may make one there; without it a
    // spread changes only the records that exist.
    bool create = false;

    QString error; // empty when the request could be read
};

// The longest request line the server reads.
inline constexpr qsizetype SampleMaxLineLength = 65536;

// The error of a request line whose keyword the request does not have.
QString sampleUnknownLine(const QString &line);

// Reads the lines of a request body (the "Uid=" line is passed over, and so are unknown lines
// of a request that is no data request).
SampleRequest parseSampleRequest(const QStringList &lines);

// The parts of "[a].[b].[c]" (without the brackets, character references decoded); none when
// the text has another form.
QStringList sampleBracketParts(const QString &text);

// The factor of a value line's division key ("Default", "1000", "10000", "100000", "1000000",
// "1000000000", compared exactly); none for any other text.
std::optional<double> sampleDivisionFactor(const QString &key);

// A number as the client writes one: digits with a decimal point and an exponent, finite. A
// comma, a hexadecimal number, "inf", "nan", an empty text or one too large for a number is none.
bool sampleReadNumber(const QString &text, double &number);

// "&#91;" and the other character references the client writes, as characters.
QString sampleDecodeReferences(QString text);
