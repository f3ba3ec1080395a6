/*
 * Checks the plot grid's columns at two stages: the layout that SetUpPlotGrid returns and the live
 * columns that PlotGridColumns returns for the window. One test pins fields, captions, alignment
 * and formats of the layout, and another ties the live columns to that layout position by
 * position. A third pins the values the window ends up with, and the last checks how
 * FormatGridValue turns a value and a named format into text. The tests share no state, since each
 * one builds the columns it looks at.
 */
#include "inventory/PlotGridColumns.h"
#include "mainwin/GridColumns.h"

#include <QtTest>

using namespace brn;

class TestPlotGridColumns : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot before columnsByField, which then runs once per row. Values in a row
    // must follow the order and types of the addColumn calls, because QFETCH finds them by those
    // names.
    void columnsByField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("numberFormat");
        // The field is spelled "id" here but "ID" in the window test, though both grids must hold
        // the same spelling, so a lookup has to ignore case.
        QTest::newRow("ID") << "id" << 0 << "ID" << 0 << "";
        QTest::newRow("PlotNumber") << "PlotNumber" << 1 << "Plot Number" << 0 << "";
        QTest::newRow("TrnsSlope") << "TrnsSlope" << 2 << "Slope Along Transect" << 0 << "General Number";
        QTest::newRow("DuffDepth2") << "DuffDepth2" << 7 << "DuffDepth2" << 1 << "Fixed";
        QTest::newRow("ParticleCount0_25") << "ParticleCount0_25" << 8 << "Particle Count 0\" - .24\"" << 1 << "Fixed";
        QTest::newRow("ParticleCount25_1") << "ParticleCount25_1" << 9 << "Paritcle Count .25\" to .99\"" << 1 << "Fixed";
        QTest::newRow("ParticleCount1_3") << "ParticleCount1_3" << 10 << "Particle Count 1\" to 2.99\"" << 1 << "Fixed";
        QTest::newRow("BookLabel") << "BookLabel" << 11 << "Book" << 0 << "";
        QTest::newRow("PhotoLabel in another case") << "PhotoLabel" << 12 << "Book Label" << 0 << "";
        QTest::newRow("TPABrk7") << "TPABrk7" << 19 << "TPABrk7" << 0 << "";
        QTest::newRow("woodyTonsPerAcre") << "woodyTonsPerAcre" << 21 << "WoodyTonsPerAcre" << 0 << "";
        QTest::newRow("FuelBedDepthAvg") << "FuelBedDepthAvg" << 23 << "FuelBedDepthAvg" << 0 << "";
        // A field without a column gives -1; the remaining values only fill the row and are not
        // compared.
        QTest::newRow("no column for results") << "TotTPAPlot" << -1 << "" << 0 << "";
    }
    void columnsByField()
    {
        QFETCH(QString, field);
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(int, alignment);
        QFETCH(QString, numberFormat);
        const PlotGridLayout layout = SetUpPlotGrid();
        // A failed QCOMPARE leaves the function, so the size and position checks protect the at()
        // call below from an index out of range.
        QCOMPARE(layout.columns.size(), 24);
        QCOMPARE(layout.columnOf(field), position);
        if (position < 0)
            return;
        const PlotGridColumn &column = layout.columns.at(position);
        QCOMPARE(column.caption, caption);
        QCOMPARE(int(column.alignment), alignment);
        QCOMPARE(column.numberFormat, numberFormat);
        // ID, at position 0, is the one column that may be hidden.
        QCOMPARE(column.hidden, position == 0);
    }

    // The window's grid is this set-up with a placeholder behind ID: same fields, same order,
    // and the set-up's values wherever the window sets nothing of its own.
    void windowColumnsStartFromTheSetUp()
    {
        const PlotGridLayout first = SetUpPlotGrid();
        const GridColumns live = PlotGridColumns();
        // 24 set-up columns and the placeholder make 25 live ones.
        QCOMPARE(live.size(), first.columns.size() + 1);
        QVERIFY(live.at(1).dataField.isEmpty());
        QVERIFY(!live.at(1).visible);
        // Position 0 stays 0 and later ones move up by one to step over the placeholder: 1 becomes
        // 2, and 23 becomes 24.
        for (int i = 0; i < first.columns.size(); ++i)
            QCOMPARE(live.at(i == 0 ? 0 : i + 1).dataField, first.columns.at(i).dataField);

        const GridColumn &id = live.at(ColumnOfField(live, QStringLiteral("ID")));
        QCOMPARE(id.caption, QStringLiteral("ID"));
        QCOMPARE(id.dataWidth, 2);
        QVERIFY(!id.visible);
        QCOMPARE(live.at(ColumnOfField(live, QStringLiteral("TrnsSlope"))).widthTwips, 600.0);
        QCOMPARE(live.at(ColumnOfField(live, QStringLiteral("FuelBedDepth1"))).numberFormat,
                 QStringLiteral("General Number"));
        QCOMPARE(live.at(ColumnOfField(live, QStringLiteral("TPABrk4"))).caption, QStringLiteral("TPABrk4"));
    }

    void windowSettingsByField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("numberFormat");
        QTest::addColumn<QString>("editMask");
        QTest::addColumn<int>("dataWidth");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("alignRight");
        // The index is the set-up position plus one, so PlotNumber goes from 1 to 2. Where a row
        // has an edit mask, its length equals the data width, here five.
        QTest::newRow("PlotNumber") << "PlotNumber" << 2 << "Plot\nID" << "General Number" << "#####" << 5 << 500.0 << true;
        QTest::newRow("TrnsSlope mask cleared") << "TrnsSlope" << 3 << "Slope" << "General Number" << "" << 3 << 600.0 << true;
        QTest::newRow("FuelBedDepth3") << "FuelBedDepth3" << 6 << " (Inches)-->\n3" << "General Number" << "" << 2 << 884.9 << true;
        QTest::newRow("DuffDepth1") << "DuffDepth1" << 7 << "<-Duff Depth\n1" << "#0.0" << "" << 4 << 1000.0 << true;
        QTest::newRow("ParticleCount1_3") << "ParticleCount1_3" << 11 << "------------->\n1.1\" to 3\"" << "General Number"
                                          << "###" << 3 << 900.0 << true;
        QTest::newRow("BookLabel") << "BookLabel" << 12 << "Book" << "" << "" << 0 << 4000.0 << false;
        QTest::newRow("PhotoLabel") << "photoLabel" << 13 << "Photo" << "" << "" << 0 << 2000.0 << false;
        QTest::newRow("TPABrk7") << "TPABrk7" << 20 << "TPABrk7" << "Standard" << "" << 7 << 670.0 << true;
        QTest::newRow("woodyTonsPerAcre") << "woodyTonsPerAcre" << 22 << "\nShrub\n(t/ac)" << "Standard" << "" << 7 << 700.0 << true;
        QTest::newRow("FuelBedDepthAvg") << "FuelBedDepthAvg" << 24 << "Average\nFuel Bed\nDepth\n(Inches)" << "Standard" << ""
                                         << 7 << 750.0 << true;
    }
    void windowSettingsByField()
    {
        QFETCH(QString, field);
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QString, numberFormat);
        QFETCH(QString, editMask);
        QFETCH(int, dataWidth);
        QFETCH(double, width);
        QFETCH(bool, alignRight);
        const GridColumns live = PlotGridColumns();
        QCOMPARE(ColumnOfField(live, field), index);
        const GridColumn &c = live.at(index);
        QCOMPARE(c.caption, caption);
        QCOMPARE(c.numberFormat, numberFormat);
        QCOMPARE(c.editMask, editMask);
        QCOMPARE(c.dataWidth, dataWidth);
        // QCOMPARE compares doubles with a small relative tolerance, so a width such as 884.9 need
        // not match to the last bit.
        QCOMPARE(c.widthTwips, width);
        QCOMPARE(c.alignRight, alignRight);
        // The two label columns must have both a cell button and the lock; for the other fields it
        // is enough that one of them is unset.
        QCOMPARE(c.cellButton && c.locked, field.endsWith(QLatin1String("Label"), Qt::CaseInsensitive));
    }

    void namedNumberFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // The explicit QVariant is needed because the column is declared as QVariant: a bare 3.0
        // would be streamed as a double and fail the type check.
        QTest::newRow("fixed pads two decimals") << QVariant(3.0) << "Fixed" << "3.00";
        QTest::newRow("fixed keeps a leading zero") << QVariant(0.456) << "Fixed" << "0.46";
        QTest::newRow("general has no separators") << QVariant(12345.5) << "General Number" << "12345.5";
        // An invalid QVariant plays Null, which must come out as empty text and not as "0.00".
        QTest::newRow("Null is empty") << QVariant() << "Fixed" << "";
    }
    void namedNumberFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(FormatGridValue(value, format), expected);
    }
};

// The tests need no display, so they run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestPlotGridColumns)
#include "test_plot_grid_columns.moc"
