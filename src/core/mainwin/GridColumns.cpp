#include "mainwin/GridColumns.h"
#include "support/VbConversions.h"

#include <QLocale>
#include <cmath>

namespace brn {

namespace {

const QString General = QStringLiteral("General Number");
const QString Standard = QStringLiteral("Standard");
const QChar Inch = QLatin1Char('"');

GridColumn column(const QString &field, const QString &caption, const QString &format, int dataWidth,
                  double width, bool right)
{
    GridColumn c;
    c.dataField = field;
    c.caption = caption;
    c.numberFormat = format;
    c.dataWidth = dataWidth;
    c.widthTwips = width;
    c.alignRight = right;
    return c;
}

}

GridColumns PlotGridColumns()
{
    GridColumns cols;
    GridColumn id = column(QStringLiteral("ID"), QStringLiteral("ID"), QString(), 2, 0, false);
    id.visible = false;
    cols << id;

    GridColumn placeholder;
    placeholder.visible = false;
    placeholder.headCentred = false;
    cols << placeholder;

    GridColumn plot = column(QStringLiteral("PlotNumber"), QStringLiteral("Plot\nID"), General, 5, 500, true);
    plot.editMask = QStringLiteral("#####");
    cols << plot;
    cols << column(QStringLiteral("TrnsSlope"), QStringLiteral("Slope"), General, 3, 600, true);

    const double fuelBedWidth = 884.9;
    cols << column(QStringLiteral("FuelBedDepth1"), QStringLiteral("<--Fuel Bed\n1"), General, 2, fuelBedWidth, true);
    cols << column(QStringLiteral("FuelBedDepth2"), QStringLiteral("- Depth -\n2"), General, 2, fuelBedWidth, true);
    cols << column(QStringLiteral("FuelBedDepth3"), QStringLiteral(" (Inches)-->\n3"), General, 2, fuelBedWidth, true);

    cols << column(QStringLiteral("DuffDepth1"), QStringLiteral("<-Duff Depth\n1"), QStringLiteral("#0.0"), 4, 1000, true);
    cols << column(QStringLiteral("DuffDepth2"), QStringLiteral("(Inches)->\n2"), QStringLiteral("#0.0"), 4, 1000, true);

    const QString counts[3][2] = {
        {QStringLiteral("ParticleCount0_25"), QStringLiteral("<--Particle\n0") + Inch + QStringLiteral(" to .25") + Inch},
        {QStringLiteral("ParticleCount25_1"), QStringLiteral("Count ----\n.26") + Inch + QStringLiteral(" to 1") + Inch},
        {QStringLiteral("ParticleCount1_3"), QStringLiteral("------------->\n1.1") + Inch + QStringLiteral(" to 3") + Inch},
    };
    for (const auto &c : counts) {
        GridColumn count = column(c[0], c[1], General, 3, 900, true);
        count.editMask = QStringLiteral("###");
        cols << count;
    }

    GridColumn book = column(QStringLiteral("BookLabel"), QStringLiteral("Book"), QString(), 0, 4000, false);
    book.locked = true;
    book.cellButton = true;
    book.defaultValue = QString();
    cols << book;
    GridColumn photo = column(QStringLiteral("PhotoLabel"), QStringLiteral("Photo"), QString(), 0, 2000, false);
    photo.locked = true;
    photo.cellButton = true;
    photo.defaultValue = QString();
    cols << photo;

    for (int k = 1; k <= 7; ++k)
        cols << column(QStringLiteral("TPABrk%1").arg(k), QStringLiteral("TPABrk%1").arg(k), Standard, 7, 670, true);

    cols << column(QStringLiteral("HerbTonsPerAcre"), QStringLiteral("\nHerb\n(t/ac)"), Standard, 7, 700, true);
    GridColumn shrub = column(QStringLiteral("WoodyTonsPerAcre"), QStringLiteral("\nShrub\n(t/ac)"), Standard, 7, 700, true);
    shrub.visible = false;
    cols << shrub;
    cols << column(QStringLiteral("DuffDepthAvg"), QStringLiteral("Average\nDuff\nDepth\n(Inches)"), Standard, 7, 750, true);
    cols << column(QStringLiteral("FuelBedDepthAvg"), QStringLiteral("Average\nFuel Bed\nDepth\n(Inches)"), Standard, 7, 750, true);
    return cols;
}

GridColumns PieceGridColumns()
{
    GridColumns cols;
    const char *windowFields[] = {"ID", "PlotID", "Species", "SpeciesCode", "ChangedDate",
                                  "TPABkr4", "TPABkr5", "TPABkr6", "TPABkr7",
                                  "CFPABrk4", "CFPABrk5", "CFPABrk6", "CFPABrk7"};
    for (const char *f : windowFields) {
        GridColumn c;
        c.dataField = QString::fromLatin1(f);
        c.caption = c.dataField;
        c.visible = c.dataField == QLatin1String("Species");
        cols << c;
    }
    GridColumn &species = cols[2];
    species.locked = true;       // filled only through its cell button
    species.cellButton = true;
    species.widthTwips = 1800;

    for (int k = 1; k <= 20; ++k) {
        GridColumn dia = column(QStringLiteral("Dia%1").arg(k), QStringLiteral("D%1").arg(k), General, 2,
                                k <= 9 ? 350 : 400, true);
        if (k >= 4)
            dia.editMask = QStringLiteral("##");
        cols << dia;
        GridColumn len = column(QStringLiteral("Len%1").arg(k), QStringLiteral("L%1").arg(k), General, 3, 400, true);
        len.editMask = QStringLiteral("###");
        len.visible = false;
        cols << len;
    }
    GridColumn sc = column(QStringLiteral("SpeciesCode"), QStringLiteral("SC"), QString(), 6, 0, true);
    sc.visible = false;
    cols << sc;
    return cols;
}

int ColumnOfField(const GridColumns &columns, const QString &field)
{
    for (int i = 0; i < columns.size(); ++i)
        if (!columns[i].dataField.isEmpty() && columns[i].dataField.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString FormatGridValue(const QVariant &value, const QString &numberFormat)
{
    if (vb::isNull(value))
        return QString();
    const QMetaType::Type type = QMetaType::Type(value.typeId());
    const bool numeric = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
                         || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong;
    if (!numeric || numberFormat.isEmpty())
        return value.toString();
    const double v = value.toDouble();
    const QLocale c = QLocale::c();
    if (numberFormat == QLatin1String("General Number"))
        return QString::number(v, 'g', 15);
    if (numberFormat == QLatin1String("Standard")) {
        QLocale grouped = c;
        grouped.setNumberOptions(QLocale::DefaultNumberOptions);
        return grouped.toString(v, 'f', 2);
    }
    if (numberFormat == QLatin1String("Fixed"))
        return c.toString(v, 'f', 2);
    if (numberFormat == QLatin1String("#0.0"))
        return c.toString(v, 'f', 1);
    if (numberFormat == QLatin1String("##0"))
        return c.toString(std::round(v), 'f', 0);
    return value.toString();
}

int TwipsToPixels(double twips, double logicalDpi)
{
    return int(std::lround(twips * logicalDpi / 1440.0));
}

}
