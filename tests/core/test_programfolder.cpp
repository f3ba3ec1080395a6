#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeDataFiles(const QString &folder, const QByteArray &templateContent = "template")
{
    writeFile(QDir(folder).filePath(ProgramFolder::TemplateName), templateContent);
    writeFile(QDir(folder).filePath(ProgramFolder::LookupName), "lookup");
    writeFile(QDir(folder).filePath(ProgramFolder::PhotoDbName), "photo");
    writeFile(QDir(folder).filePath(QStringLiteral("PhotoImages/Demo/D01.png")), "png");
}

}

class TestProgramFolderService : public QObject {
    Q_OBJECT
    QString m_userFolder;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(!m_userFolder.isEmpty());
    }
    void init() { QDir(m_userFolder).removeRecursively(); }
    void cleanupTestCase() { QDir(m_userFolder).removeRecursively(); }

    void writableExecutableFolderWithDataIsUsed()
    {
        QTemporaryDir bin;
        writeDataFiles(bin.path());
        QString error;
        QCOMPARE(ProgramFolder::resolve(bin.path(), &error), QDir(bin.path()).absolutePath());
        QVERIFY(!QDir(m_userFolder).exists());
    }

    void installedProgramSeedsTheUserFolderOnceAndKeepsUserFiles()
    {
        QTemporaryDir prefix;
        const QString bin = QDir(prefix.path()).filePath(QStringLiteral("bin"));
        const QString share = QDir(prefix.path()).filePath(QStringLiteral("share/brandolin3"));
        QDir().mkpath(bin);
        writeDataFiles(share);

        QString error;
        QCOMPARE(ProgramFolder::resolve(bin, &error), m_userFolder);
        QVERIFY(ProgramFolder::holdsDataFiles(m_userFolder));
        QCOMPARE(readFile(QDir(m_userFolder).filePath(QStringLiteral("PhotoImages/Demo/D01.png"))), QByteArray("png"));

        // The user's species choices live in the lookup: a new start keeps them, while the
        // template always follows the install.
        writeFile(QDir(m_userFolder).filePath(ProgramFolder::LookupName), "user lookup");
        writeDataFiles(share, "new template of another size");
        QCOMPARE(ProgramFolder::resolve(bin, &error), m_userFolder);
        QCOMPARE(readFile(QDir(m_userFolder).filePath(ProgramFolder::LookupName)), QByteArray("user lookup"));
        QCOMPARE(readFile(QDir(m_userFolder).filePath(ProgramFolder::TemplateName)),
                 QByteArray("new template of another size"));
    }

    void missingDataFilesAreReported()
    {
        QTemporaryDir bin;
        QString error;
        QVERIFY(ProgramFolder::resolve(bin.path(), &error).isEmpty());
        QVERIFY2(error.contains(QLatin1String(ProgramFolder::TemplateName)), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolderService)
#include "test_programfolder.moc"
