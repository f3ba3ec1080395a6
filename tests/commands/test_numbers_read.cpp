// What the calculation reads is what the window shows: a stored number the calculation would
// read as another is named before it runs, a stored text that spells a number is read as
// that number (and the save keeps it), pieces belong to plots one way for every reader, and
// the acres, which nothing computes with, never stop a calculation.
#include "CommandFixture.h"
#include "calc/FieldReads.h"
#include "inventory/Connection.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/CommandsCalc.h"
#include "mainwin/PieceRows.h"
#include "mainwin/PlotRows.h"
#include "reports/InputDataReport.h"
#include "support/ScriptedDialogs.h"

#include <QSqlQuery>
#include <QtTest>

using namespace brn;

Q_DECLARE_METATYPE(brn::InventoryKind)

namespace {

const QString Inch = QStringLiteral("\"");

// The fixture's stored area as the window loads it: every transect 50 feet, Douglas-fir and
// ponderosa pine at 60 and 40 percent of the fine fuels, half the foliage retained.
void storeArea(CommandFixture &x, const QString &assignments = QString(), const QVariantList &binds = {})
{
    Connection &db = x.state().gConnInventory;
    db.exec(QStringLiteral("UPDATE InventoryArea SET TrnsLen0_25 = 50, TrnsLen25_1 = 50, TrnsLen1_3 = 50, TrnsLen3 = 50, "
                           "NeedlesRetainedPercent = 50, Species1 = '202', Species1tEXT = 'Douglas-fir', "
                           "SpeciesPercent1 = 60, Species1DBH = 10, Species2 = '122', Species2tEXT = 'Ponderosa pine', "
                           "SpeciesPercent2 = 40, Species2DBH = 12, Species3 = ' ', Species3tEXT = ' ', "
                           "SpeciesPercent3 = 0, Species3DBH = 0"));
    if (!assignments.isEmpty())
        db.exec(QStringLiteral("UPDATE InventoryArea SET ") + assignments, binds);
    x.state().gRsInventoryArea.requery();
    LoadAreaControls(x.state());
}

// F5: the validation, the save before the calculation, the calculation.
CalcLoadingOutcome calculate(CommandFixture &x)
{
    SetNeedsCalc(x.state());
    return CalculateCommand(x.state(), x.w);
}

// One value of the inventory file as the save before the calculation wrote it.
QVariant saved(const CommandFixture &x, const QString &sql)
{
    Connection file;
    file.open(x.fileName(), Connection::Access::ReadOnly);
    return file.scalar(sql);
}

// One value of the open inventory: what the calculation wrote is there before any save.
QVariant current(CommandFixture &x, const QString &sql)
{
    return x.state().gConnInventory.scalar(sql);
}

// The piece table as another tool may write it: PlotID without a type, so SQLite keeps
// a text there as text.
void untypePlotIds(Connection &db)
{
    const QString view = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'QryMaterialsOutput'")).toString();
    QString table = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Material3Plus'")).toString();
    table.replace(QStringLiteral("PlotID INTEGER"), QStringLiteral("PlotID"));
    db.exec(QStringLiteral("DROP VIEW QryMaterialsOutput"));
    db.exec(QStringLiteral("ALTER TABLE Material3Plus RENAME TO typed"));
    db.exec(table);
    db.exec(QStringLiteral("INSERT INTO Material3Plus SELECT * FROM typed"));
    db.exec(QStringLiteral("DROP TABLE typed"));
    db.exec(QStringLiteral("CREATE INDEX Material3PlusByPlot ON Material3Plus (PlotID)"));
    db.exec(view);
}

bool hasPlotRow(const QList<QStringList> &rows, const QString &plotNumber)
{
    for (const QStringList &row : rows)
        if (!row.isEmpty() && row.first().trimmed() == plotNumber)
            return true;
    return false;
}

}

class TestNumbersRead : public QObject {
    Q_OBJECT
private slots:
    // A number the calculation reads as a whole 16-bit number and would use as another (a
    // transect of 6.6 feet at 7, 0.4 at 0, 32,768 at 0; 33.3 percent at 33) is named with
    // the number it would use, and nothing is computed; a whole number is read as it stands.
    void numbersReadOtherwiseAreNamed_data()
    {
        QTest::addColumn<InventoryKind>("kind");
        QTest::addColumn<QString>("area");    // assignments to the stored area
        QTest::addColumn<QString>("plots");   // assignments to plot 2
        QTest::addColumn<QStringList>("expected");
        const auto pi = InventoryKind::PlanarIntercept;
        const auto ps = InventoryKind::PhotoSeries;
        const QString tran1 = QStringLiteral("- Transect Length 0") + Inch + QStringLiteral(" - .25") + Inch;
        const QString tran2 = QStringLiteral("- Transect Length .26") + Inch + QStringLiteral(" - 1") + Inch;
        const QString tran4 = QStringLiteral("- Transect Length 3.1") + Inch + QStringLiteral(" +");

        QTest::newRow("transect of 6.6 feet") << pi << "TrnsLen0_25 = 6.6" << ""
            << QStringList{tran1 + " holds 6.6, which is not a whole number (the calculation would use 7)."};
        QTest::newRow("transect of 0.4 feet") << pi << "TrnsLen25_1 = 0.4" << ""
            << QStringList{tran2 + " holds 0.4, which is not a whole number (the calculation would use 0)."};
        QTest::newRow("transect of 32,768 feet") << pi << "TrnsLen3 = 32768" << ""
            << QStringList{tran4 + " holds 32768, which is more than 32767 (the calculation would use 0)."};
        QTest::newRow("transect as a text of a decimal") << pi << "TrnsLen3 = ' 6.6'" << ""
            << QStringList{tran4 + " holds 6.6, which is not a whole number (the calculation would use 7)."};
        QTest::newRow("composition 33.3, 33.3, 33.4")
            << pi << "SpeciesPercent1 = 33.3, SpeciesPercent2 = 33.3, Species3 = '015', Species3tEXT = 'White fir', "
                     "SpeciesPercent3 = 33.4, Species3DBH = 8" << ""
            << QStringList{"- Species 1 Percent holds 33.3, which is not a whole number (the calculation would use 33).",
                           "- Species 2 Percent holds 33.3, which is not a whole number (the calculation would use 33).",
                           "- Species 3 Percent holds 33.4, which is not a whole number (the calculation would use 33)."};
        QTest::newRow("composition diameter") << pi << "Species2DBH = 12.5" << ""
            << QStringList{"- Species 2 Avg. DBH holds 12.5, which is not a whole number (the calculation would use 12)."};
        QTest::newRow("class break") << pi << "Lrgebrk1 = 6, Lrgebrk2 = 9.5, Lrgebrk3 = 20" << ""
            << QStringList{"- 3.1" + Inch + "+ Class Break 2 holds 9.5, which is not a whole number (the calculation would use 10)."};
        QTest::newRow("particle count of 32,768 or more") << pi << "" << "ParticleCount0_25 = 40000"
            << QStringList{"Plot 2: Particle Count 0 to .25" + Inch + " holds 40000, which is more than 32767 (the calculation would use 0)."};
        QTest::newRow("particle count of a half") << pi << "" << "ParticleCount1_3 = 2.5"
            << QStringList{"Plot 2: Particle Count 1.1 to 3" + Inch + " holds 2.5, which is not a whole number (the calculation would use 2)."};
        QTest::newRow("whole numbers as they stand") << pi << "TrnsLen0_25 = 6.0, TrnsLen3 = 32767, Species1DBH = '16'"
                                                     << "ParticleCount0_25 = 32767" << QStringList();
        QTest::newRow("photo series: percents are read as they stand")
            << ps << "SpeciesPercent1 = 33.3, SpeciesPercent2 = 66.7" << "" << QStringList();
        QTest::newRow("photo series: a composition diameter") << ps << "Species1DBH = 10.5" << ""
            << QStringList{"- Species 1 Avg. DBH holds 10.5, which is not a whole number (the calculation would use 10)."};
    }
    void numbersReadOtherwiseAreNamed()
    {
        QFETCH(InventoryKind, kind);
        QFETCH(QString, area);
        QFETCH(QString, plots);
        QFETCH(QStringList, expected);
        CommandFixture x(kind);
        if (!plots.isEmpty()) {
            x.state().gConnInventory.exec(QStringLiteral("UPDATE Plot SET ") + plots + QStringLiteral(" WHERE PlotNumber = 2"));
            x.state().gRsPlot.requery();
        }
        storeArea(x, area);
        const CalcLoadingOutcome outcome = calculate(x);
        if (expected.isEmpty()) {
            QCOMPARE(x.w.errorLists, QStringList());
            QCOMPARE(outcome, CalcLoadingOutcome::Done);
        } else {
            QCOMPARE(x.w.errorLists, QStringList{expected.join(u'\r') + u'\r'});
            QCOMPARE(outcome, CalcLoadingOutcome::Stopped);
            QVERIFY(!x.fileWritten());
        }
    }

    // A number stored as a text that begins with a space other than the blank (another
    // tool's no-break space, narrow no-break space, ideographic space or vertical tab): the
    // box shows the number, the validation passes, and the calculation computes with it, as
    // with the number stored plainly; the save before it keeps the value, never 0.
    void spacedTextsReadAsTheNumberShown_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("space");
        QTest::addColumn<int>("number");
        const struct {
            const char *name;
            char16_t space;
        } spaces[] = {{"no-break space", u'\u00a0'}, {"narrow no-break space", u'\u202f'},
                      {"ideographic space", u'\u3000'}, {"vertical tab", u'\v'}};
        for (const auto &s : spaces) {
            QTest::addRow("composition percent, %s", s.name) << "SpeciesPercent1" << QString(QChar(s.space)) << 60;
            QTest::addRow("transect length, %s", s.name) << "TrnsLen1_3" << QString(QChar(s.space)) << 50;
        }
    }
    void spacedTextsReadAsTheNumberShown()
    {
        QFETCH(QString, field);
        QFETCH(QString, space);
        QFETCH(int, number);
        const QString results = QStringLiteral("SELECT TPABrk1 || ' ' || TPABrk3 || ' ' || tpatotal || ' ' || tpaneedles FROM InventoryArea");

        CommandFixture plain;
        storeArea(plain);
        QCOMPARE(calculate(plain), CalcLoadingOutcome::Done);
        const QString expected = current(plain, results).toString();
        QVERIFY(current(plain, QStringLiteral("SELECT TPABrk3 * tpaneedles FROM InventoryArea")).toDouble() > 0);

        CommandFixture x;
        storeArea(x, field + QStringLiteral(" = ?"), {space + QString::number(number)});
        const QVariant stored = current(x, QStringLiteral("SELECT %1 FROM InventoryArea").arg(field));
        const AreaControl box = field == QLatin1String("SpeciesPercent1") ? AreaControl::Percent1 : AreaControl::TranLen3;
        QCOMPARE(x.window().texts.value(box).trimmed(), QString::number(number));
        QCOMPARE(calculate(x), CalcLoadingOutcome::Done);
        QCOMPARE(x.w.errorLists, QStringList());
        // The box was not changed: the file keeps what the other tool stored (SQLite itself
        // stores a vertical tab and a number as that number).
        QCOMPARE(saved(x, QStringLiteral("SELECT %1 FROM InventoryArea").arg(field)), stored);
        QCOMPARE(calc::Int16OrZero(saved(x, QStringLiteral("SELECT %1 FROM InventoryArea").arg(field))), int16_t(number));
        QCOMPARE(current(x, results).toString(), expected);
    }

    // The acres are a text no calculation reads: whatever the box holds, Calculate runs and
    // the file keeps the text.
    void acresPrintAsTheyStand_data()
    {
        QTest::addColumn<QString>("acres");
        for (const char *text : {"about 40", "40 ac", "N/A", "forty", "12.5"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void acresPrintAsTheyStand()
    {
        QFETCH(QString, acres);
        CommandFixture x;
        storeArea(x);
        x.window().texts[AreaControl::Acres] = acres;
        QCOMPARE(calculate(x), CalcLoadingOutcome::Done);
        QCOMPARE(x.w.errorLists, QStringList());
        QCOMPARE(saved(x, QStringLiteral("SELECT Acres FROM InventoryArea")).toString(), acres);
    }

    // A piece whose PlotID another tool stored as a text in a table that gives PlotID no type
    // belongs to the plot whose ID the text spells, for the piece grid, the calculation,
    // the validation, the input-data report and Delete Plot alike; a text that spells no
    // number belongs to no plot for any of them.
    void piecesMatchPlotsOneWay_data()
    {
        QTest::addColumn<QString>("plotId");    // SQL of the stored PlotID; %1 is plot 2's ID
        QTest::addColumn<bool>("ofPlotTwo");
        QTest::newRow("a number") << "%1" << true;
        QTest::newRow("a text") << "CAST(%1 AS TEXT)" << true;
        QTest::newRow("a text with blanks") << "' ' || %1 || ' '" << true;
        QTest::newRow("a text with decimals") << "%1 || '.0'" << true;
        QTest::newRow("a text that is no number") << "%1 || 'x'" << false;
    }
    void piecesMatchPlotsOneWay()
    {
        QFETCH(QString, plotId);
        QFETCH(bool, ofPlotTwo);
        CommandFixture x;
        storeArea(x);
        Connection &db = x.state().gConnInventory;
        untypePlotIds(db);
        const qint64 two = db.scalar(QStringLiteral("SELECT ID FROM Plot WHERE PlotNumber = 2")).toLongLong();
        const qint64 one = db.scalar(QStringLiteral("SELECT ID FROM Plot WHERE PlotNumber = 1")).toLongLong();
        x.addPiece(one, QStringLiteral("Douglas-fir"), {8});
        db.exec(QStringLiteral("INSERT INTO Material3Plus (PlotID, species, Dia1, Dia2) VALUES (%1, 'Douglas-fir', 12, 6.5)")
                    .arg(plotId.arg(two)));
        QCOMPARE(db.scalar(QStringLiteral("SELECT typeof(PlotID) FROM Material3Plus ORDER BY ID DESC LIMIT 1")).toString(),
                 plotId == QLatin1String("%1") ? QStringLiteral("integer") : QStringLiteral("text"));

        // The piece grid on plot 2.
        Recordset &plots = x.state().gRsPlot;
        for (plots.moveFirst(); plots.value(QStringLiteral("ID")).toLongLong() != two; plots.moveNext()) {}
        ReloadPieces(x.state());
        QCOMPARE(x.state().gRsMaterial3Plus.recordCount(), ofPlotTwo ? 1 : 0);

        // The input-data report lists it under plot 2.
        QCOMPARE(hasPlotRow(PIInputPieceRows(db, false), QStringLiteral("2")), ofPlotTwo);

        // The validation and the calculation.
        const CalcLoadingOutcome outcome = calculate(x);
        if (ofPlotTwo) {
            QCOMPARE(outcome, CalcLoadingOutcome::Done);
            const double w = (144 + 6.5 * 6.5) * (0.35 * 11.64);   // Douglas-fir's gravity; classes 4 and 5
            const double slope = std::sqrt(1 + 0.2 * 0.2);          // plot 2's slope of 20 percent
            const double loading = current(x, QStringLiteral("SELECT TotTPA3Plus FROM Plot WHERE PlotNumber = 2")).toDouble();
            QVERIFY2(std::abs(loading - w * slope / 50) < 1e-9, qPrintable(QString::number(loading, 'g', 17)));
        } else {
            QCOMPARE(outcome, CalcLoadingOutcome::Stopped);
            QCOMPARE(x.w.errorLists, QStringList{QStringLiteral("- 3.1\" + Material for Species: Douglas-fir - Row belongs to "
                                                                "no plot (Plot ID %1x)\r").arg(two)});
        }

        // Delete Plot takes plot 2's pieces with it, and only them.
        for (plots.moveFirst(); plots.value(QStringLiteral("ID")).toLongLong() != two; plots.moveNext()) {}
        x.f.dialogs.queueAnswer(MsgAnswer::Yes);
        QVERIFY(DeleteCurrentPlot(x.state()));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Material3Plus")).toInt(), ofPlotTwo ? 1 : 2);
    }
};

QTEST_MAIN(TestNumbersRead)
#include "test_numbers_read.moc"
