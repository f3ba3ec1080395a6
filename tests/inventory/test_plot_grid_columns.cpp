#include "inventory/PlotGridColumns.h"

#include <QtTest>

using namespace brn;

class TestPlotGridColumns : public QObject {
    Q_OBJECT
private slots:
    void columnsByField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("numberFormat");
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
        QCOMPARE(layout.columns.size(), 24);
        QCOMPARE(layout.columnOf(field), position);
        if (position < 0)
            return;
        const PlotGridColumn &column = layout.columns.at(position);
        QCOMPARE(column.caption, caption);
        QCOMPARE(int(column.alignment), alignment);
        QCOMPARE(column.numberFormat, numberFormat);
        QCOMPARE(column.hidden, position == 0);
    }

    void namedNumberFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fixed pads two decimals") << QVariant(3.0) << "Fixed" << "3.00";
        QTest::newRow("fixed keeps a leading zero") << QVariant(0.456) << "Fixed" << "0.46";
        QTest::newRow("general has no separators") << QVariant(12345.5) << "General Number" << "12345.5";
        QTest::newRow("Null is empty") << QVariant() << "Fixed" << "";
    }
    void namedNumberFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(FormatGridNumber(value, format), expected);
    }
};

QTEST_GUILESS_MAIN(TestPlotGridColumns)
#include "test_plot_grid_columns.moc"
