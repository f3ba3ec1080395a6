#pragma once
#include "calc/CalcInputs.h"
#include "calc/CalcResult.h"
#include "inventory/InventoryKind.h"
#include "support/TestProgramFolder.h"

#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

// Equal to about twelve significant digits (results go through a few roundings).
inline bool nearlyEqual(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-12 * std::max({1.0, std::abs(actual), std::abs(expected)});
}

#define COMPARE_NEAR(actual, expected)                                                                    \
    do {                                                                                                  \
        const double a_ = (actual), e_ = (expected);                                                      \
        QVERIFY2(nearlyEqual(a_, e_), qPrintable(QStringLiteral("%1 is %2, expected %3")                  \
                                                     .arg(QStringLiteral(#actual)).arg(a_, 0, 'g', 17)  \
                                                     .arg(e_, 0, 'g', 17)));                              \
    } while (false)

// A small inventory in a private program folder, calculated against a lookup table whose
// species rows all differ, so a wrong row changes a result:
//   row r: code "2rr" (200 + r), text "Species r",
//   SpGravitySizeCls_k = r/100 + k/1000,
//   SlashDSqrSizeCls_k = 100k + r, NonSlashDSqrSizeCls_k = 100k + 50 + r,
//   FlgeClass_c = c + r/100.
class CalcFixture {
public:
    explicit CalcFixture(brn::InventoryKind kind = brn::InventoryKind::PlanarIntercept, int speciesRows = 26);

    static double gravity(int row, int sizeClass) { return row / 100.0 + sizeClass / 1000.0; }
    static double slashCoefficient(int row, int sizeClass) { return 100 * sizeClass + row; }
    static double nonSlashCoefficient(int row, int sizeClass) { return 100 * sizeClass + 50 + row; }
    static double foliage(int row, int column) { return column + row / 100.0; }
    static QString speciesText(int row) { return QStringLiteral("Species %1").arg(row); }
    static QString speciesCode(int row) { return QString::number(200 + row); }

    // Changes one lookup value of a species row (1-based, stored order).
    void setSpecies(int row, const QString &field, const QVariant &value);
    void setArea(const QVariantMap &fields);
    qint64 addPlot(const QVariantMap &fields);
    // One piece row; diameters and lengths fill Dia1.. and Len1.. in order.
    qint64 addPieces(qint64 plotId, const QVariant &species, const QList<double> &diameters,
                     const QList<double> &lengths = {});

    brn::CalcResult calculate(const brn::CalcInputs &inputs);
    brn::CalcResult calculate();   // age class from the record, chinkapin, no log lengths

    QVariant value(const QString &table, const QString &field, qint64 rowId = 1) const;
    double number(const QString &table, const QString &field, qint64 rowId = 1) const;
    // Every row of the three inventory tables, to compare whole inventories.
    QList<QVariantList> snapshot() const;

    TestProgramFolder folder;
    brn::AppState &state;
};
