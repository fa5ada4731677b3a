// Feeds arbitrary lines to the reader of calculation graphs: read into canvases, written, read
// and written again three times; from the second reading on the graphs (nodes, parameters,
// ids, links) and the written lines must stay the same. The lines are also pasted onto a canvas
// and turned into request lines.
#include "VisualScript.h"
#include "FuzzSupport.h"
#include "UtilVisual.h"
#include "VisualEditorHost.h"
#include "VisualGroup.h"
#include "VisualItem.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Takes every field and every command; a command's number of inputs follows from its name, so
// that every layout of inputs is reached.
class TFuzzEditor : public IVisualEditor
{
public:
    QString FindField(const QString &field) const override { return field.trimmed(); }
    bool FindCommand(const QString &command, TVisualItemCommand &found) const override
    {
        found.Name = command.trimmed();
        found.Caption = found.Name;
        found.ItemInputs = int(found.Name.size() % 6);
        return !found.Name.isEmpty();
    }
};

struct TReading
{
    std::vector<std::unique_ptr<TVisualGroup>> Groups;
    QStringList Written;
    QStringList Graph;
};

QStringList GraphOf(const std::vector<std::unique_ptr<TVisualGroup>> &groups)
{
    QStringList graph;
    for (const auto &group : groups) {
        graph.append(u"G|" + group->Field() + u'|' + group->Infos().join(u'\n'));
        for (const TVisualItem *item : group->Items()) {
            QString node = u"N|" + item->Name() + u'|' + item->Id() + u'|' +
                           QString::number(item->x()) + u',' + QString::number(item->y());
            for (const TVisualItemInput &input : item->Inputs())
                node += u'|' + input.Id;
            graph.append(node);
        }
        for (const auto &link : group->Links()) {
            graph.append(u"L|" + QString::number(group->Items().indexOf(link->SourceItem)) + u'|' +
                         QString::number(group->Items().indexOf(link->DestItem)) + u'|' +
                         QString::number(link->DestIndex));
        }
    }
    return graph;
}

TReading Read(TFuzzEditor &editor, const QStringList &lines)
{
    TReading reading;
    LoadVisualScript(lines, editor, [&](const QString &field) {
        reading.Groups.push_back(std::make_unique<TVisualGroup>(&editor));
        reading.Groups.back()->SetField(field);
        return reading.Groups.back().get();
    });
    reading.Graph = GraphOf(reading.Groups);
    for (const auto &group : reading.Groups)
        group->SaveVisual(reading.Written);
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    StartFuzzApplication("fuzz_visualscript", QMessageBox::Yes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 20000)
        return 0;
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(u'\n');
    TFuzzEditor editor;
    const TReading first = Read(editor, lines);
    const TReading second = Read(editor, first.Written);
    const TReading third = Read(editor, second.Written);
    if (second.Written != third.Written || second.Graph != third.Graph)
        std::abort();

    // Paste the lines as they came onto a canvas that already holds the graph; a duplicate of
    // the pasted nodes, cleared again, leaves what was there. Then draw it.
    if (!second.Groups.empty()) {
        TVisualGroup *canvas = second.Groups.front().get();
        canvas->ListToItems(lines);
        const qsizetype pasted = canvas->Items().size();
        canvas->AlignToGrid(true);
        canvas->DoDuplicate();
        canvas->DoClear();
        if (canvas->Items().size() != pasted)
            std::abort();
        canvas->resize(240, 160);
        QImage image(240, 160, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        canvas->render(&painter);
    }
    QObject object;
    QStringList request;
    AddVisualParameters(&object, lines, request);
    return 0;
}
