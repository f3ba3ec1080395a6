/*
 * Works out how the main window is arranged for a planar-intercept or a photo-series inventory and
 * returns that as plain values, touching no widget. LayoutForInventoryType fills one
 * InventoryLayout in one of two branches, and what a branch does not assign keeps the struct's
 * defaults. The photo-series branch takes its window caption from the inventory type and its
 * size-class headers from the three breaks, which the small text helpers turn into column titles
 * of several lines. Nothing is kept between calls.
 */
#include "mainwin/LayoutForInventoryType.h"
#include "charts/SizeClassTexts.h"
#include "support/VbConversions.h"

#include <cmath>

namespace brn {

namespace {

const QChar Inch = QLatin1Char('"');
const QString TonsPerAcre = QStringLiteral("(t/ac)");

// A break written with a sign place: " 6" for 6.
QString padded(double value)
{
    const QString digits = QString::number(value, 'g', 15);
    return value >= 0 ? QLatin1Char(' ') + digits : digits;
}

// A break as stored, without a sign place.
QString plain(const QVariant &stored)
{
    // Null is answered first, so an unset break reads 0; stored text that is no number is shown
    // trimmed instead of being turned into 0.
    if (vb::isNull(stored))
        return QStringLiteral("0");
    bool isNumber = false;
    const double v = stored.toDouble(&isNumber);
    return isNumber ? QString::number(v, 'g', 15) : stored.toString().trimmed();
}

QString plusTenth(double value)
{
    // Rounding to nine decimals clears the binary residue of adding 0.1, so 6.5 gives 6.6.
    return QString::number(std::round((value + 0.1) * 1e9) / 1e9, 'g', 15);
}

// The lower bound of the class above a break: "9.1" for 9. A break that is not whole
// shows the sum (6.5 gives 6.6), never "6.5.1".
QString pointOne(const QVariant &stored)
{
    const double v = vb::toDouble(stored);
    if (v == std::floor(v))
        return plain(stored) + QStringLiteral(".1");
    return plusTenth(v);
}

QString rangeHeader(const QString &from, double to)
{
    return from + Inch + QStringLiteral(" to \n") + padded(to) + Inch + QLatin1Char('\n') + TonsPerAcre;
}

QString topHeader(const QString &from, const QString &tail)
{
    // The empty first line makes this header three lines high like that of rangeHeader, so the
    // unit stands on the third line in both.
    return QLatin1Char('\n') + from + Inch + tail + QLatin1Char('\n') + TonsPerAcre;
}

}

// The result has four entries whatever the count, so a caller may index 0 to 3. With breaks 6, 9
// and 20 and four classes in use, the headers start at 3.1, 6.1, 9.1 and 20.1, and the last one is
// open-ended.
QVector<QString> LargeClassHeaders(const QVariant &break1, const QVariant &break2, const QVariant &break3)
{
    const double b1 = vb::toDouble(break1), b2 = vb::toDouble(break2), b3 = vb::toDouble(break3);
    const int count = LargeClassCount(b1, b2, b3);
    QVector<QString> headers(4);
    if (count == 1) {
        headers[0] = topHeader(QStringLiteral("3.1"), QStringLiteral("+"));
        return headers;
    }
    headers[0] = rangeHeader(QStringLiteral("3.1"), b1);
    // With two classes the open one shows the first break itself: a break of 6 gives 6" + here,
    // not 6.1.
    if (count == 2) {
        headers[1] = topHeader(plain(break1), QStringLiteral(" +"));
        return headers;
    }
    headers[1] = rangeHeader(plusTenth(b1), b2);
    if (count == 3) {
        headers[2] = topHeader(pointOne(break2), QStringLiteral("+"));
        return headers;
    }
    headers[2] = rangeHeader(plusTenth(b2), b3);
    headers[3] = topHeader(pointOne(break3), QStringLiteral("+"));
    return headers;
}

QString PhotoSeriesCaption(const QVariant &inventoryType)
{
    // The match is exact and case-sensitive, so "sb" gets the No Type caption like any other
    // unknown text.
    const QString mode = vb::toText(inventoryType);
    if (mode == QLatin1String("SB"))
        return QStringLiteral("Photo Series Inventory - Single Book");
    if (mode == QLatin1String("MB"))
        return QStringLiteral("Photo Series Inventory - Multiple Book");
    return QStringLiteral("Photo Series Inventory - No Type");
}

InventoryLayout LayoutForInventoryType(InventoryKind kind, const QVariant &inventoryType, const QVariant &break1,
                                       const QVariant &break2, const QVariant &break3)
{
    InventoryLayout l;
    // Columns are appended in the order of the calls. A call without a header leaves it unset,
    // which means the column keeps the header it has.
    auto col = [&l](const char *field, bool visible, std::optional<QString> header = std::nullopt) {
        l.plotColumns.append({QString::fromLatin1(field), visible, std::move(header)});
    };
    const char *entryFields[] = {"TrnsSlope", "FuelBedDepth1", "FuelBedDepth2", "FuelBedDepth3", "DuffDepth1",
                                 "DuffDepth2", "ParticleCount0_25", "ParticleCount25_1", "ParticleCount1_3"};

    // This branch returns before the type or the breaks are read. Both branches list the same
    // fields in the same order, hidden ones included, so that a change of kind settles the
    // visibility of each column; a field added to one branch belongs in the other too.
    if (kind == InventoryKind::PlanarIntercept) {
        l.planarIntercept = true;
        l.fileTypeCaption = QStringLiteral("Planar Intercept Inventory");
        l.largeClassCount = 4;
        l.plotGridCaption = QStringLiteral("Plots");
        l.headLines = 2;
        // Set in this branch only, as pieceCountGraphsEnabled is in the other; the one left
        // without a value means that control stays as it is.
        l.pieceCountTabEnabled = false;
        col("PlotNumber", true);
        for (const char *f : entryFields)
            col(f, true);
        col("BookLabel", false);
        col("PhotoLabel", false);
        for (int k = 1; k <= 7; ++k)
            l.plotColumns.append({QStringLiteral("TPABrk%1").arg(k), false, std::nullopt});
        col("HerbTonsPerAcre", true, QStringLiteral("Herb\n(t/ac)"));
        col("WoodyTonsPerAcre", true, QStringLiteral("Shrub\n(t/ac)"));
        col("DuffDepthAvg", false);
        col("FuelBedDepthAvg", false);
        return l;
    }

    l.planarIntercept = false;
    l.fileTypeCaption = PhotoSeriesCaption(inventoryType);
    // LargeClassHeaders counts the classes from the same breaks, so the headers it fills are those
    // of the columns shown below.
    l.largeClassCount = LargeClassCount(vb::toDouble(break1), vb::toDouble(break2), vb::toDouble(break3));
    l.plotGridCaption = QStringLiteral("Plots   (Photo Series Used  0") + Inch + QStringLiteral(" to 3") + Inch
                        + QStringLiteral(" / 3.1") + Inch + QStringLiteral("+ / Live / Duff-Fuel Bed Depths)");
    l.headLines = 4;
    l.pieceGridShown = false;
    l.threePlusLensShown = false;
    l.breaksShown = false;
    l.transectsShown = false;
    l.ageClassShown = false;
    l.importShown = false;
    l.inputsEnabled = false;
    l.loadingTextEnabled = false;
    l.photoReportEnabled = true;
    l.pieceCountGraphsEnabled = false;

    col("PlotNumber", true);
    for (const char *f : entryFields)
        col(f, false);
    col("BookLabel", true);
    col("PhotoLabel", true);
    col("TPABrk1", true, QStringLiteral("0") + Inch + QStringLiteral(" to\n.25") + Inch + QStringLiteral("\n(t/ac)"));
    col("TPABrk2", true, QStringLiteral(".26") + Inch + QStringLiteral(" to\n1") + Inch + QStringLiteral("\n(t/ac)"));
    col("TPABrk3", true, QStringLiteral("1.1") + Inch + QStringLiteral(" to\n3") + Inch + QStringLiteral("\n(t/ac)"));
    const QVector<QString> large = LargeClassHeaders(break1, break2, break3);
    // The large classes sit in TPABrk4 to TPABrk7: with a count of 2, TPABrk4 and TPABrk5 get
    // large[0] and large[1], and the other two are hidden.
    for (int k = 0; k < 4; ++k) {
        const QString field = QStringLiteral("TPABrk%1").arg(k + 4);
        if (k < l.largeClassCount)
            l.plotColumns.append({field, true, large[k]});
        else
            l.plotColumns.append({field, false, std::nullopt});   // keeps its earlier header
    }
    col("HerbTonsPerAcre", true);
    col("WoodyTonsPerAcre", true);
    col("DuffDepthAvg", true);
    col("FuelBedDepthAvg", true);
    return l;
}

}
