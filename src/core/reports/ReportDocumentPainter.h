#pragma once
#include "reports/PrinterPaper.h"

#include <QRectF>
#include <QString>

#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace brn {

class ReportDocument;

// Draws one page (number from 1) of a laid-out document; the painter's units are twips
// (the caller scales the painter to its device). `printable`: the part of the paper the
// device prints, in twips; the page header and footer are moved inside it, the body
// with the header (empty: all of it).
void paintReportPage(QPainter &painter, const ReportDocument &document, int pageNumber,
                     const QRectF &printable = QRectF());

// Draws every page on a paged device (PDF writer or printer), one device page each. When
// the user cancels, `abandon` runs before the painter ends (a printer drops the job) and
// ReportCancelled is thrown.
bool paintReportDocument(QPagedPaintDevice &device, const ReportDocument &document, QString *error = nullptr,
                         const std::function<void()> &abandon = {});

// The paper of a paged device (a printer as its print dialog left it) and the part of it
// the device prints.
PrinterPaper devicePaper(QPagedPaintDevice &device);

// The document's title: the first line of its page header.
QString reportTitle(const ReportDocument &document);

// Writes the document as a PDF file; a failure leaves a previous file at the path alone.
bool writeReportPdf(const ReportDocument &document, const QString &path, QString *error = nullptr);

}
