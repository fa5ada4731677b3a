/*
 * A tree column is a field column with a fixed flag, hosted by its owning tree, that passes user
 * resizing on to that tree.
 */
#include "IntTreeColumn.h"

#include "UtilGlobals.h"

namespace {

constexpr float MinimumColumnWidth = 10;

} // namespace

TIntTreeColumn::TIntTreeColumn(QObject *owner)
    : TFieldColumn(owner, fkDouble)
{
    if (owner && owner->inherits("TIntTree"))
        SetHostObject(owner);
}

void TIntTreeColumn::Assign(const QObject *givenSource)
{
    const auto *source = qobject_cast<const TIntTreeColumn *>(givenSource);
    if (!source || source == this)
        return;
    AssignField(source);
    FFixed = source->FFixed;
}

void TIntTreeColumn::UserResize(double width)
{
    SetWidth(width);
    IIntTableColumnHost *host = Host();
    if (host && host->ColumnAutoWidth())
        return;
    // With ColumnAutoWidth on, FColumnWidth keeps its earlier value; otherwise a drag to 4 stores
    // 10 here.
    FColumnWidth = static_cast<float>(std::max<double>(width, MinimumColumnWidth));
    if (host && DesktopMode && !Update)
        host->ColumnResized(nullptr);
}

QString TIntTreeColumn::RequestLine(const QObject *sender) const
{
    // The fixed column shows the node captions, not a figure, so its request line is empty.
    if (FFixed)
        return QString();
    return ValueRequestLine(sender);
}
