// Feeds arbitrary bytes as the drag data of the designer's drops (another program may put any
// bytes under the program's drag format). Besides never crashing: whatever is read writes back
// and reads again to the same item, so no field moves into another.
#include "UtilDesign.h"

#include <QMimeData>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

bool SameItem(const TDragItem &left, const TDragItem &right)
{
    return left.Source == right.Source && left.Kind == right.Kind && left.Name == right.Name &&
           left.ParentName == right.ParentName && left.GrandparentName == right.GrandparentName &&
           left.Text == right.Text && left.Path == right.Path && left.KindName == right.KindName;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString format = std::unique_ptr<QMimeData>(NewDragData({}))->formats().value(0);
    QMimeData mime;
    mime.setData(format,
                 QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    const TDragItem item = ReadDragItem(&mime);
    if (item.Source == TDragItem::Nothing || item.Source == TDragItem::Control)
        return 0;
    const std::unique_ptr<QMimeData> again(NewDragData(item));
    if (!SameItem(ReadDragItem(again.get()), item))
        std::abort();
    return 0;
}
