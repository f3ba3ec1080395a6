#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The system's temporary folder (TMPDIR, which QDir::tempPath() reads) is folder while
// this lives; then it is as it was.
struct TemporaryFolderSetting {
    bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
    QByteArray old = qgetenv("TMPDIR");

    explicit TemporaryFolderSetting(const QString &folder) { qputenv("TMPDIR", QFile::encodeName(folder)); }
    ~TemporaryFolderSetting() { wasSet ? qputenv("TMPDIR", old) : qunsetenv("TMPDIR"); }
    TemporaryFolderSetting(const TemporaryFolderSetting &) = delete;
    TemporaryFolderSetting &operator=(const TemporaryFolderSetting &) = delete;
};
