#pragma once

#include <QProcessEnvironment>
#include <QString>

// The system's environment with a test library loaded before all others, to stand for a
// system call that fails or stops. Under the address sanitizer its runtime must otherwise
// be the first library, and a run started otherwise dies before it does anything.
inline QProcessEnvironment environmentPreloading(const QString &library)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), library);
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    return environment;
}
