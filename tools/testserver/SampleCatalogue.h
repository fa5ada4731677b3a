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
// "SHOW TABLECALCULATION", "SHOW TABLE FIELDS", "SHOW TABLE ITEMS" and "SHOW RECORDS". A name
// the database does not know, or a line it cannot read, gives one error line.

// Whether the command word is one of these lookups.
bool isSampleCatalogueCommand(const QString &command);

// The answer to such a lookup (the caller holds the database's lock); none for another command.
std::optional<FixtureReply> sampleCatalogueAnswer(sqlite3 *db, const SampleModel &model,
                                                  const QStringList &bodyLines);
