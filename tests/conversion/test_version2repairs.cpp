/*
 * Runs two repairs, UpdateConvertedSpecies and Fix3InchLogs, on a copy of the template inventory
 * and compares the rows they leave behind. The slots ending in _data fill tables of inputs and
 * expected row texts, and QtTest calls the slot of the same name once per table row. A test writes
 * its rows through an open Connection, calls the repair on that connection, then reads the result
 * back by path with rowTexts. The species repair also takes the lookup connection, so openLookup
 * has to come before it.
 */
#include "OlderInventories.h"
#include "inventory/Connection.h"
#include "inventory/Version2Repairs.h"
#include "support/TestProgramFolder.h"

#include <QtTest>

using namespace brn;
using namespace olderinventories;

// Lets a data table carry an InventoryKind column, which pieceSpeciesFollowOldTexts fetches by the
// same type.
Q_DECLARE_METATYPE(brn::InventoryKind)

// Each test repairs a copy of the template holding the rows it needs.
class TestVersion2Repairs : public QObject {
    Q_OBJECT

    static QString inventory(TestProgramFolder &f)
    {
        const QString path = f.file(QStringLiteral("Data/repair.ki3"));
        // QFile::copy refuses to overwrite, so this needs a folder that holds no repair.ki3 yet;
        // the callers each make their own TestProgramFolder.
        QFile::copy(f.state.folder.templatePath(), path);
        // A copy takes over the permissions of its source, so a read-only template would otherwise
        // make the later UPDATE and INSERT statements fail.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

private slots:
    void compositionTextFollowsCode_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("known code") << QVariant(QStringLiteral("202")) << "'Douglas-fir'";
        QTest::newRow("empty code") << QVariant(QString(QLatin1String(""))) << "'Doug-fir'";
        // A default QVariant binds as SQL NULL, so this row differs from the blank text in the
        // next one.
        QTest::newRow("missing code") << QVariant() << "'Doug-fir'";
        QTest::newRow("one blank") << QVariant(QStringLiteral(" ")) << "'Doug-fir'";
        QTest::newRow("no such code") << QVariant(QStringLiteral("555")) << "'Doug-fir'";
        // Pasted into SQL text, this quote would end the literal early; the row expects a plain
        // failed match that keeps the old text.
        QTest::newRow("quote in code") << QVariant(QStringLiteral("2'02")) << "'Doug-fir'";
    }

    void compositionTextFollowsCode()
    {
        QFETCH(QVariant, code);
        QFETCH(QString, text);
        TestProgramFolder f;
        f.openLookup();
        const QString path = inventory(f);
        Connection db;
        db.open(path);
        // Species1 varies with the data row, while Species3 always gets the known code 122 with an
        // outdated text, so a working lookup shows even in the rows where Species1Text must stay.
        db.exec(QStringLiteral("UPDATE InventoryArea SET Species1 = ?, Species1Text = 'Doug-fir', "
                               "Species3 = '122', Species3Text = 'Ponderosa Pine'"),
                {code});

        UpdateConvertedSpecies(db, f.state.gConnLookup, InventoryKind::PlanarIntercept);

        // For code 202 the expected row is 'Douglas-fir' | ' ' | 'Ponderosa pine': the first and
        // third texts follow their codes, the second is a single blank.
        QCOMPARE(rowTexts(path, QStringLiteral("SELECT Species1Text, Species2Text, Species3Text FROM InventoryArea")),
                 QStringList{text + QStringLiteral(" | ' ' | 'Ponderosa pine'")});
    }

    void pieceSpeciesFollowOldTexts_data()
    {
        QTest::addColumn<InventoryKind>("kind");
        QTest::addColumn<QStringList>("pieces");
        // The match ignores case, so DOUG-FIR also becomes Douglas-fir with code 202. It needs the
        // whole text: Doug-fir's keeps both its text and its x.
        QTest::newRow("planar intercept") << InventoryKind::PlanarIntercept
            << QStringList{"'Douglas-fir' | '202'", "'Douglas-fir' | '202'", "'Whitebark' | 'x'",
                           "'Doug-fir's' | 'x'", "'' | 'x'", "Null | 'x'"};
        // The same six rows come back untouched for this kind, even the two that match an old
        // text.
        QTest::newRow("photo series") << InventoryKind::PhotoSeries
            << QStringList{"'Doug-fir' | 'x'", "'DOUG-FIR' | 'x'", "'Whitebark' | 'x'",
                           "'Doug-fir's' | 'x'", "'' | 'x'", "Null | 'x'"};
    }

    void pieceSpeciesFollowOldTexts()
    {
        QFETCH(InventoryKind, kind);
        QFETCH(QStringList, pieces);
        TestProgramFolder f;
        // The old texts go into the lookup file by path, before openLookup connects to it.
        giveLookupOldTexts(f.state.gLookupDbPath);
        f.openLookup();
        const QString path = inventory(f);
        Connection db;
        db.open(path);
        // Insertion order matters: the IDs rise with it, and the final query sorts by ID to line
        // up with the expected list. The x in SpeciesCode makes an overwritten code visible.
        for (const QVariant &species : {QVariant("Doug-fir"), QVariant("DOUG-FIR"), QVariant("Whitebark"),
                                        QVariant("Doug-fir's"), QVariant(""), QVariant()})
            db.exec(QStringLiteral("INSERT INTO Material3Plus (PlotID, species, SpeciesCode) VALUES (1, ?, 'x')"),
                    {species});

        UpdateConvertedSpecies(db, f.state.gConnLookup, kind);

        QCOMPARE(rowTexts(path, QStringLiteral("SELECT species, SpeciesCode FROM Material3Plus ORDER BY ID")), pieces);
    }

    void smallDiameterMovesToFineCount_data()
    {
        QTest::addColumn<QVariant>("diameter");
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("moved");
        const QVariant five(5);
        // A diameter above 0 and below 4 is cleared to 0 and adds one to the plot's
        // ParticleCount1_3, here 5 to 6.
        QTest::newRow("3.9") << QVariant(3.9) << five << "0 | 6" << 1;
        QTest::newRow("1") << QVariant(1) << five << "0 | 6" << 1;
        QTest::newRow("0.1") << QVariant(0.1) << five << "0 | 6" << 1;
        QTest::newRow("-2 is left for the validation") << QVariant(-2) << five << "-2 | 5" << 0;
        QTest::newRow("0 is an empty slot") << QVariant(0) << five << "0 | 5" << 0;
        QTest::newRow("4") << QVariant(4) << five << "4 | 5" << 0;
        QTest::newRow("missing") << QVariant() << five << "Null | 5" << 0;
        // A NULL count is taken as 0, so one moved log makes it 1.
        QTest::newRow("missing count") << QVariant(2.5) << QVariant() << "0 | 1" << 1;
        // A text that is no number stays for the validation to name, never taken as a
        // number it begins with or as 0.
        QTest::newRow("a diameter '3 in' is kept") << QVariant("3 in") << five << "'3 in' | 5" << 0;
        // A count that is no number cannot be added to, so the log keeps its 3.9 and nothing is
        // reported as moved.
        QTest::newRow("a count 'many' is kept, and its plot's logs")
            << QVariant(3.9) << QVariant("many") << "3.9 | 'many'" << 0;
    }

    void smallDiameterMovesToFineCount()
    {
        QFETCH(QVariant, diameter);
        QFETCH(QVariant, count);
        QFETCH(QString, after);
        QFETCH(int, moved);
        TestProgramFolder f;
        const QString path = inventory(f);
        Connection db;
        db.open(path);
        // The plot ID 4 differs from the plot number 1, so the repair has to join on ID to find
        // the plot.
        db.exec(QStringLiteral("INSERT INTO Plot (ID, PlotNumber, ParticleCount1_3) VALUES (4, 1, ?)"), {count});
        db.exec(QStringLiteral("INSERT INTO Material3Plus (PlotID, species, Dia7, Len7) VALUES (4, 'Douglas-fir', ?, 2)"),
                {diameter});

        QCOMPARE(Fix3InchLogs(db), moved);

        // Joining without a condition still gives a single row, because each table holds one.
        QCOMPARE(rowTexts(path, QStringLiteral("SELECT m.Dia7, p.ParticleCount1_3 FROM Material3Plus m, Plot p")),
                 QStringList{after});
        // Only the diameter is cleared; the length in the same slot keeps its 2.
        QCOMPARE(rowTexts(path, QStringLiteral("SELECT Len7 FROM Material3Plus")), QStringList{"2"});
    }

    void smallLogsAddUpPerPlot()
    {
        TestProgramFolder f;
        const QString path = inventory(f);
        Connection db;
        db.open(path);
        db.exec(QStringLiteral("INSERT INTO Plot (ID, PlotNumber, ParticleCount1_3) VALUES (1, 1, 5), (2, 2, NULL), (3, 3, 2)"));
        // Plot 1 has three small logs over two rows (3.9, 1 and 2.5), plot 2 has one, plot 3 has
        // none, and PlotID 99 matches no plot.
        db.exec(QStringLiteral("INSERT INTO Material3Plus (PlotID, species, Dia1, Dia20) VALUES "
                               "(1, 'a', 3.9, 1), (1, 'b', 2.5, 8), (2, 'c', 1, 0), (3, 'd', 10, 0), (99, 'e', 2, 0)"));

        // Three logs from plot 1 and one from plot 2 make 4; the log of the absent plot 99 is not
        // counted.
        QCOMPARE(Fix3InchLogs(db), 4);

        // Plot 1 goes from 5 to 8, plot 2 from NULL to 1, and plot 3 stays at 2.
        QCOMPARE(rowTexts(path, QStringLiteral("SELECT ParticleCount1_3 FROM Plot ORDER BY ID")),
                 (QStringList{"8", "1", "2"}));
        // Slots are judged one by one: 2.5 is cleared while the 8 beside it stays. The log of plot
        // 99 keeps its 2, since there is no count to move it to.
        QCOMPARE(rowTexts(path, QStringLiteral("SELECT Dia1, Dia20 FROM Material3Plus ORDER BY ID")),
                 (QStringList{"0 | 0", "0 | 8", "0 | 0", "10 | 0", "2 | 0"}));
    }
};

QTEST_GUILESS_MAIN(TestVersion2Repairs)
#include "test_version2repairs.moc"
