// Feeds arbitrary text to worksheet filters as if it came from outside: the part before a line
// "====" is read as a worksheet text (filters and table filters with any selection and settings),
// the part after it as the user's view-settings file. Every filter then builds its request lines
// and texts, loads and saves its view settings, and is renamed and removed; every table filter
// narrows its members, is rearranged and loses a member. Nothing may crash, hang or leak.
#include "ChartClasses.h"
#include "FuzzSupport.h"
#include "IntFilterControl.h"
#include "IntFrame.h"
#include "IntTableFilter.h"
#include "RegistryIni.h"
#include "UtilComponents.h"
#include "UtilMessage.h"
#include "WorksheetClasses.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QTemporaryDir *Folder = nullptr;

void Exercise(TIntFilterControl *filter, TRegistryIni &ini)
{
    QStringList lines;
    filter->Query(lines);
    filter->InputQuery(lines, true);
    filter->InputQuery(lines, false);
    QString text;
    filter->ItemsText(true, text);
    filter->FindItem(filter->Text().section(u'\n', 1, 1));
    filter->QueryLine();
    filter->LoadSettings(ini);
    filter->UpdateText();
    filter->SaveSettings(ini);
    if (auto *list = qobject_cast<TIntListFilter *>(filter)) {
        list->ItemsString();
        list->SetMultiSelect(false);
    }
    filter->Rename(filter->objectName() + QStringLiteral("X"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    (void)argc;
    (void)argv;
    StartFuzzApplication("fuzz_filters");
    static QTemporaryDir folder;
    Folder = &folder;
    RegisterWorksheetClasses();
    RegisterChartClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype split = bytes.indexOf("\n====\n");
    const QString text = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    auto frame = std::make_unique<TIntFrame>();
    frame->setObjectName(QStringLiteral("IntFrame"));
    TextToComponent(frame.get(), text);
    {
        QStringList lines;
        TRegistryIni ini(Folder->filePath(QStringLiteral("view.ini")));
        ini.SetText(split < 0 ? QByteArray() : bytes.mid(split + 6));
        for (TIntFilterControl *filter : frame->findChildren<TIntFilterControl *>())
            Exercise(filter, ini);
        // A table filter's members narrow each other; its layout is rearranged both ways. A
        // table filter can hold another, which its outer one's deletion of a member frees.
        QList<QPointer<TIntTableFilter>> containers;
        for (TIntTableFilter *container : frame->findChildren<TIntTableFilter *>())
            containers.append(container);
        for (const QPointer<TIntTableFilter> &container : std::as_const(containers)) {
            if (!container)
                continue;
            for (QWidget *member : container->Members())
                container->Query(member, lines);
            container->SetOrientation(foHorizontal);
            container->SetOrientation(foVertical);
            container->MoveFilter(0, false);
            container->DeleteFilter(0);
        }
    }
    QString out;
    ComponentToText(frame.get(), out);
    const QList<TIntFilterControl *> filters = frame->findChildren<TIntFilterControl *>();
    if (!filters.isEmpty())
        delete filters.first();
    return 0;
}
