/*
 * Checks, without opening a window, the functions that turn an inventory kind, book mode and class
 * breaks into a window layout, that list the grid columns, and that format cell values. Qt Test
 * runs a slot once for each row of the _data slot with the same name, and QFETCH reads the row's
 * values by the column names declared there. The remaining slots run once with fixed inputs. Each
 * test builds its own layout or column list, so the tests share no state and can run in any order.
 */
#include "mainwin/GridColumns.h"
#include "mainwin/LayoutForInventoryType.h"

#include <QtTest>

using namespace brn;

namespace {

// Finds a plot column by its field name, matched with exact case. The result points into the
// layout's own list, so the layout must outlive it; nullptr means that no column has that field.
const ColumnLayout *columnOf(const InventoryLayout &layout, const QString &field)
{
    for (const ColumnLayout &c : layout.plotColumns)
        if (c.field == field)
            return &c;
    return nullptr;
}

}

class TestMainWinLayout : public QObject {
    Q_OBJECT
private slots:
    // Each row gives three breaks, the number of classes they produce and the header of each of
    // the four class columns, with an empty string for an unused one. The count is one more than
    // the position of the last break that is not zero: 6/9/0 ends at the second break and gives
    // three classes.
    void classHeaders_data()
    {
        QTest::addColumn<QVariant>("b1");
        QTest::addColumn<QVariant>("b2");
        QTest::addColumn<QVariant>("b3");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("headers");
        const QString t = QStringLiteral("\n(t/ac)");
        QTest::newRow("0/0/0") << QVariant(0.0) << QVariant(0.0) << QVariant(0.0) << 1
                               << QStringList{"\n3.1\"+" + t, "", "", ""};
        // With two classes the open-ended header shows the break itself and a space before the
        // plus, 6" +, whereas three or four classes show the break plus 0.1 and no space, as in
        // 9.1"+. The strings are compared exactly, so spaces and line breaks count.
        QTest::newRow("6/0/0") << QVariant(6.0) << QVariant(0.0) << QVariant(0.0) << 2
                               << QStringList{"3.1\" to \n 6\"" + t, "\n6\" +" + t, "", ""};
        QTest::newRow("6/9/0") << QVariant(6.0) << QVariant(9.0) << QVariant(0.0) << 3
                               << QStringList{"3.1\" to \n 6\"" + t, "6.1\" to \n 9\"" + t, "\n9.1\"+" + t, ""};
        QTest::newRow("6/9/20") << QVariant(6.0) << QVariant(9.0) << QVariant(20.0) << 4
                                << QStringList{"3.1\" to \n 6\"" + t, "6.1\" to \n 9\"" + t, "9.1\" to \n 20\"" + t,
                                               "\n20.1\"+" + t};
        // A zero between two breaks still counts as a break: the third break alone makes four
        // classes, and the zero appears as the upper bound of one class and, plus 0.1, as the
        // lower bound of the next.
        QTest::newRow("6/0/20") << QVariant(6.0) << QVariant(0.0) << QVariant(20.0) << 4
                                << QStringList{"3.1\" to \n 6\"" + t, "6.1\" to \n 0\"" + t, "0.1\" to \n 20\"" + t,
                                               "\n20.1\"+" + t};
        QTest::newRow("0/9/20") << QVariant(0.0) << QVariant(9.0) << QVariant(20.0) << 4
                                << QStringList{"3.1\" to \n 0\"" + t, "0.1\" to \n 9\"" + t, "9.1\" to \n 20\"" + t,
                                               "\n20.1\"+" + t};
        // A break that is not whole shows the lower bound of the class above it as a number.
        QTest::newRow("6.5/0/0") << QVariant(6.5) << QVariant(0.0) << QVariant(0.0) << 2
                                 << QStringList{"3.1\" to \n 6.5\"" + t, "\n6.5\" +" + t, "", ""};
        // The lower bound of the last class is still the break plus 0.1, so 6.5 gives 6.6.
        QTest::newRow("6/6.5/0") << QVariant(6.0) << QVariant(6.5) << QVariant(0.0) << 3
                                 << QStringList{"3.1\" to \n 6\"" + t, "6.1\" to \n 6.5\"" + t, "\n6.6\"+" + t, ""};
        // Null variants must give the same result as the 0/0/0 row.
        QTest::newRow("missing breaks read as 0") << QVariant() << QVariant() << QVariant() << 1
                                                  << QStringList{"\n3.1\"+" + t, "", "", ""};
    }

    void classHeaders()
    {
        QFETCH(QVariant, b1);
        QFETCH(QVariant, b2);
        QFETCH(QVariant, b3);
        QFETCH(int, count);
        QFETCH(QStringList, headers);
        const InventoryLayout layout = LayoutForInventoryType(InventoryKind::PhotoSeries, QStringLiteral("SB"), b1, b2, b3);
        QCOMPARE(layout.largeClassCount, count);
        for (int k = 0; k < 4; ++k) {
            // The four class columns are TPABrk4 to TPABrk7, so k = 0 looks up TPABrk4.
            const ColumnLayout *column = columnOf(layout, QStringLiteral("TPABrk%1").arg(k + 4));
            QVERIFY(column);
            QCOMPARE(column->visible, k < count);
            // An unset header counts as empty here, so a hidden column may have either; a visible
            // one must match its text.
            QCOMPARE(column->header.value_or(QString()), headers.at(k));
        }
    }

    // Only the exact texts SB and MB name a book type. Case and trailing blanks matter, and
    // everything else, including null, falls back to No Type.
    void fileTypeCaption_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("SB") << QVariant(QStringLiteral("SB")) << "Photo Series Inventory - Single Book";
        QTest::newRow("MB") << QVariant(QStringLiteral("MB")) << "Photo Series Inventory - Multiple Book";
        QTest::newRow("lower case") << QVariant(QStringLiteral("sb")) << "Photo Series Inventory - No Type";
        QTest::newRow("trailing blank") << QVariant(QStringLiteral("MB ")) << "Photo Series Inventory - No Type";
        QTest::newRow("empty") << QVariant(QString()) << "Photo Series Inventory - No Type";
        QTest::newRow("missing") << QVariant() << "Photo Series Inventory - No Type";
    }

    void fileTypeCaption()
    {
        QFETCH(QVariant, mode);
        QFETCH(QString, caption);
        QCOMPARE(LayoutForInventoryType(InventoryKind::PhotoSeries, mode).fileTypeCaption, caption);
        // The kind's value alone chooses the photo-series layout.
        QCOMPARE(LayoutForInventoryType(InventoryKind::None, mode).fileTypeCaption, caption);
    }

    void planarInterceptLayout()
    {
        // Whatever the breaks, a planar-intercept inventory uses four classes and hides the loadings.
        const InventoryLayout l = LayoutForInventoryType(InventoryKind::PlanarIntercept, QStringLiteral("SB"), 0.0, 0.0, 0.0);
        QCOMPARE(l.fileTypeCaption, QStringLiteral("Planar Intercept Inventory"));
        QCOMPARE(l.largeClassCount, 4);
        QCOMPARE(l.plotGridCaption, QStringLiteral("Plots"));
        QCOMPARE(l.headLines, 2);
        QVERIFY(l.pieceGridShown && l.breaksShown && l.transectsShown && l.ageClassShown && l.importShown);
        QVERIFY(l.inputsEnabled && l.loadingTextEnabled && !l.photoReportEnabled);
        // An unset optional differs from false: this kind leaves the graphs setting unset and
        // turns the tab off, and the photo series does the reverse.
        QVERIFY(!l.pieceCountGraphsEnabled.has_value());
        QCOMPARE(l.pieceCountTabEnabled, std::optional<bool>(false));
        const QStringList shown = {"PlotNumber", "TrnsSlope", "FuelBedDepth1", "FuelBedDepth2", "FuelBedDepth3",
                                   "DuffDepth1", "DuffDepth2", "ParticleCount0_25", "ParticleCount25_1",
                                   "ParticleCount1_3", "HerbTonsPerAcre", "WoodyTonsPerAcre"};
        // Checks both directions: a listed field must be visible and any other plot column must be
        // hidden. The field name is printed on failure.
        for (const ColumnLayout &c : l.plotColumns)
            QVERIFY2(c.visible == shown.contains(c.field), qPrintable(c.field));
        QCOMPARE(columnOf(l, QStringLiteral("HerbTonsPerAcre"))->header, std::optional<QString>("Herb\n(t/ac)"));
        QCOMPARE(columnOf(l, QStringLiteral("WoodyTonsPerAcre"))->header, std::optional<QString>("Shrub\n(t/ac)"));
    }

    void photoSeriesLayout()
    {
        const InventoryLayout l = LayoutForInventoryType(InventoryKind::PhotoSeries, QStringLiteral("MB"), 6.0, 9.0, 20.0);
        QCOMPARE(l.headLines, 4);
        QCOMPARE(l.plotGridCaption,
                 QStringLiteral("Plots   (Photo Series Used  0\" to 3\" / 3.1\"+ / Live / Duff-Fuel Bed Depths)"));
        QVERIFY(!l.pieceGridShown && !l.breaksShown && !l.transectsShown && !l.ageClassShown && !l.importShown);
        QVERIFY(!l.inputsEnabled && !l.loadingTextEnabled && l.photoReportEnabled);
        QCOMPARE(l.pieceCountGraphsEnabled, std::optional<bool>(false));
        QVERIFY(!l.pieceCountTabEnabled.has_value());
        for (const char *hidden : {"TrnsSlope", "DuffDepth1", "ParticleCount1_3"})
            QVERIFY(!columnOf(l, QString::fromLatin1(hidden))->visible);
        for (const char *shown : {"PlotNumber", "BookLabel", "PhotoLabel", "TPABrk1", "HerbTonsPerAcre",
                                  "WoodyTonsPerAcre", "DuffDepthAvg", "FuelBedDepthAvg"})
            QVERIFY(columnOf(l, QString::fromLatin1(shown))->visible);
        QCOMPARE(*columnOf(l, QStringLiteral("TPABrk1"))->header, QStringLiteral("0\" to\n.25\"\n(t/ac)"));
        // Live columns keep whatever header they had.
        QVERIFY(!columnOf(l, QStringLiteral("HerbTonsPerAcre"))->header.has_value());
    }

    // Pins the zero-based position of the grid columns, so inserting or moving a column shows up
    // here as a failure.
    void gridColumnIndices()
    {
        const GridColumns plot = PlotGridColumns();
        QCOMPARE(plot.size(), 25);
        QCOMPARE(ColumnOfField(plot, QStringLiteral("PlotNumber")), 2);
        // Field lookup ignores case, unlike columnOf above; this name and photoLabel below are
        // written in a different case on purpose to show it.
        QCOMPARE(ColumnOfField(plot, QStringLiteral("particlecount1_3")), 11);
        QCOMPARE(ColumnOfField(plot, QStringLiteral("photoLabel")), 13);
        QCOMPARE(ColumnOfField(plot, QStringLiteral("FuelBedDepthAvg")), 24);
        QVERIFY(plot[1].dataField.isEmpty() && !plot[1].visible);
        QVERIFY(!plot[0].visible && !plot[22].visible);
        QVERIFY(plot[12].locked && plot[12].cellButton && plot[13].locked && plot[13].cellButton);
        // Columns 5 and 6 are compared with column 4, whose own width is then fixed, so all three
        // are held to 884.9.
        for (int i : {5, 6})
            QCOMPARE(plot[i].widthTwips, plot[4].widthTwips);
        QCOMPARE(plot[4].widthTwips, 884.9);

        const GridColumns piece = PieceGridColumns();
        QCOMPARE(piece.size(), 54);
        QCOMPARE(ColumnOfField(piece, QStringLiteral("Species")), 2);
        QVERIFY(piece[2].locked);
        // Diameter and length columns alternate from index 13: k = 1 gives Dia1 at 13 and Len1 at
        // 14, and k = 20 gives Dia20 at 51 and Len20 at 52, just before the last column at 53.
        for (int k = 1; k <= 20; ++k) {
            QCOMPARE(piece[11 + 2 * k].dataField, QStringLiteral("Dia%1").arg(k));
            QCOMPARE(piece[11 + 2 * k].caption, QStringLiteral("D%1").arg(k));
            // D1 to D3 have no edit mask; it starts at D4.
            QCOMPARE(piece[11 + 2 * k].editMask, k >= 4 ? QStringLiteral("##") : QString());
            QCOMPARE(piece[12 + 2 * k].dataField, QStringLiteral("Len%1").arg(k));
            QVERIFY(!piece[12 + 2 * k].visible);
        }
        QCOMPARE(piece[53].caption, QStringLiteral("SC"));
        QVERIFY(!piece[53].visible);
    }

    void gridFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("duff depth one decimal") << QVariant(5.0) << "#0.0" << "5.0";
        // The value is rounded to the one decimal of the format, and the zero before the point is
        // kept.
        QTest::newRow("duff depth below one") << QVariant(0.26) << "#0.0" << "0.3";
        QTest::newRow("loading two decimals") << QVariant(2.5) << "Standard" << "2.50";
        QTest::newRow("loading grouped") << QVariant(1234.5) << "Standard" << "1,234.50";
        QTest::newRow("general number") << QVariant(12.0) << "General Number" << "12";
        QTest::newRow("general keeps decimals") << QVariant(0.125) << "General Number" << "0.125";
        // Rounded to the nearest whole number, not cut off, which would give 4.
        QTest::newRow("whole") << QVariant(4.6) << "##0" << "5";
        // Null becomes an empty cell rather than 0.00, so a missing value can be told from a zero.
        QTest::newRow("null") << QVariant() << "Standard" << "";
        QTest::newRow("text unchanged") << QVariant(QStringLiteral("A1")) << "Standard" << "A1";
    }

    void gridFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(FormatGridValue(value, format), shown);
    }
};

// Starts a QCoreApplication only, so the tests run without a display; a test that needs widgets or
// fonts would not work in this program.
QTEST_GUILESS_MAIN(TestMainWinLayout)
#include "test_mainwin_layout.moc"
