#pragma once

#include "DialogFrame.h"

#include <QListWidget>
#include <QPointer>
#include <QStringList>

class QPushButton;
class QVBoxLayout;

// What the phone choosers share: a page with "Cancel", its caption and "OK" at the top, its
// lists below and, on the pages that can clear the choice, "None" at the bottom. A chooser
// keeps the worksheet button that opened it and closes itself when that button or the object
// it works on is freed while it is open.
class TAppChooserForm : public TAppForm
{
    Q_OBJECT

public:
    virtual void ButtonOkClick() = 0;
    void ButtonCancelClick();

protected:
    TAppChooserForm(const QString &name, const QString &caption, bool withNone);

    // A list of the page, added below the top bar (and the ones added before).
    QListWidget *AddList(const QString &name);
    // The layout that holds the lists.
    QVBoxLayout *PageLayout() const { return FLayout; }
    // "None": clears the choice; only on pages made with it.
    virtual void ButtonNoneClick() {}
    // Keeps the sender and closes the page when it or the object is freed.
    void WatchSender(QObject *sender, QObject *object);
    QObject *Sender() const { return FSender; }
    // Sets the object's published property to the value, writes the text into the sender when
    // it asks for it (ReplaceSenderText) and closes the page.
    void ApplyChoice(QObject *object, const char *property, const QString &value,
                     const QString &text);

    // Fills the list with the names as they are (the data of each item is its name) and selects
    // the one equal to `current`, compared without regard to case; with `sorted` the items are
    // ordered by their text first.
    static void FillList(QListWidget *list, const QStringList &names, const QString &current,
                         bool sorted);
    // The text of the object's published property; empty without an object.
    static QString PropertyText(const QObject *object, const char *name);
    // The data of the selected item of the list; empty when none is selected.
    static QString SelectedData(const QListWidget *list);

    QPointer<QPushButton> FButtonOk;
    QPointer<QPushButton> FButtonCancel;
    QPointer<QPushButton> FButtonNone;

private:
    QVBoxLayout *FLayout = nullptr;
    QPointer<QObject> FSender;
};
