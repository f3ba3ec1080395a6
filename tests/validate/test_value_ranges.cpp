// Values that no entry can mean: negative lengths, counts and depths, diameters wider than any tree.
#include "validate/ValueRanges.h"

#include <QtTest>
#include <optional>

using namespace brn;

namespace {

// Lengths go in as text, filling the transects in list order. QStringList::value gives an empty
// string past the end of the list, so a shorter list leaves the later transects blank.
AreaInputs transects(InventoryKind type, const QStringList &lengths)
{
    AreaInputs in;
    in.inventoryType = type;
    for (int i = 0; i < 4; ++i)
        in.tranLen[i] = lengths.value(i);
    return in;
}

// Slots are numbered from 1, as in the expected messages, so {20, 1e160} lands in dia[19]. Slots
// that are not named keep the defaults of PieceRow.
PieceRow piece(std::initializer_list<std::pair<int, double>> dias, std::initializer_list<std::pair<int, double>> lens = {})
{
    PieceRow row;
    row.plotId = 1;
    row.species = QStringLiteral("DF");
    for (auto [slot, v] : dias)
        row.dia[slot - 1] = v;
    for (auto [slot, v] : lens)
        row.len[slot - 1] = v;
    return row;
}

using Values = QList<std::optional<double>>;

// Values in the order of PlotEntryFields, the named ones set.
Values plotValues(std::initializer_list<std::pair<const char *, double>> set)
{
    // Each entry starts as an empty optional, which keeps "not entered" apart from an entered 0.
    // Names are compared exactly, case included, and a name that matches no field sets nothing.
    Values values(PlotEntryFields().size());
    for (auto [field, v] : set)
        for (qsizetype i = 0; i < values.size(); ++i)
            if (qstrcmp(PlotEntryFields()[i].field, field) == 0)
                values[i] = v;
    return values;
}

}

// addColumn and QFETCH carry these types through Qt's meta-type system. The macro has to stand at
// global scope, so it follows the anonymous namespace that defines Values.
Q_DECLARE_METATYPE(AreaInputs)
Q_DECLARE_METATYPE(PieceRow)
Q_DECLARE_METATYPE(Values)

class TestValueRanges : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with transectLengths by the _data suffix and runs that slot once per row.
    // The column names must match the names given to QFETCH.
    void transectLengths_data()
    {
        QTest::addColumn<AreaInputs>("inputs");
        QTest::addColumn<QStringList>("expected");
        const QStringList negative{ValidationText::TransectNegative};
        QTest::newRow("positive lengths pass") << transects(InventoryKind::PlanarIntercept, {"10", "10", "20", "50"}) << QStringList();
        QTest::newRow("one negative") << transects(InventoryKind::PlanarIntercept, {"10", "-5", "20", "50"}) << negative;
        QTest::newRow("several negative, listed once") << transects(InventoryKind::PlanarIntercept, {"-1", "-5", "20", "-50"}) << negative;
        // The leading blank is deliberate input: " -0.5" must still be read as a negative number.
        QTest::newRow("3.1+ transect negative") << transects(InventoryKind::PlanarIntercept, {"10", "10", "20", " -0.5"}) << negative;
        QTest::newRow("zero is the zero check's") << transects(InventoryKind::PlanarIntercept, {"0", "10", "20", "50"}) << QStringList();
        // The same lengths under PlanarIntercept would give the negative message, so the inventory
        // type alone decides this row.
        QTest::newRow("photo series has no transects") << transects(InventoryKind::PhotoSeries, {"-1", "-1", "-1", "-1"}) << QStringList();
    }
    void transectLengths()
    {
        QFETCH(AreaInputs, inputs);
        QFETCH(QStringList, expected);
        QCOMPARE(CheckAreaRanges(inputs), expected);
    }

    void pieceRows_data()
    {
        QTest::addColumn<PieceRow>("row");
        QTest::addColumn<bool>("lengths");
        QTest::addColumn<QStringList>("expected");
        const QString p = QStringLiteral("P");
        // The limit is inclusive: 500 passes here, while 500.5 in the next row is reported.
        QTest::newRow("widest tree passes") << piece({{1, 500}, {2, 4}}) << false << QStringList();
        QTest::newRow("diameters beyond any tree")
            << piece({{3, 500.5}, {20, 1e160}}) << false
            << QStringList{p + " - Diameter greater than 500 inches for Diameter 3",
                           p + " - Diameter greater than 500 inches for Diameter 20"};
        QTest::newRow("negative length with a diameter")
            << piece({{2, 8}, {4, 9}}, {{2, 10}, {4, -3}}) << true << QStringList{p + " - Negative Length for Diameter 4"};
        QTest::newRow("lengths not entered are not judged") << piece({{4, 9}}, {{4, -3}}) << false << QStringList();
        QTest::newRow("negative length without diameter is ignored") << piece({}, {{6, -3}}) << true << QStringList();
        // QCOMPARE on string lists also compares order. Diameter 2 is expected before the length
        // of slot 1, so the diameter messages of all slots precede the length messages.
        QTest::newRow("slot order, diameters first")
            << piece({{1, 8}, {2, 600}}, {{1, -1}, {2, 10}}) << true
            << QStringList{p + " - Diameter greater than 500 inches for Diameter 2", p + " - Negative Length for Diameter 1"};
    }
    void pieceRows()
    {
        QFETCH(PieceRow, row);
        QFETCH(bool, lengths);
        QFETCH(QStringList, expected);
        QCOMPARE(CheckPieceRanges(row, QStringLiteral("P"), lengths), expected);
    }

    void plotEntries_data()
    {
        // The plot number is a QVariant so that rows can pass an int or a double; 3.0 must appear
        // as "3" in the message.
        QTest::addColumn<QVariant>("plotNumber");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("zeros and empties pass") << QVariant(1) << plotValues({{"DuffDepth1", 0}, {"HerbTonsPerAcre", 2.5}})
                                                << QStringList();
        // The count is named first but the duff depth is expected first: plotValues places values
        // by field position, so the order written here has no effect.
        QTest::newRow("negative count and depth")
            << QVariant(3.0) << plotValues({{"ParticleCount25_1", -4}, {"DuffDepth2", -0.5}, {"FuelBedDepth1", 2}})
            << QStringList{"Plot: 3 - Negative Duff Depth 2", "Plot: 3 - Negative Particle Count .26 to 1\""};
        QTest::newRow("negative live loadings")
            << QVariant(12) << plotValues({{"HerbTonsPerAcre", -1}, {"woodyTonsPerAcre", -2}})
            << QStringList{"Plot: 12 - Negative Herb Loading", "Plot: 12 - Negative Shrub Loading"};
    }
    void plotEntries()
    {
        QFETCH(QVariant, plotNumber);
        QFETCH(Values, values);
        QFETCH(QStringList, expected);
        QCOMPARE(CheckPlotEntries(plotNumber, values), expected);
    }
};

QTEST_GUILESS_MAIN(TestValueRanges)
#include "test_value_ranges.moc"
