/*
 * Fills a staged copy of the template from an SQL script, then adds the texts that belong to its
 * species and age class codes. The script has to run first, because both fill steps read the rows
 * it leaves. Everything is written in one transaction, and an exception from any step skips the
 * commit.
 */
#include "startup/ExampleInventory.h"
#include "inventory/Connection.h"
#include "inventory/DatabaseBuilder.h"
#include "support/Error.h"


namespace brn {

static QString speciesText(const Connection &lookup, const QString &code)
{
    const QVariant text = lookup.scalar(
        QStringLiteral("SELECT SpeciesText FROM Species WHERE SpeciesCode = ? AND Use = -1"), {code});
    if (!text.isValid())
        throw Error(ErrorNumber::ItemNotFound, QStringLiteral("Species code %1 is not a species in use").arg(code));
    return text.toString().trimmed();
}

static void fillAreaTexts(const Connection &db, const Connection &lookup)
{
    for (int slot = 1; slot <= 3; ++slot) {
        const QString codeField = QStringLiteral("Species%1").arg(slot);
        // A column name cannot be a bound value, so it is put into the statement text; it comes
        // from the loop counter, not from data.
        const QString code = db.scalar(QStringLiteral("SELECT %1 FROM InventoryArea").arg(codeField)).toString().trimmed();
        // An unused slot gets a single blank, since looking up an empty code could end the build
        // with an error.
        const QString text = code.isEmpty() ? QStringLiteral(" ") : speciesText(lookup, code);
        db.exec(QStringLiteral("UPDATE InventoryArea SET Species%1Text = ?").arg(slot), {text});
    }
    const QVariant ageClass = db.scalar(QStringLiteral("SELECT AgeClass FROM InventoryArea"));
    const QVariant ageText = lookup.scalar(QStringLiteral("SELECT AgeClassText FROM AgeClass WHERE AgeClassCode = ?"), {ageClass});
    if (!ageText.isValid())
        throw Error(ErrorNumber::ItemNotFound, QStringLiteral("Age class %1 is not in the lookup database").arg(ageClass.toString()));
    db.exec(QStringLiteral("UPDATE InventoryArea SET AgeClassText = ?"), {ageText});
}

// Piece rows as the piece grid's pick list stores them: the text and two blanks, the
// code's numeric value.
static void fillPieceTexts(const Connection &db, const Connection &lookup)
{
    // The rows are collected before the first update, so the query is not still being read while
    // its table changes.
    QSqlQuery rows = db.exec(QStringLiteral("SELECT ID, SpeciesCode FROM Material3Plus"));
    QList<QPair<qint64, QString>> pieces;
    while (rows.next())
        pieces.append({rows.value(0).toLongLong(), rows.value(1).toString().trimmed()});
    for (const auto &[id, code] : pieces) {
        const QString text = speciesText(lookup, code);
        // The code goes back as a number: "012" becomes 12, and text that is no number becomes 0.
        db.exec(QStringLiteral("UPDATE Material3Plus SET species = ?, SpeciesCode = ? WHERE ID = ?"),
                {text + QStringLiteral("  "), code.toInt(), id});
    }
}

void buildExampleInventory(const QString &target, const QString &templatePath,
                           const QString &lookupPath, const QString &script)
{
    buildFromTemplate(target, templatePath, [&](const QString &staged) {
        Connection lookup;
        lookup.open(lookupPath);
        Connection db;
        db.open(staged);
        // Declared after db, so it is destroyed while that connection still exists.
        Transaction tx(db);
        db.execScript(readTextFile(script));
        fillAreaTexts(db, lookup);
        fillPieceTexts(db, lookup);
        tx.commit();
    });
}

}
