#pragma once

#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What the sample server knows about its data: the dimensions with their items, attributes and
// trees, and the tables with their dimensions, key figures, calculated figures and subtables.
// Read from the "*.data" text files of the sample data folder (tools/sample-data/DATA.md); the
// base records of the tables go into the sample database.

struct SampleItem
{
    QString name;
    QString caption;
    QMap<QString, QString> attributes; // attribute -> value
    QStringList moreCaptions = {};     // captions 2 to 10, which only a new item has
};

// One node of a tree: a sum over its children, or an item of the dimension (a leaf).
struct SampleTreeNode
{
    QString name;
    QString caption;
    bool sum = false;
    int parent = -1; // index in the tree's nodes; -1 for a top node
    int level = 1;   // 1 for a top node
};

struct SampleTree
{
    QString name;
    QList<SampleTreeNode> nodes; // every parent before its children, in the server's order

    int find(const QString &node) const; // -1 when missing (compared without case)
    // The item names below the node (the node itself when it is a leaf).
    QStringList leavesBelow(int node) const;
};

struct SampleDimension
{
    QString name;
    QList<SampleItem> items;
    QList<SampleTree> trees;
    // "Date" or "Time" for a calendar dimension, whose items the server keeps itself (a fixed
    // dimension: no item can be added to it); empty for the others.
    QString group;

    // The names of the attributes its items have, in the order the data first names them.
    QStringList attributes;

    bool fixed() const { return !group.isEmpty(); }

    int find(const QString &item) const; // -1 when missing (compared without case)
    const SampleTree *tree(const QString &name) const;
};

enum class SampleFigureKind
{
    Number,     // a base figure summed over records
    Text,       // a base text (the largest of the records it covers)
    Calculated, // `operation` of `left` and `right` (figure names or numbers), after summing
    Part        // the base figure `left` over the records whose dimension `right` holds `item`
};

struct SampleFigure
{
    QString name;
    SampleFigureKind kind = SampleFigureKind::Number;
    QString operation; // Addition Subtraction Multiplication Division Percent PercentDeviation
    QString left;
    QString right;
    QString item;

    bool isBase() const
    {
        return kind == SampleFigureKind::Number || kind == SampleFigureKind::Text;
    }
};

struct SampleSubtable
{
    QString name;
    QString dimension;
    QStringList items;
};

struct SampleTable
{
    QString name;
    QString caption;
    QStringList dimensions;
    QList<SampleFigure> figures;
    QList<SampleSubtable> subtables;
    QStringList tablecalculations;

    bool hasDimension(const QString &name) const;
    const SampleFigure *figure(const QString &name) const; // compared without case
    const SampleSubtable *subtable(const QString &name) const;
    QStringList baseNumbers() const;
    QStringList baseTexts() const;
};

// One base record: items in the order of the table's dimensions, then numbers, then texts.
struct SampleRecord
{
    QStringList items;
    QList<double> numbers;
    QStringList texts;
};

// The base records of one table as the data files give them. A hundred thousand records name a
// few hundred items: a record keeps the number of its item among the different texts of that
// dimension's column, and the values of all records lie in one list each, so that reading them
// makes no list and no text per record.
struct SampleRecordTable
{
    qsizetype dimensionCount = 0; // values of each kind a record has
    qsizetype numberCount = 0;
    qsizetype textCount = 0;
    qsizetype recordCount = 0;
    QList<QStringList> itemNames; // per dimension column: the different texts its records name
    QList<qint32> items;          // record by record: one index into itemNames per column
    QList<double> numbers;        // record by record
    QStringList texts;            // record by record

    qsizetype size() const { return recordCount; }
    // The records built in memory, their items taken as they are spelt; none (of size 0) when
    // they differ in their numbers of values.
    static SampleRecordTable fromRecords(const QList<SampleRecord> &records);
};

struct SampleModel
{
    QList<SampleDimension> dimensions;
    QList<SampleTable> tables;
    QMap<QString, SampleRecordTable> records; // table name -> base records

    const SampleDimension *dimension(const QString &name) const; // compared without case
    const SampleTable *table(const QString &name) const;
    QString canonicalDimension(const QString &name) const; // the name as defined, or empty

    // Reads one data text; errors are added as "source:line: message".
    void read(const QString &text, const QString &source, QStringList &errors);
    // The same from the text's UTF-8 bytes, as a data file holds it.
    void readUtf8(QByteArrayView text, const QString &source, QStringList &errors);
    // Reads every "*.data" file of the folder, by name; false with errors when any fails.
    bool readFolder(const QString &folder, QStringList &errors);
    // Checks that the tables name known dimensions (taking their names as defined), every
    // record known items, and that a figure's records together stay below SampleLargestNumber.
    void check(QStringList &errors);

private:
    bool checkItems(const SampleTable &table, SampleRecordTable &tableRecords,
                    QStringList &errors) const;
    static bool checkTotals(const SampleTable &table, const SampleRecordTable &tableRecords,
                            QStringList &errors);
};

// The numbers the server keeps and computes with: 0, or finite with a magnitude of at least
// SampleSmallestNumber; a figure's records together stay below SampleLargestNumber in magnitude.
// Every number of at least 1e-100 in magnitude is a whole multiple of 2^-385, and so is every
// sum of such numbers, so that a sum that is not 0 is at least 2^-385 (about 1.3e-116) in
// magnitude: a ratio or percentage of two sums stays below about 1e218, and a product below
// 1e200, all far from the largest double.
inline constexpr double SampleSmallestNumber = 1e-100;
inline constexpr double SampleLargestNumber = 1e100;
bool isSampleNumber(double value);

// The first character of a name that the client could never send back or that no list shows:
// a control character, an invisible format character (category Cf, such as U+200B or U+FEFF),
// or a line or paragraph separator (U+2028, U+2029), which the client refuses in a request
// line. 0 when the name has none.
char32_t sampleUnsendableCharacter(QStringView name);

// The result of a table calculation kind on two numbers (0 where a divisor is 0).
double sampleCalculation(const QString &kind, double a, double b, bool *known = nullptr);
