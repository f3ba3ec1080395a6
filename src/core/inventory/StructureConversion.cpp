#include "inventory/StructureConversion.h"
#include "inventory/AppState.h"
#include "inventory/BusyPointer.h"
#include "inventory/Connection.h"
#include "inventory/DatabaseFiles.h"
#include "inventory/MainWindowServices.h"
#include "inventory/StructureCompleteness.h"
#include "inventory/SystemHelpers.h"
#include "inventory/Version2Repairs.h"
#include "inventory/WorkingCopy.h"
#include "support/Error.h"
#include "support/FileOps.h"
#include "support/PathParts.h"
#include "support/UserDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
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

// Where each field of an older row goes in the target row: -1 for the older key
// (ordinal 0), for a field the target does not have and for the target's key.
struct FieldMap {
    std::vector<int> targetOf;
    QStringList unknown;
};

FieldMap mapFields(const QSqlRecord &source, const TargetTable &target)
{
    FieldMap map;
    for (int i = 0; i < source.count(); ++i) {
        const int at = i == 0 ? -1 : target.indexOf(source.fieldName(i));
        if (i > 0 && at < 0)
            map.unknown << source.fieldName(i);
        map.targetOf.push_back(at > 0 ? at : -1);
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
    const QString text = value.toString();
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return first == last ? value : QVariant(text.mid(first, last - first));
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
    for (size_t i = 0; i < map.targetOf.size(); ++i) {
        const int at = map.targetOf[i];
        if (at <= 0)
            continue;
        const QVariant value = copiedValue(source.value(int(i)));
        row[at] = table.isText[at] ? asText(value) : value;
    }
}

QVariant insertRow(const Connection &target, const TargetTable &table, const QVariantList &row)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (int i = 1; i < table.columns.size(); ++i) {
        names << quotedName(table.columns[i]);
        marks << QStringLiteral("?");
        values << row[i];
    }
    QSqlQuery insert = target.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(quotedName(table.name), names.join(u','), marks.join(u',')),
                                   values);
    return insert.lastInsertId();
}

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

// The pieces of one older plot, added under the plot's new ID. A row without a
// species is left out.
void copyPieces(const Connection &source, const Connection &target, const TargetTable &pieces,
                const QVariant &oldPlotId, const QVariant &newPlotId)
{
    QSqlQuery from = source.exec(QStringLiteral("SELECT * FROM Material3Plus WHERE PlotID = ? ORDER BY rowid"),
                                 {oldPlotId});
    const FieldMap map = mapFields(from.record(), pieces);
    const int speciesField = from.record().indexOf(QStringLiteral("species"));
    const int plotIdColumn = pieces.indexOf(QStringLiteral("PlotID"));
    while (from.next()) {
        const QVariant species = speciesField >= 0 ? from.value(speciesField) : QVariant();
        if (species.isNull() || species.toString().isEmpty())
            continue;
        QVariantList row = pieces.defaultRow();
        copyInto(row, from, map, pieces);
        row[plotIdColumn] = newPlotId;
        insertRow(target, pieces, row);
    }
}

// Plots in stored order, each followed by its pieces: a piece follows its plot by the
// plot's old ID, so pieces of no plot are not copied. Fields of the older tables that
// the current structure lacks are left behind (the kept copy of the file holds them).
void copyPlotsAndPieces(const Connection &source, const Connection &target)
{
    if (!source.hasTable(PlotTable))
        return;
    const TargetTable plots = readTargetTable(target, PlotTable, QStringLiteral("?"));
    const TargetTable pieces = readTargetTable(target, PieceTable, QStringLiteral("?"));
    if (pieces.indexOf(QStringLiteral("PlotID")) <= 0)
        throw Error(ErrorNumber::ItemNotFound, QStringLiteral("The template's Material3Plus has no PlotID field."));
    const bool hasPieces = source.hasTable(PieceTable)
        && source.columns(PieceTable).contains(QStringLiteral("PlotID"), Qt::CaseInsensitive);

    QSqlQuery from = source.exec(QStringLiteral("SELECT * FROM Plot ORDER BY rowid"));
    const FieldMap map = mapFields(from.record(), plots);
    int idField = from.record().indexOf(QStringLiteral("ID"));
    if (idField < 0)
        idField = 0;

    struct PlotIds {
        QVariant oldId;
        QVariant newId;
    };
    std::vector<PlotIds> copied;
    while (from.next()) {
        QVariantList row = plots.defaultRow();
        copyInto(row, from, map, plots);
        copied.push_back({from.value(idField), insertRow(target, plots, row)});
    }
    if (!hasPieces)
        return;
    QSet<QString> done;   // an old ID shared by two plots gives its pieces to the first
    for (const PlotIds &plot : copied) {
        if (plot.oldId.isNull())
            continue;
        const QString key = plot.oldId.toString();
        if (done.contains(key))
            continue;
        done.insert(key);
        copyPieces(source, target, pieces, plot.oldId, plot.newId);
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

// Any failure while reading the file means it is not an inventory we can convert.
Error notAnInventory(const QString &path, const Error &cause)
{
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
    if (!replaceFileAtomically(templatePath, work, &error, FlushToDisk::No))
        throw Error(ErrorNumber::PathFileAccess, error);
}

// The converted working copy goes over the file; a copy of the file is kept first.
QString replaceWithBackup(const QString &work, const QString &path, const QString &oldVersion)
{
    bool numeric = false;
    oldVersion.toDouble(&numeric);
    const QString label = numeric ? oldVersion : QStringLiteral("unknown");
    const QString backup = nextFreeFileName(path + QStringLiteral(".v") + label + QStringLiteral(".bak"));
    QString error;
    if (!replaceFileAtomically(path, backup, &error))
        throw Error(ErrorNumber::PathFileAccess,
                    QStringLiteral("A copy of %1 could not be kept before its conversion (%2). The file was not changed.")
                        .arg(path, error));
    if (!replaceFileAtomically(work, path, &error))
        throw Error(ErrorNumber::PathFileAccess,
                    QStringLiteral("The converted inventory could not be written over %1 (%2). The file was not changed.")
                        .arg(path, error));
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

void ConvertDatabaseStructure(AppState &state, const QString &path)
{
    BusyPointer busy(state);
    const QString templatePath = requireTemplate(state);

    QString oldVersion;
    int movedLogs = 0;
    {
        Connection source;
        QVariant sourceVersion;
        try {
            source.open(path);
            sourceVersion = readStructureVersion(source);
        } catch (const Error &e) {
            throw notAnInventory(path, e);
        }
        oldVersion = formatStructureVersion(sourceVersion);
        const TemplateStructure wanted = templateStructure(state, templatePath);
        if (oldVersion == formatStructureVersion(wanted.version)) {
            // A file of the current version is read as it is: it must have all of it.
            const QStringList missing = MissingStructure(source, wanted.structure);
            if (!missing.isEmpty()) {
                constexpr int Named = 6;
                QString lacks = missing.mid(0, Named).join(QStringLiteral(", "));
                if (missing.size() > Named)
                    lacks += QStringLiteral(" and %1 more").arg(missing.size() - Named);
                throw notAnInventory(path, Error(ErrorNumber::ItemNotFound, QStringLiteral("it lacks %1.").arg(lacks)));
            }
            return;
        }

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
            throw Error(e.number(), QStringLiteral("%1 could not be converted to the current structure: %2 "
                                                   "The file was not changed.")
                                        .arg(path, e.description()));
        }
    }

    const QString backup = replaceWithBackup(state.gWorkDbPath, path, oldVersion);
    if (movedLogs > 0 && state.dialogs)
        state.dialogs->message(threeInchLogNotice(), MsgButtons::Ok, MsgIcon::Information);
    ShowStatus(state, StatusMode::StatusInfo, convertedStatusText(backup));
}

}
