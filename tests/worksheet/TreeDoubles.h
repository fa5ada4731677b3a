/*
 * Stands in for the operations behind a tree's cells: each override appends one line to a shared
 * call log, so a test can check what was asked and in which order, and then returns a preset
 * answer.
 */
#pragma once

#include "IntTree.h"
#include "TreeCellOperations.h"

#include <QStringList>

// The write-back and the dialogs a tree opens: notes every call and answers as told.
class TTestTreeCellOperations : public ITreeCellOperations
{
public:
    QStringList Calls;
    bool Confirm = true;
    QString Result;

    bool WriteTreeCell(TIntTree *, int column, int row, const QString &text) override
    {
        Calls.append(QStringLiteral("write %1 %2 %3").arg(column).arg(row).arg(text));
        return true;
    }
    bool OpenTreeInput(TIntTree *, const QString &table, int row) override
    {
        Calls.append(QStringLiteral("input %1 %2").arg(table).arg(row));
        return Confirm;
    }
    bool OpenTreeText(TIntTree *, int column, int row, const QString &caption, const QString &text,
                      bool readOnly, QString &result) override
    {
        Calls.append(
            QStringLiteral("text %1 %2 %3 %4 %5")
                .arg(column)
                .arg(row)
                .arg(caption, text, readOnly ? QStringLiteral("ro") : QStringLiteral("rw")));
        // Filled even when Confirm is false, so the return value alone tells the caller whether
        // the dialog was confirmed.
        result = Result;
        return Confirm;
    }
};
