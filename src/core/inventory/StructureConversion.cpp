#include "inventory/StructureConversion.h"
#include "inventory/AppState.h"
#include "inventory/BusyPointer.h"
#include "inventory/Connection.h"
#include "inventory/DatabaseReplacement.h"
#include "inventory/DatabaseFiles.h"
#include "inventory/MainWindowServices.h"
#include "inventory/PiecePlots.h"
#include "inventory/StructureCompleteness.h"
#include "inventory/SystemHelpers.h"
#include "inventory/Version2Repairs.h"
#include "inventory/WorkingCopy.h"
#include "support/Error.h"
#include "support/FileOps.h"
#include "support/PathParts.h"
#include "support/UserDialogs.h"
#include "support/VbConversions.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <vector>

namespace brn {

namespace {

const QString AreaTable = QStringLiteral("InventoryArea");
const QString PlotTable = QStringLiteral("Plot");
const QString PieceTable = QStringLiteral("Material3Plus");

QString quotedName(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The columns of a table of the converted database, with what a row gets where the
// older file has nothing: text fields a text default, every other field 0 (a yes/no
// field's false is 0 as well).
struct TargetTable {
    QString name;
    QStringList columns;
    std::vector<bool> isText;
    QVariant textDefault;

    int indexOf(const QString &column) const
    {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // Every field but the key (ordinal 0) holds its default.
    QVariantList defaultRow() const
    {
        QVariantList row;
        for (int i = 0; i < columns.size(); ++i)
            row << (i == 0 ? QVariant() : isText[i] ? textDefault : QVariant(0));
        return row;
    }
};

TargetTable readTargetTable(const Connection &target, const QString &table, const QString &textDefault)
{
    TargetTable t;
    t.name = table;
    t.textDefault = textDefault;
    QSqlQuery query = target.exec(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    while (query.next()) {
        t.columns << query.value(0).toString();
        const QString type = query.value(1).toString().toUpper();
        t.isText.push_back(type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))
                           || type.contains(QLatin1String("CLOB")));
    }
    if (t.columns.isEmpty())
        throw Error(ErrorNumber::ItemNotFound, QStringLiteral("The template has no table %1.").arg(table));
    return t;
}

// Where the fields of an older row go in the target row: the older key (ordinal 0), a
// field the target does not have and the target's key go nowhere. The older row's fields
// are columns first to first + count of a query.
struct FieldMap {
    struct Field {
        int source;
        int target;
    };
    std::vector<Field> fields;
    QStringList unknown;
};

FieldMap mapFields(const QSqlRecord &source, const TargetTable &target, int first = 0, int count = -1)
{
    FieldMap map;
    if (count < 0)
        count = source.count() - first;
    for (int i = 0; i < count; ++i) {
        const QString name = source.fieldName(first + i);
        const int at = i == 0 ? -1 : target.indexOf(name);
        if (i > 0 && at < 0)
            map.unknown << name;
        if (at > 0)
            map.fields.push_back({first + i, at});
    }
    return map;
}

// Texts lose their leading and trailing blanks unless nothing else is left; missing
// values stay missing.
QVariant copiedValue(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString trimmed = vb::trimBlanks(value.toString());
    return trimmed.isEmpty() ? value : QVariant(trimmed);
}

// A number that goes into a text field reads as it did in the older file ("40", not "40.0").
QVariant asText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.isNull() ? value : QVariant(value.toString());
}

void copyInto(QVariantList &row, const QSqlQuery &source, const FieldMap &map, const TargetTable &table)
{
    for (const FieldMap::Field &field : map.fields) {
        const QVariant value = copiedValue(source.value(field.source));
        row[field.target] = table.isText[field.target] ? asText(value) : value;
    }
}

// Adds rows to a target table through one statement prepared once: every field but the key.
class RowInsert {
public:
    RowInsert(const Connection &target, const TargetTable &table) : m_query(target.database()), m_fields(table.columns.size())
    {
        QStringList names;
        for (int i = 1; i < m_fields; ++i)
            names << quotedName(table.columns[i]);
        m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(quotedName(table.name), names.join(u','), QStringList(m_fields - 1, QStringLiteral("?")).join(u','));
        if (!m_query.prepare(m_sql))
            throwSqlError(m_query.lastError(), m_sql);
    }

    // The new row's key.
    QVariant add(const QVariantList &row)
    {
        for (int i = 1; i < m_fields; ++i)
            m_query.bindValue(i - 1, row[i]);
        if (!m_query.exec())
            throwSqlError(m_query.lastError(), m_sql);
        return m_query.lastInsertId();
    }

private:
    QSqlQuery m_query;
    int m_fields;
    QString m_sql;
};

// The area record: the target's first row (added when the template has none) gets
// the defaults, then every field of the older file's first row. A field the current
// structure has no place for stops the conversion.
void copyAreaRow(const Connection &source, const Connection &target)
{
    const TargetTable table = readTargetTable(target, AreaTable, QStringLiteral(" "));
    QSqlQuery from = source.exec(QStringLiteral("SELECT * FROM InventoryArea ORDER BY rowid LIMIT 1"));
    if (!from.next())
        throw Error(ErrorNumber::NoCurrentRecord, QStringLiteral("its InventoryArea table has no row."));
    const FieldMap map = mapFields(from.record(), table);
    if (!map.unknown.isEmpty())
        throw Error(ErrorNumber::ItemNotFound,
                    QStringLiteral("the InventoryArea field %1 has no place in the current structure.")
                        .arg(map.unknown.first()));
    QVariantList row = table.defaultRow();
    copyInto(row, from, map, table);

    QVariant rowId = target.scalar(QStringLiteral("SELECT rowid FROM InventoryArea ORDER BY rowid LIMIT 1"));
    if (!rowId.isValid())
        rowId = target.exec(QStringLiteral("INSERT INTO InventoryArea DEFAULT VALUES")).lastInsertId();
    QStringList assignments;
    QVariantList values;
    for (int i = 1; i < table.columns.size(); ++i) {
        assignments << quotedName(table.columns[i]) + QStringLiteral(" = ?");
        values << row[i];
    }
    values << rowId;
    target.exec(QStringLiteral("UPDATE InventoryArea SET %1 WHERE rowid = ?").arg(assignments.join(u',')), values);
}

// Plots in stored order, then their pieces in the same order, each piece row in stored
// order under its plot's new ID. A piece follows its plot by the plot's old ID, as every
// reader of pieces matches them to plots (PieceOfPlotCondition). So pieces of no plot are
// not copied, an old ID shared by two plots gives its pieces to the first, and a row
// without a species is left out. Fields of the older tables that the current structure
// lacks are left behind (the kept copy of the file holds them). One pass over each table,
// so the time grows with the rows.
void copyPlotsAndPieces(const Connection &source, const Connection &target)
{
    const TargetTable plots = readTargetTable(target, PlotTable, QStringLiteral("?"));
    const TargetTable pieces = readTargetTable(target, PieceTable, QStringLiteral("?"));
    const int plotIdColumn = pieces.indexOf(QStringLiteral("PlotID"));
    if (plotIdColumn <= 0)
        throw Error(ErrorNumber::ItemNotFound, QStringLiteral("The template's Material3Plus has no PlotID field."));

    // The new ID of each older plot (by its rowid) that its pieces go to.
    QHash<qint64, QVariant> newIdOf;
    {
        RowInsert insert(target, plots);
        QSqlQuery from = source.exec(QStringLiteral("SELECT *, rowid FROM Plot ORDER BY rowid"));
        const int rowidField = from.record().count() - 1;
        const FieldMap map = mapFields(from.record(), plots, 0, rowidField);
        const int idField = from.record().indexOf(QStringLiteral("ID"));
        QSet<QString> oldIds;
        while (from.next()) {
            QVariantList row = plots.defaultRow();
            copyInto(row, from, map, plots);
            const QVariant newId = insert.add(row);
            const QVariant oldId = from.value(idField);
            if (oldId.isNull())
                continue;
            const QString key = oldId.toString();
            if (oldIds.contains(key))
                continue;
            oldIds.insert(key);
            newIdOf.insert(from.value(rowidField).toLongLong(), newId);
        }
    }

    RowInsert insert(target, pieces);
    QSqlQuery from = source.exec(QStringLiteral("SELECT p.rowid, m.* FROM Plot AS p JOIN Material3Plus AS m ON %1 ORDER BY p.rowid, m.rowid")
                                     .arg(PieceOfPlotCondition(QStringLiteral("p"), QStringLiteral("m"))));
    const FieldMap map = mapFields(from.record(), pieces, 1);
    int speciesField = -1;
    for (int i = 1; i < from.record().count() && speciesField < 0; ++i)
        if (from.record().fieldName(i).compare(QStringLiteral("species"), Qt::CaseInsensitive) == 0)
            speciesField = i;
    while (from.next()) {
        const auto plot = newIdOf.constFind(from.value(0).toLongLong());
        if (plot == newIdOf.constEnd())
            continue;
        const QVariant species = from.value(speciesField);
        if (species.isNull() || species.toString().isEmpty())
            continue;
        QVariantList row = pieces.defaultRow();
        copyInto(row, from, map, pieces);
        row[plotIdColumn] = *plot;
        insert.add(row);
    }
}

// The structure version of a database; a file without one is not an inventory.
QVariant readStructureVersion(const Connection &db)
{
    if (!db.hasTable(QStringLiteral("DBinformation")))
        throw Error(ErrorNumber::ItemNotFound, QStringLiteral("it has no DBinformation table."));
    QSqlQuery query = db.exec(QStringLiteral("SELECT TableStructureVersion FROM DBinformation ORDER BY rowid LIMIT 1"));
    if (!query.next())
        throw Error(ErrorNumber::NoCurrentRecord, QStringLiteral("its DBinformation table has no row."));
    const QVariant version = query.value(0);
    return version.isNull() ? QVariant() : version;
}

bool isVersion2(const QString &formattedVersion)
{
    bool ok = false;
    const double number = formattedVersion.toDouble(&ok);
    return ok && number < 3;
}

// Any failure while reading the file means it is not an inventory we can convert, but
// for what lies beside a file that may be sound: that is named as the cause.
Error notAnInventory(const QString &path, const Error &cause)
{
    if (dynamic_cast<const SideFileError *>(&cause))
        return Error(cause.number(), QStringLiteral("%1 cannot be opened: beside it, %2").arg(path, cause.description()));
    return Error(cause.number(),
                 QStringLiteral("%1 is not an inventory file that can be opened: %2").arg(path, cause.description()));
}

// The template's path; throws when it is not there.
QString requireTemplate(const AppState &state)
{
    const QString templatePath = state.folder.templatePath();
    if (!QFileInfo(templatePath).isFile())
        throw Error(ErrorNumber::FileNotFound, QStringLiteral("The template %1 was not found.").arg(templatePath));
    return templatePath;
}

// The template's version and structure, read where the template is (only a conversion
// needs a copy of it) and kept while the file stays the same.
TemplateStructure templateStructure(AppState &state, const QString &templatePath)
{
    const std::optional<FileIdentity> identity = FileIdentity::of(templatePath);
    const std::optional<TemplateStructure> &kept = state.templateStructure;
    if (identity && kept && kept->path == templatePath && kept->identity == *identity)
        return *kept;
    Connection templateDb;
    templateDb.open(templatePath, Connection::Access::ReadOnly);
    TemplateStructure read{templatePath, identity.value_or(FileIdentity{}), readStructureVersion(templateDb),
                           ReadStructure(templateDb)};
    if (identity)
        state.templateStructure = read;
    return read;
}

// The refusal of a file that lacks what opening it reads, naming the first few.
Error lacking(const QString &path, const QStringList &missing)
{
    constexpr int Named = 6;
    QString lacks = missing.mid(0, Named).join(QStringLiteral(", "));
    if (missing.size() > Named)
        lacks += QStringLiteral(" and %1 more").arg(missing.size() - Named);
    return notAnInventory(path, Error(ErrorNumber::ItemNotFound, QStringLiteral("it lacks %1.").arg(lacks)));
}

Error notConvertible(const QString &path, const Error &cause)
{
    return Error(cause.number(), QStringLiteral("%1 could not be converted to the current structure: %2 "
                                                "The file was not changed.")
                                     .arg(path, cause.description()));
}

// The first field of the older area record that has no place in the template's, if any
// (the older key goes nowhere).
QString unplacedAreaField(const Connection &source, const DatabaseStructure &wanted)
{
    QStringList placed;
    for (const DatabaseStructure::Object &object : wanted.objects)
        if (!object.isView && object.name.compare(AreaTable, Qt::CaseInsensitive) == 0)
            placed = object.columns;
    const QStringList columns = source.columns(AreaTable);
    for (int i = 1; i < columns.size(); ++i)
        if (!placed.contains(columns[i], Qt::CaseInsensitive))
            return columns[i];
    return {};
}

struct SourceVersion {
    QString version;        // as versions are compared
    bool current = false;   // the template's
};

// Holds the file open on source against what opening it reads: all of the template's
// structure for a file of the template's version; for an earlier one what the conversion
// reads, a place for each area field and the area record itself. Reads only; throws,
// naming what is missing.
SourceVersion requireReadable(AppState &state, const Connection &source, const QString &path, const QString &templatePath)
{
    SourceVersion read;
    QStringList missing;
    QString unplaced;
    bool hasAreaRow = true;
    try {
        read.version = formatStructureVersion(readStructureVersion(source));
    } catch (const Error &e) {
        throw notAnInventory(path, e);
    }
    const TemplateStructure wanted = templateStructure(state, templatePath);
    read.current = read.version == formatStructureVersion(wanted.version);
    try {
        missing = read.current ? MissingStructure(source, wanted.structure) : MissingForConversion(source);
        if (missing.isEmpty() && !read.current) {
            unplaced = unplacedAreaField(source, wanted.structure);
            hasAreaRow = source.scalar(QStringLiteral("SELECT 1 FROM InventoryArea LIMIT 1")).isValid();
        }
    } catch (const Error &e) {
        throw notAnInventory(path, e);
    }
    if (!missing.isEmpty())
        throw lacking(path, missing);
    if (!unplaced.isEmpty())
        throw notConvertible(path, Error(ErrorNumber::ItemNotFound,
                                         QStringLiteral("the InventoryArea field %1 has no place in the current structure.")
                                             .arg(unplaced)));
    if (!hasAreaRow)
        throw notConvertible(path, Error(ErrorNumber::NoCurrentRecord, QStringLiteral("its InventoryArea table has no row.")));
    return read;
}

// The working copy starts as the template when a file is converted into it.
void rebuildWorkingCopy(AppState &state, const QString &path, const QString &templatePath)
{
    const QString work = state.gWorkDbPath;
    if (state.gConnInventory.isOpen()
        && QFileInfo(state.gConnInventory.path()).absoluteFilePath() == QFileInfo(work).absoluteFilePath())
        throw Error(ErrorNumber::PermissionDenied,
                    QStringLiteral("%1 cannot be opened while the working copy %2 is still open.").arg(path, work));
    // A journal left by an earlier run would be played into the fresh copy.
    RemoveDatabaseSideFiles(work);
    QString error;
    if (!replaceOwnFile(templatePath, work, &error, FlushToDisk::No))
        throw Error(ErrorNumber::PathFileAccess, error);
}

// The converted working copy goes over the file as Save writes it, so the file stays its
// owner's with everyone's access as it was; a copy of the file, open to no one the file is
// not open to, is kept first.
QString replaceWithBackup(const QString &work, const QString &path, const QString &oldVersion)
{
    bool numeric = false;
    oldVersion.toDouble(&numeric);
    const QString label = numeric ? oldVersion : QStringLiteral("unknown");
    const QString backup = nextFreeFileName(path + QStringLiteral(".v") + label + QStringLiteral(".bak"));
    QString error;
    if (!copyToNewFile(path, backup, CopyAccess::AsSource, &error))
        throw Error(ErrorNumber::PathFileAccess,
                    QStringLiteral("A copy of %1 could not be kept before its conversion (%2). The file was not changed.")
                        .arg(path, error));
    try {
        ReplaceDatabaseFile(work, path);
    } catch (const Error &e) {
        QFile::remove(backup);   // the file it keeps is as it was
        throw Error(e.number(),
                    QStringLiteral("The converted inventory could not be written over %1 (%2). The file was not changed.")
                        .arg(path, e.description()));
    }
    return backup;
}

}

QString formatStructureVersion(const QVariant &version)
{
    if (version.isNull())
        return {};
    bool ok = false;
    const double number = version.toDouble(&ok);
    if (!ok)
        return version.toString();
    // Rounded half away from zero, as the version was always shown.
    return QString::number(std::round(number * 10.0) / 10.0, 'f', 1);
}

QString version2WarningText()
{
    return QStringLiteral("You have opened an older KavelryPC Version 2 file. \r"
                          "This file may not convert to Version 3 correctly. \r"
                          "If there are any problems please update BRN 2\r"
                          "to the latest version and then open this file and save\r"
                          "try to open it again. ");
}

QString convertedStatusText(const QString &backupPath)
{
    return QStringLiteral("Database Converted to New Structure (original kept as %1)").arg(GetFileName(backupPath));
}

bool HoldsVersion2Structure(const QString &path)
{
    try {
        Connection file;
        file.open(path, Connection::Access::ReadOnly);
        return isVersion2(formatStructureVersion(readStructureVersion(file)));
    } catch (const Error &) {
        return false;
    }
}

void RequireReadableStructure(AppState &state, const QString &path)
{
    const QString templatePath = requireTemplate(state);
    Connection file;
    try {
        file.open(path, Connection::Access::ReadOnly);
    } catch (const Error &e) {
        throw notAnInventory(path, e);
    }
    requireReadable(state, file, path, templatePath);
}

void ConvertDatabaseStructure(AppState &state, const QString &path)
{
    BusyPointer busy(state);
    const QString templatePath = requireTemplate(state);

    QString oldVersion;
    int movedLogs = 0;
    {
        Connection source;
        try {
            source.open(path);
        } catch (const Error &e) {
            throw notAnInventory(path, e);
        }
        // Nothing is written before the file is known to hold what is read of it.
        const SourceVersion read = requireReadable(state, source, path, templatePath);
        if (read.current)
            return;
        oldVersion = read.version;

        rebuildWorkingCopy(state, path, templatePath);
        Connection target;
        openWorkingCopy(target, state.gWorkDbPath);
        const bool version2 = isVersion2(oldVersion);
        if (version2 && oldVersion != QLatin1String("2.3") && state.dialogs)
            state.dialogs->message(version2WarningText(), MsgButtons::Ok, MsgIcon::Exclamation);

        Transaction transaction(target);
        try {
            copyAreaRow(source, target);
            copyPlotsAndPieces(source, target);
            if (version2) {
                UpdateConvertedSpecies(target, state.gConnLookup, state.gInventoryType);
                movedLogs = Fix3InchLogs(target);
            }
            transaction.commit();
        } catch (const Error &e) {
            throw notConvertible(path, e);
        }
    }

    const QString backup = replaceWithBackup(state.gWorkDbPath, path, oldVersion);
    if (movedLogs > 0 && state.dialogs)
        state.dialogs->message(threeInchLogNotice(), MsgButtons::Ok, MsgIcon::Information);
    ShowStatus(state, StatusMode::StatusInfo, convertedStatusText(backup));
}

}
