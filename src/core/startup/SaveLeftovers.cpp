#include "startup/SaveLeftovers.h"
#include "support/PathParts.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace brn {

bool IsSaveLeftover(const QString &name)
{
    // The staged working copy and the file list are written through a temporary file of
    // their name and a six-character suffix.
    static const QRegularExpression pattern(
        QStringLiteral("^(%1|%2)\\.[A-Za-z0-9]{6}$")
            .arg(QRegularExpression::escape(QString::fromLatin1(ProgramFolder::WorkDbName) + QStringLiteral(".new")),
                 QRegularExpression::escape(QString::fromLatin1(ProgramFolder::FileListName))));
    return pattern.match(name).hasMatch();
}

QStringList RemoveSaveLeftovers(const QString &programFolder)
{
    QStringList failures;
    const QStringList names = QDir(programFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!IsSaveLeftover(name))
            continue;
        const QByteArray native = QFile::encodeName(JoinPath(programFolder, name));
        struct stat info;
        if (lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (unlink(native.constData()) == 0 || errno == ENOENT)
            continue;
        const int cause = errno;
        failures << QStringLiteral("Cannot remove %1: %2")
                        .arg(QFile::decodeName(native), QString::fromLocal8Bit(std::strerror(cause)));
    }
    return failures;
}

}
