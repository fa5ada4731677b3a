#pragma once

// Where a benchmark that starts the program's windows keeps them: offscreen unless the caller
// chose a platform, on a settings folder of its own that lives as long as the folder object.

#include <QTemporaryDir>

#include <cstdlib>

inline void UseOwnSettingsFolder(const QTemporaryDir &dataHome)
{
    setenv("XDG_DATA_HOME", dataHome.path().toUtf8().constData(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}
