/*
 * Holds the SQL for the Books and Photos tables of the photo database. The Open functions fill a
 * recordset the caller owns, while the others return a single result. Each ordering ends in ID, so
 * rows with equal labels come in a fixed order, and the two look-ups by key share one query text
 * so that they pick the same photo.
 */
#include "photos/PhotoQueries.h"
#include "inventory/Connection.h"
#include "inventory/Recordset.h"
#include "support/VbConversions.h"

#include <QSqlQuery>

namespace brn {

QString PhotoKey(const QVariant &bookLabel, const QVariant &photoLabel)
{
    // Must join the parts just as ByKey does in SQL, or look-ups miss. "Demo" and "7" give
    // "Demo/7"; two missing labels give "/". Keys need not be unique: "A/B" with "C" and "A" with
    // "B/C" both give "A/B/C".
    return vb::toText(bookLabel) + u'/' + vb::toText(photoLabel);
}

void OpenActiveBooks(Recordset &books, const Connection &photoDb)
{
    books.open(photoDb, QStringLiteral("SELECT * FROM Books WHERE active <> 0 ORDER BY BookLabel COLLATE NOCASE, ID;"));
}

void OpenAllPhotos(Recordset &photos, const Connection &photoDb)
{
    photos.open(photoDb, QStringLiteral("SELECT * FROM Photos ORDER BY ID;"));
}

void OpenPhotosOfBook(Recordset &photos, const Connection &photoDb, const QString &bookLabel)
{
    photos.open(photoDb, QStringLiteral("SELECT * FROM Photos WHERE BookLabel = ? COLLATE NOCASE ORDER BY ID;"),
                {bookLabel});
}

void OpenPhotosOfBookByLabel(Recordset &photos, const Connection &photoDb, const QString &bookLabel)
{
    photos.open(photoDb,
                QStringLiteral("SELECT * FROM Photos WHERE BookLabel = ? COLLATE NOCASE"
                               " ORDER BY BookLabel COLLATE NOCASE, PhotoLabel COLLATE NOCASE, ID;"),
                {bookLabel});
}

void OpenLabelledPhotos(Recordset &photos, const Connection &photoDb)
{
    // Only NULL labels are left out; a book label that is an empty string still passes.
    photos.open(photoDb, QStringLiteral("SELECT * FROM Photos WHERE BookLabel IS NOT NULL"
                                        " ORDER BY BookLabel COLLATE NOCASE, PhotoLabel COLLATE NOCASE, ID;"));
}

namespace {
// The photos of one key, the first stored first.
const QString ByKey = QStringLiteral(" FROM Photos WHERE (ifnull(BookLabel, '') || '/' || ifnull(PhotoLabel, ''))"
                                     " = ? COLLATE NOCASE ORDER BY ID LIMIT 1;");
}

void OpenPhotoByKey(Recordset &photos, const Connection &photoDb, const QString &key)
{
    // LIMIT 1 in ByKey means the recordset holds one row or none.
    photos.open(photoDb, QStringLiteral("SELECT *") + ByKey, {key});
}

std::optional<BookBreaks> ReadBookBreaks(const Connection &photoDb, const QVariant &bookLabel)
{
    // Tested before the conversion to text, since a missing label would otherwise read as empty
    // and could match a book whose label is empty.
    if (vb::isNull(bookLabel))
        return std::nullopt;
    QSqlQuery row = photoDb.exec(
        QStringLiteral("SELECT BreakInches4, BreakInches5, BreakInches6 FROM Books"
                       " WHERE BookLabel = ? COLLATE NOCASE ORDER BY ID LIMIT 1;"),
        {vb::toText(bookLabel)});
    if (!row.next())
        return std::nullopt;
    // The column order in the SELECT has to match the member order of BookBreaks.
    return BookBreaks{vb::toDouble(row.value(0)), vb::toDouble(row.value(1)), vb::toDouble(row.value(2))};
}

QVariant FindPhotoIdByKey(const Connection &photoDb, const QString &key)
{
    return photoDb.scalar(QStringLiteral("SELECT ID") + ByKey, {key});
}

}
