// The photo-series totals, the area statistics and the needle loading.
#include "CalcFixture.h"
#include "inventory/Connection.h"

#include <QtTest>

using namespace brn;

// Checks what a calculation stores in the Plot and InventoryArea rows, using small inventories
// whose results can be worked out by hand. Each test builds its own CalcFixture, so nothing
// carries over between tests or data rows; it then fills in plot, area or species values, calls
// calculate() and reads the stored fields back by name. For a data-driven test Qt Test runs the
// matching _data slot first, so its column names and types must agree with the QFETCH calls. The
// failure tests compare snapshots from before and after the run, and two tests also check that a
// recordset keeps its position.
class TestCalcTotals : public QObject {
    Q_OBJECT
private slots:
    void photoSeriesTotals()
    {
        CalcFixture f(InventoryKind::PhotoSeries);
        // Results of an earlier calculation that this one must replace or leave alone.
        f.state.gConnInventory.exec(QStringLiteral(
            "UPDATE InventoryArea SET CFPABrk1 = 5, CFPABrk7 = 5, CFPATotal = 5, pcBrk4 = 8, stdpc4 = 8, serrpc4 = 8, Perrpc4 = 8"));
        // The plot's own CFPABrk1 of 3 must survive the run, although the area field of the same
        // name is reset to 0.
        const qint64 first = f.addPlot({{"TPABrk1", 1}, {"TPABrk4", 2}, {"HerbTonsPerAcre", 0.2}, {"woodyTonsPerAcre", 0.4},
                                        {"DuffDepthAvg", 1}, {"FuelBedDepthAvg", 2}, {"tpaneedles", 9}, {"CFPABrk1", 3}});
        // The explicit empty TPABrk7 must add nothing and must not make the sums empty: the area's
        // TotTPA3Plus still comes out as (2 + 0) / 2 = 1.
        f.addPlot({{"TPABrk1", 3}, {"TPABrk7", QVariant()}, {"DuffDepthAvg", 3}, {"FuelBedDepthAvg", 4}});
        f.state.gRsPlot.requery();
        // Set by hand so that the last check can tell whether the calculation leaves the plot
        // recordset where it was.
        f.state.gRsPlot.setPosition(1);
        QVERIFY(f.calculate().done());

        COMPARE_NEAR(f.number("Plot", "TotTPA0to3", first), 1);
        COMPARE_NEAR(f.number("Plot", "TotTPA3Plus", first), 2);
        COMPARE_NEAR(f.number("Plot", "TotTPAPlot", first), 3);
        COMPARE_NEAR(f.number("Plot", "TotLive", first), 0.2 + 0.4);
        COMPARE_NEAR(f.number("Plot", "CFPABrk1", first), 3);
        // Area values are means over both plots: TPABrk1 is (1 + 3) / 2 = 2. The second plot gives
        // no TPABrk4 but still counts in the divisor, hence (2 + 0) / 2 = 1.
        COMPARE_NEAR(f.number("InventoryArea", "TPABrk1"), 2);
        COMPARE_NEAR(f.number("InventoryArea", "TPABrk4"), 1);
        COMPARE_NEAR(f.number("InventoryArea", "TotTPA0to3"), 2);
        COMPARE_NEAR(f.number("InventoryArea", "TotTPA3Plus"), 1);
        // The plots' needle loadings take no part in the photo-series total.
        COMPARE_NEAR(f.number("InventoryArea", "tpatotal"), 3);
        COMPARE_NEAR(f.number("InventoryArea", "TotLive"), 0.3);
        COMPARE_NEAR(f.number("InventoryArea", "DuffDepthAvg"), 2);
        COMPARE_NEAR(f.number("InventoryArea", "FuelBedDepthAvg"), 3);
        // These held 5 before the run and must be cleared, whereas the pcBrk4 group below must
        // keep its 8.
        for (const char *field : {"CFPABrk1", "CFPABrk7", "CFPATotal"})
            COMPARE_NEAR(f.number("InventoryArea", field), 0);
        for (const char *field : {"pcBrk4", "stdpc4", "serrpc4", "Perrpc4"})
            COMPARE_NEAR(f.number("InventoryArea", field), 8);
        QCOMPARE(f.state.gRsPlot.position(), 1);
    }

    // TPABrk1 of the plots (an invalid value is an empty field) and what is stored of its spread.
    void statistics_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariant>("deviation");
        QTest::addColumn<double>("standardError");
        QTest::addColumn<double>("percentError");
        // A sample deviation divides by n - 1, which is 0 for one plot, so the deviation stays
        // empty while both error fields get 0.
        QTest::newRow("one plot") << QVariantList{3} << QVariant() << 0.0 << 0.0;
        QTest::newRow("all the same") << QVariantList{2, 2, 2} << QVariant(0.0) << 0.0 << 0.0;
        QTest::newRow("all 0") << QVariantList{0, 0} << QVariant(0.0) << 0.0 << 0.0;
        // The empty plot is left out of the deviation but counted elsewhere. The values 1, 3, 5, 7
        // have mean 4 and squared differences of 20, giving sqrt(20 / 3) = 2.582. The standard
        // error divides that by sqrt(5), and the percent error uses the five-plot mean 16 / 5 =
        // 3.2: 1.1547 / 3.2 = 36.08 %.
        QTest::newRow("one empty of five") << QVariantList{1, QVariant(), 3, 5, 7} << QVariant(2.581988897471611)
                                           << 1.1547005383792515 << 36.08;
        // The percent error keeps the sign of the mean: 1 / -2 is -50 %.
        QTest::newRow("negative mean") << QVariantList{-1, -3} << QVariant(std::sqrt(2.0)) << 1.0 << -50.0;
        // The mean is only 0.005, so a standard error of 1.005 becomes 20100 %.
        QTest::newRow("a thousand or more") << QVariantList{-1, 1.01} << QVariant(1.4212846301849604) << 1.005 << 20100.0;
        // A zero mean cannot be a divisor, so the percent error is stored as 0.
        QTest::newRow("mean 0") << QVariantList{-1, 1} << QVariant(std::sqrt(2.0)) << 1.0 << 0.0;
        // The squares are near 1e18, where neighbouring doubles lie 128 apart, so subtracting sums
        // of squares would lose a deviation of 1. The percent error, about 0.00000006, rounds to
        // 0.
        QTest::newRow("large values, small spread") << QVariantList{1e9 + 1, 1e9 + 2, 1e9 + 3} << QVariant(1.0)
                                                    << 1 / std::sqrt(3.0) << 0.0;
    }

    void statistics()
    {
        QFETCH(QVariantList, values);
        QFETCH(QVariant, deviation);
        QFETCH(double, standardError);
        QFETCH(double, percentError);
        CalcFixture f(InventoryKind::PhotoSeries);
        for (const QVariant &v : values)
            f.addPlot({{"TPABrk1", v}});
        QVERIFY(f.calculate().done());
        // An empty field and a stored 0 mean different things here, so the one-plot row tests the
        // raw value instead of a number.
        if (deviation.isValid())
            COMPARE_NEAR(f.number("InventoryArea", "StdTPABrk1"), deviation.toDouble());
        else
            QVERIFY(!f.value("InventoryArea", "StdTPABrk1").isValid());
        COMPARE_NEAR(f.number("InventoryArea", "SerrTPABrk1"), standardError);
        const QVariant stored = f.value("InventoryArea", "PerrTPABrk1");
        QCOMPARE(stored.typeId(), QMetaType::Double);
        COMPARE_NEAR(stored.toDouble(), percentError);
    }

    // After either calculation the area totals are the sums of the area's class means, and
    // every quantity's error terms use its own mean.
    void statisticsOfEveryQuantity()
    {
        CalcFixture f(InventoryKind::PhotoSeries);
        f.addPlot({{"TPABrk2", 1}, {"TPABrk5", 2}, {"HerbTonsPerAcre", 1}, {"DuffDepthAvg", 2}});
        f.addPlot({{"TPABrk2", 3}, {"TPABrk5", 6}, {"HerbTonsPerAcre", 2}, {"DuffDepthAvg", 4}});
        QVERIFY(f.calculate().done());
        // For two values the sample deviation is their difference divided by sqrt(2): differences
        // of 2, 4 and 1 give sqrt(2), sqrt(8) and sqrt(0.5).
        const double sd2 = std::sqrt(2.0), sd4 = std::sqrt(8.0), sdHalf = std::sqrt(0.5);
        // The total rows come from per-plot sums, not from combining class deviations: the plots
        // total 1 + 2 = 3 and 3 + 6 = 9, so the mean is 6 and the deviation sqrt(18).
        const struct { const char *deviation, *error, *percent; double sd, mean; } expected[] = {
            {"StdTPABrk2", "SerrTPABrk2", "PerrTPABrk2", sd2, 2},
            {"StdTPABrk5", "SerrTPABrk5", "PerrTPABrk5", sd4, 4},
            {"stdherbTPA", "serrherbTPA", "perrherbTPA", sdHalf, 1.5},
            {"stdtotlive", "serrtotlive", "perrtotlive", sdHalf, 1.5},
            {"stdtottpa0to3", "serrtottpa0to3", "Perrtottpa0to3", sd2, 2},
            {"stdtottpa3plus", "Serrtottpa3plus", "Perrtottpa3plus", sd4, 4},
            {"stdtottpaplot", "serrtottpaplot", "Perrtottpaplot", std::sqrt(18.0), 6},
            {"StdDuffDepth", "SerrDuffDepth", "PerrDuffDepth", sd2, 3},
        };
        for (const auto &e : expected) {
            COMPARE_NEAR(f.number("InventoryArea", e.deviation), e.sd);
            COMPARE_NEAR(f.number("InventoryArea", e.error), e.sd / std::sqrt(2.0));
            // The percentage is rounded to two decimals. For StdDuffDepth the error is 1 and the
            // mean 3, so 33.33 is expected.
            COMPARE_NEAR(f.number("InventoryArea", e.percent), std::round(e.sd / std::sqrt(2.0) / e.mean * 10000) / 100);
        }
        // Neither plot has a woody value, so its spread is 0 and the live total above varies
        // exactly as the herb value does.
        COMPARE_NEAR(f.number("InventoryArea", "stdwoodyTPA"), 0);
        COMPARE_NEAR(f.number("InventoryArea", "serrwoodyTPA"), 0);
    }

    // One plot with a 0-3" mean of 1; slot values are code, percent, DBH for slots 1 to 3.
    // The fixture's foliage factor of column c in row r is c + r/100.
    void needleLoading_data()
    {
        QTest::addColumn<QVariantList>("slotValues");
        QTest::addColumn<double>("retained");
        QTest::addColumn<QStringList>("changes");   // "row:field=value" in the lookup table
        QTest::addColumn<double>("expected");
        const QVariant code4 = CalcFixture::speciesCode(4);
        // Fills slot 1 alone at 100 percent, so with everything retained the expected result is
        // the bare foliage factor. For example, 5.04 means column 5 of row 4.
        auto one = [&](const QVariant &dbh) { return QVariantList{code4, 100, dbh, " ", 0, 0, " ", 0, 0}; };
        QTest::newRow("DBH 1") << one(1) << 100.0 << QStringList() << 2.04;
        QTest::newRow("DBH 2") << one(2) << 100.0 << QStringList() << 2.04;
        QTest::newRow("DBH 3") << one(3) << 100.0 << QStringList() << 3.04;
        QTest::newRow("DBH 6") << one(6) << 100.0 << QStringList() << 4.04;
        // A fractional DBH stays in the class of 6 (column 4) and does not move up to that of 7
        // (column 5).
        QTest::newRow("DBH 6.5 is 6") << one(6.5) << 100.0 << QStringList() << 4.04;
        QTest::newRow("DBH 7") << one(7) << 100.0 << QStringList() << 5.04;
        QTest::newRow("DBH 10") << one(10) << 100.0 << QStringList() << 5.04;
        QTest::newRow("DBH 11") << one(11) << 100.0 << QStringList() << 6.04;
        QTest::newRow("DBH 34") << one(34) << 100.0 << QStringList() << 11.04;
        QTest::newRow("DBH 35") << one(35) << 100.0 << QStringList() << 12.04;
        QTest::newRow("DBH 38") << one(38) << 100.0 << QStringList() << 12.04;
        // Column 12 is open-ended: 35, 38 and 99 share it.
        QTest::newRow("DBH 99") << one(99) << 100.0 << QStringList() << 12.04;
        QTest::newRow("DBH 0") << one(0) << 100.0 << QStringList() << 0.0;
        QTest::newRow("empty DBH") << one(QVariant()) << 100.0 << QStringList() << 0.0;
        QTest::newRow("none retained") << one(8) << 0.0 << QStringList() << 0.0;
        QTest::newRow("no species code") << QVariantList{"000", 100, 8, " ", 0, 0, " ", 0, 0} << 100.0 << QStringList() << 0.0;
        QTest::newRow("blank code") << QVariantList{" ", 100, 8, " ", 0, 0, " ", 0, 0} << 100.0 << QStringList() << 0.0;
        QTest::newRow("code in no row") << QVariantList{"999", 100, 8, " ", 0, 0, " ", 0, 0} << 100.0 << QStringList() << 0.0;
        // With Use set to 0 the row's factor no longer counts, although the code still matches.
        QTest::newRow("species not in use") << one(8) << 100.0 << QStringList{"4:Use=0"} << 0.0;
        // "Species 3" comes before "Species 4" in text order.
        QTest::newRow("two rows, one code: the first") << one(8) << 100.0 << QStringList{"3:SpeciesCode=204"} << 5.03;
        QTest::newRow("all percents 0") << QVariantList{code4, 0, 8, code4, 0, 8, code4, 0, 8} << 100.0 << QStringList() << 0.0;
        // Slots are judged one by one, so an empty slot does not end the search: slot 3 gives 0.5
        // * 2.06 = 1.03.
        QTest::newRow("slot 3 counts after an empty slot 2")
            << QVariantList{code4, 0, 8, " ", 0, 0, CalcFixture::speciesCode(6), 50, 2} << 100.0 << QStringList() << 0.5 * 2.06;
        // Percents are not scaled up to 100: 30 and 20 give 1.512 + 0.412 = 1.924, and half
        // retained leaves 0.962.
        QTest::newRow("two slots, half retained")
            << QVariantList{code4, 30, 8, CalcFixture::speciesCode(6), 20, 2, " ", 0, 0} << 50.0 << QStringList()
            << (0.3 * 5.04 + 0.2 * 2.06) * 0.5;
    }

    void needleLoading()
    {
        QFETCH(QVariantList, slotValues);
        QFETCH(double, retained);
        QFETCH(QStringList, changes);
        QFETCH(double, expected);
        CalcFixture f(InventoryKind::PhotoSeries);
        // A change such as "4:Use=0" splits into row 4, field Use and value "0", and is applied
        // before the calculation runs.
        for (const QString &change : changes) {
            const QString target = change.section(u'=', 0, 0);
            f.setSpecies(target.section(u':', 0, 0).toInt(), target.section(u':', 1), change.section(u'=', 1));
        }
        QVariantMap area{{"NeedlesRetainedPercent", retained}};
        for (int slot = 1; slot <= 3; ++slot) {
            // Each slot takes three consecutive list entries, so slot 2 reads indexes 3, 4 and 5.
            area.insert(QStringLiteral("Species%1").arg(slot), slotValues[3 * (slot - 1)]);
            area.insert(QStringLiteral("SpeciesPercent%1").arg(slot), slotValues[3 * (slot - 1) + 1]);
            area.insert(QStringLiteral("Species%1DBH").arg(slot), slotValues[3 * (slot - 1) + 2]);
        }
        f.setArea(area);
        f.addPlot({{"TPABrk1", 1}});
        QVERIFY(f.calculate().done());
        COMPARE_NEAR(f.number("InventoryArea", "tpaneedles"), expected);
    }

    // The planar-intercept path takes the foliage factors of the stored rows, in use or not.
    void planarInterceptNeedlesUseTheStoredRows()
    {
        CalcFixture f(InventoryKind::PlanarIntercept);
        // The same setting brings the photo-series result to 0, so a non-zero loading here shows
        // that this path ignores Use.
        f.setSpecies(4, QStringLiteral("Use"), 0);
        f.setArea({{"Species1", CalcFixture::speciesCode(4)}, {"SpeciesPercent1", 100}, {"Species1DBH", 8},
                   {"NeedlesRetainedPercent", 100}});
        f.addPlot({{"ParticleCount0_25", 10}, {"ParticleCount1_3", 10}});
        QVERIFY(f.calculate().done());
        const double fine = f.number("InventoryArea", "TPABrk1") + f.number("InventoryArea", "TPABrk2")
                          + f.number("InventoryArea", "TPABrk3");
        // Without this check, a fine loading of 0 would let the needle comparison pass as 0 = 0.
        QVERIFY(fine > 0);
        COMPARE_NEAR(f.number("InventoryArea", "tpaneedles"), fine * CalcFixture::foliage(4, 5));
    }

    void noPlotsWritesNothing()
    {
        CalcFixture f(InventoryKind::PhotoSeries);
        // Non-zero values make it visible if a failed run were to overwrite the totals with zeros.
        f.state.gConnInventory.exec(QStringLiteral("UPDATE InventoryArea SET TPABrk1 = 5, tpatotal = 6"));
        const QList<QVariantList> before = f.snapshot();
        const CalcResult result = f.calculate();
        QCOMPARE(result.outcome, CalcResult::Outcome::Failed);
        QVERIFY(result.error);
        QCOMPARE(f.snapshot(), before);
    }

    // The foliage rows are read after the plot totals: their failure undoes the totals too.
    void foliageFailureWritesNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("code is no number") << "SpeciesCode" << QVariant("x");
        QTest::newRow("empty foliage value") << "FlgeClass7" << QVariant();
    }

    void foliageFailureWritesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        CalcFixture f(InventoryKind::PhotoSeries);
        f.setSpecies(2, field, value);
        // The position must also survive the failing run, so it is set before the calculation and
        // checked after it.
        f.state.gRsSpecies.setPosition(3);
        f.addPlot({{"TPABrk1", 1}, {"TPABrk4", 2}});
        const QList<QVariantList> before = f.snapshot();
        const CalcResult result = f.calculate();
        QCOMPARE(result.outcome, CalcResult::Outcome::Failed);
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(f.state.gRsSpecies.position(), 3);
    }
};

// The test needs no GUI application object. The .moc include below is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCalcTotals)
#include "test_calc_totals.moc"
