#pragma once
#include <QCoreApplication>

// The Qt application every fuzz target needs for its databases; made once, on first use.
inline void EnsureFuzzApplication()
{
    static int argc = 1;
    static char name[] = "brandolin3-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}
