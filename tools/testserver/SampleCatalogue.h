#pragma once

#include "Fixtures.h"
#include "SampleModel.h"

#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

// The sample server's answers to the lookups of the client's pickers, editors and dialogs, taken
// from the model and the base records: "SHOW DIMENSIONS", "SHOW DIMENSION", "SHOW ITEMS",
// "SHOW TREES", "SHOW SUBTREES", "SHOW TABLES", "SHOW SUBTABLES", "SHOW TABLECALCULATIONS",
// "SHOW TABLECALCULATION", "SHOW TABLE FIELDS", "SHOW TABLE ITEMS", "SHOW TREE ITEMS", "SHOW
// TABLE TREE", "SHOW ITEM" and "SHOW RECORDS". A name the database does not know, a line it
// cannot read, or a keyword the lookup does not have gives one error line.

// Whether the command word is one of these lookups.
bool isSampleCatalogueCommand(const QString &command);

// The answer to such a lookup (the caller holds the database's lock); none for another command.
std::optional<FixtureReply> sampleCatalogueAnswer(sqlite3 *db, const SampleModel &model,
                                                  const QStringList &bodyLines);

// "CREATE ITEM": adds the item that the request names, with its captions, to its dimension for
// the rest of the run; one error line, and no change, for a name that is empty, exists already
// (in any case), is too long or holds a character a request line cannot carry. The caller holds
// the database's write lock.
FixtureReply sampleCreateItem(SampleModel &model, const QStringList &bodyLines);
