/*
 * Checks what the new, open and save-as dialogs propose, return and leave in gInventoryFile,
 * without showing a window. A test sets the inventory type and current file in the program state,
 * queues the file name a user would pick, calls the dialog function and then reads the request
 * that the fake dialogs recorded. An empty queued name means a cancel. New and open hand their
 * result over through gInventoryFile, while save as fills a separate path and leaves the current
 * file alone.
 */
#include "inventory/InventoryFileDialogs.h"
#include "support/Error.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <unistd.h>

using namespace brn;

// QFETCH and addColumn carry the value through QVariant, which needs the enum as a metatype. The
// macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(brn::InventoryKind)

class TestInventoryDialogs : public QObject {
    Q_OBJECT
private slots:
    void newFileProposesFirstFreeName_data()
    {
        QTest::addColumn<InventoryKind>("kind");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("after 1 and 2") << InventoryKind::PlanarIntercept
                                       << QStringList{"Intercept1.ki3", "Intercept2.ki3"} << "Intercept3.ki3";
        // The lowest free number is proposed, not the highest plus one: with 2 taken, 1 is still
        // free.
        QTest::newRow("a gap is filled") << InventoryKind::PlanarIntercept << QStringList{"Intercept2.ki3"}
                                         << "Intercept1.ki3";
        // The count belongs to the type's own names, so Intercept1.ki3 does not push the photo
        // series to 2.
        QTest::newRow("photo series, none yet") << InventoryKind::PhotoSeries << QStringList{"Intercept1.ki3"}
                                                << "Photo1.ks3";
    }
    void newFileProposesFirstFreeName()
    {
        QFETCH(InventoryKind, kind);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        TestProgramFolder f;
        for (const QString &name : existing) {
            // An empty file is enough, since the name alone makes the number taken.
            QFile file(QDir(f.state.folder.dataFolder()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        f.state.gInventoryType = kind;
        // Cancelling ends the call right after the request was recorded, which is the part under
        // test.
        f.dialogs.queueFile(QString());
        QCOMPARE(ShowNewFileDialog(f.state), ErrorNumber::DialogCancelled);
        const FileDialogRequest &shown = f.dialogs.shown().last().request;
        QCOMPARE(shown.fileName, expected);
        QCOMPARE(shown.initialFolder, f.state.folder.dataFolder());
        QCOMPARE(shown.title, QStringLiteral("Create New File, Save as ..."));
    }

    // What each dialog leaves in gInventoryFile and hands back, for a typed name or a cancel.
    void chosenPaths_data()
    {
        QTest::addColumn<InventoryKind>("kind");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("typed");   // empty = cancel
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("path");    // returned path (save as) or gInventoryFile afterwards
        const int cancel = ErrorNumber::DialogCancelled;
        const auto pi = InventoryKind::PlanarIntercept;
        const auto ps = InventoryKind::PhotoSeries;
        // Even when cancelled, the path handed back holds the proposal, so a caller must go by the
        // result and not by whether the path is filled.
        QTest::newRow("save as proposes the version-3 name") << pi << "saveas" << "D:\\Data\\Old.KPI" << "" << cancel
                                                             << "D:\\Data\\Old.ki3" << "D:\\Data\\Old.ki3";
        QTest::newRow("save as adds the extension") << pi << "saveas" << "/d/a.ki3" << "/d/Plot7" << 0 << "/d/a.ki3"
                                                    << "/d/Plot7.ki3";
        QTest::newRow("save as keeps it in any case") << pi << "saveas" << "/d/a.ki3" << "/d/Plot7.KI3" << 0
                                                      << "/d/a.ki3" << "/d/Plot7.KI3";
        // The other type's extension does not count as one: x.ks3 keeps it as part of the name and
        // gains .ki3.
        QTest::newRow("save as: other type's extension") << pi << "saveas" << "/d/a.ki3" << "/d/x.ks3" << 0
                                                         << "/d/a.ki3" << "/d/x.ks3.ki3";
        QTest::newRow("save as photo series") << ps << "saveas" << "/d/p.kps" << "/d/q" << 0 << "/d/p.ks3"
                                              << "/d/q.ks3";
        QTest::newRow("new file adds the extension") << pi << "new" << "/d/a.ki3" << "/d/Fresh" << 0 << ""
                                                     << "/d/Fresh.ki3";
        QTest::newRow("new file cancelled") << ps << "new" << "/d/a.ks3" << "" << cancel << "" << "/d/a.ks3";
        // Open takes the version-2 name as it was chosen; no extension is added or exchanged here.
        QTest::newRow("open chosen") << pi << "open" << "/d/a.ki3" << "/d/b.kpi" << 0 << "" << "/d/b.kpi";
        QTest::newRow("open cancelled") << pi << "open" << "/d/a.ki3" << "" << cancel << "" << "/d/a.ki3";
    }
    void chosenPaths()
    {
        QFETCH(InventoryKind, kind);
        QFETCH(QString, dialog);
        QFETCH(QString, current);
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QString, proposed);
        QFETCH(QString, path);
        TestProgramFolder f;
        f.state.gInventoryType = kind;
        f.state.gInventoryFile = current;
        f.dialogs.queueFile(typed);
        if (dialog == QLatin1String("saveas")) {
            QString chosen;
            QCOMPARE(ShowSaveAsDialog(f.state, chosen), result);
            QCOMPARE(chosen, path);
            QCOMPARE(f.dialogs.shown().last().request.fileName, proposed);
            // Save as must not switch the current file by itself, because the save that follows
            // may still fail.
            QCOMPARE(f.state.gInventoryFile, current);
        } else {
            QCOMPARE(dialog == QLatin1String("new") ? ShowNewFileDialog(f.state) : ShowOpenDialog(f.state), result);
            QCOMPARE(f.state.gInventoryFile, path);
        }
        // Neither a cancel nor a corrected extension is worth a message box.
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    // Read-only by its mode (also to the superuser, whom no mode stops) or by the system.
    void openRefusesAReadOnlyFile_data()
    {
        QTest::addColumn<bool>("immutable");
        QTest::newRow("no one may write it") << false;
        QTest::newRow("immutable") << true;
    }
    void openRefusesAReadOnlyFile()
    {
        QFETCH(bool, immutable);
        TestProgramFolder f;
        const QString file = QDir(f.state.folder.dataFolder()).filePath(QStringLiteral("locked.ki3"));
        {
            // The block closes the file before its mode or attribute changes.
            QFile locked(file);
            QVERIFY(locked.open(QIODevice::WriteOnly));
        }
        if (immutable) {
            // Setting the immutable attribute takes the superuser and a file system that supports
            // it, so the row is skipped elsewhere.
            if (geteuid() != 0 || QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) != 0)
                QSKIP("only the superuser can make a file immutable, where the system allows it");
        } else {
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        f.state.gInventoryType = InventoryKind::PlanarIntercept;
        f.state.gInventoryFile = QStringLiteral("/d/current.ki3");
        f.dialogs.queueFile(file);
        // The result is kept and checked later, because a failing QCOMPARE returns at once. That
        // would leave an immutable file behind, which the temporary folder could not delete.
        const int result = ShowOpenDialog(f.state);
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file});
        // A refused file looks like a cancel to the caller, and the current file stays. The single
        // message is what tells the user the difference.
        QCOMPARE(result, ErrorNumber::DialogCancelled);
        QCOMPARE(f.state.gInventoryFile, QStringLiteral("/d/current.ki3"));
        QCOMPARE(f.dialogs.messages().size(), 1);
    }

    void filtersFollowTheType_data()
    {
        QTest::addColumn<InventoryKind>("kind");
        QTest::addColumn<QString>("openFilter");
        QTest::addColumn<QString>("saveFilter");
        // The filters are pairs of description and pattern split by bars. Open offers the
        // version-2 pattern as a second pair, while both saving dialogs offer version 3 alone.
        QTest::newRow("planar intercept")
            << InventoryKind::PlanarIntercept
            << "Planar Intercept Files(*.ki3)|*.ki3|Planar Intercept V2 Files(*.kpi)|*.kpi"
            << "Planar Intercept Files(*.ki3)|*.ki3";
        QTest::newRow("photo series") << InventoryKind::PhotoSeries
                                      << "Photo Series Files(*.ks3)|*.ks3|Photo Series V2 Files(*.kps)|*.kps"
                                      << "Photo Series Files(*.ks3)|*.ks3";
    }
    void filtersFollowTheType()
    {
        QFETCH(InventoryKind, kind);
        QFETCH(QString, openFilter);
        QFETCH(QString, saveFilter);
        TestProgramFolder f;
        f.state.gInventoryType = kind;
        QString path;
        // The results are of no interest here. The order of the three calls fixes the indexes
        // below: 0 is open, 1 is new file, 2 is save as.
        ShowOpenDialog(f.state);
        ShowNewFileDialog(f.state);
        ShowSaveAsDialog(f.state, path);
        const auto &shown = f.dialogs.shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].request.title, QStringLiteral("Open Existing File"));
        QCOMPARE(shown[0].request.filter, openFilter);
        // Open is the dialog that has to insist on an existing file.
        QVERIFY(shown[0].request.mustExist);
        QCOMPARE(shown[1].request.filter, saveFilter);
        QCOMPARE(shown[2].request.title, QStringLiteral("Save File as ..."));
        QCOMPARE(shown[2].request.filter, saveFilter);
    }
};

QTEST_GUILESS_MAIN(TestInventoryDialogs)
#include "test_inventory_dialogs.moc"
