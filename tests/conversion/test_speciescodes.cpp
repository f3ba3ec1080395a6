/*
 * Checks the lookups between program species codes and family codes in both directions, against
 * the lookup database of a test program folder. Each data row gets a folder of its own, whose
 * lookup file prepareLookup edits first and then opens for the functions under test. With the
 * lookup open, a program code that finds nothing gives an empty text, while an unknown family code
 * gives "000".
 */
#include "inventory/Connection.h"
#include "inventory/SpeciesCodes.h"
#include "support/TestProgramFolder.h"

#include <QtTest>

using namespace brn;

// The built lookup database, with a family code for the code text "15" beside the one
// for "015", a species out of use and a species row without a code.
class TestSpeciesCodes : public QObject {
    Q_OBJECT

    static void prepareLookup(TestProgramFolder &f)
    {
        {
            // The inner block ends this connection before the state opens the same file, so the
            // lookup starts with the edits in place.
            Connection db;
            db.open(f.state.gLookupDbPath);
            db.exec(QStringLiteral("INSERT INTO BRNSpecies (BRNSpecies, KVLSpeciesCode) VALUES ('FIFTEEN', '15')"));
            db.exec(QStringLiteral("UPDATE Species SET Use = 0 WHERE SpeciesCode = '122'"));
            db.exec(QStringLiteral("INSERT INTO Species (SpeciesCode, SpeciesText, BRNSpecies) VALUES (NULL, 'Uncoded', 'NOCODE')"));
        }
        f.openLookup();
    }

private slots:
    void familyCodeOfProgramCode_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("family");
        QTest::newRow("three-digit text") << QVariant(QStringLiteral("015")) << "ABCO";
        // A number is looked up as plain text without leading zeros: 15 and 15.0 both become "15"
        // and find FIFTEEN, not the "015" of ABCO.
        QTest::newRow("number 15 is \"15\", not \"015\"") << QVariant(15) << "FIFTEEN";
        QTest::newRow("whole double") << QVariant(15.0) << "FIFTEEN";
        QTest::newRow("no-species code without a family code") << QVariant(QStringLiteral("000")) << "";
        QTest::newRow("unknown code") << QVariant(QStringLiteral("555")) << "";
        QTest::newRow("quotes are plain text") << QVariant(QStringLiteral("015' OR '1'='1")) << "";
        QTest::newRow("missing") << QVariant() << "";
    }

    void familyCodeOfProgramCode()
    {
        QFETCH(QVariant, code);
        QFETCH(QString, family);
        TestProgramFolder f;
        prepareLookup(f);
        QCOMPARE(GetBRNSpeciesCode(f.state, code), family);
    }

    void programCodeOfFamilyCode_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("code");
        QTest::newRow("known") << "ABCO" << "015";
        QTest::newRow("other case") << "abco" << "015";
        // Use = 0 must not hide the row, or this family code would fall back to "000".
        QTest::newRow("species out of use") << "PIPO" << "122";
        QTest::newRow("unknown gives no species") << "NOPE" << "000";
        QTest::newRow("quotes are plain text") << "AB'CO" << "000";
        // The row is found but its code is Null, which gives an empty text; "000" is for a family
        // code without a row.
        QTest::newRow("row without a code") << "NOCODE" << "";
    }

    void programCodeOfFamilyCode()
    {
        QFETCH(QString, family);
        QFETCH(QString, code);
        TestProgramFolder f;
        prepareLookup(f);
        QCOMPARE(GetSpeciesCodeFromBRN(f.state, family), code);
    }

    void closedLookupGivesEmptyTexts()
    {
        // Without openLookup both functions return an empty text, so even the family code gives ""
        // here and not "000".
        TestProgramFolder f;
        QCOMPARE(GetBRNSpeciesCode(f.state, QStringLiteral("015")), QString());
        QCOMPARE(GetSpeciesCodeFromBRN(f.state, QStringLiteral("ABCO")), QString());
    }
};

QTEST_GUILESS_MAIN(TestSpeciesCodes)
#include "test_speciescodes.moc"
