/*
 * Drives whole inventories through create, open, edit, save and save as, and checks the window,
 * the program state and the file on disk after each path. The program edits a working copy in the
 * program folder, and a save copies it to the user's file; most tests therefore change the fake
 * window's texts or the recordsets, save, and read the file back through a connection of its own.
 * Many tests make a step fail, by permissions, size limits, links or damaged files, and then check
 * that the earlier inventory is still open and can still be saved. Guards for such faults have to
 * end before the retry and before the temporary folders are removed.
 */
#include "InventoryFixtures.h"
#include "../commands/CommandFixture.h"
#include "inventory/Connection.h"
#include "inventory/CreateInventory.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/OpenInventory.h"
#include "inventory/SaveInventory.h"
#include "inventory/WorkingCopy.h"
#include "mainwin/CommandsFile.h"
#include "support/DateText.h"
#include "support/Error.h"
#include "support/FakeMainWindow.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolderSetting.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brn;
using namespace fixtures;

// Lets the enum travel in the data table of roundTrip(); the macro must stand at global scope,
// ahead of its first use in addColumn.
Q_DECLARE_METATYPE(brn::AreaControl)

class TestInventoryLifecycle : public QObject {
    Q_OBJECT

    static QString dataFile(TestProgramFolder &f, const QString &name)
    {
        return QDir(f.state.folder.dataFolder()).filePath(name);
    }

    // Overwrites the first page of a table's tree: its rows no longer read.
    static void overwriteFirstPageOf(const QString &path, const QString &table)
    {
        // Both values stay 0 if the table is not found, and the position computed below would then
        // be negative, so pass the name of an existing table.
        qint64 page = 0;
        qint64 size = 0;
        {
            // The connection is closed at the end of this block, so that SQLite holds neither the
            // file nor cached pages while raw bytes are written.
            Connection db;
            db.open(path);
            page = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table}).toLongLong();
            size = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        }
        QFile data(path);
        QVERIFY(data.open(QIODevice::ReadWrite));
        // SQLite counts pages from 1: root page 5 with pages of 4096 bytes starts at byte 4 * 4096
        // = 16384.
        data.seek((page - 1) * size);
        // 0xff is no valid page type in SQLite, so reading the table reports damage, while the
        // header and schema on page 1 stay readable.
        data.write(QByteArray(size, '\xff'));
    }

    static int modeOf(const QString &path)
    {
        // Gives -1 for a file that cannot be examined, which equals no real mode. The mask keeps
        // the permission, set-id and sticky bits and drops the file type.
        struct stat info;
        return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }

private slots:
    void newInventoryShowsItsDefaults()
    {
        TestProgramFolder f;
        f.settings->set(QStringLiteral("Org"), QStringLiteral("Ridge District"));
        // A leftover from an earlier inventory, which the creation has to overwrite; the site is
        // expected to be a single blank further down.
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("left from before");
        f.state.gInventoryType = InventoryKind::PlanarIntercept;
        f.state.gInventoryFile = dataFile(f, QStringLiteral("n.ki3"));
        QVERIFY(CreateNewInventory(f.state));
        const auto &t = f.window->texts;
        // Joins the three break boxes so that one comparison covers them.
        QCOMPARE(t[AreaControl::LrgeWdyBp1] + t[AreaControl::LrgeWdyBp2] + t[AreaControl::LrgeWdyBp3], QStringLiteral("6920"));
        QCOMPARE(t[AreaControl::Org], QStringLiteral("Ridge District"));
        QCOMPARE(t[AreaControl::AgeClass], QStringLiteral("Natural"));
        QCOMPARE(t[AreaControl::AreaLocation], QStringLiteral(" "));
        QCOMPARE(t[AreaControl::TranLen4], QStringLiteral("0"));
        QCOMPARE(f.window->caption_, QStringLiteral("Kavelry- PC (") + f.state.gInventoryFile + u')');
        // A fresh inventory has no results yet, so it starts out marked for calculation, and
        // change handling must be switched on again after the boxes were filled.
        QVERIFY(f.state.gNeedsCalc);
        QVERIFY(!f.state.gSuppressChange);
        QVERIFY(!QFile::exists(f.state.gInventoryFile));   // written by the first save
    }

    // Create, enter a value, save, open again: what the box shows and what the file holds.
    void roundTrip_data()
    {
        // Each row follows one box: what is typed, what the box shows after opening again, and
        // which field holds which value. An invalid QVariant in the last column stands for a NULL
        // field.
        QTest::addColumn<AreaControl>("control");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("stored");
        using C = AreaControl;
        QTest::newRow("site") << C::AreaLocation << "North Ridge" << "North Ridge" << "LocationName" << QVariant("North Ridge");
        // Text boxes store one blank for an empty entry and show that blank again, rather than
        // NULL or an empty string.
        QTest::newRow("empty site is one blank") << C::AreaLocation << "" << " " << "LocationName" << QVariant(" ");
        QTest::newRow("organization") << C::Org << "Forest Svc" << "Forest Svc" << "Organization" << QVariant("Forest Svc");
        QTest::newRow("date") << C::Date << "03/14/2021" << "03/14/2021" << "InventoryDate" << QVariant("2021-03-14");
        // Read month first with the year taken into this century: 3/4/21 is stored as 2021-03-04
        // and shown with leading zeros.
        QTest::newRow("short date in one stored form") << C::Date << "3/4/21" << "03/04/2021" << "InventoryDate" << QVariant("2021-03-04");
        // Text that is no date leaves the field NULL, so the box comes back empty instead of
        // repeating the word.
        QTest::newRow("not a date is not stored") << C::Date << "soon" << "" << "InventoryDate" << QVariant();
        QTest::newRow("empty crew is one blank") << C::InventoryBy << "" << " " << "InventoryBy" << QVariant(" ");
        QTest::newRow("acres are text") << C::Acres << "12.5 ac" << "12.5 ac" << "Acres" << QVariant("12.5 ac");
        QTest::newRow("foliage") << C::Needles << "40" << "40" << "NeedlesRetainedPercent" << QVariant(40.0);
        // Number boxes turn an empty entry into 0, unlike the text boxes above.
        QTest::newRow("empty foliage is 0") << C::Needles << "" << "0" << "NeedlesRetainedPercent" << QVariant(0.0);
        // The box numbered 1 belongs to the quarter-unit field. Blanks on both sides are dropped
        // before the conversion, so the field holds the number 6 and not a text.
        QTest::newRow("trailing blanks") << C::TranLen1 << " 6 " << "6" << "TrnsLen0_25" << QVariant(6.0);
        // 50ft is not cut down to 50: the whole text is stored, so nothing the user typed is lost.
        QTest::newRow("a text that is no number is kept") << C::TranLen4 << "50ft" << "50ft" << "TrnsLen3" << QVariant("50ft");
        QTest::newRow("class break") << C::LrgeWdyBp3 << "22.5" << "22.5" << "Lrgebrk3" << QVariant(22.5);
        QTest::newRow("age class") << C::AgeClass << "Young" << "Young" << "AgeClassText" << QVariant("Young");
        // An emptied list box leaves the stored choice alone, here the default of a new inventory.
        QTest::newRow("empty age class keeps it") << C::AgeClass << "" << "Natural" << "AgeClassText" << QVariant("Natural");
        QTest::newRow("species no-species blank") << C::SpPercent2 << " " << " " << "Species2Text" << QVariant(" ");
        QTest::newRow("empty species keeps it") << C::SpPercent3 << "" << " " << "Species3Text" << QVariant(" ");
        QTest::newRow("percent") << C::Percent1 << "60" << "60" << "SpeciesPercent1" << QVariant(60.0);
        QTest::newRow("empty percent is 0") << C::Percent2 << "" << "0" << "SpeciesPercent2" << QVariant(0.0);
        QTest::newRow("DBH") << C::DBH1 << "8.5" << "8.5" << "Species1DBH" << QVariant(8.5);
        // The DBH of a new inventory is 0, and the empty box leaves it so.
        QTest::newRow("empty DBH keeps it") << C::DBH2 << "" << "0" << "Species2DBH" << QVariant(0.0);
        QTest::newRow("log lengths on") << C::ThreePlusLens << "1" << "1" << "Use3PlusLens" << QVariant(1);
        // A check box has a third, greyed state with the value 2; it is stored as 0 and comes back
        // as switched off.
        QTest::newRow("greyed is off") << C::ThreePlusLens << "2" << "0" << "Use3PlusLens" << QVariant(0);
    }
    void roundTrip()
    {
        QFETCH(AreaControl, control);
        QFETCH(QString, entered);
        QFETCH(QString, shown);
        QFETCH(QString, field);
        QFETCH(QVariant, stored);
        TestProgramFolder f;
        const QString file = dataFile(f, QStringLiteral("round.ki3"));
        // A first save has already happened here, so the save under test replaces an existing
        // file.
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        if (control == AreaControl::DBH2)
            f.window->texts[AreaControl::DBH2] = QStringLiteral("0");
        f.window->texts[control] = entered;
        QVERIFY(SaveInventory(f.state));
        // Read from the saved file and not from the open recordset, so the value has really
        // reached the disk.
        const QVariant actual = storedAreaField(file, field);
        if (stored.isValid())
            QCOMPARE(actual, stored);
        else
            QVERIFY2(actual.isNull(), qPrintable(actual.toString()));

        // With the boxes emptied, whatever they show next must come from the load.
        f.window->texts.clear();
        QVERIFY(OpenInventory(f.state));
        QCOMPARE(f.window->texts.value(control), shown);
        QVERIFY(!f.state.gSuppressChange);
        QCOMPARE(f.state.gInventoryFile, file);
    }

    // A date stored as text in an older file or the examples' form (month first) is read
    // the same on every desktop, shown in the desktop's form and saved as that same day.
    // Runs under C here and under de_DE and en_GB by test entries of their own.
    void storedDateKeepsItsDay_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("date");
        QTest::newRow("month first, older files") << "03/04/1998" << QDate(1998, 3, 4);
        QTest::newRow("one-digit month and day, two-digit year") << "3/4/98" << QDate(1998, 3, 4);
        QTest::newRow("month first with other marks") << "03.04.1998" << QDate(1998, 3, 4);
        QTest::newRow("the stored form") << "1998-03-04" << QDate(1998, 3, 4);
        QTest::newRow("the stored form with a time") << "1998-03-04T00:00:00" << QDate(1998, 3, 4);
        // 25 cannot be a month, so the order is turned round and the text read as 25 December.
        QTest::newRow("a day that can be no month") << "25/12/2021" << QDate(2021, 12, 25);
        // Both numbers could be a month. The first one wins, giving 11 December on a desktop that
        // writes the day first as well.
        QTest::newRow("the day a desktop might take for a month") << "12/11/2021" << QDate(2021, 12, 11);
    }
    void storedDateKeepsItsDay()
    {
        QFETCH(QString, stored);
        QFETCH(QDate, date);
        TestProgramFolder f;
        const QString file = dataFile(f, QStringLiteral("older.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        {
            // Puts the text into the saved file behind the program's back, which works because the
            // open inventory lives in its working copy. The block closes the connection before the
            // file is opened again.
            Connection older;
            older.open(file);
            older.exec(QStringLiteral("UPDATE InventoryArea SET InventoryDate = ?"), {stored});
        }
        f.window->texts.clear();
        QVERIFY(OpenInventory(f.state));
        // The expected text comes from the same helper as the program's, since the shown form
        // depends on the locale the test runs under.
        QCOMPARE(f.window->texts.value(AreaControl::Date), ShownDateText(date));
        QCOMPARE(InventoryDateText(f.state), ShownDateText(date));
        QVERIFY(SaveInventory(f.state));
        // Saving an untouched date moves it to the one stored form: 3/4/98 becomes 1998-03-04, the
        // same day as before.
        QCOMPARE(storedAreaField(file, QStringLiteral("InventoryDate")), QVariant(StoredDateText(date)));
    }

    void emptiedDateBoxClearsTheDate()
    {
        TestProgramFolder f;
        const QString file = dataFile(f, QStringLiteral("date.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        // A real date is saved first, so that the NULL checked at the end can only come from
        // emptying the box.
        f.window->texts[AreaControl::Date] = QStringLiteral("12/01/2020");
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(storedAreaField(file, QStringLiteral("InventoryDate")), QVariant("2020-12-01"));
        f.window->texts[AreaControl::Date] = QString();
        QVERIFY(SaveInventory(f.state));
        QVERIFY(storedAreaField(file, QStringLiteral("InventoryDate")).isNull());
    }

    void photoSeriesKeepsTheBookBreaks()
    {
        TestProgramFolder f;
        // The chosen book supplies 4, 8 and 12 as class breaks, and these must win over the 99
        // left in the first box.
        f.window->photoSeriesChoice = QStringLiteral("Book A");
        f.window->photoSeriesBreaks[0] = 4;
        f.window->photoSeriesBreaks[1] = 8;
        f.window->photoSeriesBreaks[2] = 12;
        f.window->texts[AreaControl::LrgeWdyBp1] = QStringLiteral("99");
        const QString file = dataFile(f, QStringLiteral("p.ks3"));
        QVERIFY(createSaved(f, InventoryKind::PhotoSeries, file));
        // The boxes show the book's breaks, not those left from before: the reports print them.
        QCOMPARE(f.window->texts[AreaControl::LrgeWdyBp1], QStringLiteral("4"));
        QVERIFY(SaveInventory(f.state));
        // The break was a whole number in the book and is stored as a floating value, like the
        // ones typed for planar intercepts.
        QCOMPARE(storedAreaField(file, QStringLiteral("Lrgebrk1")), QVariant(4.0));
        QCOMPARE(storedAreaField(file, QStringLiteral("InventoryType")), QVariant("SB"));
        // Opening the file once more shows that the breaks are read from it.
        QVERIFY(OpenInventory(f.state));
        QCOMPARE(f.window->texts[AreaControl::LrgeWdyBp3], QStringLiteral("12"));
    }

    void nullFieldsNeverShowThePreviousInventory()
    {
        TestProgramFolder f;
        const QString file = dataFile(f, QStringLiteral("null.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        // Closed before the file is edited directly, so the open below has no earlier inventory to
        // fall back on.
        CloseInventory(f.state);
        {
            Connection c;
            c.open(file);
            c.exec(QStringLiteral("UPDATE InventoryArea SET LocationName = NULL, Organization = NULL, InventoryBy = NULL, "
                                  "InventoryDate = NULL, Acres = NULL, NeedlesRetainedPercent = NULL, Use3PlusLens = NULL, "
                                  "TrnsLen3 = NULL, AgeClassText = NULL, Species1Text = NULL, Species1DBH = NULL"));
        }
        using C = AreaControl;
        // Plants recognisable leftovers: a text in the text boxes here, and 1 in the number and
        // check boxes below. A NULL field that is merely skipped by the load would leave them
        // standing.
        for (C c : {C::AreaLocation, C::Org, C::InventoryBy, C::Date, C::Acres, C::SpPercent1})
            f.window->texts[c] = QStringLiteral("previous inventory");
        for (C c : {C::Needles, C::TranLen4, C::DBH1, C::ThreePlusLens})
            f.window->texts[c] = QStringLiteral("1");
        f.window->texts[C::AgeClass] = QStringLiteral("Old");

        QVERIFY(OpenInventory(f.state));
        QVERIFY(f.dialogs.messages().isEmpty());
        // NULL becomes an empty text in these boxes, and not the single blank that an empty entry
        // is saved as.
        for (C c : {C::AreaLocation, C::Org, C::InventoryBy, C::Date, C::Acres, C::SpPercent1, C::AgeClass})
            QCOMPARE(f.window->texts[c], QString());
        // In number and check boxes NULL is shown as 0.
        for (C c : {C::Needles, C::TranLen4, C::DBH1, C::ThreePlusLens})
            QCOMPARE(f.window->texts[c], QStringLiteral("0"));
        QVERIFY(!f.state.gSuppressChange);
    }

    // An older tool may have left texts that are no number in the area's number fields: the
    // boxes show them and a save keeps them as they were (never 0), for the validation to
    // name, until the user types a number over them.
    void textsInNumberFieldsSurviveOpenAndSave()
    {
        TestProgramFolder f;
        const QString file = dataFile(f, QStringLiteral("texts.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        CloseInventory(f.state);
        // The two lists belong together by index: Acres holds "forty", NeedlesRetainedPercent
        // holds "most", and so on. Add to both or to neither.
        const QStringList fields = {"Acres", "NeedlesRetainedPercent", "TrnsLen0_25", "TrnsLen3", "Lrgebrk2",
                                    "SpeciesPercent1", "Species2DBH"};
        const QStringList texts = {"forty", "most", "6 ft", "far", "nine", "half", "wide"};
        {
            Connection c;
            c.open(file);
            // Field names cannot be bound as SQL parameters, so the name is put into the statement
            // while the text is bound.
            for (qsizetype i = 0; i < fields.size(); ++i)
                c.exec(QStringLiteral("UPDATE InventoryArea SET %1 = ?").arg(fields[i]), {texts[i]});
        }
        QVERIFY(OpenInventory(f.state));
        QCOMPARE(f.window->texts[AreaControl::Needles], QStringLiteral("most"));
        QCOMPARE(f.window->texts[AreaControl::LrgeWdyBp2], QStringLiteral("nine"));
        // The box numbered 3 goes with TrnsLen1_3, which is not in the list of damaged fields. The
        // save therefore mixes a proper number with texts in one record.
        f.window->texts[AreaControl::TranLen3] = QStringLiteral("7");   // a number typed beside them
        QVERIFY(SaveInventory(f.state));
        // The texts must come back letter for letter after a complete open and save.
        for (qsizetype i = 0; i < fields.size(); ++i)
            QCOMPARE(storedAreaField(file, fields[i]), QVariant(texts[i]));
        QCOMPARE(storedAreaField(file, QStringLiteral("TrnsLen1_3")), QVariant(7.0));

        f.window->texts[AreaControl::Needles] = QStringLiteral("30");   // typed over the text
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(storedAreaField(file, QStringLiteral("NeedlesRetainedPercent")), QVariant(30.0));
    }

    void speciesCodesFromTheLists_data()
    {
        QTest::addColumn<QVariant>("storedText");
        QTest::addColumn<QVariant>("storedCode");
        QTest::addColumn<QVariant>("code");       // code field after the load
        QTest::addColumn<QString>("tipEnd");
        // A listed name decides the code: the stored text "017" is replaced by the number 17 from
        // the list.
        QTest::newRow("listed species") << QVariant("Grand fir") << QVariant("017") << QVariant(17) << "(17)";
        // The entry for no species gives the code 0 in place of the stored blank.
        QTest::newRow("no species entry") << QVariant("<No Species>") << QVariant(" ") << QVariant(0) << "(0)";
        // Without a match in the list the stored code stays as it is, including its type and
        // leading zero, so 042 does not turn into 42.
        QTest::newRow("species not listed") << QVariant("Gone") << QVariant("042") << QVariant("042") << "(042)";
        // With neither text nor code the field stays NULL, and the tip ends in empty brackets.
        QTest::newRow("nothing at all") << QVariant() << QVariant() << QVariant() << "()";
    }
    void speciesCodesFromTheLists()
    {
        QFETCH(QVariant, storedText);
        QFETCH(QVariant, storedCode);
        QFETCH(QVariant, code);
        QFETCH(QString, tipEnd);
        TestProgramFolder f;
        f.openLookup();
        // The fake species list holds this single entry, which is why "Gone" finds no match.
        f.window->compositionCodes.insert(QStringLiteral("Grand fir"), 17);
        const QString file = dataFile(f, QStringLiteral("sp.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        CloseInventory(f.state);
        {
            Connection c;
            c.open(file);
            c.exec(QStringLiteral("UPDATE InventoryArea SET Species1Text = ?, Species1 = ?"), {storedText, storedCode});
        }
        QVERIFY(OpenInventory(f.state));
        QCOMPARE(f.state.gRsInventoryArea.value(QStringLiteral("Species1")), code);
        QCOMPARE(f.window->texts[AreaControl::SpPercent1], storedText.toString());
        const QString tip = f.window->tips[AreaControl::SpPercent1];
        // The part between the two ends is left open, because the test is about the code.
        QVERIFY2(tip.startsWith(QStringLiteral("Species Code: ")) && tip.endsWith(tipEnd), qPrintable(tip));
    }

    void pendingEditsAreSaved()
    {
        TestProgramFolder f;
        const QString file = dataFile(f, QStringLiteral("pending.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        addPlots(f.state, 2);
        f.state.gRsPlot.moveFirst();
        f.state.gRsPlot.setValue(QStringLiteral("TrnsSlope"), 35);   // still in the row buffer
        // Counted before the save, so that the check shows exactly one more commit of the grid:
        // what is still being typed there has to reach the recordset before the file is copied.
        const int commits = f.window->gridCommits;
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(f.window->gridCommits, commits + 1);
        // A separate connection sees just what is in the saved file, so the value 35 proves that
        // the row buffer was written out first.
        Connection c;
        c.open(file);
        QCOMPARE(c.scalar(QStringLiteral("SELECT TrnsSlope FROM Plot WHERE PlotNumber = 1")).toDouble(), 35.0);
    }

    // The working copy is byte for byte the saved file: the save reads nothing again and
    // the open recordsets, their copies and positions go on as they were.
    void saveKeepsTheOpenInventory()
    {
        TestProgramFolder f;
        const QString file = dataFile(f, QStringLiteral("kept.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        addPlots(f.state, 3);
        // Away from the first row, so that a reload during the save would show as a moved
        // position.
        f.state.gRsPlot.setPosition(1);
        Recordset walk = f.state.gRsPlot.clone();
        // The serial tells one opening of the connection from another; the same value afterwards
        // means that it was never reopened.
        const quint64 serial = f.state.gConnInventory.serial();
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(f.state.gConnInventory.serial(), serial);
        QCOMPARE(f.state.gRsPlot.position(), 1);
        QCOMPARE(fileBytes(file), fileBytes(f.state.gWorkDbPath));
        // The clone made before the save is used after it. Its change has to land in the working
        // copy and, with the next save, in the file.
        walk.moveLast();
        walk.setValue(QStringLiteral("TrnsSlope"), 12);
        walk.update();
        QVERIFY(SaveInventory(f.state));
        Connection c;
        c.open(file);
        QCOMPARE(c.scalar(QStringLiteral("SELECT TrnsSlope FROM Plot WHERE PlotNumber = 3")).toDouble(), 12.0);
    }

    // A change still open in a transaction is never copied: the file may hold part of it.
    void saveRefusesWhileAChangeIsOpen()
    {
        TestProgramFolder f;
        const QString file = dataFile(f, QStringLiteral("open-change.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        // The bytes before the attempt, to prove that a refused save does not touch the file.
        const QByteArray before = fileBytes(file);
        {
            // The transaction is left without a commit, so it ends with this block and the save
            // that follows finds no open change.
            Transaction change(f.state.gConnInventory);
            f.state.gConnInventory.exec(QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (77)"));
            QVERIFY(!SaveInventory(f.state));
        }
        QVERIFY(f.dialogs.lastMessage().startsWith(QStringLiteral("Error while saving file: \r")));
        QCOMPARE(fileBytes(file), before);
        // The refusal is no lasting state: the same inventory saves as soon as the transaction is
        // gone.
        QVERIFY(SaveInventory(f.state));
    }

    // A save that cannot write leaves the file as it was, keeps every edit and can be retried.
    void failedSaveKeepsEverything_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("missing folder") << "missing folder";
        QTest::newRow("read-only folder") << "read-only folder";
        QTest::newRow("disk full") << "disk full";
    }
    void failedSaveKeepsEverything()
    {
        QFETCH(QString, fault);
        TestProgramFolder f;
        const QString folder = f.file(QStringLiteral("site"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(QStringLiteral("keep.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        // Many plots make the file large enough that a limit at half its size stops the copying
        // midway.
        addPlots(f.state, 2000);
        QVERIFY(SaveInventory(f.state));
        const QByteArray before = fileBytes(file);

        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("Edited site");
        // One plot more than the file holds, and a changed site, are the edits that must outlive
        // the failure.
        addPlots(f.state, 1, 5000);
        QByteArray failedBytes;
        bool saved = true;
        if (fault == QLatin1String("missing folder")) {
            // The folder goes together with the file and is made again after the attempt, so that
            // the retry has a place to write to. There are no earlier bytes left to compare in
            // this case.
            QVERIFY(QDir(folder).removeRecursively());
            saved = SaveInventory(f.state);
            QVERIFY(QDir().mkpath(folder));
        } else if (fault == QLatin1String("read-only folder")) {
            // The guard lasts to the end of this branch, so the folder can be written again before
            // the retry.
            ReadOnlyFolder readOnly(folder);
            if (!readOnly.active())
                QSKIP("this system cannot make a folder read-only");
            saved = SaveInventory(f.state);
            failedBytes = fileBytes(file);
        } else {
            // Writes beyond the limit fail as on a full disk.
            {
                // For a file of 200000 bytes the limit would be 100000. It applies to the whole
                // process, so the block keeps it to this one call.
                FileSizeLimit full(rlim_t(before.size() / 2));
                saved = SaveInventory(f.state);
            }
            failedBytes = fileBytes(file);
        }
        QVERIFY(!saved);
        QVERIFY2(f.dialogs.lastMessage().startsWith(QStringLiteral("Error while saving file: \rError: ")),
                 qPrintable(f.dialogs.lastMessage()));
        // Only this fault has to be named as a full disk; the other two keep their own reasons.
        if (fault == QLatin1String("disk full"))
            QVERIFY2(f.dialogs.lastMessage().endsWith(QStringLiteral(": the disk is full")), qPrintable(f.dialogs.lastMessage()));
        if (fault != QLatin1String("missing folder")) {
            QCOMPARE(failedBytes, before);
            // A half-written temporary file beside the inventory would show up here.
            QCOMPARE(otherFiles(folder, {QStringLiteral("keep.ki3")}), QStringList());
        }
        QVERIFY(!f.state.gSuppressChange);
        QVERIFY(f.state.gConnInventory.isOpen());
        // 2000 saved plots and the new one are still in the open recordset.
        QCOMPARE(f.state.gRsPlot.recordCount(), 2001);
        // The window's text was already taken over into the record, so the failure comes after
        // that step and does not undo it.
        QCOMPARE(f.state.gRsInventoryArea.value(QStringLiteral("LocationName")).toString(), QStringLiteral("Edited site"));

        // The retry needs no further preparation, which shows that the failed attempt left the
        // state usable.
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(storedAreaField(file, QStringLiteral("LocationName")).toString(), QStringLiteral("Edited site"));
        QCOMPARE(storedPlotCount(file), 2001);
    }

    // The working copy lost while an inventory is open: another run of the program put its
    // own in its place (where the program folder cannot be locked and the lock file was
    // deleted), the program folder was renamed, deleted or made read-only, or the working
    // copy itself made unreadable. Save, Save As and Exit's "Save Changes?" say what
    // happened and write what the window holds, the plots added before and the fields, and
    // go on saving later edits; another run's working copy stays as it is.
    void aLostWorkingCopyIsStillSaved_data()
    {
        QTest::addColumn<QString>("loss");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("said");
        const QString replaced = QStringLiteral("was replaced by another run of the program");
        const QString notWritable = QStringLiteral("can no longer be written");
        const QString notReadable = QStringLiteral("can no longer be read (Permission denied)");
        // Three ways to save times five kinds of loss gives fifteen rows.
        for (const char *how : {"save", "save as", "exit"}) {
            QTest::addRow("replaced by another run, %s", how) << "replaced" << how << replaced;
            QTest::addRow("the program folder renamed, %s", how) << "renamed" << how << notWritable;
            QTest::addRow("the program folder deleted, %s", how) << "deleted" << how << notWritable;
            QTest::addRow("the program folder made read-only, %s", how) << "read-only" << how << notWritable;
            QTest::addRow("the working copy made unreadable, %s", how) << "unreadable" << how << notReadable;
        }
    }
    void aLostWorkingCopyIsStillSaved()
    {
        QFETCH(QString, loss);
        QFETCH(QString, how);
        QFETCH(QString, said);
        TestProgramFolder f;
        QTemporaryDir elsewhere;
        // Permissions stop a user, never the superuser: the superuser's test acts as one.
        std::optional<ActingAsUser> asUser;
        if (loss == QLatin1String("unreadable") && geteuid() == 0) {
            // Both folders change hands while the process is still the superuser; afterwards it
            // would lack the right to do so.
            QVERIFY(handOver(f.path(), UserA) && handOver(elsewhere.path(), UserA));
            asUser.emplace(UserA);
            if (!asUser->active())
                QSKIP("this process cannot act as another user");
        }
        // The user's file lies outside the program folder, so that losing that folder does not
        // take the file with it.
        const QString file = elsewhere.filePath(QStringLiteral("kept.ki3"));
        const QString target = how == QLatin1String("save as") ? elsewhere.filePath(QStringLiteral("kept as.ki3")) : file;
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        // Added after the save, so these three plots exist in the working copy alone when it is
        // lost.
        addPlots(f.state, 3, 701);
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("Kept by A");
        const QString workingCopy = f.state.gWorkDbPath;
        const QString programFolder = f.path();
        std::optional<ReadOnlyFolder> readOnly;
        QByteArray othersCopy;
        if (loss == QLatin1String("replaced")) {
            // What another run's start does: its own copy renamed into the working copy's place.
            const QString staged = workingCopy + QStringLiteral(".other");
            QVERIFY(QFile::copy(f.state.folder.templatePath(), staged));
            // rename() puts the other file under the name in one step. The open connection still
            // refers to the old file, while the name now leads to the other run's copy.
            QVERIFY(::rename(QFile::encodeName(staged).constData(), QFile::encodeName(workingCopy).constData()) == 0);
            othersCopy = fileBytes(workingCopy);
        } else if (loss == QLatin1String("renamed")) {
            QVERIFY(QDir().rename(programFolder, programFolder + QStringLiteral("-renamed")));
        } else if (loss == QLatin1String("deleted")) {
            QVERIFY(QDir(programFolder).removeRecursively());
        } else if (loss == QLatin1String("unreadable")) {
            // An empty set takes away every permission, the owner's included.
            QVERIFY(QFile::setPermissions(workingCopy, {}));
        } else {
            readOnly.emplace(programFolder);
            if (!readOnly->active())
                QSKIP("this system cannot make a folder read-only");
        }
        // Messages from the preparation are dropped, so that the indexes used below count from the
        // action under test.
        f.dialogs.clearShown();

        if (how == QLatin1String("save")) {
            QVERIFY(SaveInventory(f.state));
        } else if (how == QLatin1String("save as")) {
            // Either a reported success or a written target is accepted here. What the target
            // holds is checked further down.
            QVERIFY(SaveInventoryAs(f.state, target) || QFileInfo::exists(target));
        } else {
            // The exit asks before it saves, so the answer is queued first and the question
            // becomes message 0.
            FakeCommandWindow window;
            f.dialogs.queueAnswer(MsgAnswer::Yes);   // "Save Changes?"
            QVERIFY(ConfirmCloseInventory(f.state, window));
            QCOMPARE(f.dialogs.messages().value(0), CommandText::SaveChanges);
        }
        // At the exit message 0 is the question, so the report about the working copy is message
        // 1; otherwise it is message 0.
        const QString told = f.dialogs.messages().value(how == QLatin1String("exit") ? 1 : 0);
        QVERIFY2(told.startsWith(QStringLiteral("The working copy %1 %2").arg(workingCopy, said)), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("What this window holds is kept in a working copy of its own")), qPrintable(told));
        QCOMPARE(storedAreaField(target, QStringLiteral("LocationName")).toString(), QStringLiteral("Kept by A"));
        QCOMPARE(storedPlotCount(target), 3);
        // The other run's copy must be byte for byte as it was, now and again after the later
        // save.
        if (loss == QLatin1String("replaced"))
            QCOMPARE(fileBytes(workingCopy), othersCopy);

        // Later edits are saved as well, where the save as made the new file current.
        if (f.state.gInventoryFile == target) {
            // Three plots and this one make four, saved from the window's own working copy since
            // the shared one is gone.
            addPlots(f.state, 1, 801);
            QVERIFY(SaveInventory(f.state));
            QCOMPARE(storedPlotCount(target), 4);
        }
        if (loss == QLatin1String("replaced"))
            QCOMPARE(fileBytes(workingCopy), othersCopy);
        // The folder has to be writable again before the test's cleanup.
        readOnly.reset();
        if (loss == QLatin1String("renamed")) {
            // The test's settings file, written at the exit, made a folder of the old name again.
            QDir(programFolder).removeRecursively();
            // Back to its old name, so that the cleanup of the test folder finds it.
            QVERIFY(QDir().rename(programFolder + QStringLiteral("-renamed"), programFolder));
        }
    }

    // The working copy lost while the temporary folder, where what the window holds would be
    // kept, is full or cannot be written: Save, Save As and Exit's "Save Changes?" say that
    // it cannot be kept and why, report no save, leave the files as they were and keep the
    // inventory open as it was; once there is room, a save writes all of it.
    void aLostWorkingCopyThatCannotBeKeptIsNotSaved_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("how");
        // Three ways to save times two faults gives six rows.
        for (const char *how : {"save", "save as", "exit"}) {
            QTest::addRow("temporary folder full, %s", how) << "full" << how;
            QTest::addRow("temporary folder read-only, %s", how) << "read-only" << how;
        }
    }
    void aLostWorkingCopyThatCannotBeKeptIsNotSaved()
    {
        QFETCH(QString, fault);
        QFETCH(QString, how);
        TestProgramFolder f;
        QTemporaryDir elsewhere;
        QTemporaryDir temp;
        // Points temporary files at a folder of the test's own, which can be filled or locked
        // without disturbing anything else.
        TemporaryFolderSetting useTemp(temp.path());
        const QString file = elsewhere.filePath(QStringLiteral("kept.ki3"));
        const QString target = how == QLatin1String("save as") ? elsewhere.filePath(QStringLiteral("kept as.ki3")) : file;
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        addPlots(f.state, 3, 701);
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("Kept by A");
        const QByteArray before = fileBytes(file);
        const QString workingCopy = f.state.gWorkDbPath;
        // Removing the working copy is the loss in all six rows; the open connection still has its
        // data.
        QVERIFY(QFile::remove(workingCopy));
        f.dialogs.clearShown();

        bool saved = true;
        {
            // Both guards sit inside this block, so the fault is over before the checks and the
            // final save.
            std::optional<ReadOnlyFolder> readOnly;
            std::optional<FileSizeLimit> full;
            if (fault == QLatin1String("read-only")) {
                readOnly.emplace(temp.path());
                if (!readOnly->active())
                    QSKIP("this system cannot make a folder read-only");
            } else {
                // Writes beyond half the inventory's size fail as on a full disk.
                full.emplace(rlim_t(before.size() / 2));
            }
            if (how == QLatin1String("save")) {
                saved = SaveInventory(f.state);
            } else if (how == QLatin1String("save as")) {
                saved = SaveInventoryAs(f.state, target);
            } else {
                FakeCommandWindow window;
                f.dialogs.queueAnswer(MsgAnswer::Yes);   // "Save Changes?"
                saved = ConfirmCloseInventory(f.state, window);   // whether the program may end
                QCOMPARE(f.dialogs.messages().value(0), CommandText::SaveChanges);
            }
        }
        QVERIFY(!saved);
        // Message 0 is the question when leaving, so the error is looked for at index 1 in that
        // case.
        const QString told = f.dialogs.messages().value(how == QLatin1String("exit") ? 1 : 0);
        // The report has to carry both reasons, why the working copy is lost and why no other copy
        // could be made, since the user can act on either.
        QVERIFY2(told.startsWith(QStringLiteral("Error while saving file: \rError: ")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("The working copy %1 can no longer be written").arg(workingCopy)), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("What this window holds cannot be kept in a copy of its own: Cannot ")),
                 qPrintable(told));
        if (fault == QLatin1String("full"))
            QVERIFY2(told.contains(temp.path() + QStringLiteral("/brandolin3-")), qPrintable(told));
        // One error, with the question before it at the exit: a failure must not be reported
        // twice.
        QCOMPARE(f.dialogs.messages().size(), how == QLatin1String("exit") ? 2 : 1);
        QCOMPARE(fileBytes(file), before);
        // For save as the new name must not exist. In the other rows the target is the original
        // file, whose bytes were compared just above.
        QVERIFY(!QFileInfo::exists(target) || target == file);
        // Hidden and system entries are included, so an abandoned partial copy cannot go unnoticed
        // whatever its name.
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), QStringList());
        QVERIFY(f.state.gConnInventory.isOpen());
        QCOMPARE(f.state.gRsPlot.recordCount(), 3);

        // After a failed save as, too, this goes to the original file, which has stayed the
        // current one.
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(storedAreaField(file, QStringLiteral("LocationName")).toString(), QStringLiteral("Kept by A"));
        QCOMPARE(storedPlotCount(file), 3);
    }

    // Names up to the longest a folder takes (255 bytes) save and save as: the temporary
    // file beside them keeps within that limit too. A longer name fails with its cause.
    void longNamesSaveWithinTheNameLimit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fits");
        // The extension takes 4 bytes, so 255 bytes means 251 letters and .ki3.
        const auto ofBytes = [](int bytes) { return QString(bytes - 4, u'n') + QStringLiteral(".ki3"); };
        for (const int bytes : {200, 248, 249, 250, 252, 255})
            QTest::addRow("%d bytes", bytes) << ofBytes(bytes) << true;
        // The limit counts bytes of the encoded name and not letters: 125 letters of 2 bytes and 4
        // for the extension make 254.
        QTest::newRow("254 bytes of two-byte letters") << QString(125, QChar(0xE9)) + QStringLiteral(".ki3") << true;
        // 83 signs of 3 bytes and 4 for the extension make 253. Shortening such a name for a
        // temporary file must not cut a sign in two.
        QTest::newRow("253 bytes of three-byte signs") << QString(83, QChar(0x20AC)) + QStringLiteral(".ki3") << true;
        QString fourByte;
        // This letter lies beyond 16 bits and takes two QChars, so it is built from its 32-bit
        // code. 62 letters of 4 bytes and 4 for the extension make 252.
        for (int i = 0; i < 62; ++i)
            fourByte += QString::fromUcs4(U"\U0001D509");
        QTest::newRow("252 bytes of four-byte letters") << fourByte + QStringLiteral(".ki3") << true;
        QTest::newRow("256 bytes") << ofBytes(256) << false;
    }
    void longNamesSaveWithinTheNameLimit()
    {
        QFETCH(QString, name);
        QFETCH(bool, fits);
        TestProgramFolder f;
        const QString path = dataFile(f, name);
        f.state.gInventoryType = InventoryKind::PlanarIntercept;
        f.state.gInventoryFile = path;
        QVERIFY(CreateNewInventory(f.state));
        addPlots(f.state, 3);
        const bool saved = SaveInventory(f.state);
        // One byte over the limit fails with the system's own reason, and the data folder must
        // stay empty, without a temporary file.
        if (!fits) {
            QVERIFY(!saved);
            QCOMPARE(f.dialogs.lastMessage(),
                     QStringLiteral("Error while saving file: \rError: 75 Cannot write %1: File name too long").arg(path));
            QCOMPARE(otherFiles(f.state.folder.dataFolder(), {}), QStringList());
            return;
        }
        QVERIFY2(saved, qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(storedPlotCount(path), 3);

        // A second inventory becomes the current one, so that the save as below replaces an
        // existing file with a long name.
        const QString other = dataFile(f, QStringLiteral("other.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, other));
        addPlots(f.state, 5);
        QVERIFY2(SaveInventoryAs(f.state, path), qPrintable(f.dialogs.lastMessage()));
        addPlots(f.state, 1, 900);
        QVERIFY2(SaveInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        QVERIFY2(f.dialogs.messages().isEmpty(), qPrintable(f.dialogs.lastMessage()));
        // The 3 plots saved first were replaced by 5, and the later save added 1, which makes 6.
        QCOMPARE(storedPlotCount(path), 6);
        // Neither of the two ways of saving may leave a temporary file next to the inventories.
        QCOMPARE(otherFiles(f.state.folder.dataFolder(), {name, QStringLiteral("other.ki3")}), QStringList());
    }

    void saveAsWritesANewFileAndMakesItCurrent()
    {
        TestProgramFolder f;
        const QString first = dataFile(f, QStringLiteral("first.ki3"));
        const QString second = dataFile(f, QStringLiteral("second.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, first));
        QVERIFY(SaveInventory(f.state));
        // Taken before the edit. The same bytes are expected after the save as and again after the
        // next save, both of which belong to the second file.
        const QByteArray firstBytes = fileBytes(first);
        // Typed but not saved to the first file, so this text may appear in the second one alone.
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("Second site");
        QVERIFY(SaveInventoryAs(f.state, second));
        QCOMPARE(f.state.gInventoryFile, second);
        QCOMPARE(f.window->caption_, QStringLiteral("Kavelry- PC (") + second + u')');
        QCOMPARE(fileBytes(first), firstBytes);
        QCOMPARE(storedAreaField(second, QStringLiteral("LocationName")).toString(), QStringLiteral("Second site"));

        // An ordinary save after the save as has to follow the new current file.
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("Later");
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(storedAreaField(second, QStringLiteral("LocationName")).toString(), QStringLiteral("Later"));
        QCOMPARE(fileBytes(first), firstBytes);
        // Both files were saved more than once, yet each path stands in the list a single time: a
        // repeated save renews the record.
        const QByteArray list = fileBytes(f.state.folder.fileListPath());
        QCOMPARE(list.count(first.toUtf8()), 1);
        QCOMPARE(list.count(second.toUtf8()), 1);
    }

    void failedSaveAsKeepsTheTargetAndThePreviousFile()
    {
        TestProgramFolder f;
        const QString first = dataFile(f, QStringLiteral("first.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, first));
        const QString folder = f.file(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(QStringLiteral("taken.ki3"));
        {
            // The target is no inventory at all, which does not matter because it must come
            // through untouched.
            QFile t(target);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("the user's other inventory");
        }
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("Not lost");
        {
            // The folder is locked for the one call, then opened again so that the later checks
            // and the cleanup work.
            ReadOnlyFolder readOnly(folder);
            if (!readOnly.active())
                QSKIP("this system cannot make a folder read-only");
            QVERIFY(!SaveInventoryAs(f.state, target));
        }
        QCOMPARE(fileBytes(target), QByteArray("the user's other inventory"));
        QVERIFY(f.dialogs.lastMessage().startsWith(QStringLiteral("Error while saving file: \r")));
        // The current file may change only after a successful write; otherwise the next save would
        // go to the file that was just refused.
        QCOMPARE(f.state.gInventoryFile, first);
        QVERIFY(f.state.gConnInventory.isOpen());
        QVERIFY(!f.state.gSuppressChange);
        // The edit typed before the failed save as is still in the window and now reaches the
        // first file.
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(storedAreaField(first, QStringLiteral("LocationName")).toString(), QStringLiteral("Not lost"));
    }

    // Save As onto links that lead in a circle is refused as the system refuses such a
    // path, and the links stay as they were.
    void saveAsOntoLinksInACircleIsRefused_data()
    {
        QTest::addColumn<QStringList>("links");   // name, what it holds; name, what it holds ...
        QTest::newRow("two links to each other") << QStringList{"L.ki3", "M.ki3", "M.ki3", "L.ki3"};
        QTest::newRow("a link to itself") << QStringList{"L.ki3", "L.ki3"};
        // What a link holds is resolved from the link's own folder, so the one in links/ needs ../
        // to lead back to L.ki3.
        QTest::newRow("through a folder of links") << QStringList{"L.ki3", "links/M.ki3", "links/M.ki3", "../L.ki3"};
    }
    void saveAsOntoLinksInACircleIsRefused()
    {
        QFETCH(QStringList, links);
        TestProgramFolder f;
        const QString first = dataFile(f, QStringLiteral("first.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, first));
        QVERIFY(QDir(f.state.folder.dataFolder()).mkdir(QStringLiteral("links")));
        // The pairs are name first, content second, while symlink() wants the content first, hence
        // links[i + 1] before links[i].
        for (qsizetype i = 0; i < links.size(); i += 2)
            QCOMPARE(::symlink(QFile::encodeName(links[i + 1]).constData(), QFile::encodeName(dataFile(f, links[i])).constData()), 0);
        const QString target = dataFile(f, links.first());
        // Unsaved plots, to show later that the refused save as lost nothing.
        addPlots(f.state, 2, 777);

        QVERIFY(!SaveInventoryAs(f.state, target));
        QCOMPARE(f.dialogs.lastMessage(),
                 QStringLiteral("Error while saving file: \rError: 75 Cannot write %1: Too many levels of symbolic links").arg(target));
        for (qsizetype i = 0; i < links.size(); i += 2) {
            QByteArray held(4096, '\0');
            // readlink() adds no closing zero and returns -1 on failure. The length is therefore
            // taken from n, and a failure turns into an empty name that does not match.
            const ssize_t n = ::readlink(QFile::encodeName(dataFile(f, links[i])).constData(), held.data(), size_t(held.size()));
            QCOMPARE(QFile::decodeName(held.left(qMax<ssize_t>(n, 0))), links[i + 1]);
        }
        // No temporary file may remain from the attempt.
        QCOMPARE(otherFiles(f.state.folder.dataFolder(), {QStringLiteral("first.ki3")}), QStringList());
        QCOMPARE(f.state.gInventoryFile, first);
        QCOMPARE(f.state.gRsPlot.recordCount(), 2);
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(storedPlotCount(first), 2);
    }

    // A read-only file is never replaced, whoever saves: its mode decides, also for the
    // superuser. Save refuses it; Save As asks again, and either answer leaves it.
    void readOnlyFileIsNeverReplaced_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<int>("answer");
        QTest::newRow("save") << false << int(MsgAnswer::Ok);
        QTest::newRow("save as, asked again: no") << true << int(MsgAnswer::No);
        QTest::newRow("save as, asked again: yes") << true << int(MsgAnswer::Yes);
    }
    void readOnlyFileIsNeverReplaced()
    {
        QFETCH(bool, saveAs);
        QFETCH(int, answer);
        TestProgramFolder f;
        const QString target = dataFile(f, QStringLiteral("read-only.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, target));
        // For save as the target must not be the current file, so another inventory is created and
        // becomes current.
        if (saveAs)
            QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, dataFile(f, QStringLiteral("current.ki3"))));
        const QString current = f.state.gInventoryFile;
        addPlots(f.state, 2, 777);
        // Taking the write permission from everyone, the owner included, is what makes the file
        // read-only here.
        QCOMPARE(chmod(QFile::encodeName(target).constData(), 0444), 0);
        const QByteArray before = fileBytes(target);
        f.dialogs.clearShown();
        f.dialogs.queueAnswer(MsgAnswer(answer));

        QVERIFY(!(saveAs ? SaveInventoryAs(f.state, target) : SaveInventory(f.state)));
        QCOMPARE(fileBytes(target), before);
        QCOMPARE(QString::number(modeOf(target), 8), QStringLiteral("444"));
        // Builds the messages in their order: a plain save gives the error alone, save as answered
        // with no gives the question alone, and save as answered with yes gives the question and
        // then the error.
        QStringList expected;
        if (saveAs)
            expected << target + QStringLiteral(" exists. Do you wish to replace it?");
        if (MsgAnswer(answer) != MsgAnswer::No)
            expected << QStringLiteral("Error while saving file: \rError: 70 Permission denied: %1 is read-only").arg(target);
        QCOMPARE(f.dialogs.messages(), expected);
        // A refusal leaves the same file current, with its two unsaved plots still in the
        // recordset.
        QCOMPARE(f.state.gInventoryFile, current);
        QVERIFY(f.state.gConnInventory.isOpen());
        QCOMPARE(f.state.gRsPlot.recordCount(), 2);
    }

    // A file saved over keeps who may read and write it.
    void savedFileKeepsItsPermissions_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<int>("mode");
        // 0464 lets the owner and others read and the group read and write, an unusual mix that a
        // default mode would not produce by chance.
        QTest::newRow("save, only the group may write") << false << 0464;
        QTest::newRow("save as, only the group may write") << true << 0464;
        QTest::newRow("save as, the owner's alone") << true << 0600;
    }
    void savedFileKeepsItsPermissions()
    {
        QFETCH(bool, saveAs);
        QFETCH(int, mode);
        // 0464 & 0200 is 0, so the owner may not write and an ordinary user is turned away before
        // the mode matters. 0600 passes this test and runs for everyone.
        if ((mode & 0200) == 0 && geteuid() != 0)
            QSKIP("to its owner, a file it may not write is read-only");
        TestProgramFolder f;
        const QString target = dataFile(f, QStringLiteral("shared.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, target));
        if (saveAs)
            QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, dataFile(f, QStringLiteral("current.ki3"))));
        addPlots(f.state, 2, 777);
        QCOMPARE(chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
        // A change of mode moves the time that also shows a rewrite: Save asks first.
        if (!saveAs)
            f.dialogs.queueAnswer(MsgAnswer::Yes);
        QVERIFY(saveAs ? SaveInventoryAs(f.state, target) : SaveInventory(f.state));
        QCOMPARE(storedPlotCount(target), 2);
        // Compared as octal text so that a failure prints 464 and not 308.
        QCOMPARE(QString::number(modeOf(target), 8), QString::number(mode, 8));
    }

    void versionTwoNameIsSavedUnderVersionThree_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("no version-3 file yet") << false << int(MsgAnswer::Yes) << true;
        QTest::newRow("replace agreed") << true << int(MsgAnswer::Yes) << true;
        QTest::newRow("replace refused") << true << int(MsgAnswer::No) << false;
    }
    void versionTwoNameIsSavedUnderVersionThree()
    {
        QFETCH(bool, existing);
        QFETCH(int, answer);
        QFETCH(bool, written);
        TestProgramFolder f;
        const QString oldName = dataFile(f, QStringLiteral("old.KPI"));
        const QString newName = dataFile(f, QStringLiteral("old.ki3"));
        // Text that is no inventory makes it easy to tell whether the file was replaced.
        if (existing) {
            QFile t(newName);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("kept unless agreed");
        }
        f.state.gInventoryType = InventoryKind::PlanarIntercept;
        // The inventory is created under the version-2 name, and it is the save that moves it to
        // .ki3. The upper case of KPI makes no difference.
        f.state.gInventoryFile = oldName;
        QVERIFY(CreateNewInventory(f.state));
        f.dialogs.queueAnswer(MsgAnswer(answer));
        QCOMPARE(SaveInventory(f.state), written);
        // The question comes up only where a version-3 file is in the way; without one the queued
        // answer is not used.
        QCOMPARE(f.dialogs.messages().size(), existing ? 1 : 0);
        QCOMPARE(f.state.gInventoryFile, written ? newName : oldName);
        // The old text is there exactly when nothing was written: both sides are true after a
        // refusal and both false after a save.
        QCOMPARE(fileBytes(newName) == "kept unless agreed", !written);
        // Nothing may be written under the version-2 name, whatever the answer.
        QVERIFY(!QFile::exists(oldName));
        QVERIFY(!f.state.gSuppressChange);
    }

    void versionTwoFileOpensThroughItsCopy()
    {
        TestProgramFolder f;
        const QString saved = dataFile(f, QStringLiteral("Site.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, saved));
        const QString old = dataFile(f, QStringLiteral("Site.KPI"));
        const QString copy = dataFile(f, QStringLiteral("C_Site.ki3"));
        // The extension alone sends a file down this path, so an inventory saved as .ki3 and
        // renamed will do.
        QVERIFY(QFile::rename(saved, old));
        const QByteArray oldBytes = fileBytes(old);
        f.state.gInventoryFile = old;
        QVERIFY(OpenInventory(f.state));
        // Site.KPI gives C_Site.ki3 in the same folder, and that copy becomes the current file.
        QCOMPARE(f.state.gInventoryFile, copy);
        QCOMPARE(f.window->caption_, QStringLiteral("Kavelry- PC (") + copy + u')');
        // The chosen file must not change, and here the copy is identical to it.
        QCOMPARE(fileBytes(old), oldBytes);
        QCOMPARE(fileBytes(copy), oldBytes);
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    // The C_ copy is what is saved to from then on: a version-2 file kept read-only gives a
    // copy its user may save, open to no one the file is not open to.
    void readOnlyVersionTwoFileGivesACopyThatSaves()
    {
        TestProgramFolder f;
        const QString saved = dataFile(f, QStringLiteral("Site.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, saved));
        const QString old = dataFile(f, QStringLiteral("Site.kpi"));
        const QString copy = dataFile(f, QStringLiteral("C_Site.ki3"));
        QVERIFY(QFile::rename(saved, old));
        // The owner and the group may read, and nobody may write.
        QCOMPARE(::chmod(QFile::encodeName(old).constData(), 0440), 0);
        f.state.gInventoryFile = old;
        QVERIFY2(OpenInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        // 0440 becomes 0640: the owner gains the right to write, the group keeps reading and
        // others still get nothing.
        QCOMPARE(modeOf(copy), 0640);
        addPlots(f.state, 2);
        QVERIFY2(SaveInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(storedPlotCount(copy), 2);
        // The version-2 file keeps its mode; just the copy was made writable.
        QCOMPARE(modeOf(old), 0440);
    }

    // Open Site.KPI, edit, save (into C_Site.ki3), open Site.KPI again: the saved work is
    // never replaced without a question, and converting again keeps it as a backup.
    void reopenedVersionTwoFileKeepsTheSavedWork_data()
    {
        QTest::addColumn<int>("answer");          // to "open the C_ copy?"
        QTest::addColumn<bool>("earlierBackup");  // a backup of an earlier conversion is there
        QTest::addColumn<QString>("shownSite");   // empty: the open was cancelled
        QTest::addColumn<QString>("backupName");  // where the saved work was kept, if anywhere
        QTest::newRow("the default opens the copy") << int(MsgAnswer::Ok) << false << "Saved work" << "";
        QTest::newRow("yes opens the copy") << int(MsgAnswer::Yes) << false << "Saved work" << "";
        QTest::newRow("no converts again") << int(MsgAnswer::No) << false << "Field copy" << "C_Site.ki3.bak";
        QTest::newRow("no keeps earlier backups") << int(MsgAnswer::No) << true << "Field copy" << "C_Site.ki3 (2).bak";
        QTest::newRow("cancel opens nothing") << int(MsgAnswer::Cancel) << false << "" << "";
    }
    void reopenedVersionTwoFileKeepsTheSavedWork()
    {
        QFETCH(int, answer);
        QFETCH(bool, earlierBackup);
        QFETCH(QString, shownSite);
        QFETCH(QString, backupName);
        TestProgramFolder f;
        const QString old = dataFile(f, QStringLiteral("Site.KPI"));
        const QString copy = dataFile(f, QStringLiteral("C_Site.ki3"));
        const QString other = dataFile(f, QStringLiteral("other.ki3"));
        // Cuts off the last three letters, so Site.KPI is first saved as Site.ki3; a save under
        // the old extension would be sent to another name.
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, old.left(old.size() - 3) + QStringLiteral("ki3")));
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("Field copy");
        QVERIFY(SaveInventory(f.state));
        // From here on the version-2 file holds "Field copy", the text that a new conversion will
        // show.
        QVERIFY(QFile::rename(f.state.gInventoryFile, old));
        const QByteArray oldBytes = fileBytes(old);
        // Takes the first backup name, so that the program has to move on to the one with (2).
        if (earlierBackup) {
            QFile b(copy + QStringLiteral(".bak"));
            QVERIFY(b.open(QIODevice::WriteOnly));
            b.write("an earlier backup");
        }

        // The first opening makes the C_ copy. The edit is saved into it, so the two files differ
        // and the site text tells which one was opened.
        f.state.gInventoryFile = old;
        QVERIFY(OpenInventory(f.state));
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("Saved work");
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(f.state.gInventoryFile, copy);
        const QByteArray savedWork = fileBytes(copy);
        // Makes a third file the current one, so that a cancel can be seen to return to it.
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, other));
        CloseInventory(f.state);
        f.dialogs.clearShown();

        f.dialogs.queueAnswer(MsgAnswer(answer));
        // Set after the close, as the Open command does it with the chosen name; the queued answer
        // is for the question this open raises.
        f.state.gInventoryFile = old;
        QCOMPARE(OpenInventory(f.state), !shownSite.isEmpty());
        QCOMPARE(f.dialogs.messages().size(), 1);
        QCOMPARE(f.dialogs.shown().first().buttons, MsgButtons::YesNoCancel);
        const QString question = f.dialogs.lastMessage();
        QVERIFY2(question.startsWith(QStringLiteral("C_Site.ki3 already holds the work saved from Site.KPI.")), qPrintable(question));
        // The question has to name the backup that a conversion would leave. In rows without a
        // backup the expected text is just the beginning of such a name.
        QVERIFY2(question.contains(QStringLiteral("kept as ") + (backupName.isEmpty() ? QStringLiteral("C_Site.ki3") : backupName)),
                 qPrintable(question));
        QCOMPARE(fileBytes(old), oldBytes);
        // An empty site marks the cancelled open: the third file is current again and the saved
        // work is untouched.
        if (shownSite.isEmpty()) {
            QCOMPARE(f.state.gInventoryFile, other);
            QCOMPARE(fileBytes(copy), savedWork);
        } else {
            QCOMPARE(f.state.gInventoryFile, copy);
            QCOMPARE(f.window->texts[AreaControl::AreaLocation], shownSite);
        }
        // Without a conversion the copy still holds the saved work. With one, that work has moved
        // to the backup and the copy equals the version-2 file again.
        if (backupName.isEmpty()) {
            QCOMPARE(fileBytes(copy), savedWork);
        } else {
            QCOMPARE(fileBytes(dataFile(f, backupName)), savedWork);
            QCOMPARE(fileBytes(copy), oldBytes);
        }
        if (earlierBackup)
            QCOMPARE(fileBytes(copy + QStringLiteral(".bak")), QByteArray("an earlier backup"));
    }

    // Converting again that fails puts the saved work back where it was.
    void failedConversionAgainKeepsTheSavedWork()
    {
        TestProgramFolder f;
        const QString old = dataFile(f, QStringLiteral("Site.kpi"));
        const QString copy = dataFile(f, QStringLiteral("C_Site.ki3"));
        // Creates the C_ copy directly, as the saved work that is already there when the
        // conversion starts.
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, copy));
        const QByteArray savedWork = fileBytes(copy);
        {
            // The version-2 file is no database, so converting it cannot succeed.
            QFile broken(old);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("not an inventory");
        }
        CloseInventory(f.state);
        // No is the answer that asks for a new conversion, the one path on which the saved work
        // could be replaced.
        f.dialogs.queueAnswer(MsgAnswer::No);
        f.state.gInventoryFile = old;
        QVERIFY(!OpenInventory(f.state));
        QVERIFY2(f.dialogs.lastMessage().startsWith(QStringLiteral("Error while openning file(OpenInventory): ")),
                 qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(fileBytes(copy), savedWork);
        QVERIFY(!QFile::exists(copy + QStringLiteral(".bak")));   // refused before anything was written
        // The open falls back on the inventory that was current before, which in this test is the
        // copy itself.
        QCOMPARE(f.state.gInventoryFile, copy);
        QVERIFY(f.state.gConnInventory.isOpen());
    }

    // A failed open reports itself and leaves the inventory that was open before open and
    // usable, whichever step fails: the working copy cannot be set aside (a folder or a link
    // at its set-aside name, a folder that refuses the rename), the chosen file cannot be
    // read, its version-2 copy or its conversion's backup cannot be written, or the working
    // copy made from it is damaged. The Open command leaves the inventory open until then;
    // a caller may have closed it first.
    void failedOpenKeepsThePreviousInventory_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("closedFirst");
        QTest::addColumn<QString>("cause");   // in the message
        QTest::newRow("missing file") << "missing file" << true << "bad.ks3";
        QTest::newRow("not a database") << "not a database" << true << "bad.ks3";
        QTest::newRow("a folder at the set-aside name") << "set-aside folder" << false << "W_O_R_K.MDB.previous";
        QTest::newRow("a folder at the set-aside name, closed first") << "set-aside folder" << true << "W_O_R_K.MDB.previous";
        QTest::newRow("a link at the set-aside name") << "set-aside link" << false << "W_O_R_K.MDB.previous";
        QTest::newRow("the working copy cannot be set aside") << "read-only program folder" << false << "W_O_R_K.MDB";
        QTest::newRow("the version-2 copy cannot be written") << "version-2 copy" << false << "C_Site.ki3";
        QTest::newRow("the conversion's backup cannot be written") << "conversion" << false
                                                                    << "could not be kept before its conversion";
        QTest::newRow("the new working copy is damaged") << "damaged" << false << "second.ki3 is damaged";
    }
    void failedOpenKeepsThePreviousInventory()
    {
        QFETCH(QString, failure);
        QFETCH(bool, closedFirst);
        QFETCH(QString, cause);
        TestProgramFolder f;
        const QString first = dataFile(f, QStringLiteral("first.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, first));
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("First site");
        QVERIFY(SaveInventory(f.state));
        const QString second = dataFile(f, QStringLiteral("second.ki3"));
        // A sound copy under another name, so that in most rows the chosen file is fine and only
        // the arranged fault can stop the open.
        QVERIFY(QFile::copy(first, second));
        addPlots(f.state, 3);   // in the working copy only

        const QString aside = f.state.gWorkDbPath + QStringLiteral(".previous");
        const QString locked = dataFile(f, QStringLiteral("locked"));
        // Made in every row, though just the two rows that write beside the chosen file lock it.
        QVERIFY(QDir().mkdir(locked));
        QString chosen = second;
        InventoryKind kind = InventoryKind::PlanarIntercept;
        std::optional<ReadOnlyFolder> readOnly;
        if (failure == QLatin1String("missing file") || failure == QLatin1String("not a database")) {
            // Chosen as a photo series, so that the fallback also has to bring back the earlier
            // inventory type.
            chosen = dataFile(f, QStringLiteral("bad.ks3"));
            kind = InventoryKind::PhotoSeries;
            QFile b(chosen);
            // For the missing file nothing is written, so the name stays free.
            if (failure == QLatin1String("not a database")) {
                QVERIFY(b.open(QIODevice::WriteOnly));
                b.write("just some text, not an inventory");
            }
        } else if (failure == QLatin1String("set-aside folder")) {
            QVERIFY(QDir().mkdir(aside));
        } else if (failure == QLatin1String("set-aside link")) {
            // notes.txt is not created, so the link points nowhere. A plain test for existence
            // would miss it, although the name is taken.
            QVERIFY(QFile::link(dataFile(f, QStringLiteral("notes.txt")), aside));
        } else if (failure == QLatin1String("read-only program folder")) {
            readOnly.emplace(f.path());
        } else if (failure == QLatin1String("version-2 copy")) {
            chosen = locked + QStringLiteral("/Site.kpi");
            // The version-2 file itself can be read; the C_ copy beside it is what the locked
            // folder refuses.
            QVERIFY(QFile::copy(second, chosen));
            readOnly.emplace(locked);
        } else if (failure == QLatin1String("conversion")) {
            chosen = locked + QStringLiteral("/old.ki3");
            QVERIFY(QFile::copy(second, chosen));
            Connection older;
            older.open(chosen);
            // An older structure version makes the open convert the file, which needs a backup
            // beside it first. The folder is locked only after this change is written.
            older.exec(QStringLiteral("UPDATE DBinformation SET TableStructureVersion = 3.3"));
            readOnly.emplace(locked);
        } else if (failure == QLatin1String("damaged")) {
            // The header and schema still read well, so the damage shows up only when the working
            // copy made from this file is loaded.
            overwriteFirstPageOf(second, QStringLiteral("Plot"));
        }
        if (readOnly && !readOnly->active())
            QSKIP("no folder can be made read-only here");
        // Without this the inventory is still open when OpenInventory is called, and both starts
        // must end in the same state.
        if (closedFirst)
            CloseInventory(f.state);
        f.state.gInventoryType = kind;
        f.state.gInventoryFile = chosen;
        QVERIFY(!OpenInventory(f.state));
        // Ends the fault before the checks, because the save at the end needs the folders
        // writable.
        readOnly.reset();

        const QString message = f.dialogs.lastMessage();
        QVERIFY2(message.startsWith(QStringLiteral("Error while openning file(OpenInventory): \rError: ")), qPrintable(message));
        QVERIFY2(message.contains(cause), qPrintable(message));
        // File, type, connection, plots, grid binding, texts and caption must all belong to the
        // first inventory again, since a mix of two would be saved into the wrong file.
        QCOMPARE(f.state.gInventoryFile, first);
        QCOMPARE(f.state.gInventoryType, InventoryKind::PlanarIntercept);
        QVERIFY(f.state.gConnInventory.isOpen());
        // The three plots were never saved, so they can come back only from the working copy that
        // was in use before the failed open.
        QCOMPARE(f.state.gRsPlot.recordCount(), 3);
        // The grid must be bound to the program's own recordset and not to one that was given up
        // on the way.
        QCOMPARE(f.window->boundPlots, &f.state.gRsPlot);
        QCOMPARE(f.window->texts[AreaControl::AreaLocation], QStringLiteral("First site"));
        QCOMPARE(f.window->caption_, QStringLiteral("Kavelry- PC (") + first + u')');
        QVERIFY(!f.state.gSuppressChange);
        // What was planted at the set-aside name stays as it was; nothing else is left there.
        const QFileInfo asideNow(aside);
        // Compares in both directions: the planted folder or link must still be there in its own
        // row and must not appear in the others.
        QCOMPARE(asideNow.isDir(), failure == QLatin1String("set-aside folder"));
        QCOMPARE(asideNow.isSymLink(), failure == QLatin1String("set-aside link"));
        QVERIFY(asideNow.isDir() || asideNow.isSymLink() || !asideNow.exists());
        addPlots(f.state, 1, 10);
        QVERIFY2(SaveInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        // The three plots kept in the working copy and the new one make four in the file.
        QCOMPARE(storedPlotCount(first), 4);
    }

    void failedCreateKeepsThePreviousInventory()
    {
        TestProgramFolder f;
        const QString first = dataFile(f, QStringLiteral("first.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, first));
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("typed, not yet saved");
        // A new inventory starts from the template, so removing it makes the creation fail.
        QVERIFY(QFile::remove(f.state.folder.templatePath()));
        // Closed before the creation, so the unsaved text has to survive the close as well as the
        // failure.
        CloseInventory(f.state);
        f.state.gInventoryFile = dataFile(f, QStringLiteral("second.ki3"));
        QVERIFY(!CreateNewInventory(f.state));
        QVERIFY(f.dialogs.lastMessage().startsWith(QStringLiteral("Error while creating New file:\rError: ")));
        QCOMPARE(f.state.gInventoryFile, first);
        QVERIFY(f.state.gConnInventory.isOpen());
        // The text was never written to first.ki3, so it has to come back from the earlier working
        // copy.
        QCOMPARE(f.window->texts[AreaControl::AreaLocation], QStringLiteral("typed, not yet saved"));
        QVERIFY(!f.state.gSuppressChange);
    }

    // With no earlier inventory there is nothing to fall back on, so the connection has to stay
    // closed, change handling has to be on again and the user gets a single message.
    void failedOpenWithNothingBeforeLeavesNothingOpen()
    {
        TestProgramFolder f;
        f.state.gInventoryType = InventoryKind::PlanarIntercept;
        f.state.gInventoryFile = dataFile(f, QStringLiteral("absent.ki3"));
        QVERIFY(!OpenInventory(f.state));
        QVERIFY(!f.state.gConnInventory.isOpen());

        QVERIFY(!f.state.gSuppressChange);
        QCOMPARE(f.dialogs.messages().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestInventoryLifecycle)
#include "test_inventory_lifecycle.moc"
