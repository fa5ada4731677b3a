#pragma once

#include <QObject>

// An object that shows values through direct links (a tile): after the designer set one of its
// links it reads them all again.
class IDirectLinkHolder
{
public:
    virtual ~IDirectLinkHolder() = default;
    virtual void UpdateLinks() = 0;
};

#define IDirectLinkHolder_iid "korvel.IDirectLinkHolder"
Q_DECLARE_INTERFACE(IDirectLinkHolder, IDirectLinkHolder_iid)
