#pragma once
#include <QString>

namespace brn {

class Recordset;

// The book choice of a new photo-series inventory, written into the inventory-area row
// and stored at once. Several books: "MB" and nothing else. One book: "SB", the book's
// label and its three class breaks as the inventory's class breaks (a break the
// book leaves empty is 0, a class not used).
void WriteMultipleBookChoice(Recordset &area);
// book: the Books recordset on the chosen row.
void WriteSingleBookChoice(Recordset &area, const Recordset &book);

// Said when one book is asked for and no book is there to take.
QString NoBookToChooseMessage();

}
