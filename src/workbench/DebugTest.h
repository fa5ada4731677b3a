#pragma once

#include <QDialog>
#include <QPointer>

#include <QTableWidget>

// The empty test window "Test" of the debug user: a string grid and nothing else, a place to try
// things out in a running program.
class TDebugTestForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDebugTestForm(QWidget *parent = nullptr);

    QTableWidget *Grid() const { return FGrid; }

private:
    QPointer<QTableWidget> FGrid;
};

// Desktop: shows the test window modally and frees it. Phone: shows it without waiting; it frees
// itself when closed.
void OpenDebugTest();
