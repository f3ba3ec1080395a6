/*
 * Builds SQLite inventory files in two older table layouts and reads databases back in forms a
 * test can compare. A writer replaces the file at its path, creates the tables of its layout, adds
 * one area row, then the plots, then the pieces, which name their plot by its ID. Two writers
 * store hand-picked rows; the two that take a plot count derive their values from the row's
 * position, so the same count gives the same rows. The readers return raw bytes, lists of values
 * or text, and the text forms keep Null, numbers and strings apart.
 */
#include "OlderInventories.h"
#include "inventory/Connection.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

using brn::Connection;

namespace olderinventories {

namespace {

// Leaves db open on a database without tables. An earlier file at the path is deleted and a
// zero-length one put in its place, which SQLite opens as an empty database, so the CREATE TABLE
// statements that follow meet no table of the same name. The reference returned is the caller's
// own db.
Connection &create(Connection &db, const QString &path)
{
    QFile::remove(path);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.close();
    db.open(path);
    return db;
}

// The values are bound by position: they must stand in the order of columns and be as many. Table
// and column names go into the SQL as they are, so they must be plain identifiers.
void insert(const Connection &db, const QString &table, const QStringList &columns, const QVariantList &values)
{
    // One question mark is made per column, so three columns give VALUES (?,?,?). The three texts
    // are put in by a single arg call, which does not search a text already inserted for further
    // place markers.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
            values);
}

// Column definitions for a numbered series: prefix dia, count 2 and type REAL give "dia1 REAL,
// dia2 REAL". Numbering starts at 1, and a count of 0 gives an empty text.
QString numbered(const QString &prefix, int count, const QString &type)
{
    QStringList parts;
    for (int i = 1; i <= count; ++i)
        parts << QStringLiteral("%1%2 %3").arg(prefix).arg(i).arg(type);
    return parts.join(QStringLiteral(", "));
}

}

namespace {

// PLOT.ID is a plain INTEGER column, not a key, so the table accepts repeated, Null and fractional
// IDs, which writeManyVersion2 stores. SQLite's integer affinity also keeps a text such as x100 in
// plotid as text. The version row is left to the caller, unlike in createEarlierVersion3Tables.
void createVersion2Tables(const Connection &db)
{
    db.execScript(QStringLiteral(R"(
CREATE TABLE inventoryarea (
    AreaKey INTEGER PRIMARY KEY, LocationName TEXT, organization TEXT, InventoryDate TEXT, InventoryBy TEXT,
    Acres REAL, NeedlesRetainedPercent REAL, TrnsLen0_25 REAL, TrnsLen25_1 REAL, TrnsLen1_3 REAL, TrnsLen3 REAL,
    AgeClass REAL, AgeClasstext TEXT, Species1 TEXT, Species2 TEXT, Species3 TEXT,
    Species1tEXT TEXT, Species2tEXT TEXT, Species3tEXT TEXT,
    SpeciesPercent1 REAL, SpeciesPercent2 REAL, SpeciesPercent3 REAL,
    Species1DBH REAL, Species2DBH REAL, Species3DBH REAL, TPABrk1 REAL, tpatotal REAL);
CREATE TABLE PLOT (
    ID INTEGER, PlotNumber REAL, TrnsSlope REAL, FuelBedDepth1 REAL, FuelBedDepth2 REAL,
    FuelBedDepth3 REAL, DuffDepth1 REAL, DuffDepth2 REAL, ParticleCount0_25 REAL, ParticleCount25_1 REAL,
    ParticleCount1_3 REAL, HerbTonsPerAcre REAL, WoodyTonsPerAcre REAL, CrewNote TEXT);
CREATE TABLE Material3plus (ID INTEGER PRIMARY KEY, plotid INTEGER, species TEXT, %1, %2);
CREATE TABLE DBinformation (TableStructureVersion REAL);
)").arg(numbered(QStringLiteral("dia"), 5, QStringLiteral("REAL")), numbered(QStringLiteral("len"), 5, QStringLiteral("REAL"))));
}

// The single area row, shared by both writers of this layout. It holds untidy texts on
// purpose-built spots: blanks around the location name, an empty InventoryBy, a third species
// whose code is empty and whose text is only blanks. TPABrk1 and tpatotal hold fixed numbers that
// nothing here computes.
void insertVersion2Area(const Connection &db)
{
    insert(db, QStringLiteral("inventoryarea"),
           {"AreaKey", "LocationName", "organization", "InventoryDate", "InventoryBy", "Acres",
            "NeedlesRetainedPercent", "TrnsLen0_25", "TrnsLen25_1", "TrnsLen1_3", "TrnsLen3", "AgeClass",
            "AgeClasstext", "Species1", "Species2", "Species3", "Species1tEXT", "Species2tEXT", "Species3tEXT",
            "SpeciesPercent1", "SpeciesPercent2", "SpeciesPercent3", "Species1DBH", "Species2DBH", "Species3DBH",
            "TPABrk1", "tpatotal"},
           {1, "  Ridge Unit 7  ", "Forest Lab", "06/15/1998", "", 40.0, 50, 6, 6, 12, 50, 1, "Natural",
            "202", "122", "", "Doug-fir", "Ponderosa Pine  ", "     ", 60, 40, 0, 12, 20, 0, 1.5, 9.25});
}

}

// The version is a QVariant, so a caller can store Null as well as a number in DBinformation. The
// rows are few and fixed; each differs from its neighbours in a detail of ID, species text or
// diameter.
void writeVersion2(const QString &path, const QVariant &version)
{
    Connection db;
    create(db, path);
    createVersion2Tables(db);
    db.exec(QStringLiteral("INSERT INTO DBinformation VALUES (?)"), {version});
    insertVersion2Area(db);
    // The plot IDs 7, 3 and 12 follow neither the plot numbers 1, 2 and 3 nor any sorted order, so
    // matching a piece by plot number or by position gives another result than matching by ID.
    const QStringList plot = {"ID", "PlotNumber", "TrnsSlope", "ParticleCount0_25", "ParticleCount1_3",
                              "WoodyTonsPerAcre", "CrewNote"};
    insert(db, "PLOT", plot, {7, 1, 10, 21, 5, 0.5, "first"});
    insert(db, "PLOT", plot, {3, 2, 20, 22, 2, 0.25, "second"});
    insert(db, "PLOT", plot, {12, 3, 30, 23, QVariant(), 0, "third"});
    // Pieces 1 and 2 belong to plot number 1 through ID 7, pieces 3 to 5 to number 2 through ID 3,
    // and pieces 7 and 8 to number 3 through ID 12. Piece 6 names ID 99, which no plot has. The
    // species texts cover trailing blanks, empty, Null, blanks only, and Whitebark, which
    // giveLookupOldTexts does not set.
    const QStringList piece = {"ID", "plotid", "species", "dia1", "dia2", "dia3", "dia4", "dia5", "len1"};
    insert(db, "Material3plus", piece, {1, 7, "Doug-fir", 3.9, 12, 0, 0, 0, 11});
    insert(db, "Material3plus", piece, {2, 7, "Doug-fir  ", 1, 4, -2, 0, 0, 12});
    insert(db, "Material3plus", piece, {3, 3, "Ponderosa pine", 20, 0, 0, 0, 0, 13});
    insert(db, "Material3plus", piece, {4, 3, "", 2, 0, 0, 0, 0, 14});
    insert(db, "Material3plus", piece, {5, 3, QVariant(), 2, 0, 0, 0, 0, 15});
    insert(db, "Material3plus", piece, {6, 99, "Doug-fir", 2, 0, 0, 0, 0, 16});
    insert(db, "Material3plus", piece, {7, 12, "  ", 2.5, 0, 0, 0, 0, 17});
    insert(db, "Material3plus", piece, {8, 12, "Whitebark", 10, 0, 0, 0, 0, 18});
}

namespace {

// Here the IDs of Plot and Material3Plus are keys, so they are unique and a piece inserted without
// one gets the next number. AUTOINCREMENT makes SQLite add its own sqlite_sequence table, which
// contentText then lists too. Acres is TEXT in this layout, so a trailing blank in it survives,
// and the script itself stores version 3.3.
void createEarlierVersion3Tables(const Connection &db)
{
    db.execScript(QStringLiteral(R"(
CREATE TABLE InventoryArea (
    ID INTEGER PRIMARY KEY, LocationName TEXT, Organization TEXT, InventoryDate TEXT, InventoryBy TEXT, Acres TEXT,
    NeedlesRetainedPercent REAL, TrnsLen0_25 REAL, TrnsLen25_1 REAL, TrnsLen1_3 REAL, TrnsLen3 REAL,
    Lrgebrk1 REAL, Lrgebrk2 REAL, Lrgebrk3 REAL, AgeClass REAL, AgeClassText TEXT,
    Species1 TEXT, Species2 TEXT, Species3 TEXT, Species1Text TEXT, Species2Text TEXT, Species3Text TEXT,
    SpeciesPercent1 REAL, SpeciesPercent2 REAL, SpeciesPercent3 REAL,
    Species1DBH REAL, Species2DBH REAL, Species3DBH REAL, Use3PlusLens INTEGER, TPABrk4 REAL, tpatotal REAL);
CREATE TABLE Plot (
    ID INTEGER PRIMARY KEY AUTOINCREMENT, PlotNumber REAL, TrnsSlope REAL, ParticleCount1_3 REAL,
    HerbTonsPerAcre REAL, woodyTonsPerAcre REAL, PhotoLabel TEXT, ChangedDate TEXT);
CREATE TABLE Material3Plus (ID INTEGER PRIMARY KEY AUTOINCREMENT, PlotID INTEGER, species TEXT, SpeciesCode TEXT,
    %1, %2, ChangedDate TEXT);
CREATE TABLE DBinformation (TableStructureVersion REAL);
INSERT INTO DBinformation VALUES (3.3);
)").arg(numbered(QStringLiteral("Dia"), 20, QStringLiteral("REAL")), numbered(QStringLiteral("Len"), 20, QStringLiteral("REAL"))));
}

// The area row for both writers of this layout. Empty values come in several forms: Null for
// AgeClassText, single blanks for two species codes, three blanks for InventoryBy and an empty
// third species text.
void insertEarlierVersion3Area(const Connection &db)
{
    insert(db, "InventoryArea",
           {"ID", "LocationName", "Organization", "InventoryDate", "InventoryBy", "Acres", "NeedlesRetainedPercent",
            "TrnsLen0_25", "TrnsLen25_1", "TrnsLen1_3", "TrnsLen3", "Lrgebrk1", "Lrgebrk2", "Lrgebrk3", "AgeClass",
            "AgeClassText", "Species1", "Species2", "Species3", "Species1Text", "Species2Text", "Species3Text",
            "SpeciesPercent1", "SpeciesPercent2", "SpeciesPercent3", "Species1DBH", "Species2DBH", "Species3DBH",
            "Use3PlusLens", "TPABrk4", "tpatotal"},
           {1, " North Slope ", "USFS", "2004-08-02", "   ", "12.5 ", 80, 6, 6, 12, 75, 6, 9, 20, 2, QVariant(),
            "202", " ", " ", "Douglas-fir  ", "<No Species>", "", 100, 0, 0, 14, 0, 0, -1, 3.75, 11.5});
}

}

void writeEarlierVersion3(const QString &path)
{
    Connection db;
    create(db, path);
    createEarlierVersion3Tables(db);
    insertEarlierVersion3Area(db);
    // ID is the rowid here, so reading by rowid gives ID 2 (plot number 2) before ID 5 (plot
    // number 1), the reverse of the insertion order.
    const QStringList plot = {"ID", "PlotNumber", "TrnsSlope", "ParticleCount1_3", "PhotoLabel", "ChangedDate"};
    insert(db, "Plot", plot, {5, 1, 15, 4, "  A-12* ", "2004-08-03"});
    insert(db, "Plot", plot, {2, 2, 25, 6, QVariant(), "2004-08-04"});
    // The third piece names plot ID 9, which does not exist. The second has a blank species and no
    // code, while the last has an empty species but the code 202, so text and code can be told
    // apart as sources.
    const QStringList piece = {"PlotID", "species", "SpeciesCode", "Dia1", "Len1", "ChangedDate"};
    insert(db, "Material3Plus", piece, {5, "Douglas-fir  ", "202", 3.9, 14, "x"});
    insert(db, "Material3Plus", piece, {2, "  ", QVariant(), 8, 0, "x"});
    insert(db, "Material3Plus", piece, {9, "Douglas-fir", "202", 9, 0, "x"});
    insert(db, "Material3Plus", piece, {2, "", "202", 7, 0, "x"});
}

namespace {

// A value cycled through by position.
QVariant pick(const QVariantList &values, int at)
{
    // The remainder wraps the position: with four values, positions 1 and 5 both give the second.
    // The list must not be empty and the position must not be negative.
    return values.at(at % values.size());
}

}

// The version 2 layout with as many plots as asked for, and irregular IDs, Nulls and species texts
// spread by remainders of the plot's position. A change to any divisor changes which rows are
// irregular.
void writeManyVersion2(const QString &path, int plots)
{
    Connection db;
    create(db, path);
    createVersion2Tables(db);
    db.exec(QStringLiteral("INSERT INTO DBinformation VALUES (2.3)"));
    insertVersion2Area(db);
    // One transaction holds all the plot and piece rows; without it SQLite would commit every
    // insert separately, which is far slower. The rows last only once commit is reached.
    db.beginTransaction();
    const QStringList plotColumns = {"ID", "PlotNumber", "TrnsSlope", "DuffDepth1", "ParticleCount0_25",
                                     "ParticleCount1_3", "WoodyTonsPerAcre", "CrewNote"};
    const QVariantList notes = {QStringLiteral("  note  "), QStringLiteral(""), QVariant(), QStringLiteral("n")};
    QVariantList ids;
    for (int i = 1; i <= plots; ++i) {
        // With 200 plots the IDs run from 408 for the first down to 10 for the last. Regular IDs
        // are even and at least 10, so neither a fractional nor a negative ID can equal one.
        QVariant id = (plots - i) * 2 + 10;                            // descending, not the stored order
        // This test comes first, so it wins when several divisors fit. The first plot never takes
        // this branch, so ids has a last entry. The copy takes over whatever came before: plot 900
        // shares the fractional ID of 899.
        if (i % 50 == 0)
            id = ids.last();                                           // shared with the plot before
        else if (i % 97 == 0)
            id = QVariant();                                           // none
        else if (i % 31 == 0)
            id = (plots - i) * 2 + 10.5;                               // fractional
        // Kept in plot order, entry 0 for plot 1, because the pieces below need the very IDs
        // stored, irregular ones included.
        ids << id;
        insert(db, QStringLiteral("PLOT"), plotColumns,
               {id, i, i % 60, i % 7 * 0.5, i % 23, i % 13 == 0 ? QVariant() : QVariant(i % 9), i % 3 * 0.25,
                pick(notes, i)});
    }
    const QVariantList species = {QStringLiteral("Doug-fir"), QStringLiteral("Doug-fir  "), QStringLiteral(""),
                                  QVariant(), QStringLiteral("  "), QStringLiteral("Ponderosa pine"),
                                  QStringLiteral("Whitebark"), QStringLiteral("DOUG-FIR")};
    const QStringList pieceColumns = {"plotid", "species", "dia1", "dia2", "dia3", "len1"};
    for (int i = plots; i >= 1; --i) {   // pieces stored in another order than their plots
        // A plot without an ID gets pieces with a negative one: for plot 97 it is -97, which
        // matches no plot.
        const QVariant plotId = ids.at(i - 1).isNull() ? QVariant(-i) : ids.at(i - 1);
        // A plot gets 0 to 3 pieces, none when its position is a multiple of 4. The first diameter
        // runs from -2.5 to 21.5: plot 25 gives 175 % 25 - 2.5 = -2.5, and plot 7 gives 49 % 25 -
        // 2.5 = 21.5.
        for (int row = 0; row < i % 4; ++row)
            insert(db, QStringLiteral("Material3plus"), pieceColumns,
                   {plotId, pick(species, i + row), (i * 7 + row * 3) % 25 - 2.5,
                    (i + row) % 11 == 0 ? QVariant() : QVariant(4 + i % 5), i % 17 == 0 ? 3.99 : 0.0, row + 1});
        if (i % 100 == 0)
            insert(db, QStringLiteral("Material3plus"), pieceColumns,
                   {QStringLiteral("x%1").arg(i), QStringLiteral("Doug-fir"), 2, 0, 0, 1});   // no such plot
    }
    db.commit();
}

// The earlier version 3 layout in bulk. IDs rise in steps of 3 while plot numbers fall from plots
// - 1 to 0, so the two orders are opposite.
void writeManyEarlierVersion3(const QString &path, int plots)
{
    Connection db;
    create(db, path);
    createEarlierVersion3Tables(db);
    insertEarlierVersion3Area(db);
    db.beginTransaction();
    const QStringList plotColumns = {"ID", "PlotNumber", "TrnsSlope", "ParticleCount1_3", "HerbTonsPerAcre",
                                     "PhotoLabel", "ChangedDate"};
    const QVariantList labels = {QStringLiteral("  A-12* "), QVariant(), QStringLiteral(""), QStringLiteral("B7")};
    for (int i = 1; i <= plots; ++i)
        insert(db, QStringLiteral("Plot"), plotColumns,
               {i * 3, plots - i, i % 45, i % 8, i % 5 * 0.1, pick(labels, i), QStringLiteral("2004-08-03")});
    const QVariantList species = {QStringLiteral("Douglas-fir  "), QStringLiteral("  "), QStringLiteral(""), QVariant(),
                                  QStringLiteral("Grand fir"), QStringLiteral(" x ")};
    const QStringList pieceColumns = {"PlotID", "species", "SpeciesCode", "Dia1", "Dia20", "Len1", "ChangedDate"};
    for (int i = 1; i <= plots; ++i) {
        // A plot gets 0 to 2 pieces; the first has the code 202 whatever its species text says,
        // the second has none. Dividing by 2.0 keeps the halves: plot 1 gives 5 / 2.0 = 2.5, where
        // whole-number division would give 2.
        for (int row = 0; row < i % 3; ++row)
            insert(db, QStringLiteral("Material3Plus"), pieceColumns,
                   {i * 3, pick(species, i + row), row == 0 ? QVariant(QStringLiteral("202")) : QVariant(),
                    (i * 5 + row) % 30 / 2.0, i % 7 == 0 ? QVariant() : QVariant(20 + row), row * 2, QStringLiteral("x")});
        // Plot IDs are multiples of 3, so i * 3 + 1, such as 301 for i = 100, belongs to no plot.
        if (i % 100 == 0)
            insert(db, QStringLiteral("Material3Plus"), pieceColumns,
                   {i * 3 + 1, QStringLiteral("Grand fir"), QStringLiteral("017"), 9, 0, 0, QStringLiteral("x")});
    }
    db.commit();
}

// Changes a lookup database in place, so pass a copy that may be altered. Its Species table must
// already have the rows: an UPDATE for a code that is not there changes nothing.
void giveLookupOldTexts(const QString &lookupPath)
{
    Connection db;
    db.open(lookupPath);
    db.exec(QStringLiteral("UPDATE Species SET OldSpeciesText = ? WHERE SpeciesCode = ?"), {"Doug-fir", "202"});
    db.exec(QStringLiteral("UPDATE Species SET OldSpeciesText = ? WHERE SpeciesCode = ?"), {"Ponderosa Pine", "122"});
}

// A file that cannot be opened and an empty file both give an empty result, so comparing two
// results does not show that either file exists.
QByteArray bytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QList<QVariantList> rows(const Connection &db, const QString &sql, const QVariantList &binds)
{
    QList<QVariantList> result;
    QSqlQuery query = db.exec(sql, binds);
    while (query.next()) {
        QVariantList row;
        // Drivers may return a Null that carries the column's type, which does not compare equal
        // to a plain QVariant(). Turning each Null into the plain one lets expected rows be
        // written with QVariant().
        for (int i = 0; i < query.record().count(); ++i)
            row << (query.value(i).isNull() ? QVariant() : query.value(i));
        result << row;
    }
    return result;
}

QList<QVariantList> rows(const QString &path, const QString &sql, const QVariantList &binds)
{
    Connection db;
    db.open(path);
    // The rows are copied into the list before the local connection goes away, so the result stays
    // usable afterwards.
    return rows(db, sql, binds);
}

// Strings are put in single quotes, so the text '12' differs from the number 12, and 'Null' from a
// real Null. Other values are shown as numbers with up to 15 significant digits, so 5 and 5.0 both
// give 5, and a tiny rounding difference disappears.
QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("Null");
    if (value.typeId() == QMetaType::QString)
        return u'\'' + value.toString() + u'\'';
    return QString::number(value.toDouble(), 'g', 15);
}

QStringList rowTexts(const QString &path, const QString &sql, const QVariantList &binds)
{
    QStringList result;
    for (const QVariantList &row : rows(path, sql, binds)) {
        QStringList values;
        for (const QVariant &value : row)
            values << valueText(value);
        result << values.join(QStringLiteral(" | "));
    }
    return result;
}

// The whole database as one text, for comparing two files by content where their bytes may differ.
// Schema lines come first, then the rows of each table; sorting by name and by rowid keeps the
// text independent of the order in which the tables were created. Views and indexes appear only in
// the schema part.
QString contentText(const QString &path)
{
    Connection db;
    db.open(path, Connection::Access::ReadOnly);
    QStringList lines;
    for (const QVariantList &object : rows(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")))
        lines << object.at(0).toString() + u' ' + object.at(1).toString() + u' ' + object.at(2).toString();
    for (const QVariantList &table : rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        const QString name = table.first().toString();
        // SQLite's quote() writes Null as the word NULL and puts strings in quotes. Without it,
        // one Null would make the whole joined row Null, and the number 5 would look like the text
        // '5'.
        QStringList quoted;
        for (const QString &column : db.columns(name))
            quoted << QStringLiteral("quote(\"%1\")").arg(column);
        for (const QVariantList &row : rows(db, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid")
                                                    .arg(quoted.join(QStringLiteral(" || '|' || ")), name)))
            lines << name + u':' + row.first().toString();
    }
    return lines.join(u'\n');
}

}
