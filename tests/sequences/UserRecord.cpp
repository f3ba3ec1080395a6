/*
 * Reads an inventory file into the same record type that holds what the user entered, and lists
 * where the two differ. ReadInventoryFile builds that record through queries of its own;
 * CompareFileWithRecord calls it, then walks the plots in both directions, matching them by key.
 * An empty number is NaN throughout, and SameNumber treats two of them as equal. The photo rules,
 * ChoiceValues and ExpectedPhotoLabel, work out from the chosen photos what a plot's combined
 * label must be. The field lists fix both the column order of the queries and the keys of the
 * value and label maps.
 */
#include "UserRecord.h"
#include "PlainSqlite.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace seq {

// Two empty values match, an empty one and a number do not. The tolerance scales with b but never
// falls below 1e-9: for b = 2000 a difference of 0.000002 passes, for b = 0.5 only 0.000000001.
bool SameNumber(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

QString NumberText(double v)
{
    return std::isnan(v) ? QStringLiteral("(empty)") : QLocale::c().toString(v, 'g', 12);
}

// Orders by species, then diameter, then length. CompareFileWithRecord sorts both piece lists this
// way, so the order in which pieces were entered does not count as a difference.
bool Piece::operator<(const Piece &o) const
{
    if (species != o.species)
        return species < o.species;
    if (dia != o.dia)
        return dia < o.dia;
    return len < o.len;
}

bool Piece::operator==(const Piece &o) const
{
    return species == o.species && SameNumber(dia, o.dia) && SameNumber(len, o.len);
}

// The pointer leads into the plots list itself: appending to or removing from the list can leave
// it dangling, so look the plot up again afterwards. Null when no plot has the key.
PlotRecord *InventoryRecord::plot(qint64 id)
{
    for (PlotRecord &p : plots)
        if (p.id == id)
            return &p;
    return nullptr;
}

int InventoryRecord::indexOf(qint64 id) const
{
    for (int i = 0; i < plots.size(); ++i)
        if (plots[i].id == id)
            return i;
    return -1;
}

// The order matters to ReadInventoryFile, which takes the i-th name from result column 3 + i. The
// names are also the keys of PlotRecord::values, and the photo names must match the keys
// ChoiceValues writes, as map keys are case-sensitive.
const QStringList &PlotFields(Kind kind)
{
    static const QStringList intercept{"TrnsSlope", "FuelBedDepth1", "FuelBedDepth2", "FuelBedDepth3", "DuffDepth1",
                                       "DuffDepth2", "ParticleCount0_25", "ParticleCount25_1", "ParticleCount1_3",
                                       "HerbTonsPerAcre", "woodyTonsPerAcre"};
    static const QStringList photo{"TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7",
                                   "DuffDepthAvg", "FuelBedDepthAvg", "HerbTonsPerAcre", "woodyTonsPerAcre"};
    return kind == Kind::Intercept ? intercept : photo;
}

// ExpectedPhotoLabel relies on this order: positions 0 to 2 go with the groups fine, large and
// live, position 3 with the depths.
const QStringList &SourceLabelFields()
{
    static const QStringList fields{"TPA1PhotoLabel", "tpa4photolabel", "herbphotolabel", "Duffavgphotolabel"};
    return fields;
}

// Negative amounts become 0, except the three fine classes, which are passed on as they are. A
// group name other than the three handled here gives an empty map.
QMap<QString, double> ChoiceValues(const PhotoValues &photo, const QString &group, bool multipleBooks)
{
    QMap<QString, double> v;
    if (group == QLatin1String("fine")) {
        for (int k = 0; k < 3; ++k)
            v[QStringLiteral("TPABrk%1").arg(k + 1)] = photo.fine[k];
        v[QStringLiteral("DuffDepthAvg")] = std::max(0.0, photo.duff);   // the depths come with 0-3"
        v[QStringLiteral("FuelBedDepthAvg")] = std::max(0.0, photo.fuelbed);
    } else if (group == QLatin1String("large")) {
        // With multiple books the four large classes are added up into TPABrk4 and the other three
        // are set to 0. Large values of 1.5, 2, -1 and 0.5 give TPABrk4 = 4 and zeros; with a
        // single book they give 1.5, 2, 0 and 0.5 in TPABrk4 to TPABrk7.
        double sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += std::max(0.0, photo.large[k]);
        for (int k = 0; k < 4; ++k)
            v[QStringLiteral("TPABrk%1").arg(k + 4)] =
                multipleBooks ? (k == 0 ? sum : 0.0) : std::max(0.0, photo.large[k]);
    } else if (group == QLatin1String("live")) {
        v[QStringLiteral("HerbTonsPerAcre")] = std::max(0.0, photo.herb);
        v[QStringLiteral("woodyTonsPerAcre")] = std::max(0.0, photo.shrub);
    }
    return v;
}

// The fine group names two label fields because its photo also supplies the depths. Any name other
// than "fine" or "large" gets the live label field.
QStringList ChoiceLabels(const QString &group)
{
    if (group == QLatin1String("fine"))
        return {QStringLiteral("TPA1PhotoLabel"), QStringLiteral("Duffavgphotolabel")};
    if (group == QLatin1String("large"))
        return {QStringLiteral("tpa4photolabel")};
    return {QStringLiteral("herbphotolabel")};
}

// Works from the plot's values and source labels alone and does not look at its stored PhotoLabel,
// so the result can be held against that.
QString ExpectedPhotoLabel(const PlotRecord &plot, const QMap<QString, PhotoValues> &photos, bool multipleBooks)
{
    QStringList labels;
    for (const QString &field : SourceLabelFields()) {
        const QString label = plot.labels.value(field).trimmed();
        // One group without a label, or with a label not among the photos, is enough to give no
        // combined label.
        if (label.isEmpty() || !photos.contains(label))
            return QString();
        labels << label;
    }
    bool differs = false;
    const QString groups[4] = {QStringLiteral("fine"), QStringLiteral("large"), QStringLiteral("live"), QString()};
    for (int g = 0; g < 3; ++g) {
        const QMap<QString, double> chosen = ChoiceValues(photos[labels[g]], groups[g], multipleBooks);
        for (auto it = chosen.begin(); it != chosen.end(); ++it) {
            if (it.key().endsWith(QLatin1String("Avg")))
                continue;   // the depths follow the depths' own photo below
            // A value missing from the plot reads as NaN, which differs from any number and so
            // brings the "*".
            differs = differs || !SameNumber(plot.values.value(it.key(), NAN), it.value());
        }
    }
    const PhotoValues &depths = photos[labels[3]];
    differs = differs || !SameNumber(plot.values.value(QStringLiteral("DuffDepthAvg"), NAN), std::max(0.0, depths.duff))
              || !SameNumber(plot.values.value(QStringLiteral("FuelBedDepthAvg"), NAN), std::max(0.0, depths.fuelbed));
    // Four labels A, A, A, A give "A"; A, B, A, A give "A/B/A/A". The "*" is added once at the
    // end, however many values differ.
    const bool allSame = std::all_of(labels.begin(), labels.end(), [&](const QString &l) { return l == labels[0]; });
    return (allSame ? labels[0] : labels.join(u'/')) + (differs ? QStringLiteral("*") : QString());
}

namespace {

// Turns a database value into a number, with NaN for null, blank text and text that is no number.
double number(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return NAN;
    bool ok = false;
    const double d = v.toString().trimmed().isEmpty() ? NAN : QLocale::c().toDouble(v.toString().trimmed(), &ok);
    // Values stored as numbers are returned directly; the parsed text counts only for other types,
    // such as a number kept in a text column.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return ok ? d : NAN;
}

// Gives the names in double quotes with commas between them, ready to stand in a SELECT: Dia1 and
// Len1 become "Dia1","Len1".
QString fieldList(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &f : fields)
        quoted << u'"' + f + u'"';
    return quoted.join(u',');
}

}

// Fills a local record and assigns it to into at the end, so a false return leaves into unchanged.
bool ReadInventoryFile(const QString &path, Kind kind, InventoryRecord &into, QString *error)
{
    PlainSqlite db(path);
    if (!db.isOpen()) {
        if (error)
            *error = db.error();
        return false;
    }
    InventoryRecord r;
    r.kind = kind;
    r.file = path;
    // The code below picks columns by position: 0 is the site, 1 to 4 the transect lengths, 5 to 7
    // the class breaks, 8 the mode. Change the list and the indexes together.
    const QList<QVariantList> area = db.rows(QStringLiteral(
        "SELECT LocationName, TrnsLen0_25, TrnsLen25_1, TrnsLen1_3, TrnsLen3, Lrgebrk1, Lrgebrk2, Lrgebrk3, InventoryType"
        " FROM InventoryArea"));
    if (area.size() != 1) {
        if (error)
            *error = QStringLiteral("the file has %1 area rows (%2)").arg(area.size()).arg(db.error());
        return false;
    }
    r.site = area[0][0].toString().trimmed();
    for (int i = 0; i < 4; ++i)
        r.lengths[i] = number(area[0][1 + i]);
    for (int i = 0; i < 3; ++i) {
        // An empty break is read as 0, the value a new record starts with, while an empty transect
        // length stays NaN.
        const double b = number(area[0][5 + i]);
        r.breaks[i] = std::isnan(b) ? 0 : b;
    }
    r.mode = area[0][8].toString().trimmed();
    const QStringList fields = PlotFields(kind);
    // Columns 0 to 2 are key, number and photo label. The 11 fields of either kind follow in 3 to
    // 13, and the four source labels in 14 to 17.
    const QList<QVariantList> plots = db.rows(QStringLiteral("SELECT ID, PlotNumber, PhotoLabel, %1, %2 FROM Plot ORDER BY ID")
                                                  .arg(fieldList(fields), fieldList(SourceLabelFields())));
    for (const QVariantList &row : plots) {
        PlotRecord p;
        p.id = row[0].toLongLong();
        p.number = number(row[1]);
        // Kept untrimmed, unlike the source labels, so that the photo-mark check compares the
        // exact text.
        p.labels[QStringLiteral("PhotoLabel")] = row[2].toString();
        for (int i = 0; i < fields.size(); ++i)
            p.values[fields[i]] = number(row[3 + i]);
        for (int i = 0; i < SourceLabelFields().size(); ++i)
            p.labels[SourceLabelFields()[i]] = row[3 + fields.size() + i].toString().trimmed();
        r.plots << p;
    }
    // Each piece row has 20 diameter and length pairs after PlotID and Species: Dia1 and Len1 are
    // columns 2 and 3, Dia20 and Len20 columns 40 and 41.
    QStringList pieceFields{QStringLiteral("PlotID"), QStringLiteral("Species")};
    for (int k = 1; k <= 20; ++k)
        pieceFields << QStringLiteral("Dia%1").arg(k) << QStringLiteral("Len%1").arg(k);
    for (const QVariantList &row : db.rows(QStringLiteral("SELECT %1 FROM Material3Plus").arg(fieldList(pieceFields)))) {
        // Looked up afresh for each row, because the append below may move the plots in memory.
        PlotRecord *p = r.plot(row[0].toLongLong());
        for (int k = 0; k < 20; ++k) {
            const double dia = number(row[2 + 2 * k]);
            // An empty or zero diameter means an unused slot. Later slots are still read, so gaps
            // within a row do no harm.
            if (std::isnan(dia) || dia == 0)
                continue;
            const double len = number(row[3 + 2 * k]);
            const Piece piece{row[1].toString().trimmed(), dia, std::isnan(len) ? 0 : len};
            if (p)
                p->pieces << piece;
            else {
                // Pieces of no plot: kept under key 0, which no plot has.
                if (!r.plot(0))
                    r.plots << PlotRecord{};
                r.plot(0)->pieces << piece;
            }
        }
    }
    into = r;
    return true;
}

// Returns an empty list when nothing differs. Each finding carries the name of its check.
QList<Finding> CompareFileWithRecord(const QString &path, const InventoryRecord &record,
                                     const QMap<QString, PhotoValues> &photos, const QSet<QString> &known)
{
    QList<Finding> found;
    InventoryRecord file;
    QString error;
    // Without a readable file there is nothing to compare, so this is the sole finding.
    if (!ReadInventoryFile(path, record.kind, file, &error))
        return {{QStringLiteral("file-readable"), QStringLiteral("the file %1 cannot be read: %2").arg(path, error)}};
    const bool photo = record.kind == Kind::Photo;
    if (record.siteKnown && file.site != record.site.trimmed())
        found << Finding{QStringLiteral("file-area"),
                         QStringLiteral("site: file \"%1\", typed \"%2\"").arg(file.site, record.site.trimmed())};
    // Transect lengths are compared for intercept inventories only, and only while the record
    // knows them.
    if (!photo && record.lengthsKnown)
        for (int i = 0; i < 4; ++i)
            if (!SameNumber(file.lengths[i], record.lengths[i]))
                found << Finding{QStringLiteral("file-area"), QStringLiteral("transect length %1: file %2, typed %3")
                                                                  .arg(i + 1).arg(NumberText(file.lengths[i]), NumberText(record.lengths[i]))};
    for (int i = 0; i < 3; ++i)
        if (!SameNumber(file.breaks[i], record.breaks[i]))
            found << Finding{QStringLiteral("file-area"), QStringLiteral("class break %1: file %2, inventory's %3")
                                                              .arg(i + 1).arg(NumberText(file.breaks[i]), NumberText(record.breaks[i]))};
    for (const PlotRecord &expected : record.plots) {
        const PlotRecord *stored = file.plot(expected.id);
        const QString name = QStringLiteral("plot %1 (key %2)").arg(NumberText(expected.number)).arg(expected.id);
        if (!stored) {
            found << Finding{QStringLiteral("file-plots"), name + QStringLiteral(" is not in the file")};
            continue;
        }
        // A plot passed over must still be in the file; only its contents go unchecked.
        if (expected.passOver)
            continue;
        if (!SameNumber(stored->number, expected.number))
            found << Finding{QStringLiteral("file-plot-values"), name + QStringLiteral(": plot number in the file %1")
                                                                     .arg(NumberText(stored->number))};
        // Driven by the record: only fields it holds are compared, and one the file's plot lacks
        // counts as empty.
        for (auto it = expected.values.begin(); it != expected.values.end(); ++it)
            if (!SameNumber(stored->values.value(it.key(), NAN), it.value()))
                found << Finding{QStringLiteral("file-plot-values"),
                                 QStringLiteral("%1 %2: file %3, entered and accepted %4")
                                     .arg(name, it.key(), NumberText(stored->values.value(it.key(), NAN)), NumberText(it.value()))};
        if (photo)
            for (const QString &field : SourceLabelFields())
                if (stored->labels.value(field) != expected.labels.value(field).trimmed())
                    found << Finding{QStringLiteral("file-plot-values"),
                                     QStringLiteral("%1 %2: file \"%3\", accepted \"%4\"")
                                         .arg(name, field, stored->labels.value(field), expected.labels.value(field))};
        // Sorted copies make the comparison independent of order but not of number: a piece
        // entered twice must be stored twice.
        QList<Piece> a = stored->pieces, b = expected.pieces;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b) {
            auto text = [](const QList<Piece> &pieces) {
                QStringList t;
                for (const Piece &p : pieces)
                    t << QStringLiteral("%1 %2/%3").arg(p.species, NumberText(p.dia), NumberText(p.len));
                return t.join(QStringLiteral(", "));
            };
            found << Finding{QStringLiteral("file-pieces"),
                             QStringLiteral("%1 pieces: file [%2], entered [%3]").arg(name, text(a), text(b))};
        }
    }
    // The opposite direction: plots the file has and the record does not. Key 0 is the entry
    // ReadInventoryFile makes for pieces without a plot.
    for (const PlotRecord &stored : file.plots)
        if (record.indexOf(stored.id) < 0)
            found << Finding{QStringLiteral("file-plots"),
                             stored.id == 0 ? QStringLiteral("the file holds pieces of no plot")
                                            : QStringLiteral("the file holds plot %1 (key %2), which nobody added or kept")
                                                  .arg(NumberText(stored.number)).arg(stored.id)};
    // The mark of each plot whose four groups have a chosen photo, from the file's own values.
    if (photo && !known.contains(QStringLiteral("photo-mark")))
        for (const PlotRecord &stored : file.plots) {
            const PlotRecord *expected = record.plot(stored.id);
            if (expected && expected->passOver)
                continue;
            // The values and source labels come from the file's plot, so this tests whether the
            // file agrees with itself; the record supplies only the mode and the passOver flag.
            const QString label = ExpectedPhotoLabel(stored, photos, record.mode == QLatin1String("MB"));
            if (!label.isEmpty() && stored.labels.value(QStringLiteral("PhotoLabel")) != label)
                found << Finding{QStringLiteral("photo-mark"),
                                 QStringLiteral("plot %1: the file's photo label is \"%2\", its values and photos give \"%3\"")
                                     .arg(NumberText(stored.number), stored.labels.value(QStringLiteral("PhotoLabel")), label)};
        }
    return found;
}

}
