// The start that the benchmarks over the program's data module share: offscreen unless a
// display is set, the process set up as the program sets itself up, the application, and the
// data module connected through BRIXEL_DB_*.
//
//   BenchApp b(argc, argv);
//   if (!b.connected()) return 2;
//   TDM_data& dm = b.dm;
#pragma once

#include "DataModule.h"
#include "core/ProcessSetup.h"

#include <QApplication>
#include <cstdio>

inline int& benchPrepare(int& argc)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setUpProcess();
    return argc;
}

struct BenchApp {
    BenchApp(int& argc, char** argv) : app(benchPrepare(argc), argv) { dm.DataModuleCreate(); }
    // False, having said so, when no database answers.
    bool connected() const
    {
        if (dm.ConnectStatus == 0) return true;
        std::fprintf(stderr, "no database (BRIXEL_DB_*)\n");
        return false;
    }
    QApplication app;
    TDM_data dm;
};
