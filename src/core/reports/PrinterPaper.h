#pragma once
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace brn {

// The paper a printer prints on, in twips: its size as it lies (landscape: wider than
// tall) and the part of it the printer prints, from the paper's corner.
struct PrinterPaper {
    QSizeF size;
    QRectF printable;
};

// Lays a document out again for the paper the user chose to print on; false, with the
// reason, when it does not fit that paper.
using LayOutForPaper = std::function<bool(const PrinterPaper &, QString *why)>;

}
