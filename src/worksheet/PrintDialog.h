/*
 * Keeps a set of printing choices as plain values that Qt's property system can read and write by
 * name. Setters store what they are given, without range checks, change signals or effect on other
 * fields. Each default appears twice, as a member initializer and as a Default class info string,
 * so the two have to be changed together.
 */
#pragma once

#include <QFlags>
#include <QObject>

// The print dialog a worksheet may hold as a component of its own: a stored set of printing
// choices without a window. It is kept so that a worksheet holding one reads and writes back
// unchanged.
class TPrintDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Collate READ Collate WRITE SetCollate)
    Q_CLASSINFO("Default.Collate", "False")
    Q_PROPERTY(int Copies READ Copies WRITE SetCopies)
    Q_CLASSINFO("Default.Copies", "0")
    Q_PROPERTY(int FromPage READ FromPage WRITE SetFromPage)
    Q_CLASSINFO("Default.FromPage", "0")
    Q_PROPERTY(int MinPage READ MinPage WRITE SetMinPage)
    Q_CLASSINFO("Default.MinPage", "0")
    Q_PROPERTY(int MaxPage READ MaxPage WRITE SetMaxPage)
    Q_CLASSINFO("Default.MaxPage", "0")
    Q_PROPERTY(TPrintDialogOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Default.Options", "[]")
    Q_PROPERTY(TPrintRange PrintRange READ PrintRange WRITE SetPrintRange)
    Q_CLASSINFO("Default.PrintRange", "prAllPages")
    Q_PROPERTY(bool PrintToFile READ PrintToFile WRITE SetPrintToFile)
    Q_CLASSINFO("Default.PrintToFile", "False")
    Q_PROPERTY(int ToPage READ ToPage WRITE SetToPage)
    Q_CLASSINFO("Default.ToPage", "0")

public:
    // One bit per option, so that a set of them fits one value: poPageNums with poWarning is 0x2 |
    // 0x8 = 0xA.
    enum TPrintDialogOption
    {
        poPrintToFile = 0x1,
        poPageNums = 0x2,
        poSelection = 0x4,
        poWarning = 0x8,
        poHelp = 0x10,
        poDisablePrintToFile = 0x20
    };
    Q_DECLARE_FLAGS(TPrintDialogOptions, TPrintDialogOption)
    Q_FLAG(TPrintDialogOptions)

    enum TPrintRange
    {
        prAllPages,
        prSelection,
        prPageNums
    };
    // Registers the enumerator names with the meta-object, so renaming one changes the text by
    // which the value is found.
    Q_ENUM(TPrintRange)

    explicit TPrintDialog(QObject *owner = nullptr);

    bool Collate() const { return FCollate; }
    void SetCollate(bool value) { FCollate = value; }
    int Copies() const { return FCopies; }
    void SetCopies(int value) { FCopies = value; }
    int FromPage() const { return FFromPage; }
    // Page numbers are not compared with each other: a first page of 5 stays 5 even when ToPage is
    // 2.
    void SetFromPage(int value) { FFromPage = value; }
    int MinPage() const { return FMinPage; }
    void SetMinPage(int value) { FMinPage = value; }
    int MaxPage() const { return FMaxPage; }
    void SetMaxPage(int value) { FMaxPage = value; }
    TPrintDialogOptions Options() const { return FOptions; }
    void SetOptions(TPrintDialogOptions value) { FOptions = value; }
    TPrintRange PrintRange() const { return FPrintRange; }
    void SetPrintRange(TPrintRange value) { FPrintRange = value; }
    bool PrintToFile() const { return FPrintToFile; }
    // Independent of the poPrintToFile bit in FOptions: setting one leaves the other as it was.
    void SetPrintToFile(bool value) { FPrintToFile = value; }
    int ToPage() const { return FToPage; }
    void SetToPage(int value) { FToPage = value; }

private:
    bool FCollate = false;
    int FCopies = 0;
    int FFromPage = 0;
    int FMinPage = 0;
    int FMaxPage = 0;
    // QFlags starts with no bit set, which matches the "[]" default above.
    TPrintDialogOptions FOptions;
    TPrintRange FPrintRange = prAllPages;
    bool FPrintToFile = false;
    int FToPage = 0;
};

// Stands after the class, at global scope, because the operators are free functions; with them,
// joining two enumerators by | gives a TPrintDialogOptions instead of an int.
Q_DECLARE_OPERATORS_FOR_FLAGS(TPrintDialog::TPrintDialogOptions)
