// Feeds arbitrary bytes, read as a view settings file, to a record table's column arrangement
// and to a tree's level and columns. Whatever the file holds, each keeps every one of its
// columns exactly once, no column gets a width no grid has, and the tree's level stays at 0 or
// above.
#include "FuzzSupport.h"
#include "IntTable.h"
#include "IntTree.h"
#include "RegistryIni.h"
#include "WorksheetClasses.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    (void)argc;
    (void)argv;
    StartFuzzApplication("fuzz_viewsettings");
    RegisterWorksheetClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TIntTable table;
    table.setObjectName(QStringLiteral("T"));
    table.SetTable(QStringLiteral("S"));
    QSet<TIntTableColumn *> made;
    for (const char *uid : {"A", "B", "C", "D"}) {
        auto *column = new TIntTableColumn(&table);
        column->SetUid(QString::fromLatin1(uid));
        column->SetKind(uid[0] == 'C' ? fkDouble : fkDimension);
        made.insert(column);
    }
    TRegistryIni ini{QString()};
    ini.SetText(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    table.LoadSettings(ini);

    const QList<TIntTableColumn *> columns = table.Columns();
    if (columns.size() != made.size() ||
        QSet<TIntTableColumn *>(columns.begin(), columns.end()) != made)
        std::abort();
    for (const TIntTableColumn *column : columns) {
        if (!(column->Width() >= 0 && column->Width() <= 100000))
            std::abort();
        if (column->IsDouble() && column->IsGroup())
            std::abort();
    }
    TIntTree tree;
    tree.setObjectName(QStringLiteral("T"));
    tree.SetTable(QStringLiteral("S"));
    QSet<TIntTreeColumn *> madeTree;
    for (const char *uid : {"A", "B", "C"}) {
        auto *column = new TIntTreeColumn(&tree);
        column->SetUid(QString::fromLatin1(uid));
        madeTree.insert(column);
    }
    tree.LoadSettings(ini);
    const QList<TIntTreeColumn *> treeColumns = tree.Columns();
    if (tree.Level() < 0 || treeColumns.size() != madeTree.size() ||
        QSet<TIntTreeColumn *>(treeColumns.begin(), treeColumns.end()) != madeTree)
        std::abort();
    for (const TIntTreeColumn *column : treeColumns) {
        if (!(column->Width() > 0 && column->Width() <= 100000))
            std::abort();
    }
    return 0;
}
