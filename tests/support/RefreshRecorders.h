#pragma once

#include "IntTile.h"
#include "IntWaterfall.h"
#include "Messenger.h"

#include <QList>
#include <QStringList>

// A real tile and a real waterfall that also note every message they receive. They declare no
// meta object of their own, so the bus, which picks receivers by stored class name, sees them
// as TIntTile and TIntWaterfall.
template<class Base>
class TRefreshRecorder : public Base
{
public:
    using Base::Base;
    QList<TMessengerKind> Kinds;
    QStringList Parameters;
    void SetMessenger(const TMessenger &messenger) override
    {
        Kinds.append(messenger.Kind());
        Parameters.append(messenger.Parameter());
        Base::SetMessenger(messenger);
    }
};

using TTileRecorder = TRefreshRecorder<TIntTile>;
using TWaterfallRecorder = TRefreshRecorder<TIntWaterfall>;
