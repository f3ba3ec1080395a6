/*
 * Creates SQLite database files from a schema script, from CSV data or from a copy of a template.
 * The script path makes an empty file and runs the schema in it; the lookup path then opens that
 * file again and loads its tables inside one transaction. CSV text passes through readCsv, which
 * only splits it, and insertRows, which checks each row and converts its cells. The template path
 * works on a staged copy beside the target and renames it into place last. Failures found here are
 * thrown as Error.
 */
#include "inventory/DatabaseBuilder.h"
#include "inventory/Connection.h"
#include "support/Error.h"
#include "support/FileOps.h"

#include <QFile>
#include <QSqlQuery>
#include <QTextStream>

namespace brn {

void buildFromTemplate(const QString &target, const QString &templatePath,
                       const std::function<void(const QString &staged)> &fill)
{
    const QString staged = target + QStringLiteral(".building");
    // A run that was killed may have left its staged copy behind.
    QFile::remove(staged);
    QString error;
    if (!replaceFileAtomically(templatePath, staged, &error))
        throw Error(ErrorNumber::PathFileAccess, error);
    try {
        // The copy is renamed as soon as fill returns, so fill should have closed its connection
        // to it by then.
        fill(staged);
    } catch (...) {
        QFile::remove(staged);
        throw;
    }
    // QFile::rename refuses to overwrite an existing file, so the old target has to go first.
    QFile::remove(target);
    if (!QFile::rename(staged, target)) {
        QFile::remove(staged);
        throw Error(ErrorNumber::PathFileAccess, QStringLiteral("Cannot create %1").arg(target));
    }
}

QString readTextFile(const QString &path)
{
    QFile file(path);
    // The Text flag turns CRLF into LF, so callers can split on a bare line feed.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(ErrorNumber::FileNotFound, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

// SQLite takes a file of zero bytes as a new, empty database. Should the removal fail, opening
// with WriteOnly still truncates the old content.
static void createEmpty(const QString &target)
{
    QFile::remove(target);
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(ErrorNumber::PathFileAccess, QStringLiteral("Cannot create %1: %2").arg(target, file.errorString()));
}

void buildDatabaseFromScript(const QString &target, const QString &schemaScript)
{
    createEmpty(target);
    Connection db;
    db.open(target);
    db.execScript(readTextFile(schemaScript));
}

struct CsvTable {
    QStringList header;
    QList<QStringList> rows;
};

// The first line that is not blank becomes the header. Quotes have no special meaning, so a comma
// inside a cell splits it; insertRows then rejects the row for its cell count.
static CsvTable readCsv(const QString &path)
{
    CsvTable table;
    const QStringList lines = readTextFile(path).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList cells = line.split(u',');
        if (table.header.isEmpty())
            table.header = cells;
        else
            table.rows << cells;
    }
    return table;
}

// Each cell bound with the column's declared kind: text stays text ("015" keeps its zero).
static void insertRows(const Connection &db, const QString &table, const CsvTable &csv)
{
    QStringList marks(csv.header.size(), QStringLiteral("?"));
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, csv.header.join(u','), marks.join(u','));
    QStringList textColumns;
    QSqlQuery q = db.exec(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    while (q.next())
        if (q.value(1).toString().compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0)
            textColumns << q.value(0).toString();
    for (const QStringList &cells : csv.rows) {
        if (cells.size() != csv.header.size())
            throw Error(ErrorNumber::TypeMismatch, QStringLiteral("%1: a row has %2 cells, the header %3")
                                                       .arg(table).arg(cells.size()).arg(csv.header.size()));
        QVariantList values;
        for (int i = 0; i < cells.size(); ++i) {
            if (textColumns.contains(csv.header[i], Qt::CaseInsensitive)) {
                values << cells[i];
            } else {
                // An empty cell does not convert either, so a blank in a numeric column stops the
                // import.
                bool ok = false;
                const double number = cells[i].toDouble(&ok);
                if (!ok)
                    throw Error(ErrorNumber::TypeMismatch, QStringLiteral("%1.%2: \"%3\" is not a number")
                                                               .arg(table, csv.header[i], cells[i]));
                values << number;
            }
        }
        db.exec(sql, values);
    }
}

void buildLookupDatabase(const QString &target, const QString &schemaScript,
                         const QString &speciesCsv, const QString &ageClassCsv)
{
    buildDatabaseFromScript(target, schemaScript);
    Connection db;
    db.open(target);
    // The commit follows the last insert, so a bad row in either CSV file keeps the rows of both
    // from being committed.
    Transaction tx(db);
    const CsvTable species = readCsv(speciesCsv);
    insertRows(db, QStringLiteral("Species"), species);
    // The family code table maps each species code to its family code.
    const int code = species.header.indexOf(QStringLiteral("SpeciesCode"));
    // This lookup is case-sensitive, unlike the column match in insertRows: the header must spell
    // both names exactly so.
    const int family = species.header.indexOf(QStringLiteral("BRNSpecies"));
    if (code < 0 || family < 0)
        throw Error(ErrorNumber::ItemNotFound, QStringLiteral("species.csv needs SpeciesCode and BRNSpecies columns"));
    // insertRows has already checked that each row is as long as the header, so both indexes are
    // within range.
    for (const QStringList &cells : species.rows)
        db.exec(QStringLiteral("INSERT INTO BRNSpecies (BRNSpecies, KVLSpeciesCode) VALUES (?, ?)"),
                {cells[family], cells[code]});
    insertRows(db, QStringLiteral("AgeClass"), readCsv(ageClassCsv));
    tx.commit();
}

}
