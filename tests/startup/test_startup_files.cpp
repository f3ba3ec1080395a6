#include "inventory/Connection.h"
#include "startup/ExampleInventory.h"
#include "startup/SingleInstance.h"
#include "startup/StartupFolders.h"
#include "support/Error.h"
#include "support/ProgramFolder.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

static QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

static void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Restores the current folder the start-up preparation changes.
struct CurrentFolderKeeper {
    QString saved = QDir::currentPath();
    ~CurrentFolderKeeper() { QDir::setCurrent(saved); }
};

class TestStartupFiles : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceIsRefusedWhileTheFirstRuns()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("instance.lock"));
        SingleInstanceGuard first(lock);
        QCOMPARE(first.tryAcquire(), SingleInstanceGuard::Result::Acquired);

        // Another process asking for the same lock is refused, however old the lock is.
        QFile lockFile(lock);
        QVERIFY(lockFile.open(QIODevice::ReadOnly));
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        lockFile.close();
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--try-lock"), lock});
        QVERIFY(other.waitForFinished(20000));
        QCOMPARE(other.exitCode(), int(SingleInstanceGuard::Result::Running));
    }

    void lockOfAnEndedInstanceIsTakenOver()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("instance.lock"));
        QProcess crashed;
        crashed.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--take-lock-and-die"), lock});
        QVERIFY(crashed.waitForFinished(20000));
        QVERIFY2(QFile::exists(lock), "the ended instance left no lock behind");

        SingleInstanceGuard next(lock);
        QCOMPARE(next.tryAcquire(), SingleInstanceGuard::Result::Acquired);
    }

    void lockThatCannotBeMadeLetsTheProgramStart()
    {
        SingleInstanceGuard guard(QStringLiteral("/proc/no-such-folder/instance.lock"));
        QCOMPARE(guard.tryAcquire(), SingleInstanceGuard::Result::Unguarded);
    }

    void firstStartPreparesFoldersAndExamples()
    {
        CurrentFolderKeeper keep;
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        writeFile(folder.file(QStringLiteral("PIExample.ki3")), "planar");
        writeFile(folder.file(QStringLiteral("PSExample.kS3")), "photo");

        QCOMPARE(PrepareStartupFolders(folder), QStringList());
        QVERIFY(QFileInfo(folder.dataFolder()).isDir());
        QVERIFY(QFileInfo(folder.photoImagesFolder()).isDir());
        QCOMPARE(contents(folder.dataFolder() + QStringLiteral("/PIExample.ki3")), QByteArray("planar"));
        QCOMPARE(contents(folder.dataFolder() + QStringLiteral("/PSExample.kS3")), QByteArray("photo"));
        QCOMPARE(QDir::current().canonicalPath(), QDir(folder.dataFolder()).canonicalPath());
        QVERIFY(QFileInfo(folder.dataFolder() + QStringLiteral("/PIExample.ki3")).isWritable());
    }

    void examplesAreCopiedOnlyWhenMissing()
    {
        CurrentFolderKeeper keep;
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        writeFile(folder.file(QStringLiteral("PIExample.ki3")), "shipped planar");
        writeFile(folder.file(QStringLiteral("PSExample.kS3")), "shipped photo");
        QDir().mkpath(folder.dataFolder());
        writeFile(folder.dataFolder() + QStringLiteral("/PIExample.ki3"), "edited by the user");

        PrepareStartupFolders(folder);
        QCOMPARE(contents(folder.dataFolder() + QStringLiteral("/PIExample.ki3")), QByteArray("edited by the user"));
        QCOMPARE(contents(folder.dataFolder() + QStringLiteral("/PSExample.kS3")), QByteArray("shipped photo"));

        QVERIFY(QFile::remove(folder.dataFolder() + QStringLiteral("/PSExample.kS3")));
        PrepareStartupFolders(folder);
        QCOMPARE(contents(folder.dataFolder() + QStringLiteral("/PSExample.kS3")), QByteArray("shipped photo"));
    }

    void missingExampleOrUnwritableFolderDoesNotStopStartUp()
    {
        CurrentFolderKeeper keep;
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        writeFile(folder.file(QStringLiteral("PIExample.ki3")), "planar");
        QCOMPARE(PrepareStartupFolders(folder), QStringList());   // no photo-series example shipped
        QVERIFY(!QFile::exists(folder.dataFolder() + QStringLiteral("/PSExample.kS3")));

        const QString before = QDir::currentPath();
        const ProgramFolder nowhere(QStringLiteral("/proc/no-such-program-folder"));
        QVERIFY(!PrepareStartupFolders(nowhere).isEmpty());
        QCOMPARE(QDir::currentPath(), before);
    }

    void builtExampleIsAPlausibleInventory()
    {
        Connection db;
        db.open(TestProgramFolder::builtFile(QString::fromLatin1(PlanarInterceptExampleName)));
        Connection lookup;
        lookup.open(TestProgramFolder::builtFile(QString::fromLatin1(ProgramFolder::LookupName)));

        QCOMPARE(db.scalar(QStringLiteral("SELECT TableStructureVersion FROM DBinformation")).toDouble(), 3.4);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM InventoryArea")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Plot")).toInt(), 5);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Plot WHERE ParticleCount0_25 > 0 AND TrnsSlope > 0"
                                          " AND DuffDepth1 > 0 AND FuelBedDepth1 > 0 AND HerbTonsPerAcre > 0"
                                          " AND woodyTonsPerAcre > 0")).toInt(), 5);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Material3Plus WHERE PlotID NOT IN (SELECT ID FROM Plot)")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Material3Plus WHERE Dia1 >= 4 AND Len1 > 0")).toInt(),
                 db.scalar(QStringLiteral("SELECT COUNT(*) FROM Material3Plus")).toInt());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Material3Plus WHERE (Dia2 > 0 AND Dia2 < 4) OR (Dia3 > 0 AND Dia3 < 4)")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Use3PlusLens FROM InventoryArea")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT SpeciesPercent1 + SpeciesPercent2 + SpeciesPercent3 FROM InventoryArea")).toDouble(), 100.0);

        // Every species text is the lookup's text for the stored code, as the windows store them.
        QSqlQuery pieces = db.exec(QStringLiteral("SELECT species, SpeciesCode FROM Material3Plus"));
        while (pieces.next()) {
            const QString text = lookup.scalar(QStringLiteral("SELECT SpeciesText FROM Species WHERE CAST(SpeciesCode AS INTEGER) = ?"),
                                               {pieces.value(1).toInt()}).toString();
            QVERIFY(!text.isEmpty());
            QCOMPARE(pieces.value(0).toString(), text + QStringLiteral("  "));
        }
        for (int slot = 1; slot <= 3; ++slot) {
            const QString code = db.scalar(QStringLiteral("SELECT Species%1 FROM InventoryArea").arg(slot)).toString();
            QCOMPARE(db.scalar(QStringLiteral("SELECT Species%1Text FROM InventoryArea").arg(slot)).toString(),
                     lookup.scalar(QStringLiteral("SELECT SpeciesText FROM Species WHERE SpeciesCode = ?"), {code}).toString());
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT AgeClassText FROM InventoryArea")).toString(), QStringLiteral("Natural"));
    }

    void exampleWithAnUnknownSpeciesFailsTheBuild()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("bad.sql"));
        writeFile(script, "UPDATE InventoryArea SET AgeClass = 1;\n"
                          "INSERT INTO Plot (ID, PlotNumber) VALUES (1, 1);\n"
                          "INSERT INTO Material3Plus (PlotID, SpeciesCode, Dia1) VALUES (1, '555', 6);\n");
        const QString target = dir.filePath(QStringLiteral("bad.ki3"));
        writeFile(target, "previous build");
        try {
            buildExampleInventory(target, TestProgramFolder::builtFile(QString::fromLatin1(ProgramFolder::TemplateName)),
                                  TestProgramFolder::builtFile(QString::fromLatin1(ProgramFolder::LookupName)), script);
            QFAIL("built an example with an unknown species");
        } catch (const Error &e) {
            QVERIFY2(e.description().contains(QStringLiteral("555")), qPrintable(e.description()));
        }
        QCOMPARE(contents(target), QByteArray("previous build"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);   // no half-built file left
    }
};

// Helper modes: the test program plays the other instance.
int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--try-lock") == 0) {
        QCoreApplication app(argc, argv);
        SingleInstanceGuard guard(QString::fromLocal8Bit(argv[2]));
        return int(guard.tryAcquire());
    }
    if (argc == 3 && qstrcmp(argv[1], "--take-lock-and-die") == 0) {
        QCoreApplication app(argc, argv);
        auto *guard = new SingleInstanceGuard(QString::fromLocal8Bit(argv[2]));
        if (guard->tryAcquire() != SingleInstanceGuard::Result::Acquired)
            return 9;
        std::_Exit(0);   // ends without releasing, as a crash would
    }
    QCoreApplication app(argc, argv);
    TestStartupFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup_files.moc"
