#pragma once
#include "support/TestProgramFolder.h"

#include <QVariantMap>

// A new photo-series inventory open in a private program folder, with the photo
// database open and emptied of its books, so each test adds the books and photos it
// needs; the photo folder is an empty folder of its own. Plots are added the way the main window's Add Plot writes them.
class PhotoFixture {
public:
    explicit PhotoFixture(bool keepDemoBook = false);

    // Sets inventory-area fields (and rereads the area row).
    void setArea(const QVariantMap &fields);
    qint64 addBook(const QString &label, double break4 = 0, double break5 = 0, double break6 = 0,
                   bool active = true, const QString &description = QStringLiteral("A book"));
    // A photo of a book with every loading and depth 1 unless given.
    qint64 addPhoto(const QVariant &book, const QString &photo, const QVariantMap &fields = {});
    // A plot as Add Plot writes it, then the given fields; it becomes the current plot.
    qint64 addPlot(const QVariantMap &fields = {});
    // A field of the current plot as stored in the working copy.
    QVariant stored(const QString &field) const;

    TestProgramFolder folder;
    brn::AppState &state;
    brn::ScriptedDialogs &dialogs;
};
