#pragma once
#include "photos/ClassTexts.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace brn {

class Connection;
class Recordset;

// A photo's key: its book label, "/" and its photo label (a missing label reads as empty).
QString PhotoKey(const QVariant &bookLabel, const QVariant &photoLabel);

// The queries of the photo database. Labels are compared without regard to case, the
// way the photo books have always been looked up; every label is a bound value.

// Books offered for choice: active ones, by label.
void OpenActiveBooks(Recordset &books, const Connection &photoDb);
// Every photo in stored order, also those without a book label.
void OpenAllPhotos(Recordset &photos, const Connection &photoDb);
// The photos of one book in stored order.
void OpenPhotosOfBook(Recordset &photos, const Connection &photoDb, const QString &bookLabel);
// The photos of one book by book, then photo label.
void OpenPhotosOfBookByLabel(Recordset &photos, const Connection &photoDb, const QString &bookLabel);
// The photos that have a book label, by book, then photo label.
void OpenLabelledPhotos(Recordset &photos, const Connection &photoDb);

// The first stored photo with this key (none when no photo has it).
void OpenPhotoByKey(Recordset &photos, const Connection &photoDb, const QString &key);

// The class breaks of a book, or nothing when no book has the label (or it is missing).
std::optional<BookBreaks> ReadBookBreaks(const Connection &photoDb, const QVariant &bookLabel);

// The ID of the first stored photo with this key, or Null when none has it.
QVariant FindPhotoIdByKey(const Connection &photoDb, const QString &key);

}
