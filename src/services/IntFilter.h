#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class TRegistryIni;

// The operations that the worksheet's filter objects (items, tree, field and attributes
// filters) share. The filter objects live in the charts library, but the request builders of
// this library and the data objects of the worksheet library must reach them, so the interface
// is declared here, low enough for every caller; the filter classes implement it and are found
// by qobject_cast<IIntFilter *>. An implementer is a component owned by its worksheet; holding
// an IIntFilter pointer never owns or frees it.
class IIntFilter
{
public:
    virtual ~IIntFilter() = default;

    // Empties the selection; true when the selection changed (the filter then refreshes its
    // text and notifies the objects that obey it).
    virtual bool Clear() = 0;
    // The selection as one text of bracketed paths joined by ","; empty when nothing is selected.
    virtual QString QueryLine() const = 0;
    // Appends the selection's lines for a cell write-back request: the spreading form when
    // spread is true, the single-record form otherwise.
    virtual void InputQuery(QStringList &list, bool spread) const = 0;
    // A readable text of the selection, prefixed by the filter's dimension (or field) and ": "
    // when info is true; false and an empty text when nothing is selected.
    virtual bool ItemsText(bool info, QString &text) const = 0;
    // Index of the selected entry whose name equals find (trimmed, any case); -1 when none.
    virtual int FindItem(const QString &find) const = 0;
    // Reads and writes the user's selection of this filter in a view-settings file.
    virtual void LoadSettings(TRegistryIni &registry) = 0;
    virtual void SaveSettings(TRegistryIni &registry) const = 0;

    // What every filter class offers besides, and what the request builders and print texts
    // need of it.
    // Appends the filter's request lines.
    virtual void Query(QStringList &list) const = 0;
    // What is filtered: a dimension, dimension "=" tree, or a field.
    virtual QString Reference() const = 0;
    // The filtered dimension (for a tree filter the dimension part of its reference); empty for
    // a filter on a field.
    virtual QString Dimension() const = 0;
    // Whether the filter's text belongs to the print headers of the objects that obey it.
    virtual bool Print() const = 0;
    // Whether the filter refuses an empty selection (false for filters that cannot refuse it).
    virtual bool NotEmpty() const = 0;
    // Whether nothing is selected.
    virtual bool SelectionEmpty() const = 0;
};

#define IIntFilter_iid "{E7D8A12B-A314-4B65-8C1D-DC09DD01F3C4}"
Q_DECLARE_INTERFACE(IIntFilter, IIntFilter_iid)
