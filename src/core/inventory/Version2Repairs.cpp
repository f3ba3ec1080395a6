/*
 * Repairs the rows of a converted version-2 inventory through two separate entry points, both
 * writing over the caller's connection. The species repair takes texts and codes from a lookup
 * database, first for the area's three composition slots and then, for planar-intercept
 * inventories, for the pieces. The log repair goes plot by plot, setting small diameters to 0 and
 * raising the plot's count by as many. Both read the rows they need to the end before updating the
 * same table, and both run repeated statements through one prepared-query wrapper that turns SQL
 * failures into exceptions.
 */
#include "inventory/Version2Repairs.h"
#include "inventory/Connection.h"
#include "inventory/PiecePlots.h"
#include "inventory/SpeciesCodes.h"
#include "inventory/SpeciesKey.h"
#include "support/Error.h"
#include "support/StoredNumber.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <memory>
#include <vector>

namespace brn {

namespace {

// Doubles embedded quotes so that a column name taken from the file stays one identifier: D"1
// becomes "D""1".
QString quotedName(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Only null and the empty text count as missing; a numeric 0 or a text of blanks is a value.
bool isMissingOrEmpty(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// One statement prepared once and run many times with new values (a repair visits every
// plot and piece row).
class Prepared {
public:
    Prepared(const Connection &db, const QString &sql) : m_query(db.database()), m_sql(sql)
    {
        // Rows can then be read only once, from first to last, which is all the callers do. It has
        // to be set before the statement runs.
        m_query.setForwardOnly(true);
        if (!m_query.prepare(sql))
            throwSqlError(m_query.lastError(), sql);
    }

    // Binds by position, so the list must follow the order of the question marks. The returned
    // query is the member itself: the next run discards its rows, so read what is needed first.
    QSqlQuery &run(const QVariantList &binds)
    {
        for (int i = 0; i < binds.size(); ++i)
            m_query.bindValue(i, binds.at(i));
        if (!m_query.exec())
            throwSqlError(m_query.lastError(), m_sql);
        return m_query;
    }

private:
    QSqlQuery m_query;
    QString m_sql;
};

struct SpeciesRow {
    bool found = false;
    QVariant text;
    QVariant code;
};

// The first lookup Species row, in stored order, whose field equals a value; each value is
// looked up once (the lookup does not change while a file is repaired).
class SpeciesFinder {
public:
    // The field name becomes part of the SQL text, so it must be a column name fixed in the code;
    // the value searched for is bound.
    SpeciesFinder(const Connection &lookup, const char *field)
        : m_query(lookup, QStringLiteral("SELECT SpeciesText, SpeciesCode FROM Species WHERE %1 = ? COLLATE NOCASE "
                                         "ORDER BY rowid LIMIT 1")
                              .arg(QLatin1String(field)))
    {
    }

    SpeciesRow find(const QString &value)
    {
        // Misses are remembered too, as rows with found false. The cache key is case-sensitive
        // although the SQL comparison is not, so two spellings of a code cost two queries but give
        // the same row.
        const auto known = m_found.constFind(value);
        if (known != m_found.constEnd())
            return *known;
        QSqlQuery &query = m_query.run({value});
        SpeciesRow row;
        if (query.next()) {
            row.found = true;
            row.text = query.value(0);
            row.code = query.value(1);
        }
        // Ends the read on the lookup, so the statement does not stay active between searches.
        query.finish();
        m_found.insert(value, row);
        return row;
    }

private:
    Prepared m_query;
    QHash<QString, SpeciesRow> m_found;
};

// Works on the first InventoryArea row alone and throws when there is none.
void updateCompositionTexts(const Connection &inventory, const Connection &lookup)
{
    QSqlQuery area = inventory.exec(QStringLiteral(
        "SELECT rowid, Species1, Species2, Species3, Species1Text, Species2Text, Species3Text "
        "FROM InventoryArea ORDER BY rowid LIMIT 1"));
    if (!area.next())
        throw Error(ErrorNumber::NoCurrentRecord, QStringLiteral("The inventory has no InventoryArea row."));
    const QVariant rowId = area.value(0);
    // Starts from the stored texts because the update writes all three columns: a slot that is
    // empty or has no lookup row gets its own text back.
    QVariantList texts = {area.value(4), area.value(5), area.value(6)};
    bool changed = false;
    for (int slot = 0; slot < 3; ++slot) {
        // Codes stand in columns 1 to 3 and texts in 4 to 6, so slot 2 reads its code from column
        // 3.
        const QVariant code = area.value(1 + slot);
        if (isMissingOrEmpty(code))
            continue;
        const SpeciesRow species = SpeciesFinder(lookup, "SpeciesCode").find(speciesCodeText(code));
        if (species.found) {
            texts[slot] = species.text;
            changed = true;
        }
    }
    if (changed)
        inventory.exec(QStringLiteral("UPDATE InventoryArea SET Species1Text = ?, Species2Text = ?, Species3Text = ? "
                                      "WHERE rowid = ?"),
                       {texts[0], texts[1], texts[2], rowId});
}

void updatePieceSpecies(const Connection &inventory, const Connection &lookup)
{
    struct Piece {
        QVariant rowId;
        QVariant species;
    };
    // All rows are read before the first update, so no row is changed while the query over the
    // same table is still stepping.
    std::vector<Piece> pieces;
    QSqlQuery query = inventory.exec(QStringLiteral("SELECT rowid, species FROM Material3Plus ORDER BY rowid"));
    while (query.next())
        pieces.push_back({query.value(0), query.value(1)});
    SpeciesFinder byOldText(lookup, "OldSpeciesText");
    Prepared update(inventory, QStringLiteral("UPDATE Material3Plus SET species = ?, SpeciesCode = ? WHERE rowid = ?"));
    for (const Piece &piece : pieces) {
        if (isMissingOrEmpty(piece.species))
            continue;
        // The search uses the key made from the stored species, not the raw value. Text and code
        // then come from one lookup row and are written together, so they agree.
        const SpeciesRow species = byOldText.find(SpeciesKey(piece.species));
        if (species.found)
            update.run({species.text, species.code, piece.rowId});
    }
}

}

void UpdateConvertedSpecies(const Connection &inventory, const Connection &lookup, InventoryKind kind)
{
    // Checked before anything is written, for every kind of inventory.
    if (!lookup.isOpen())
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("The species lookup database is not open."));
    updateCompositionTexts(inventory, lookup);
    if (kind != InventoryKind::PlanarIntercept)
        return;
    updatePieceSpecies(inventory, lookup);
}

// For each plot, finds its small diameters, zeroes them and then raises the count. The two writes
// belong together: zeroing alone would lose logs, counting alone would count them twice.
int Fix3InchLogs(const Connection &inventory)
{
    // The diameter fields: from ordinal 3 on, the names that begin with a capital D.
    const QStringList columns = inventory.columns(QStringLiteral("Material3Plus"));
    QStringList diameters;
    for (int i = 3; i < columns.size(); ++i)
        if (columns[i].startsWith(u'D'))
            diameters << columns[i];
    // Without such columns the select list below would be malformed, and there is nothing to move.
    if (diameters.isEmpty())
        return 0;
    QStringList selected;
    for (const QString &name : diameters)
        selected << quotedName(name);
    // Both parts are filled in by one call, so a percent sign and digit inside a column name is
    // not taken for a placeholder.
    const QString piecesSql = QStringLiteral("SELECT rowid, %1 FROM Material3Plus WHERE %2 ORDER BY rowid")
                                  .arg(selected.join(u','), PiecesOfPlotCondition());

    struct Plot {
        QVariant rowId;
        QVariant id;
        QVariant count;
    };
    // Plots are held in memory because their counts are updated inside the loop.
    std::vector<Plot> plots;
    QSqlQuery plotQuery = inventory.exec(QStringLiteral("SELECT rowid, ID, ParticleCount1_3 FROM Plot ORDER BY rowid"));
    while (plotQuery.next())
        plots.push_back({plotQuery.value(0), plotQuery.value(1), plotQuery.value(2)});

    Prepared piecesOf(inventory, piecesSql);
    Prepared countUpdate(inventory, QStringLiteral("UPDATE Plot SET ParticleCount1_3 = ? WHERE rowid = ?"));
    // Pieces that zero the same set of columns share one prepared statement across all plots.
    QHash<QString, std::shared_ptr<Prepared>> zeroing;   // by their SQL: which diameters they set to 0
    int moved = 0;
    for (const Plot &plot : plots) {
        // A count that holds no number is kept for the validation to name: nothing is
        // added to it, so the plot's small logs stay where they are too.
        if (HoldsNoNumber(plot.count))
            continue;
        struct PieceChange {
            QVariant rowId;
            QStringList zeroed;
        };
        // Changes are gathered first and applied once the piece query is finished, since they
        // update the table it reads.
        std::vector<PieceChange> changes;
        int movedHere = 0;
        QSqlQuery &pieces = piecesOf.run({plot.id});
        while (pieces.next()) {
            PieceChange change{pieces.value(0), {}};
            for (int i = 0; i < diameters.size(); ++i) {
                // A text that holds no number is kept for the validation to name.
                const std::optional<double> d = StoredNumber(pieces.value(1 + i));
                // Both bounds are exclusive: 3.5 moves, 4 stays. As 0 is excluded, a second run
                // finds nothing more to move.
                if (d && *d > 0 && *d < 4)
                    change.zeroed << diameters[i];
            }
            if (!change.zeroed.isEmpty()) {
                // Counts diameters, not pieces: a piece with 3, 3.5 and 6 adds 2.
                movedHere += int(change.zeroed.size());
                changes.push_back(change);
            }
        }
        pieces.finish();
        for (const PieceChange &change : changes) {
            QStringList assignments;
            for (const QString &name : change.zeroed)
                assignments << quotedName(name) + QStringLiteral(" = 0");
            const QString sql = QStringLiteral("UPDATE Material3Plus SET %1 WHERE rowid = ?").arg(assignments.join(u','));
            // A new key yields an empty pointer, which is filled through the reference and so
            // stored in the hash.
            std::shared_ptr<Prepared> &update = zeroing[sql];
            if (!update)
                update = std::make_shared<Prepared>(inventory, sql);
            update->run({change.rowId});
        }
        if (movedHere > 0) {
            // One update per plot: a count of 5 with 2 moved becomes 7, and a missing count
            // becomes 2.
            countUpdate.run({StoredNumber(plot.count).value_or(0.0) + movedHere, plot.rowId});
            moved += movedHere;
        }
    }
    return moved;
}

// Joining the fragments with the quote character puts an inch mark at each break, as in 3.1"+;
// carriage returns part the three lines.
QString threeInchLogNotice()
{
    const QChar inch = u'"';
    return QStringList({QStringLiteral("On some plots a 3"), QStringLiteral(" log was entered in the 3.1"),
                        QStringLiteral("+ material area.")}).join(inch)
         + u'\r'
         + QStringList({QStringLiteral("For each 3"),
                        QStringLiteral(" log found, it's diameter has been changed to 0 in the 3.1"),
                        QStringLiteral("+ section")}).join(inch)
         + u'\r'
         + QStringList({QStringLiteral("and an additional intercept has been added to the 1.1"),
                        QStringLiteral(" to 3"), QStringLiteral(" particle count for the plot.")}).join(inch);
}

}
