/*
 * Builds the column lists of the plot and piece grids and turns cell values into display text.
 * PlotGridColumns copies the set-up's columns, inserts a placeholder, then overrides columns by
 * field name, so the overrides do not depend on positions. PieceGridColumns builds its list from
 * scratch in a fixed order. The masks, widths and formats set here also decide the entry limits
 * and what a cell lets a user type, so changing one affects more than the display.
 */
#include "mainwin/GridColumns.h"
#include "inventory/PlotGridColumns.h"
#include "support/VbConversions.h"

#include <QLocale>
#include <cmath>

namespace brn {

namespace {

// FormatGridValue compares against these names spelled out again, so both places must change
// together.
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

// The set-up stores hidden where the grid stores visible, hence the negation. Locking, cell
// button, default value and header centring keep GridColumn's defaults.
GridColumn FromSetUp(const PlotGridColumn &first)
{
    GridColumn c;
    c.dataField = first.dataField;
    c.caption = first.caption;
    c.numberFormat = first.numberFormat;
    c.editMask = first.editMask;
    c.dataWidth = first.dataWidth;
    c.widthTwips = first.widthTwips;
    c.alignRight = first.alignment == PlotGridColumn::Right;
    c.visible = !first.hidden;
    return c;
}

// The column bound to field; the set-up's column list holds every field named here.
GridColumn &ColumnNamed(GridColumns &columns, const QString &field)
{
    // The returned reference points into the list and must not be used after a column is added or
    // inserted.
    const int index = ColumnOfField(columns, field);
    Q_ASSERT(index >= 0);
    return columns[index];
}

// What the window's initialization sets on a plot-grid column: the caption (empty: kept),
// the number format (empty: kept), the mask (set, an empty one included), data width,
// width in twips (0: kept) and right-aligned cells.
void Reset(GridColumns &columns, const QString &field, const QString &caption, const QString &format,
           const QString &mask, int dataWidth, double width)
{
    GridColumn &c = ColumnNamed(columns, field);
    if (!caption.isEmpty())
        c.caption = caption;
    if (!format.isEmpty())
        c.numberFormat = format;
    // Unlike caption and format, an empty mask is not skipped: it clears one that came from the
    // set-up. A data width of 0 likewise removes the length cap.
    c.editMask = mask;
    c.dataWidth = dataWidth;
    if (width > 0)
        c.widthTwips = width;
    c.alignRight = true;
}

}

GridColumns PlotGridColumns()
{
    // The columns, their order and fields are SetUpPlotGrid's; the window adds the
    // placeholder behind ID and then resets, by field, what it shows differently.
    GridColumns cols;
    for (const PlotGridColumn &first : SetUpPlotGrid().columns)
        cols << FromSetUp(first);
    // Having no field name, the placeholder is never found by ColumnOfField and gets no entry
    // limit. It moves every column after ID one place to the right of its set-up position.
    GridColumn placeholder;
    placeholder.visible = false;
    placeholder.headCentred = false;
    cols.insert(1, placeholder);

    const QString none;
    const QString hash5 = QStringLiteral("#####");
    const QString hash3 = QStringLiteral("###");
    Reset(cols, QStringLiteral("PlotNumber"), QStringLiteral("Plot\nID"), General, hash5, 5, 500);
    Reset(cols, QStringLiteral("TrnsSlope"), QStringLiteral("Slope"), General, none, 3, 0);
    const double fuelBedWidth = 884.9;
    // The first header lines of the three depth columns read across as one title, "Fuel Bed -
    // Depth - (Inches)", with the transect number below. The empty format here keeps the set-up's
    // own.
    Reset(cols, QStringLiteral("FuelBedDepth1"), QStringLiteral("<--Fuel Bed\n1"), none, none, 2, fuelBedWidth);
    Reset(cols, QStringLiteral("FuelBedDepth2"), QStringLiteral("- Depth -\n2"), General, none, 2, fuelBedWidth);
    Reset(cols, QStringLiteral("FuelBedDepth3"), QStringLiteral(" (Inches)-->\n3"), General, none, 2, fuelBedWidth);
    const QString oneDecimal = QStringLiteral("#0.0");
    // The format affects display only. The decimal point counts toward the width of 4, so "12.5"
    // just fits.
    Reset(cols, QStringLiteral("DuffDepth1"), QStringLiteral("<-Duff Depth\n1"), oneDecimal, none, 4, 1000);
    Reset(cols, QStringLiteral("DuffDepth2"), QStringLiteral("(Inches)->\n2"), oneDecimal, none, 4, 1000);
    // The first lines of these three captions again form one title, and the second lines give each
    // size class. The mask makes the cells whole-number cells of at most 999, whatever the stored
    // type.
    Reset(cols, QStringLiteral("ParticleCount0_25"),
          QStringLiteral("<--Particle\n0") + Inch + QStringLiteral(" to .25") + Inch, General, hash3, 3, 900);
    Reset(cols, QStringLiteral("ParticleCount25_1"),
          QStringLiteral("Count ----\n.26") + Inch + QStringLiteral(" to 1") + Inch, General, hash3, 3, 900);
    Reset(cols, QStringLiteral("ParticleCount1_3"),
          QStringLiteral("------------->\n1.1") + Inch + QStringLiteral(" to 3") + Inch, General, hash3, 3, 900);

    // The book and photo labels are chosen in the photo dialog through their cell buttons.
    const std::pair<const char *, double> labels[] = {{"Book", 4000}, {"Photo", 2000}};
    // The pairs name the fields BookLabel and PhotoLabel. Being cell-button columns, they are also
    // left out of the entry limits.
    for (const auto &[name, width] : labels) {
        GridColumn &c = ColumnNamed(cols, QString::fromLatin1(name) + QStringLiteral("Label"));
        c.caption = QString::fromLatin1(name);
        c.dataWidth = 0;
        c.widthTwips = width;
        c.alignRight = false;
        c.locked = true;
        c.cellButton = true;
        // An empty string is still a valid QVariant, so a new row gets an empty text here instead
        // of no default.
        c.defaultValue = QString();
    }
    for (int k = 1; k <= 7; ++k)
        Reset(cols, QStringLiteral("TPABrk%1").arg(k), none, Standard, none, 7, 670);
    Reset(cols, QStringLiteral("HerbTonsPerAcre"), QStringLiteral("\nHerb\n(t/ac)"), Standard, none, 7, 700);
    Reset(cols, QStringLiteral("WoodyTonsPerAcre"), QStringLiteral("\nShrub\n(t/ac)"), Standard, none, 7, 700);
    // Reset does not touch visibility, so hiding is a separate step.
    ColumnNamed(cols, QStringLiteral("WoodyTonsPerAcre")).visible = false;
    Reset(cols, QStringLiteral("DuffDepthAvg"), QStringLiteral("Average\nDuff\nDepth\n(Inches)"), Standard, none, 7, 750);
    Reset(cols, QStringLiteral("FuelBedDepthAvg"), QStringLiteral("Average\nFuel Bed\nDepth\n(Inches)"), Standard, none,
          7, 750);
    return cols;
}

// The result has one entry per entry of columns, in the same order. Positions are looked up in a
// fresh set-up layout by field name, because the placeholder has shifted the grid's own indexes:
// PlotNumber is at 2 in the grid but at 1 in the set-up.
QVector<bool> PlotColumnGate(const GridColumns &columns, InventoryKind kind)
{
    // By the set-up's positions: 1 to 10 are the planar-intercept entry columns, 1 and 11
    // to 23 the photo-series ones. The herb and shrub loadings are entered in both kinds.
    const PlotGridLayout first = SetUpPlotGrid();
    const auto liveFuel = [](const QString &field) {
        return field.compare(QLatin1String("HerbTonsPerAcre"), Qt::CaseInsensitive) == 0
               || field.compare(QLatin1String("WoodyTonsPerAcre"), Qt::CaseInsensitive) == 0;
    };
    QVector<bool> passes(columns.size(), false);
    for (int i = 0; i < columns.size(); ++i) {
        const QString &field = columns[i].dataField;
        const int position = field.isEmpty() ? -1 : first.columnOf(field);
        if (position < 1)
            continue;   // the key, the placeholder and fields the set-up has no column for
        // The live-fuel fields and position 1 pass first, for every kind; only the rest depend on
        // the inventory kind.
        passes[i] = liveFuel(field) || position == 1
                    || (kind == InventoryKind::PlanarIntercept ? position <= 10 : position >= 11);
    }
    return passes;
}

// The order fixes the indexes: 13 window fields at 0 to 12, then a diameter and a length column
// for each k, at 11 + 2k and 12 + 2k, then the species code. Dia3 is thus at 17 and Len3 at 18.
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
    // Index 2 is the place of Species in windowFields, so the two must stay in step. The reference
    // is finished with before more columns are appended, which could move the list's storage.
    GridColumn &species = cols[2];
    species.locked = true;       // filled only through its cell button
    species.cellButton = true;
    species.widthTwips = 1800;

    for (int k = 1; k <= 20; ++k) {
        GridColumn dia = column(QStringLiteral("Dia%1").arg(k), QStringLiteral("D%1").arg(k), General, 2,
                                k <= 9 ? 350 : 400, true);
        // The mask restricts diameters from the fourth on to whole numbers. The first three have
        // none, so their field's stored type decides whether a decimal point is taken.
        if (k >= 4)
            dia.editMask = QStringLiteral("##");
        cols << dia;
        GridColumn len = column(QStringLiteral("Len%1").arg(k), QStringLiteral("L%1").arg(k), General, 3, 400, true);
        len.editMask = QStringLiteral("###");
        len.visible = false;
        cols << len;
    }
    // A second column on SpeciesCode, already at index 3; ColumnOfField returns that earlier one.
    GridColumn sc = column(QStringLiteral("SpeciesCode"), QStringLiteral("SC"), QString(), 6, 0, true);
    sc.visible = false;
    cols << sc;
    return cols;
}

int ColumnOfField(const GridColumns &columns, const QString &field)
{
    // The first match wins. Placeholders are skipped, so asking for an empty field name gives -1.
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
    // A text is shown as stored even in a column with a number format.
    if (!numeric || numberFormat.isEmpty())
        return value.toString();
    const double v = value.toDouble();
    const QLocale c = QLocale::c();
    if (numberFormat == QLatin1String("General Number"))
        return QString::number(v, 'g', 15);
    if (numberFormat == QLatin1String("Standard")) {
        // The C locale leaves out group separators by default; resetting the options brings them
        // back, so 1234.5 shows as 1,234.50. "Fixed" below shows 1234.50.
        QLocale grouped = c;
        grouped.setNumberOptions(QLocale::DefaultNumberOptions);
        return grouped.toString(v, 'f', 2);
    }
    if (numberFormat == QLatin1String("Fixed"))
        return c.toString(v, 'f', 2);
    if (numberFormat == QLatin1String("#0.0"))
        return c.toString(v, 'f', 1);
    // Rounding first takes halves away from zero, so 2.5 shows as 3.
    if (numberFormat == QLatin1String("##0"))
        return c.toString(std::round(v), 'f', 0);
    // A format not handled above falls back to the plain value.
    return value.toString();
}

int TwipsToPixels(double twips, double logicalDpi)
{
    // For example, 500 twips at 96 dpi are 33.3 and give 33 pixels.
    return int(std::lround(twips * logicalDpi / 1440.0));
}

}
