/*
 * Runs CheckInventoryStructure on inventory files written into a test program folder and compares
 * the file, its backup, the work database, the dialogs and the status text with what is expected.
 * A file whose version, rounded to one decimal, equals the template's is left alone; an older one
 * is converted in place to the template's structure, with the original kept beside it as a .bak
 * file. A file that cannot be converted makes the call throw an Error and must keep its bytes.
 * Tests that need old species texts change the lookup file first, then open it and set the
 * inventory type before the check.
 */
#include "OlderInventories.h"
#include "inventory/Connection.h"
#include "inventory/StructureCheck.h"
#include "inventory/WorkingCopy.h"
#include "support/Error.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtTest>

using namespace brn;
using namespace olderinventories;

namespace {

// Compared whole with the dialog's text, so the \r line breaks and the blanks before them and at
// the end count too.
const QString Version2Warning = QStringLiteral(
    "You have opened an older KavelryPC Version 2 file. \r"
    "This file may not convert to Version 3 correctly. \r"
    "If there are any problems please update BRN 2\r"
    "to the latest version and then open this file and save\r"
    "try to open it again. ");

// Expected once per file, however many logs were changed: the version-2 fixture has three of them
// (3.9, 1 and 2.5) and still gives a single message.
const QString ThreeInchLogNotice = QStringLiteral(
    "On some plots a 3\" log was entered in the 3.1\"+ material area.\r"
    "For each 3\" log found, it's diameter has been changed to 0 in the 3.1\"+ section\r"
    "and an additional intercept has been added to the 1.1\" to 3\" particle count for the plot.");

// QDir::Files leaves out folders, so a folder that carries a backup's name is not counted as a
// backup.
QStringList backupFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.bak")}, QDir::Files);
}

// Works on a connection of its own that lasts only for this call, so a test can read the file's
// bytes right after it and hand the file on with no connection of the test left open.
void execOn(const QString &path, const QString &sql, const QVariantList &binds = {})
{
    Connection db;
    db.open(path);
    db.exec(sql, binds);
}

// The ways refusedFileStaysUntouched spoils a file or its surroundings. PlainText replaces the
// whole inventory, WorkingCopyOpen leaves the file good and changes only the program's state, and
// the others alter an inventory that was written properly first.
enum class Damage {
    PlainText, NoDBinformation, NoVersionRow, Truncated, PiecePageScrambled, AreaFieldUnknown, NoAreaRow, WorkingCopyOpen
};

}

// Lets the enum be a column type of the test data; it has to stand at global scope, after the enum
// and before the first addColumn or QFETCH that uses it.
Q_DECLARE_METATYPE(Damage)

class TestStructureConversion : public QObject {
    Q_OBJECT
private slots:
    void currentVersionLeavesFileAlone_data()
    {
        QTest::addColumn<double>("version");
        // The template has version 3.4, and versions are compared as rounded to one decimal: 3.44
        // goes down to 3.4 and 3.35 up to 3.4, so none of these rows may start a conversion.
        QTest::newRow("3.4") << 3.4;
        QTest::newRow("3.44 shows as 3.4") << 3.44;
        QTest::newRow("3.35 shows as 3.4") << 3.35;
    }

    void currentVersionLeavesFileAlone()
    {
        QFETCH(double, version);
        TestProgramFolder f;
        const QString file = f.file(QStringLiteral("Data/current.ki3"));
        QVERIFY(QFile::copy(f.state.folder.templatePath(), file));
        execOn(file, QStringLiteral("UPDATE DBinformation SET TableStructureVersion = ?"), {version});
        execOn(file, QStringLiteral("INSERT INTO Plot (PlotNumber, ParticleCount1_3) VALUES (1, 3)"));
        execOn(file, QStringLiteral("INSERT INTO Material3Plus (PlotID, species, Dia1) VALUES (1, 'Douglas-fir  ', 3.9)"));
        // Puts known bytes where the work database lies. If the check wrote there, even without
        // touching the inventory, the comparison below would fail.
        QVERIFY(QFile::copy(file, f.state.gWorkDbPath));
        const QByteArray before = bytes(file);
        const QByteArray templateBefore = bytes(f.state.folder.templatePath());

        QVERIFY(CheckInventoryStructure(f.state, file));

        // The template is read where it is: no copy of it replaces the working copy.
        QCOMPARE(bytes(file), before);
        QCOMPARE(bytes(f.state.gWorkDbPath), before);
        QCOMPARE(bytes(f.state.folder.templatePath()), templateBefore);
        QVERIFY(f.dialogs.messages().isEmpty());
        QVERIFY(f.window->statusText.isEmpty());
        QVERIFY(backupFiles(f.file(QStringLiteral("Data"))).isEmpty());
        QVERIFY(!f.window->busy_);
    }

    // Follows one 3.3 file through the whole conversion. Its pieces are read back with a LEFT
    // JOIN, so a piece whose plot is missing would show up with a Null plot number instead of
    // dropping out of the result unseen. The text 'Douglas-fir  ' loses its trailing blanks, while
    // a species of blanks only stays as it is.
    void earlierVersion3ConvertedFieldByField()
    {
        TestProgramFolder f;
        // Fields the older file lacks take their kind's default, not the template row's value.
        execOn(f.state.folder.templatePath(), QStringLiteral("UPDATE InventoryArea SET Notes = ?, StdTPABrk1 = ?"),
               {QStringLiteral("from the template"), 5});
        const QString file = f.file(QStringLiteral("Data/older.ki3"));
        writeEarlierVersion3(file);
        const QByteArray original = bytes(file);

        QVERIFY(CheckInventoryStructure(f.state, file));

        QCOMPARE(rowTexts(file, QStringLiteral("SELECT TableStructureVersion FROM DBinformation")), QStringList{"3.4"});
        QCOMPARE(rowTexts(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'QryMaterialsOutput'")),
                 QStringList{"1"});
        // The last six columns show the defaults, ' ' for text and 0 for numbers. Notes and
        // StdTPABrk1 are the telling ones: the template's row was given 'from the template' and 5
        // above, and neither may come through. AgeClassText stays Null and does not turn into a
        // default.
        QCOMPARE(rowTexts(file, QStringLiteral(
                     "SELECT LocationName, Organization, InventoryDate, InventoryBy, Acres, NeedlesRetainedPercent, "
                     "TrnsLen3, Lrgebrk3, AgeClass, AgeClassText, Species1, Species2, Species1Text, Species2Text, "
                     "Species3Text, SpeciesPercent1, Species1DBH, Use3PlusLens, TPABrk4, tpatotal, "
                     "InventoryType, BookLabel, Notes, TPABrk1, StdTPABrk1, Perrpctot FROM InventoryArea")),
                 QStringList{"'North Slope' | 'USFS' | '2004-08-02' | '   ' | '12.5' | 80 | 75 | 20 | 2 | Null | "
                             "'202' | ' ' | 'Douglas-fir' | '<No Species>' | '' | 100 | 14 | -1 | 3.75 | 11.5 | "
                             "' ' | ' ' | ' ' | 0 | 0 | 0"});
        // Plots get new IDs from 1 on in the order of their old keys: old ID 2 (plot number 2)
        // becomes 1 and old ID 5 (plot number 1) becomes 2. The pieces have to be moved to the new
        // IDs as well, which is why the piece of old plot 5 is found under plot number 1 below.
        QCOMPARE(rowTexts(file, QStringLiteral(
                     "SELECT ID, PlotNumber, TrnsSlope, ParticleCount1_3, PhotoLabel, BookLabel, tpa4booklabel, "
                     "bookused, tpaneedles FROM Plot ORDER BY ID")),
                 (QStringList{"1 | 2 | 25 | 6 | Null | '?' | '?' | 0 | 0",
                              "2 | 1 | 15 | 4 | 'A-12*' | '?' | '?' | 0 | 0"}));
        // Orphan pieces and pieces without a species stay behind; the small log is no repair's business
        // here. A field the older table has keeps even a missing value (Dia20); one it lacks gets 0.
        QCOMPARE(rowTexts(file, QStringLiteral(
                     "SELECT p.PlotNumber, m.species, m.SpeciesCode, m.Dia1, m.Len1, m.Dia20, m.TPABkr4, m.Totpc "
                     "FROM Material3Plus m LEFT JOIN Plot p ON p.ID = m.PlotID ORDER BY m.ID")),
                 (QStringList{"2 | '  ' | Null | 8 | 0 | Null | 0 | 0",
                              "1 | 'Douglas-fir' | '202' | 3.9 | 14 | Null | 0 | 0"}));

        // The backup's name is the full file name, then ".v" with the version the file had before,
        // then ".bak". Its bytes must equal the original's, so it is a plain copy and not a
        // rewritten database.
        const QString backup = file + QStringLiteral(".v3.3.bak");
        QCOMPARE(bytes(backup), original);
        QCOMPARE(f.window->statusText,
                 QStringLiteral("Database Converted to New Structure (original kept as older.ki3.v3.3.bak)"));
        QCOMPARE(f.window->statusMode, StatusMode::StatusInfo);
        QVERIFY(f.dialogs.messages().isEmpty());
        QVERIFY(!f.window->busy_);

        // The next check finds the template's version and leaves the converted file alone.
        const QByteArray converted = bytes(file);
        const QByteArray work = bytes(f.state.gWorkDbPath);
        // Cleared because the first run left its message here; only then does an empty text prove
        // that the second run reported nothing.
        f.window->statusText.clear();
        QVERIFY(CheckInventoryStructure(f.state, file));
        QCOMPARE(bytes(file), converted);
        QVERIFY(f.window->statusText.isEmpty());
        QCOMPARE(bytes(f.state.gWorkDbPath), work);
    }

    // Adds the version-2 repairs to the conversion: old species texts are replaced by the current
    // ones, and logs too small for the 3.1 inch section move to the particle count. Plot 1 had
    // count 5 and the diameters 3.9, 12, 1, 4 and -2; 3.9 and 1 become 0 and the count 7, while 4,
    // 12 and the negative value stay. Plot 2 keeps its count of 2, because its pieces of diameter
    // 2 have no species and are dropped before they could count.
    void version2FileConvertedAndRepaired()
    {
        TestProgramFolder f;
        // Changes the lookup file before openLookup opens it. Without these old texts "Doug-fir"
        // would have no entry that leads to code 202 and its current name.
        giveLookupOldTexts(f.state.gLookupDbPath);
        f.openLookup();
        f.state.gInventoryType = InventoryKind::PlanarIntercept;
        const QString file = f.file(QStringLiteral("Data/C_ridge.ki3"));
        writeVersion2(file);
        const QByteArray original = bytes(file);

        QVERIFY(CheckInventoryStructure(f.state, file));

        // The area row is repaired like the pieces: species 202 appears under its current text
        // 'Douglas-fir'. Acres is still the text '40', not a number, as the quotes show.
        QCOMPARE(rowTexts(file, QStringLiteral(
                     "SELECT LocationName, Organization, InventoryDate, InventoryBy, Acres, NeedlesRetainedPercent, "
                     "AgeClassText, Species1, Species2, Species3, Species1Text, Species2Text, Species3Text, "
                     "Lrgebrk1, Use3PlusLens, Notes, TPABrk1, tpatotal FROM InventoryArea")),
                 QStringList{"'Ridge Unit 7' | 'Forest Lab' | '06/15/1998' | '' | '40' | 50 | 'Natural' | "
                             "'202' | '122' | '' | 'Douglas-fir' | 'Ponderosa pine' | '     ' | 0 | 0 | ' ' | "
                             "1.5 | 9.25"});
        // Each small log of a plot is one more 1.1 to 3 inch intercept; a missing count starts from 0.
        QCOMPARE(rowTexts(file, QStringLiteral(
                     "SELECT ID, PlotNumber, TrnsSlope, ParticleCount0_25, ParticleCount1_3, woodyTonsPerAcre, "
                     "PhotoLabel FROM Plot ORDER BY ID")),
                 (QStringList{"1 | 1 | 10 | 21 | 7 | 0.5 | '?'", "2 | 2 | 20 | 22 | 2 | 0.25 | '?'",
                              "3 | 3 | 30 | 23 | 1 | 0 | '?'"}));
        // Pieces follow their plot's old ID (7, 3, 12) to its new one (1, 2, 3).
        QCOMPARE(rowTexts(file, QStringLiteral(
                     "SELECT m.PlotID, p.PlotNumber, m.species, m.SpeciesCode, m.Dia1, m.Dia2, m.Dia3, m.Dia6, m.Len1, "
                     "m.Len2 FROM Material3Plus m LEFT JOIN Plot p ON p.ID = m.PlotID ORDER BY m.ID")),
                 (QStringList{"1 | 1 | 'Douglas-fir' | '202' | 0 | 12 | 0 | 0 | 11 | Null",
                              "1 | 1 | 'Douglas-fir' | '202' | 0 | 4 | -2 | 0 | 12 | Null",
                              "2 | 2 | 'Ponderosa pine' | '122' | 20 | 0 | 0 | 0 | 13 | Null",
                              "3 | 3 | '  ' | 0 | 0 | 0 | 0 | 0 | 17 | Null",
                              "3 | 3 | 'Whitebark' | 0 | 10 | 0 | 0 | 0 | 18 | Null"}));

        // The whole list is compared, so this also proves that version 2.3 does not bring up the
        // warning for older version-2 files.
        QCOMPARE(f.dialogs.messages(), QStringList{ThreeInchLogNotice});
        QCOMPARE(f.dialogs.shown().first().icon, MsgIcon::Information);
        QCOMPARE(bytes(file + QStringLiteral(".v2.3.bak")), original);
        QCOMPARE(f.window->statusText,
                 QStringLiteral("Database Converted to New Structure (original kept as C_ridge.ki3.v2.3.bak)"));
    }

    void version2WarningAndRepairsFollowTheVersion_data()
    {
        QTest::addColumn<QVariant>("version");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<bool>("repaired");
        QTest::newRow("2.0") << QVariant(2.0) << true << true;
        QTest::newRow("1.5") << QVariant(1.5) << true << true;
        QTest::newRow("2.3") << QVariant(2.3) << false << true;
        // 2.25 is exact in binary, a true half, and has to round up to 2.3. Rounded to 2.2, or
        // compared unrounded, it would bring up the warning, which is for versions below 2.3.
        QTest::newRow("2.25 shows as 2.3") << QVariant(2.25) << false << true;
        // The tables are still laid out as in version 2; only the stored number differs. The
        // repairs therefore go by the version and not by the columns found, and a missing version
        // is converted without warning or repairs.
        QTest::newRow("3.0") << QVariant(3.0) << false << false;
        QTest::newRow("missing") << QVariant() << false << false;
    }

    void version2WarningAndRepairsFollowTheVersion()
    {
        QFETCH(QVariant, version);
        QFETCH(bool, warned);
        QFETCH(bool, repaired);
        TestProgramFolder f;
        giveLookupOldTexts(f.state.gLookupDbPath);
        f.openLookup();
        f.state.gInventoryType = InventoryKind::PlanarIntercept;
        const QString file = f.file(QStringLiteral("Data/C_old.ki3"));
        writeVersion2(file, version);

        QVERIFY(CheckInventoryStructure(f.state, file));

        QCOMPARE(f.dialogs.messages().contains(Version2Warning), warned);
        // The warning has to come first, before the notice about small logs, which is only known
        // once the pieces have been worked through.
        if (warned) {
            QCOMPARE(f.dialogs.messages().first(), Version2Warning);
            QCOMPARE(f.dialogs.shown().first().icon, MsgIcon::Exclamation);
            QCOMPARE(f.dialogs.shown().first().buttons, MsgButtons::Ok);
        }
        QCOMPARE(f.dialogs.messages().contains(ThreeInchLogNotice), repaired);
        // One piece shows both repairs together: its text goes from 'Doug-fir' to 'Douglas-fir'
        // and its diameter from 3.9 to 0. Without repairs both values are carried over as they
        // were.
        const QString firstPiece = rowTexts(file, QStringLiteral("SELECT species, Dia1 FROM Material3Plus ORDER BY ID")).first();
        QCOMPARE(firstPiece, repaired ? QStringLiteral("'Douglas-fir' | 0") : QStringLiteral("'Doug-fir' | 3.9"));
        // Stops after ".v" because the version in the backup's name differs from row to row.
        QVERIFY(f.window->statusText.startsWith(QStringLiteral("Database Converted to New Structure (original kept as C_old.ki3.v")));
        QCOMPARE(rowTexts(file, QStringLiteral("SELECT TableStructureVersion FROM DBinformation")), QStringList{"3.4"});
    }

    // For a photo series the species repair reaches the area row but not the pieces, which keep
    // 'Doug-fir'. The small-log repair does not depend on the inventory type, so Dia1 still
    // becomes 0.
    void photoSeriesVersion2KeepsPieceSpecies()
    {
        TestProgramFolder f;
        giveLookupOldTexts(f.state.gLookupDbPath);
        f.openLookup();
        f.state.gInventoryType = InventoryKind::PhotoSeries;
        const QString file = f.file(QStringLiteral("Data/C_photo.ks3"));
        writeVersion2(file);

        QVERIFY(CheckInventoryStructure(f.state, file));

        QCOMPARE(rowTexts(file, QStringLiteral("SELECT Species1Text FROM InventoryArea")), QStringList{"'Douglas-fir'"});
        QCOMPARE(rowTexts(file, QStringLiteral("SELECT species, Dia1 FROM Material3Plus ORDER BY ID LIMIT 1")),
                 QStringList{"'Doug-fir' | 0"});
    }

    // Many plots with every kind of row the conversion meets convert to exactly what the
    // conversion gave before it was made fast: the whole content, each value with its
    // storage type, as a digest.
    void manyPlotsConvertAsBefore_data()
    {
        QTest::addColumn<bool>("version2");
        QTest::addColumn<QByteArray>("digest");
        // The digest covers everything that contentText prints, so it also changes with the
        // fixture writers, the number of plots, the template or the form of that text. Replace it
        // only when such a change is intended; a failure tells that something differs, not where.
        QTest::newRow("version 3.3") << false << QByteArray("f386d907e1b8aac76b847774276ddf092ae879ec");
        QTest::newRow("version 2.3") << true << QByteArray("4a2c10301453497fe5a3844f3ca6e782a38e54c8");
    }

    void manyPlotsConvertAsBefore()
    {
        QFETCH(bool, version2);
        QFETCH(QByteArray, digest);
        TestProgramFolder f;
        // Part of what the digests rest on: with other lookup texts the version-2 pieces would get
        // other species and the digest would not match. Both rows run with the same lookup and
        // inventory type.
        giveLookupOldTexts(f.state.gLookupDbPath);
        f.openLookup();
        f.state.gInventoryType = InventoryKind::PlanarIntercept;
        const QString file = f.file(QStringLiteral("Data/C_many.ki3"));
        if (version2)
            writeManyVersion2(file, 1500);
        else
            writeManyEarlierVersion3(file, 1500);

        QVERIFY(CheckInventoryStructure(f.state, file));

        const QString content = contentText(file);
        QCOMPARE(QCryptographicHash::hash(content.toUtf8(), QCryptographicHash::Sha1).toHex(), digest);
    }

    // The conversion cannot count on the template having an area row to fill. With none there it
    // must add one, holding the older file's values and the usual defaults, such as ' ' for Notes.
    void templateWithoutAreaRowGetsOne()
    {
        TestProgramFolder f;
        execOn(f.state.folder.templatePath(), QStringLiteral("DELETE FROM InventoryArea"));
        const QString file = f.file(QStringLiteral("Data/older.ki3"));
        writeEarlierVersion3(file);

        QVERIFY(CheckInventoryStructure(f.state, file));

        QCOMPARE(rowTexts(file, QStringLiteral("SELECT LocationName, Notes FROM InventoryArea")),
                 QStringList{"'North Slope' | ' '"});
    }

    // Converting a file of the same name again (a newer copy of the older file) keeps every
    // earlier backup and puts the new one under the next free name.
    void laterConversionKeepsEarlierBackups_data()
    {
        QTest::addColumn<bool>("folderHoldsName");
        QTest::newRow("an earlier backup") << false;
        QTest::newRow("a folder of that name") << true;
    }
    // The two rounds write different location names, so their backups differ in bytes and a
    // swapped or overwritten one is noticed. In the other row a folder takes the first name; it
    // must count as taken just like a file, and must still be there afterwards.
    void laterConversionKeepsEarlierBackups()
    {
        QFETCH(bool, folderHoldsName);
        TestProgramFolder f;
        const QString file = f.file(QStringLiteral("Data/older.ki3"));
        const QString first = file + QStringLiteral(".v3.3.bak");
        QByteArray firstBytes;
        if (folderHoldsName) {
            QVERIFY(QDir().mkdir(first));
        } else {
            writeEarlierVersion3(file);
            execOn(file, QStringLiteral("UPDATE InventoryArea SET LocationName = 'first'"));
            firstBytes = bytes(file);
            QVERIFY(CheckInventoryStructure(f.state, file));
            QCOMPARE(bytes(first), firstBytes);
            // The converted file has to go, since the fixture then writes a fresh 3.3 inventory
            // under the same name; the first backup stays where it is.
            QVERIFY(QFile::remove(file));
        }
        writeEarlierVersion3(file);
        execOn(file, QStringLiteral("UPDATE InventoryArea SET LocationName = 'second'"));
        const QByteArray secondBytes = bytes(file);

        QVERIFY(CheckInventoryStructure(f.state, file));

        // The number goes between the version and ".bak", so later backups still end in .bak and
        // are found by the same pattern.
        const QString second = f.file(QStringLiteral("Data/older.ki3.v3.3 (2).bak"));
        QCOMPARE(bytes(second), secondBytes);
        if (folderHoldsName)
            QVERIFY(QFileInfo(first).isDir());
        else
            QCOMPARE(bytes(first), firstBytes);
        QCOMPARE(f.window->statusText,
                 QStringLiteral("Database Converted to New Structure (original kept as older.ki3.v3.3 (2).bak)"));
        QCOMPARE(rowTexts(file, QStringLiteral("SELECT LocationName FROM InventoryArea")), QStringList{"'second'"});
    }

    void refusedFileStaysUntouched_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("cause");
        QTest::newRow("plain text") << Damage::PlainText << "is not an inventory file";
        QTest::newRow("no DBinformation") << Damage::NoDBinformation << "no DBinformation table";
        QTest::newRow("no version row") << Damage::NoVersionRow << "DBinformation table has no row";
        // For this row and the next only the file's name is looked for, since the rest of the
        // message depends on how the database library reports the damage.
        QTest::newRow("truncated") << Damage::Truncated << "damaged.ki3";
        QTest::newRow("piece table scrambled") << Damage::PiecePageScrambled << "damaged.ki3";
        QTest::newRow("area field without a place") << Damage::AreaFieldUnknown << "CrewLeader";
        QTest::newRow("no area row") << Damage::NoAreaRow << "InventoryArea table has no row";
        // The conversion needs the work database's place for itself, so it refuses while the
        // program has the working copy open, even though the inventory itself is in order.
        QTest::newRow("working copy open") << Damage::WorkingCopyOpen << "still open";
    }

    void refusedFileStaysUntouched()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, cause);
        TestProgramFolder f;
        const QString file = f.file(QStringLiteral("Data/damaged.ki3"));
        if (damage == Damage::PlainText) {
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("Plot,Species,Dia1\n1,Douglas-fir,12\n");
        } else {
            writeEarlierVersion3(file);
        }
        // PlainText falls to the default, as its file was already written above. The other cases
        // work on the 3.3 inventory.
        switch (damage) {
        case Damage::NoDBinformation: execOn(file, QStringLiteral("DROP TABLE DBinformation")); break;
        case Damage::NoVersionRow: execOn(file, QStringLiteral("DELETE FROM DBinformation")); break;
        case Damage::Truncated: QVERIFY(QFile::resize(file, QFileInfo(file).size() / 2)); break;
        case Damage::PiecePageScrambled: {
            // The file opens and its version reads; the pieces fail halfway through the conversion.
            const QList<QVariantList> page = rows(file, QStringLiteral(
                "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = 'Material3Plus'"));
            // SQLite counts pages from 1, so page n starts at (n - 1) * size: page 5 with
            // 4096-byte pages starts at 16384. ReadWrite keeps the rest of the file, where
            // WriteOnly would empty it. A page of 0xff bytes is no valid table page, so reading
            // its rows fails while the schema on page 1 still reads.
            QFile data(file);
            QVERIFY(data.open(QIODevice::ReadWrite));
            const qint64 size = page.first().at(1).toLongLong();
            data.seek((page.first().at(0).toLongLong() - 1) * size);
            data.write(QByteArray(size, '\xff'));
            break;
        }
        case Damage::AreaFieldUnknown:
            execOn(file, QStringLiteral("ALTER TABLE InventoryArea ADD COLUMN CrewLeader TEXT"));
            break;
        case Damage::NoAreaRow: execOn(file, QStringLiteral("DELETE FROM InventoryArea")); break;
        case Damage::WorkingCopyOpen: DBOpen(f.state, true); break;
        default: break;
        }
        // Taken after the damage and not before it: the file must stay as the check found it.
        const QByteArray before = bytes(file);

        // QFAIL leaves the test function when no error is thrown, so the checks after the block
        // run only for a refused file.
        try {
            CheckInventoryStructure(f.state, file);
            QFAIL("the file was accepted");
        } catch (const Error &e) {
            QVERIFY2(e.description().contains(cause), qPrintable(e.description()));
            QVERIFY2(e.description().contains(QStringLiteral("damaged.ki3")), qPrintable(e.description()));
        }
        QCOMPARE(bytes(file), before);
        // Here the failure comes after work has begun, yet no plot may be left in the work
        // database from the part that was done. The query also shows that a readable Plot table is
        // there.
        if (damage == Damage::PiecePageScrambled)
            QCOMPARE(rowTexts(f.state.gWorkDbPath, QStringLiteral("SELECT count(*) FROM Plot")), QStringList{"0"});
        QVERIFY(backupFiles(f.file(QStringLiteral("Data"))).isEmpty());
        QVERIFY(f.window->statusText.isEmpty());
        QVERIFY(!f.window->busy_);
    }

    // Without write permission on the folder neither a backup nor a converted file can be put in
    // place. The check must then say that the file was not changed, and that must be true.
    void readOnlyFolderLeavesFileUntouched()
    {
        TestProgramFolder f;
        const QString folder = f.file(QStringLiteral("Data"));
        const QString file = folder + QStringLiteral("/older.ki3");
        writeEarlierVersion3(file);
        const QByteArray before = bytes(file);
        const QFileDevice::Permissions writable = QFile(folder).permissions();
        QVERIFY(QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Some users, root for one, can write in spite of the permissions, and then the refusal
        // cannot be brought about. The test finds out by trying, and takes the probe away and
        // restores the permissions before it skips.
        QFile probe(folder + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile(folder).setPermissions(writable);
            QSKIP("this user writes into read-only folders");
        }

        // The result is kept in a flag and checked later, because a failing QVERIFY returns at
        // once and would leave the folder read-only, in the way of removing it.
        bool refused = false;
        try {
            CheckInventoryStructure(f.state, file);
        } catch (const Error &e) {
            refused = e.description().contains(QStringLiteral("The file was not changed"));
        }
        QFile(folder).setPermissions(writable);
        QVERIFY(refused);
        QCOMPARE(bytes(file), before);
        QVERIFY(backupFiles(folder).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStructureConversion)
#include "test_structureconversion.moc"
