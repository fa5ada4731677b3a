/*
 * Loads the drawing module when the first plot is asked for and makes every plot through the
 * function found in it. The outcome of that one attempt is kept: either the function pointer, or
 * an error text that is handed out once.
 */
#include "ChartPlot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <utility>

namespace {

const QString ModuleName = QStringLiteral("libkorvel_chartplot.so");

// Beside the program first (a program installed with its module), else where the build put it.
QString ModuleFile()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(ModuleName);
    if (QFileInfo::exists(beside))
        return beside;
    // Not checked for existence: a missing file shows up as a failed dlopen.
    return QDir(QStringLiteral(KORVEL_MODULE_DIR)).filePath(ModuleName);
}

} // namespace

TChartPlotModule::TChartPlotModule(QString fileName)
    : FFileName(std::move(fileName))
{
}

IChartPlot *TChartPlotModule::NewPlot(QWidget *parent, QString &error)
{
    if (!FTried) {
        // Set before the attempt, so a failed load is not repeated for each further chart.
        FTried = true;
        const QString failed = QStringLiteral("The charts could not be loaded: %1");
        // Never unloaded: the plots' code and the objects they made live until the program ends.
        void *handle = dlopen(QFile::encodeName(FFileName).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            FError = failed.arg(QString::fromLocal8Bit(dlerror()));
        } else {
            using TVersion = int (*)();
            // dlsym gives null for a missing name, and the test below calls version() only once
            // both names are found. A module reporting 2 where 3 is expected is refused before it
            // makes a plot.
            const auto version =
                reinterpret_cast<TVersion>(dlsym(handle, ChartPlotVersionFunction));
            const auto newPlot = reinterpret_cast<TNewPlot>(dlsym(handle, ChartPlotNewFunction));
            if (!version || !newPlot || version() != ChartPlotVersion)
                FError = failed.arg(FFileName + u" is not this program's chart module.");
            else
                FNewPlot = newPlot;
        }
    }
    if (!FNewPlot) {
        if (!FError.isEmpty())
            error = std::exchange(FError, QString());
        return nullptr;
    }
    return FNewPlot(parent);
}

TChartPlotModule &ChartPlotModule()
{
    // Built on the first call, which must come after the application object exists, since
    // ModuleFile asks for its directory.
    static TChartPlotModule module(ModuleFile());
    return module;
}
