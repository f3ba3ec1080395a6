/*
 * Builds a temporary folder with writable database copies and points an AppState at it and at the
 * test doubles. The state holds plain pointers to objects this class owns, so it must not be used
 * after the fixture is gone.
 */
#include "support/TestProgramFolder.h"
#include "support/FakeMainWindow.h"

#include <QDir>
#include <QFile>

TestProgramFolder::TestProgramFolder()
{
    for (const char *name : {brn::ProgramFolder::TemplateName, brn::ProgramFolder::LookupName,
                             brn::ProgramFolder::PhotoDbName}) {
        const QString target = file(QString::fromLatin1(name));
        QFile::copy(builtFile(QString::fromLatin1(name)), target);
        // QFile::copy carries over the source's permissions, so a read-only built file would
        // otherwise give a copy that tests cannot write.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QDir(path()).mkdir(QStringLiteral("Data"));
    state.useProgramFolder(path());
    settings = std::make_unique<brn::SettingsStore>(file(QStringLiteral("settings.ini")));
    window = std::make_unique<FakeMainWindow>(state);
    state.dialogs = &dialogs;
    state.settings = settings.get();
    state.mainWindow = window.get();
}

TestProgramFolder::~TestProgramFolder()
{
    // Recordsets close before their connections, and all of this before the members go: m_dir is
    // declared last, so it is destroyed first and removes the folder.
    state.gRsMaterial3Plus.close();
    state.gRsPlot.close();
    state.gRsInventoryArea.close();
    state.gRsSpecies.close();
    state.gRsAgeClass.close();
    state.gConnInventory.close();
    state.gConnLookup.close();
    state.gConnPhoto.close();
}

QString TestProgramFolder::file(const QString &name) const
{
    return QDir(m_dir.path()).filePath(name);
}

QString TestProgramFolder::builtFile(const QString &name)
{
    return QDir(QStringLiteral(BRN_BUILT_PROGRAM_DIR)).filePath(name);
}

void TestProgramFolder::openLookup()
{
    state.gConnLookup.open(state.gLookupDbPath);
    state.gRsSpecies.open(state.gConnLookup, QStringLiteral("select * from Species where Use = -1 order by SpeciesText;"));
    state.gRsAgeClass.open(state.gConnLookup, QStringLiteral("select * from AgeClass;"));
}
