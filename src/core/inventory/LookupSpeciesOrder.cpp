/*
 * Puts the Species rows of a user's lookup into the order of the installed one while keeping the
 * user's Use values. Both tables are read into rows and matching keys, compared, and rewritten
 * only when they hold the same species in a different order. In every other case, an unreadable
 * lookup included, nothing is written and the result is true.
 */
#include "inventory/LookupSpeciesOrder.h"
#include "inventory/Connection.h"
#include "support/Error.h"
#include "support/FileOps.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace brn {

namespace {

// The Species rows of a lookup in stored order, with a key of every value but Use.
struct SpeciesRows {
    QStringList columns;
    QList<QVariantList> rows;
    // Runs parallel to rows: keys[i] belongs to rows[i].
    QStringList keys;
};

std::optional<SpeciesRows> readSpecies(const QString &path)
{
    try {
        Connection lookup;
        lookup.open(path, Connection::Access::ReadOnly);
        SpeciesRows species;
        species.columns = lookup.columns(QStringLiteral("Species"));
        const qsizetype use = species.columns.indexOf(QStringLiteral("Use"));
        // Without a Use column the lookup counts as unreadable, and the caller leaves the files
        // alone.
        if (use < 0)
            return std::nullopt;
        QSqlQuery query = lookup.exec(QStringLiteral("SELECT * FROM Species ORDER BY rowid"));
        while (query.next()) {
            QVariantList row;
            QStringList key;
            for (int c = 0; c < species.columns.size(); ++c) {
                row << query.value(c);
                // The marker keeps a Null apart from an empty text, and the separator used in the
                // join keeps "ab","c" apart from "a","bc".
                if (c != use)
                    key << (query.isNull(c) ? QStringLiteral("\x01") : query.value(c).toString());
            }
            species.rows << row;
            species.keys << key.join(u'\x1f');
        }
        return species;
    } catch (const Error &) {
        return std::nullopt;
    }
}

QStringList sorted(QStringList keys)
{
    std::sort(keys.begin(), keys.end());
    return keys;
}

}

bool PutLookupSpeciesInInstalledOrder(const QString &installedLookup, const QString &userLookup, QString *error)
{
    const auto installed = readSpecies(installedLookup);
    const auto user = readSpecies(userLookup);
    // Equal sorted keys mean the same species, each as often, so every installed key below finds a
    // row and none of the user's rows is lost.
    if (!installed || !user || installed->columns != user->columns || installed->keys == user->keys
        || sorted(installed->keys) != sorted(user->keys))
        return true;

    // The user's own rows, Use flags and all, in the order of the installed keys.
    QList<QVariantList> ordered;
    // Marks rows already used, so equal keys each take a different row. Installed A, B, C and user
    // C, A, B give the user's rows 1, 2, 0.
    QList<bool> taken(user->rows.size(), false);
    for (const QString &key : installed->keys)
        for (qsizetype r = 0; r < user->rows.size(); ++r)
            if (!taken[r] && user->keys[r] == key) {
                taken[r] = true;
                ordered << user->rows[r];
                break;
            }
    QStringList quoted;
    for (const QString &column : user->columns)
        quoted << u'"' + QString(column).replace(u'"', QStringLiteral("\"\"")) + u'"';
    // Two columns a and b give INSERT INTO Species ("a","b") VALUES (?,?). Both texts go in by one
    // arg call, so a %2 inside a column name is not replaced.
    const QString insert = QStringLiteral("INSERT INTO Species (%1) VALUES (%2)")
                               .arg(quoted.join(u','), QStringList(quoted.size(), QStringLiteral("?")).join(u','));
    // Rewritten on a copy that replaces the lookup whole: a failure leaves it as it was.
    QString cause;
    bool replaced = false;
    try {
        replaced = replaceFileAtomically(userLookup, userLookup, &cause, FlushToDisk::Yes, [&](const QString &newFile) {
            Connection lookup;
            lookup.open(newFile);
            // The delete and all inserts commit together.
            Transaction transaction(lookup);
            lookup.exec(QStringLiteral("DELETE FROM Species"));
            for (const QVariantList &row : ordered)
                lookup.exec(insert, row);
            transaction.commit();
        });
    } catch (const Error &e) {
        cause = e.description();
    }
    // error may be null and is written only on failure.
    if (!replaced && error)
        *error = QStringLiteral("The species of %1 could not be put in the order of the installed lookup: %2")
                     .arg(userLookup, cause);
    return replaced;
}

}
