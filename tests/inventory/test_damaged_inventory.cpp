#include "InventoryFixtures.h"
#include "inventory/CheckedFiles.h"
#include "inventory/Connection.h"
#include "inventory/CreateInventory.h"
#include "inventory/DatabaseFiles.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/OpenInventory.h"
#include "inventory/SaveInventory.h"
#include "inventory/WorkingCopy.h"
#include "support/FakeMainWindow.h"
#include "support/SettingsStore.h"
#include "support/TestProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brn;
using namespace fixtures;

namespace {

// Starts this test program as a writer that dies inside a large transaction on database,
// as a calculation or import killed part-way does, and returns the files it left beside it.
// With asWorkingCopy, the writer's connection is set up as the program's own on its
// working copy (commits not forced to the disk).
QStringList killWriterMidTransaction(const QString &database, bool asWorkingCopy = false)
{
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(),
                 {asWorkingCopy ? QStringLiteral("--die-mid-write-working-copy") : QStringLiteral("--die-mid-write"),
                  database});
    if (!writer.waitForFinished(30000) || writer.exitStatus() != QProcess::CrashExit)
        return {};
    QStringList left;
    for (const QString &side : DatabaseSideFiles(database))
        if (QFileInfo(side).size() > 0)
            left << QFileInfo(side).fileName();
    return left;
}

// SQLite's files beside database that hold anything.
QStringList sideFilesLeft(const QString &database)
{
    QStringList left;
    for (const QString &side : DatabaseSideFiles(database))
        if (QFileInfo::exists(side))
            left << QFileInfo(side).fileName();
    return left;
}

// The contents of SQLite's files beside database ("none" for one that is not there).
QList<QByteArray> sideFileContents(const QString &database)
{
    QList<QByteArray> contents;
    for (const QString &side : DatabaseSideFiles(database))
        contents << (QFileInfo::exists(side) ? fileBytes(side) : QByteArray("none"));
    return contents;
}

// Opens file as a later session does, knowing nothing of it: read through and checked
// against the template.
bool openAsNextSession(TestProgramFolder &f, const QString &file)
{
    f.state.knownFiles = CheckedFiles();
    f.state.templateStructure.reset();
    f.state.gInventoryFile = file;
    return OpenInventory(f.state);
}

// What the symbolic link at path holds.
QString linkText(const QString &path)
{
    QByteArray text(4096, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text.data(), size_t(text.size()));
    return n < 0 ? QString() : QFile::decodeName(text.left(n));
}

QString changedQuestion(const QString &file)
{
    return QStringLiteral("%1 has been changed by another program since it was opened. Replace it with this inventory?")
        .arg(file);
}

QString integrity(const QString &path)
{
    Connection db;
    db.open(path);
    return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

// A template copy with a hot journal of another database played into it, as SQLite does
// with a leftover journal: the damage a crashed run used to pass on.
QString makeDamagedInventory(TestProgramFolder &f, const QString &name)
{
    const QString crashed = f.file(QStringLiteral("crashed.db"));
    QFile::copy(f.state.folder.templatePath(), crashed);
    {
        Connection db;
        db.open(crashed);
        Transaction plots(db);
        for (int i = 1; i <= 400; ++i)
            db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, TrnsSlope) VALUES (?, 20)"), {i});
        plots.commit();
    }
    if (killWriterMidTransaction(crashed).isEmpty())
        return {};
    const QString damaged = QDir(f.state.folder.dataFolder()).filePath(name);
    QFile::copy(f.state.folder.templatePath(), damaged);
    QFile::rename(crashed + QStringLiteral("-journal"), damaged + QStringLiteral("-journal"));
    { Connection replay; replay.open(damaged); replay.scalar(QStringLiteral("SELECT count(*) FROM Plot")); }
    return integrity(damaged) == QLatin1String("ok") ? QString() : damaged;
}

}

class TestDamagedInventory : public QObject {
    Q_OBJECT

    static QString dataFile(TestProgramFolder &f, const QString &name)
    {
        return QDir(f.state.folder.dataFolder()).filePath(name);
    }

private slots:
    // A run killed while writing its working copy leaves SQLite's files beside it; the
    // next inventory must neither take them in nor save what they would do to it.
    void leftoverOfAKilledRunNeverReachesTheNextInventory_data()
    {
        QTest::addColumn<bool>("asWorkingCopy");
        QTest::newRow("a writer of its own") << false;
        QTest::newRow("the program's working-copy connection") << true;
    }
    void leftoverOfAKilledRunNeverReachesTheNextInventory()
    {
        QFETCH(bool, asWorkingCopy);
        TestProgramFolder f;
        const QString first = dataFile(f, QStringLiteral("first.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, first));
        addPlots(f.state, 400);
        QVERIFY(SaveInventory(f.state));
        CloseInventory(f.state);
        const QByteArray saved = fileBytes(first);
        const QStringList left = killWriterMidTransaction(f.state.gWorkDbPath, asWorkingCopy);
        QVERIFY2(!left.isEmpty(), "the killed writer left nothing behind");
        QCOMPARE(fileBytes(first), saved);   // the saved file is never the working copy

        const QString next = dataFile(f, QStringLiteral("next.ki3"));
        f.state.gInventoryFile = next;
        QVERIFY(CreateNewInventory(f.state));
        QVERIFY(SaveInventory(f.state));
        QVERIFY2(f.dialogs.messages().isEmpty(), qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(integrity(next), QStringLiteral("ok"));
        QCOMPARE(storedPlotCount(next), 0);

        // The work saved before the crash opens whole.
        f.state.gInventoryFile = first;
        QVERIFY2(OpenInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(f.state.gRsPlot.recordCount(), 400);
        QCOMPARE(integrity(first), QStringLiteral("ok"));
    }

    // A writer killed in the middle of a change leaves a hot journal beside its file. A save
    // over that file takes the journal away with the old content, or the next open plays
    // it back over the saved work. Through symbolic links, the journal, the lock and the
    // replacement are those of the file the links end in, and the links stay links.
    void staleJournalBesideTheTargetNeverReachesTheSavedWork_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("throughLinks");
        QTest::newRow("save as over the file") << true << false;
        QTest::newRow("save of the open file") << false << false;
        QTest::newRow("save as onto a chain of links to the file") << true << true;
        QTest::newRow("save of the file opened through a chain of links") << false << true;
    }
    void staleJournalBesideTheTargetNeverReachesTheSavedWork()
    {
        QFETCH(bool, saveAs);
        QFETCH(bool, throughLinks);
        TestProgramFolder f;
        const QString target = dataFile(f, QStringLiteral("T.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, target));
        addPlots(f.state, 400);
        QVERIFY(SaveInventory(f.state));
        // L.ki3 -> links/M.ki3 -> ../T.ki3, each relative to its own folder.
        const QString name = throughLinks ? dataFile(f, QStringLiteral("L.ki3")) : target;
        const QString middle = dataFile(f, QStringLiteral("links/M.ki3"));
        if (throughLinks) {
            QVERIFY(QDir(f.state.folder.dataFolder()).mkdir(QStringLiteral("links")));
            QCOMPARE(::symlink("../T.ki3", QFile::encodeName(middle).constData()), 0);
            QCOMPARE(::symlink("links/M.ki3", QFile::encodeName(name).constData()), 0);
        }
        if (saveAs) {
            QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, dataFile(f, QStringLiteral("other.ki3"))));
        } else if (throughLinks) {
            f.state.gInventoryFile = name;
            QVERIFY2(OpenInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        }
        const QStringList left = killWriterMidTransaction(target);
        QVERIFY2(left.contains(QStringLiteral("T.ki3-journal")), qPrintable(left.join(u' ')));

        addPlots(f.state, 2, 777);
        // The killed writer changed the file the inventory came from: Save asks first.
        if (!saveAs)
            f.dialogs.queueAnswer(MsgAnswer::Yes);
        QVERIFY(saveAs ? SaveInventoryAs(f.state, name) : SaveInventory(f.state));
        const QStringList asked = saveAs ? QStringList() : QStringList{changedQuestion(name)};
        QCOMPARE(f.dialogs.messages(), asked);
        QCOMPARE(sideFilesLeft(target), QStringList());
        if (throughLinks) {
            QCOMPARE(linkText(name), QStringLiteral("links/M.ki3"));
            QCOMPARE(linkText(middle), QStringLiteral("../T.ki3"));
            QCOMPARE(QFileInfo(dataFile(f, QStringLiteral("links"))).isDir(), true);
            QCOMPARE(QDir(dataFile(f, QStringLiteral("links"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                     QStringList{QStringLiteral("M.ki3")});
        }

        QVERIFY2(openAsNextSession(f, name), qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(f.state.gConnInventory.scalar(QStringLiteral("SELECT count(*) FROM Plot WHERE PlotNumber IN (777, 778)")).toInt(), 2);
        QCOMPARE(integrity(target), QStringLiteral("ok"));
    }

    // While another program has the file open for writing, nothing replaces it: the save
    // is refused naming the file, and goes through once that program has let go.
    void fileAnotherProgramWritesIsNotReplaced_data()
    {
        QTest::addColumn<QString>("hold");
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("a change begun, save as") << "reserved" << true;
        QTest::newRow("a change spilled into the file, save as") << "spilled" << true;
        QTest::newRow("a change in a write-ahead log, save as") << "wal" << true;
        QTest::newRow("a change spilled into the file, save") << "spilled" << false;
    }
    void fileAnotherProgramWritesIsNotReplaced()
    {
        QFETCH(QString, hold);
        QFETCH(bool, saveAs);
        TestProgramFolder f;
        const QString target = dataFile(f, QStringLiteral("T.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, target));
        addPlots(f.state, 400);
        QVERIFY(SaveInventory(f.state));
        const QString current = saveAs ? dataFile(f, QStringLiteral("other.ki3")) : target;
        if (saveAs)
            QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, current));
        addPlots(f.state, 2, 777);

        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-write"), hold, target});
        QVERIFY(writer.waitForReadyRead(30000));
        QCOMPARE(writer.readAllStandardOutput(), QByteArray("writing\n"));
        const QByteArray before = fileBytes(target);
        const QList<QByteArray> sides = sideFileContents(target);

        const bool saved = saveAs ? SaveInventoryAs(f.state, target) : SaveInventory(f.state);
        const QByteArray after = fileBytes(target);
        const QList<QByteArray> sidesAfter = sideFileContents(target);
        writer.kill();
        writer.waitForFinished();

        QVERIFY(!saved);
        QCOMPARE(f.dialogs.lastMessage(), QStringLiteral("Error while saving file: \rError: 70 Permission denied: %1 is open "
                                                         "for writing in another program").arg(target));
        QVERIFY(after == before);
        QVERIFY(sidesAfter == sides);
        QCOMPARE(f.state.gInventoryFile, current);
        QVERIFY(f.state.gConnInventory.isOpen());
        QVERIFY(!f.state.gSuppressChange);

        // The change that program spilled into the file the inventory came from is asked about.
        if (!saveAs)
            f.dialogs.queueAnswer(MsgAnswer::Yes);
        QVERIFY(saveAs ? SaveInventoryAs(f.state, target) : SaveInventory(f.state));
        if (!saveAs)
            QCOMPARE(f.dialogs.lastMessage(), changedQuestion(target));
        QCOMPARE(sideFilesLeft(target), QStringList());
        QVERIFY2(openAsNextSession(f, target), qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(f.state.gConnInventory.scalar(QStringLiteral("SELECT count(*) FROM Plot WHERE PlotNumber IN (777, 778)")).toInt(), 2);
    }

    // A damaged file is refused at Open with its cause; the inventory open before stays.
    void damagedInventoryIsRefusedAndNeverSaved()
    {
        TestProgramFolder f;
        const QString damaged = makeDamagedInventory(f, QStringLiteral("damaged.ki3"));
        QVERIFY2(!damaged.isEmpty(), "no damaged fixture could be made");
        const QByteArray damagedBytes = fileBytes(damaged);

        const QString first = dataFile(f, QStringLiteral("first.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, first));
        addPlots(f.state, 2);
        CloseInventory(f.state);
        f.state.gInventoryFile = damaged;
        QVERIFY(!OpenInventory(f.state));
        const QString message = f.dialogs.lastMessage();
        QVERIFY2(message.startsWith(QStringLiteral("Error while openning file(OpenInventory): \rError: ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("damaged.ki3 is damaged")), qPrintable(message));
        QCOMPARE(fileBytes(damaged), damagedBytes);
        QCOMPARE(f.state.gInventoryFile, first);
        QCOMPARE(f.state.gRsPlot.recordCount(), 2);
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(storedPlotCount(first), 2);
        QCOMPARE(integrity(first), QStringLiteral("ok"));
    }

    // A file of the current version that lacks a table, query or column the program reads
    // is refused at Open, naming what is missing; the inventory open before stays.
    void incompleteInventoryIsRefusedAtOpen_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("named");
        QTest::newRow("no pieces table") << "DROP TABLE Material3Plus" << "the table Material3Plus";
        QTest::newRow("no plot table") << "DROP TABLE Plot" << "the table Plot";
        QTest::newRow("no area table") << "DROP TABLE InventoryArea" << "the table InventoryArea";
        QTest::newRow("no saved query") << "DROP VIEW QryMaterialsOutput" << "the query QryMaterialsOutput";
        QTest::newRow("a query that cannot run")
            << "DROP VIEW QryMaterialsOutput; CREATE VIEW QryMaterialsOutput AS SELECT NoSuchField FROM Material3Plus"
            << "a query QryMaterialsOutput that runs";
        QTest::newRow("a piece column") << "ALTER TABLE Material3Plus DROP COLUMN Dia20" << "the column Dia20 of Material3Plus";
        QTest::newRow("a plot column") << "ALTER TABLE Plot DROP COLUMN TrnsSlope" << "the column TrnsSlope of Plot";
        QTest::newRow("an area column") << "ALTER TABLE InventoryArea DROP COLUMN tpatotal" << "the column tpatotal of InventoryArea";
        QTest::newRow("several") << "ALTER TABLE Plot DROP COLUMN TrnsSlope; ALTER TABLE Plot DROP COLUMN tpaneedles"
                                 << "the column TrnsSlope of Plot, the column tpaneedles of Plot";
    }
    void incompleteInventoryIsRefusedAtOpen()
    {
        QFETCH(QString, damage);
        QFETCH(QString, named);
        TestProgramFolder f;
        const QString incomplete = dataFile(f, QStringLiteral("incomplete.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, incomplete));
        const QString first = dataFile(f, QStringLiteral("first.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, first));
        addPlots(f.state, 2);
        {
            Connection db;
            db.open(incomplete);
            for (const QString &statement : damage.split(QStringLiteral("; ")))
                db.exec(statement);
        }
        const QByteArray incompleteBytes = fileBytes(incomplete);

        CloseInventory(f.state);
        f.state.gInventoryFile = incomplete;
        QVERIFY(!OpenInventory(f.state));
        const QString message = f.dialogs.lastMessage();
        QVERIFY2(message.startsWith(QStringLiteral("Error while openning file(OpenInventory): \rError: ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("incomplete.ki3 is not an inventory file that can be opened: it lacks ")),
                 qPrintable(message));
        QVERIFY2(message.contains(named), qPrintable(message));
        QCOMPARE(fileBytes(incomplete), incompleteBytes);
        QCOMPARE(f.state.gInventoryFile, first);
        QVERIFY(f.state.gConnInventory.isOpen());
        QCOMPARE(f.state.gRsPlot.recordCount(), 2);
    }

    // A file saved in this session is opened again without a second damage or structure
    // check only while it and the template are unchanged: what was done to either since
    // the save is found.
    // What one session learns of a file, the next one reading the same settings file knows,
    // until the file changes; the store keeps the most recent files only.
    void knownFilesOutliveTheSession()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("settings.ini"));
        const auto makeFile = [&](int i) {
            QFile out(dir.filePath(QStringLiteral("f%1.ki3").arg(i)));
            out.open(QIODevice::WriteOnly);
            out.write(QByteArray(100 + i, 'x'));
            out.close();
            return *FileIdentity::of(out.fileName());
        };
        const FileIdentity templateFile = makeFile(0);
        std::vector<FileIdentity> files;
        {
            SettingsStore settings(ini);
            CheckedFiles known;
            known.useStore(&settings);
            for (int i = 1; i <= CheckedFiles::Kept + 1; ++i) {
                files.push_back(makeFile(i));
                known.rememberSound(files.back());
                if (i % 2)
                    known.rememberComplete(files.back(), templateFile);
            }
            known.save();   // the program ends
        }

        QThread::msleep(20);   // file times may be as coarse as a clock tick
        QFile changed(dir.filePath(QStringLiteral("f%1.ki3").arg(CheckedFiles::Kept + 1)));
        QVERIFY(changed.open(QIODevice::Append));
        changed.write("y");
        changed.close();

        SettingsStore settings(ini);
        CheckedFiles known;
        known.useStore(&settings);
        QVERIFY(!known.isSound(files[0]));   // the oldest gave way
        for (int i = 2; i <= CheckedFiles::Kept; ++i) {
            QVERIFY2(known.isSound(files[i - 1]), qPrintable(QString::number(i)));
            QCOMPARE(known.completeAgainst(files[i - 1]), i % 2 ? std::optional(templateFile) : std::nullopt);
        }
        // Changed since: neither sound nor complete, and learning its new state forgets the old.
        const FileIdentity now = *FileIdentity::of(changed.fileName());
        QVERIFY(now != files.back());
        QVERIFY(!known.isSound(now));
        QVERIFY(!known.completeAgainst(now));
        known.rememberComplete(now, templateFile);
        QVERIFY(!known.isSound(now));
        QVERIFY(!known.isSound(files.back()));
        QVERIFY(!known.completeAgainst(files.back()));

        // A store holding something else is read as knowing nothing.
        settings.set(QString::fromLatin1(CheckedFiles::SettingKey), QStringLiteral("1 2 x;;9 9 9 9 9 1 7"));
        CheckedFiles garbled;
        garbled.useStore(&settings);
        QVERIFY(!garbled.isSound(files[3]));
        QVERIFY(garbled.isSound(FileIdentity{9, 9, 9, 9, 9}));
        QVERIFY(!garbled.completeAgainst(FileIdentity{9, 9, 9, 9, 9}));
    }

    // Where times are kept to the second, a change within the second of a check leaves the
    // file's identity as it was: a file is remembered only when its times were older than
    // the check by a margin, and checked again until then.
    void wholeSecondTimesAreTrustedOnceSettled_data()
    {
        QTest::addColumn<qint64>("fractionNs");       // of the modification time the files get
        QTest::addColumn<qint64>("checkedAfterNs");   // the moment of the check, after that time
        QTest::addColumn<bool>("trusted");
        const qint64 margin = FileIdentity::SettleMarginNs;
        QTest::newRow("whole seconds, checked the margin after") << qint64(0) << margin << true;
        QTest::newRow("whole seconds, checked just within the margin") << qint64(0) << margin - 1 << false;
        QTest::newRow("whole seconds, checked within the second") << qint64(0) << qint64(300'000'000) << false;
        QTest::newRow("whole seconds, ahead of the clock") << qint64(0) << qint64(-2'000'000'000) << false;
        QTest::newRow("fractions of a second, checked at once") << qint64(500'000'000) << qint64(0) << true;
    }
    void wholeSecondTimesAreTrustedOnceSettled()
    {
        QFETCH(qint64, fractionNs);
        QFETCH(qint64, checkedAfterNs);
        QFETCH(bool, trusted);
        constexpr qint64 second = 1'000'000'000;
        QTemporaryDir dir;
        const auto fileModifiedAt = [&](const QString &name, qint64 modifiedNs) {
            QFile out(dir.filePath(name));
            out.open(QIODevice::WriteOnly);
            out.write("SQLite format 3");
            out.close();
            const timespec at{time_t(modifiedNs / second), long(modifiedNs % second)};
            const timespec times[2] = {at, at};
            if (::utimensat(AT_FDCWD, QFile::encodeName(out.fileName()).constData(), times, 0) != 0)
                return std::optional<FileIdentity>();
            return FileIdentity::of(out.fileName());
        };
        // Seconds ahead, so that on any file system it is the files' newest time.
        const qint64 modified = (QDateTime::currentSecsSinceEpoch() + 5) * second + fractionNs;
        std::optional<FileIdentity> inventory = fileModifiedAt(QStringLiteral("inventory.ki3"), modified);
        std::optional<FileIdentity> templateFile = fileModifiedAt(QStringLiteral("template.ki3"), modified);
        QVERIFY(inventory && templateFile);
        if (inventory->modifiedNs != modified)
            QSKIP("this file system keeps no fractions of a second");
        inventory->seenNs = templateFile->seenNs = modified + checkedAfterNs;

        SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
        {
            CheckedFiles known;
            known.useStore(&settings);
            known.rememberSound(inventory);
            known.rememberComplete(inventory, *templateFile);
            QCOMPARE(known.isSound(inventory), trusted);
            QCOMPARE(known.completeAgainst(inventory), trusted ? templateFile : std::nullopt);
            known.save();
        }
        // The next session knows the same; a file saved from an inventory complete against
        // the template it remembers is complete against it too.
        CheckedFiles next;
        next.useStore(&settings);
        QCOMPARE(next.isSound(inventory), trusted);
        const std::optional<FileIdentity> remembered = next.completeAgainst(inventory);
        QCOMPARE(remembered, trusted ? templateFile : std::nullopt);
        if (remembered) {
            std::optional<FileIdentity> saved = fileModifiedAt(QStringLiteral("saved.ki3"), modified);
            QVERIFY(saved);
            saved->seenNs = modified + checkedAfterNs;
            next.rememberComplete(saved, *remembered);
            QCOMPARE(next.completeAgainst(saved), remembered);
        }
    }

    void changeAfterSaveIsFound_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("nextSession");
        for (const bool next : {false, true}) {
            const char *const when = next ? ", next session" : "";
            QTest::addRow("a page overwritten in place%s", when) << "page" << "saved.ki3 is damaged" << next;
            QTest::addRow("a damaged file put in its place%s", when) << "replaced" << "saved.ki3 is damaged" << next;
            QTest::addRow("a column dropped%s", when) << "column" << "lacks the column TrnsSlope of Plot" << next;
            QTest::addRow("a column added to the template%s", when) << "template" << "lacks the column Surveyor of Plot" << next;
        }
    }
    void changeAfterSaveIsFound()
    {
        QFETCH(QString, change);
        QFETCH(QString, found);
        QFETCH(bool, nextSession);
        TestProgramFolder f;
        const QString file = dataFile(f, QStringLiteral("saved.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        addPlots(f.state, 400);
        QVERIFY(SaveInventory(f.state));
        f.state.gInventoryFile = file;
        QVERIFY2(OpenInventory(f.state), qPrintable(f.dialogs.lastMessage()));   // unchanged: opens
        if (nextSession) {
            // Only the settings store remembers what an earlier session checked and saved.
            QVERIFY(f.state.checkedFiles().isSound(FileIdentity::of(file)));
            f.state.knownFiles.save();
            f.state.knownFiles = CheckedFiles();
            f.state.templateStructure.reset();
            QVERIFY(f.state.checkedFiles().isSound(FileIdentity::of(file)));
        }
        // File times may be as coarse as a clock tick: the change comes in a later one.
        QThread::msleep(20);

        if (change == QLatin1String("column")) {
            Connection db;
            db.open(file);
            db.exec(QStringLiteral("ALTER TABLE Plot DROP COLUMN TrnsSlope"));
        } else if (change == QLatin1String("template")) {
            Connection db;
            db.open(f.state.folder.templatePath());
            db.exec(QStringLiteral("ALTER TABLE Plot ADD COLUMN Surveyor TEXT"));
        } else {
            const QString damaged = file + QStringLiteral(".damaged");
            QVERIFY(QFile::copy(file, damaged));
            qint64 page = 0;
            qint64 pageSize = 0;
            {
                Connection db;
                db.open(damaged);
                page = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Plot'")).toLongLong();
                pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            }
            const bool inPlace = change == QLatin1String("page");
            QFile data(inPlace ? file : damaged);
            QVERIFY(data.open(QIODevice::ReadWrite));
            QVERIFY(data.seek((page - 1) * pageSize));
            QCOMPARE(data.write(QByteArray(pageSize, '\xff')), pageSize);
            data.close();
            if (!inPlace) {
                QVERIFY(QFile::remove(file));
                QVERIFY(QFile::rename(damaged, file));
            }
        }

        QVERIFY(!OpenInventory(f.state));
        QVERIFY2(f.dialogs.lastMessage().contains(found), qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(f.state.gRsPlot.recordCount(), 400);   // the inventory open before stays
    }

    void damagedTemplateMakesNoNewInventory()
    {
        TestProgramFolder f;
        const QString damaged = makeDamagedInventory(f, QStringLiteral("damaged.ki3"));
        QVERIFY2(!damaged.isEmpty(), "no damaged fixture could be made");
        QVERIFY(QFile::remove(f.state.folder.templatePath()));
        QVERIFY(QFile::copy(damaged, f.state.folder.templatePath()));
        f.state.gInventoryType = InventoryKind::PlanarIntercept;
        f.state.gInventoryFile = dataFile(f, QStringLiteral("new.ki3"));
        QVERIFY(!CreateNewInventory(f.state));
        QVERIFY2(f.dialogs.lastMessage().contains(QStringLiteral("MasterInv3.Mdb is damaged")), qPrintable(f.dialogs.lastMessage()));
        QVERIFY(!f.state.gConnInventory.isOpen());
        QVERIFY(!SaveInventory(f.state));
        QVERIFY(!QFile::exists(f.state.gInventoryFile));
    }
};

// Helper mode: the test program plays a writer killed in the middle of its work.
static int dieMidWrite(const QString &database, bool asWorkingCopy)
{
    Connection db;
    if (asWorkingCopy)
        openWorkingCopy(db, database);
    else
        db.open(database);
    // As a calculation writes every plot row; a small cache spills the changed pages into
    // the file before the end, so the journal left behind must be played back.
    db.exec(QStringLiteral("PRAGMA cache_size = 2"));
    db.beginTransaction();
    db.exec(QStringLiteral("UPDATE Plot SET TrnsSlope = TrnsSlope + 1, ParticleCount0_25 = 7"));
    raise(SIGKILL);
    return 1;
}

// Helper mode: the test program plays another program that keeps a change open in
// database ("reserved": begun, in its cache; "spilled": written into the file; "wal": in
// a write-ahead log), says so and waits to be killed.
static int holdWrite(const QString &hold, const QString &database)
{
    Connection db;
    db.open(database);
    if (hold == QLatin1String("wal"))
        db.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    db.exec(QStringLiteral("PRAGMA cache_size = 2"));
    db.beginTransaction();
    if (hold == QLatin1String("reserved"))
        db.exec(QStringLiteral("UPDATE InventoryArea SET LocationName = 'held'"));
    else
        db.exec(QStringLiteral("UPDATE Plot SET TrnsSlope = TrnsSlope + 1"));
    std::printf("writing\n");
    std::fflush(stdout);
    for (;;)
        pause();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--hold-write") == 0)
        return holdWrite(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && qstrcmp(argv[1], "--die-mid-write") == 0)
        return dieMidWrite(QString::fromLocal8Bit(argv[2]), false);
    if (argc == 3 && qstrcmp(argv[1], "--die-mid-write-working-copy") == 0)
        return dieMidWrite(QString::fromLocal8Bit(argv[2]), true);
    TestDamagedInventory test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_damaged_inventory.moc"
