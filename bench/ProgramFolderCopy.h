#pragma once
// A copy of the built program folder with its databases, examples and pictures, for
// benchmarks that run the program's own code on it (a start writes Data/ and the working
// copy there). The program's executables stay behind.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace bench {

inline bool copyProgramFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(entry.filePath()));
        if (entry.isDir() ? !QDir().mkpath(target) : !entry.isExecutable() && !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// The built program folder beside the benchmark (where its example inventory must be),
// copied into dir as "program"; ends the run with a message when either fails.
struct BuiltProgram {
    QString example;   // the built PIExample.ki3
    QString folder;    // the copy
};

inline BuiltProgram copyBuiltProgram(const QDir &dir)
{
    const QString built = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin"));
    BuiltProgram program{QDir(built).filePath(QStringLiteral("PIExample.ki3")), dir.filePath(QStringLiteral("program"))};
    QString failure;
    if (!QFile::exists(program.example))
        failure = QStringLiteral("no example at %1: build the program first").arg(program.example);
    else if (!copyProgramFolder(built, program.folder))
        failure = QStringLiteral("cannot copy %1 to %2").arg(built, program.folder);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "benchmark: %s\n", qPrintable(failure));
        std::exit(1);
    }
    return program;
}

inline BuiltProgram copyBuiltProgram(const QTemporaryDir &dir)
{
    return copyBuiltProgram(QDir(dir.path()));
}

}
