// The tree's view in the user's view settings file: its level and its columns' order,
// visibility and widths.

#include "IntTree.h"

#include "RegistryIni.h"
#include "TreeCellOperations.h"

using namespace Qt::StringLiterals;

namespace {

const QString KeyLevel = u"Level"_s;
const QString KeyIndex = u"Index"_s;
const QString KeyVisible = u"Visible"_s;
const QString KeyWidth = u"Width"_s;

// Widths beyond this are no grid's.
constexpr double MaximumWidth = 100000;

} // namespace

void TIntTree::Customize()
{
    if (ITreeSettingsDialog *dialog = TreeSettingsDialog())
        dialog->OpenTreeSettings(this);
}

QString TIntTree::SettingsSection() const
{
    return u"Tree_"_s + objectName() + u'_' + FTable;
}

QString TIntTree::ColumnSection(const TIntTreeColumn *column) const
{
    return SettingsSection() + u"_Column_"_s + column->Uid();
}

void TIntTree::SaveSettings(TRegistryIni &ini)
{
    if (!FLoadSaveSettings)
        return;
    ini.WriteInteger(SettingsSection(), KeyLevel, FLevel);
    const QList<TIntTreeColumn *> columns = Columns();
    for (int i = 0; i < columns.size(); ++i) {
        const TIntTreeColumn *column = columns.at(i);
        const QString section = ColumnSection(column);
        ini.WriteInteger(section, KeyIndex, i);
        ini.WriteBool(section, KeyVisible, column->Visible());
        ini.WriteFloat(section, KeyWidth, column->Width());
    }
}

void TIntTree::LoadSettings(TRegistryIni &ini)
{
    if (!FLoadSaveSettings)
        return;
    Disconnect();
    const QString section = SettingsSection();
    if (ini.SectionExists(section)) {
        // A level below 0 asks for no tree: it is left alone.
        const int level = ini.ReadInteger(section, KeyLevel, FLevel);
        if (level >= 0)
            FLevel = level;
    }
    BeginUpdate();
    const QList<TIntTreeColumn *> columns = Columns();
    const int count = static_cast<int>(columns.size());
    QList<std::pair<int, TIntTreeColumn *>> moves;
    for (int position = 0; position < count; ++position) {
        TIntTreeColumn *column = columns.at(position);
        const QString columnSection = ColumnSection(column);
        if (!ini.SectionExists(columnSection))
            continue;
        const int index = ini.ReadInteger(columnSection, KeyIndex, position);
        column->SetVisible(ini.ReadBool(columnSection, KeyVisible, column->Visible()));
        const double width = ini.ReadFloat(columnSection, KeyWidth, column->Width());
        if (width > 0 && width <= MaximumWidth)
            column->SetWidth(width);
        // An index off the grid would move the column out of sight: the column stays.
        if (index >= 0 && index < count)
            moves.append({index, column});
    }
    FColumns.MoveToStoredIndexes(moves);
    EndUpdate();
}
