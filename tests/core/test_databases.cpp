/*
 * Checks the contents of three database files, MasterInv3.Mdb, LU_BRN3.mdb and photo3.mdb, against
 * what the program expects of them. Free functions build the lists of expected field names, and
 * containsAll looks them up in the columns a Connection reports. Other tests pin column positions,
 * stored row order, value types and row counts. The one test that inserts rows works on a copy, so
 * the tests do not depend on each other's order.
 */
#include "inventory/Connection.h"
#include "inventory/Recordset.h"
#include "support/TestProgramFolder.h"

#include <QtTest>

using namespace brn;

namespace {

// Both ends are included: numbered("pcBrk", 4, 7) gives pcBrk4, pcBrk5, pcBrk6 and pcBrk7. If from
// is above to, the list is empty.
QStringList numbered(const QString &prefix, int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << prefix + QString::number(i);
    return names;
}

// The fields the program reads and writes, by table.
QStringList inventoryAreaFields()
{
    // ID is left out here; keysFirstAndPieceFieldsAtTheirOrdinals checks it, together with its
    // position.
    QStringList f = {"LocationName", "Organization", "InventoryDate", "InventoryBy", "Acres", "NeedlesRetainedPercent",
                     "TrnsLen0_25", "TrnsLen25_1", "TrnsLen1_3", "TrnsLen3", "Lrgebrk1", "Lrgebrk2", "Lrgebrk3",
                     "AgeClass", "AgeClassText", "Species1", "Species2", "Species3", "Species1Text", "Species2Text",
                     "Species3Text", "SpeciesPercent1", "SpeciesPercent2", "SpeciesPercent3", "Species1DBH",
                     "Species2DBH", "Species3DBH", "Use3PlusLens", "InventoryType", "BookLabel", "Notes"};
    // The uneven capitals in these names do no harm, because containsAll compares without regard
    // to case. The pcBrk fields start at 4, unlike the TPABrk and CFPABrk fields, which start at
    // 1.
    f << numbered("TPABrk", 1, 7) << "tpatotal" << "tpaneedles" << "HerbTonsPerAcre" << "woodyTonsPerAcre"
      << "TotLive" << "DuffDepthAvg" << "FuelBedDepthAvg" << "TotTPA0to3" << "TotTPA3Plus"
      << numbered("CFPABrk", 1, 7) << "CFPATotal" << numbered("pcBrk", 4, 7) << "Totpc";
    // Three prefixes over the numbers 1 to 7 give 21 names, StdTPABrk1 to PerrTPABrk7.
    f << numbered("StdTPABrk", 1, 7) << numbered("SerrTPABrk", 1, 7) << numbered("PerrTPABrk", 1, 7);
    f << "stdtottpa0to3" << "serrtottpa0to3" << "Perrtottpa0to3" << "stdtottpa3plus" << "Serrtottpa3plus"
      << "Perrtottpa3plus" << "stdtottpaplot" << "serrtottpaplot" << "Perrtottpaplot" << "stdherbTPA"
      << "serrherbTPA" << "perrherbTPA" << "stdwoodyTPA" << "serrwoodyTPA" << "perrwoodyTPA" << "stdtotlive"
      << "serrtotlive" << "perrtotlive" << "StdDuffDepth" << "SerrDuffDepth" << "PerrDuffDepth"
      << "StdFuelBedDepth" << "SerrFuelBedDepth" << "PerrFuelBedDepth";
    // These run from 4 to 7 to match the pcBrk fields they belong to.
    f << numbered("stdpc", 4, 7) << numbered("serrpc", 4, 7) << numbered("Perrpc", 4, 7)
      << "stdpctot" << "serrpctot" << "Perrpctot";
    return f;
}

QStringList plotFields()
{
    QStringList f = {"ID", "PlotNumber", "TrnsSlope", "FuelBedDepth1", "FuelBedDepth2", "FuelBedDepth3",
                     "DuffDepth1", "DuffDepth2", "ParticleCount0_25", "ParticleCount25_1", "ParticleCount1_3",
                     "HerbTonsPerAcre", "woodyTonsPerAcre"};
    // The number ranges are those of InventoryArea, but the total is spelled TotTPAPlot here and
    // tpatotal there, so the two lists cannot share this part.
    f << numbered("TPABrk", 1, 7) << "DuffDepthAvg" << "FuelBedDepthAvg" << "TotTPA0to3" << "TotTPA3Plus"
      << "TotTPAPlot" << "TotLive" << numbered("CFPABrk", 1, 7) << numbered("pcBrk", 4, 7) << "Totpc"
      << "tpaneedles" << "BookLabel" << "PhotoLabel" << "tpa1booklabel" << "TPA1PhotoLabel" << "tpa4booklabel"
      << "tpa4photolabel" << "HerbBookLabel" << "herbphotolabel" << "Duffavgbooklabel" << "Duffavgphotolabel"
      << "woodybooklabel" << "woodyphotolabel" << "bookused";
    return f;
}

// Returns true when each wanted name is found, whatever its case; extra columns in the table are
// ignored. The missing pointer must be valid, as it is written without a check, but only on
// failure.
bool containsAll(const QStringList &have, const QStringList &want, QString *missing)
{
    for (const QString &w : want)
        if (!have.contains(w, Qt::CaseInsensitive)) {
            *missing = w;
            // Stops at the first absent name, so a failing test names one field even if several
            // are gone.
            return false;
        }
    return true;
}

}

class TestDatabases : public QObject {
    Q_OBJECT
private slots:
    void templateHoldsEveryField()
    {
        Connection db;
        db.open(TestProgramFolder::builtFile(QStringLiteral("MasterInv3.Mdb")));
        QString missing;
        QVERIFY2(containsAll(db.columns(QStringLiteral("InventoryArea")), inventoryAreaFields(), &missing), qPrintable(missing));
        QVERIFY2(containsAll(db.columns(QStringLiteral("Plot")), plotFields(), &missing), qPrintable(missing));
        QVERIFY(db.hasTable(QStringLiteral("QryMaterialsOutput")));
        QVERIFY(db.hasTable(QStringLiteral("dbinformation")));
    }

    // Guards the column order, not just the presence of the names: code that reaches fields by
    // number would read the wrong ones if a column were inserted or moved.
    void keysFirstAndPieceFieldsAtTheirOrdinals()
    {
        Connection db;
        db.open(TestProgramFolder::builtFile(QStringLiteral("MasterInv3.Mdb")));
        QCOMPARE(db.columns(QStringLiteral("Plot")).first(), QStringLiteral("ID"));
        QCOMPARE(db.columns(QStringLiteral("InventoryArea")).first(), QStringLiteral("ID"));
        // The lower-case table name is deliberate cover for case: the inserts elsewhere spell it
        // Material3Plus.
        const QStringList m = db.columns(QStringLiteral("material3plus"));
        QCOMPARE(m.mid(0, 4), QStringList({"ID", "PlotID", "species", "SpeciesCode"}));
        // Counting from 0, Dia1 to Dia20 take ordinals 4 to 23 and Len1 to Len20 take 24 to 43.
        QCOMPARE(m.mid(4, 40), numbered("Dia", 1, 20) + numbered("Len", 1, 20));
        // This table spells its fields TPABkr, while Plot and InventoryArea use TPABrk; correcting
        // the spelling here would make the check fail.
        QStringList results = numbered("TPABkr", 4, 7) + numbered("CFPABrk", 4, 7) + numbered("pcBrk", 4, 7);
        results << "Totpc";
        QString missing;
        QVERIFY2(containsAll(m, results, &missing), qPrintable(missing));
        // From ordinal 3 on, only the diameters begin with a capital D.
        for (int i = 3; i < m.size(); ++i)
            QCOMPARE(m[i].startsWith(u'D'), i >= 4 && i < 24);
    }

    void templateRowsAndVersion()
    {
        Connection db;
        db.open(TestProgramFolder::builtFile(QStringLiteral("MasterInv3.Mdb")));
        // The template brings its single area row with it, so an UPDATE without a WHERE clause is
        // enough to fill in a new copy; plots and pieces start empty.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM InventoryArea")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Plot")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Material3Plus")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DBinformation")).toInt(), 1);
        // A template with another table structure has to change this number as well.
        QCOMPARE(db.scalar(QStringLiteral("SELECT TableStructureVersion FROM DBinformation")).toDouble(), 3.4);
        // Mixed-case names reach the same fields.
        Recordset rs;
        // The field names asked for below differ in case from the ones in inventoryAreaFields, so
        // the recordset must ignore case too.
        rs.open(db, QStringLiteral("select * from InventoryArea;"));
        QVERIFY(rs.hasField(QStringLiteral("Species1tEXT")));
        QVERIFY(rs.hasField(QStringLiteral("AgeClasstext")));
    }

    void queryHasOneRowPerPieceRow()
    {
        TestProgramFolder f;
        const QString copy = f.file(QStringLiteral("q.ki3"));
        // Works on a copy because the inserts below would otherwise break the row counts that
        // templateRowsAndVersion expects of the template.
        QVERIFY(QFile::copy(f.state.folder.templatePath(), copy));
        Connection db;
        db.open(copy);
        // The species ends in two blanks and the next row's species is a single blank. Neither may
        // make the query drop or merge a row.
        db.exec(QStringLiteral("INSERT INTO Material3Plus (PlotID, species, TPABkr4) VALUES (1, 'White fir  ', 0.5)"));
        db.exec(QStringLiteral("INSERT INTO Material3Plus (PlotID, species, TPABkr4) VALUES (1, ' ', 0.25)"));
        Recordset q;
        q.open(db, QStringLiteral("select * from QryMaterialsOutput"));
        // Both pieces refer to PlotID 1 although the template holds no plots, so the query must
        // return them without a matching Plot row.
        QCOMPARE(q.recordCount(), 2);
        for (const char *field : {"Species", "TPABkr4", "TPABkr5", "TPABkr6", "TPABkr7"})
            QVERIFY2(q.hasField(QString::fromLatin1(field)), field);
    }

    void lookupKeepsStoredOrderAndTextCodes()
    {
        Connection db;
        db.open(TestProgramFolder::builtFile(QStringLiteral("LU_BRN3.mdb")));
        Recordset species;
        // No ORDER BY on purpose: the values checked by position below depend on the order in
        // which the rows are stored.
        species.open(db, QStringLiteral("select * from Species"));
        QCOMPARE(species.recordCount(), 26);
        // A newly opened recordset stands on its first row, so no setPosition is needed here.
        QCOMPARE(species.value(QStringLiteral("SpeciesCode")).toString(), QStringLiteral("015"));
        // The code must stay text: read as a number, 015 would become 15 and no longer match a
        // stored code.
        QCOMPARE(species.value(QStringLiteral("SpeciesCode")).typeId(), QMetaType::QString);
        for (const char *field : {"Use", "OldSpeciesText", "BRNSpecies", "SpGravitySizeCls_4", "SlashDSqrSizeCls_3",
                                  "NonSlashDSqrSizeCls_1", "FlgeClass12"})
            QVERIFY2(species.hasField(QString::fromLatin1(field)), field);
        // The value is -1 rather than 1, so a comparison with 1 would miss this row.
        QCOMPARE(species.value(QStringLiteral("Use")).toInt(), -1);
        // Positions count from 0, so 19 is the twentieth of the 26 rows.
        species.setPosition(19);
        QCOMPARE(species.value(QStringLiteral("SpeciesCode")).toString(), QStringLiteral("431"));
        species.setPosition(24);
        QCOMPARE(species.value(QStringLiteral("SpeciesCode")).toString(), QStringLiteral("888"));
        // Steps back from 24 to 23, so the recordset has to move in both directions.
        species.setPosition(23);
        QCOMPARE(species.value(QStringLiteral("SpGravitySizeCls_4")).toDouble(), 0.30);

        // The code is bound as the text 122, in line with the text codes of the Species table.
        QCOMPARE(db.scalar(QStringLiteral("SELECT BRNSpecies FROM BRNSpecies WHERE KVLSpeciesCode = ?"), {"122"}).toString(),
                 QStringLiteral("PIPO"));
        Recordset ages;
        ages.open(db, QStringLiteral("select * from AgeClass;"));
        QCOMPARE(ages.recordCount(), 4);
        // Pins the first stored row, again without an ORDER BY.
        QCOMPARE(ages.value(QStringLiteral("AgeClassText")).toString(), QStringLiteral("Natural"));
    }

    void photoDatabaseTables()
    {
        Connection db;
        db.open(TestProgramFolder::builtFile(QStringLiteral("photo3.mdb")));
        QString missing;
        // BreakInches runs only from 4 to 6, while the photos below have TonsPerAcreBreak fields
        // from 1 to 7.
        QVERIFY2(containsAll(db.columns(QStringLiteral("Books")),
                             {"ID", "BookLabel", "BookDescription", "active", "BreakInches4", "BreakInches5", "BreakInches6"},
                             &missing), qPrintable(missing));
        // Oto3FL begins with the letter O, not a zero; typing a zero would make the lookup fail,
        // since only case is ignored.
        QStringList photo = {"ID", "BookLabel", "PhotoLabel", "GroupLabel", "Oto3FL", "TotalFL", "AverageDuffDepth",
                             "AverageFuelbedDepth", "HerbTonsPerAcre", "woodyTonsPerAcre", "VegType", "Activity",
                             "PhotoPic", "DataPic"};
        // Adds TonsPerAcreBreak1 to TonsPerAcreBreak7, the same seven numbers that the TPABrk
        // fields of a plot use.
        photo << numbered("TonsPerAcreBreak", 1, 7);
        QVERIFY2(containsAll(db.columns(QStringLiteral("Photos")), photo, &missing), qPrintable(missing));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file included after it
// is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDatabases)
#include "test_databases.moc"
