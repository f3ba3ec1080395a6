#include "inventory/Version2Repairs.h"
#include "inventory/Connection.h"
#include "inventory/SpeciesCodes.h"
#include "support/Error.h"
#include "support/VbConversions.h"

#include <QSqlQuery>
#include <QVariantList>
#include <vector>

namespace brn {

namespace {

QString quotedName(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool isMissingOrEmpty(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

struct SpeciesRow {
    bool found = false;
    QVariant text;
    QVariant code;
};

// The first lookup Species row, in stored order, whose field equals the value.
SpeciesRow findSpecies(const Connection &lookup, const char *field, const QString &value)
{
    QSqlQuery query = lookup.exec(
        QStringLiteral("SELECT SpeciesText, SpeciesCode FROM Species WHERE %1 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
            .arg(QLatin1String(field)),
        {value});
    SpeciesRow row;
    if (query.next()) {
        row.found = true;
        row.text = query.value(0);
        row.code = query.value(1);
    }
    return row;
}

void updateCompositionTexts(const Connection &inventory, const Connection &lookup)
{
    QSqlQuery area = inventory.exec(QStringLiteral(
        "SELECT rowid, Species1, Species2, Species3, Species1Text, Species2Text, Species3Text "
        "FROM InventoryArea ORDER BY rowid LIMIT 1"));
    if (!area.next())
        throw Error(ErrorNumber::NoCurrentRecord, QStringLiteral("The inventory has no InventoryArea row."));
    const QVariant rowId = area.value(0);
    QVariantList texts = {area.value(4), area.value(5), area.value(6)};
    bool changed = false;
    for (int slot = 0; slot < 3; ++slot) {
        const QVariant code = area.value(1 + slot);
        if (isMissingOrEmpty(code))
            continue;
        const SpeciesRow species = findSpecies(lookup, "SpeciesCode", speciesCodeText(code));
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
    std::vector<Piece> pieces;
    QSqlQuery query = inventory.exec(QStringLiteral("SELECT rowid, species FROM Material3Plus ORDER BY rowid"));
    while (query.next())
        pieces.push_back({query.value(0), query.value(1)});
    for (const Piece &piece : pieces) {
        if (isMissingOrEmpty(piece.species))
            continue;
        const SpeciesRow species = findSpecies(lookup, "OldSpeciesText", piece.species.toString());
        if (species.found)
            inventory.exec(QStringLiteral("UPDATE Material3Plus SET species = ?, SpeciesCode = ? WHERE rowid = ?"),
                           {species.text, species.code, piece.rowId});
    }
}

}

void UpdateConvertedSpecies(const Connection &inventory, const Connection &lookup, InventoryKind kind)
{
    if (!lookup.isOpen())
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("The species lookup database is not open."));
    updateCompositionTexts(inventory, lookup);
    if (kind != InventoryKind::PlanarIntercept)
        return;
    updatePieceSpecies(inventory, lookup);
}

int Fix3InchLogs(const Connection &inventory)
{
    // The diameter fields: from ordinal 3 on, the names that begin with a capital D.
    const QStringList columns = inventory.columns(QStringLiteral("Material3Plus"));
    QStringList diameters;
    for (int i = 3; i < columns.size(); ++i)
        if (columns[i].startsWith(u'D'))
            diameters << columns[i];
    if (diameters.isEmpty())
        return 0;
    QStringList selected;
    for (const QString &name : diameters)
        selected << quotedName(name);
    const QString piecesSql = QStringLiteral("SELECT rowid, %1 FROM Material3Plus WHERE PlotID = ? ORDER BY rowid")
                                  .arg(selected.join(u','));

    struct Plot {
        QVariant rowId;
        QVariant id;
        QVariant count;
    };
    std::vector<Plot> plots;
    QSqlQuery plotQuery = inventory.exec(QStringLiteral("SELECT rowid, ID, ParticleCount1_3 FROM Plot ORDER BY rowid"));
    while (plotQuery.next())
        plots.push_back({plotQuery.value(0), plotQuery.value(1), plotQuery.value(2)});

    int moved = 0;
    for (const Plot &plot : plots) {
        struct PieceChange {
            QVariant rowId;
            QStringList zeroed;
        };
        std::vector<PieceChange> changes;
        int movedHere = 0;
        QSqlQuery pieces = inventory.exec(piecesSql, {plot.id});
        while (pieces.next()) {
            PieceChange change{pieces.value(0), {}};
            for (int i = 0; i < diameters.size(); ++i) {
                const QVariant value = pieces.value(1 + i);
                if (value.isNull())
                    continue;
                const double d = vb::toDouble(value);
                if (d > 0 && d < 4)
                    change.zeroed << diameters[i];
            }
            if (!change.zeroed.isEmpty()) {
                movedHere += int(change.zeroed.size());
                changes.push_back(change);
            }
        }
        for (const PieceChange &change : changes) {
            QStringList assignments;
            for (const QString &name : change.zeroed)
                assignments << quotedName(name) + QStringLiteral(" = 0");
            inventory.exec(QStringLiteral("UPDATE Material3Plus SET %1 WHERE rowid = ?").arg(assignments.join(u',')),
                           {change.rowId});
        }
        if (movedHere > 0) {
            inventory.exec(QStringLiteral("UPDATE Plot SET ParticleCount1_3 = ? WHERE rowid = ?"),
                           {vb::toDouble(plot.count) + movedHere, plot.rowId});
            moved += movedHere;
        }
    }
    return moved;
}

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
