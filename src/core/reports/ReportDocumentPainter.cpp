#include "reports/ReportDocumentPainter.h"
#include "reports/ReportDocument.h"
#include "reports/ReportPageHeader.h"
#include "reports/ReportProgress.h"
#include "reports/ReportTextLayout.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace brn {

namespace {

QFont twipFont(const QString &family, double points, bool bold = false)
{
    return reportFont(family, points, bold);
}

// The lines of a piece as the layout broke them, each at its alignment within the
// inner rectangle; nothing is wrapped, clipped or measured anew here.
void drawLines(QPainter &painter, const PagePiece &piece, const QRectF &inner, bool centreVertically)
{
    const QFont font = reportFont(painter.font().family(), piece.fontSize, piece.bold);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double lineHeight = reportLineHeight(piece.fontSize);
    // Most cells are one line: drawn without a list made for it.
    const QString single = piece.oneLine ? drawnText(piece.text, piece.align) : QString();
    const qsizetype count = piece.oneLine ? 1 : piece.lines.size();
    // Each line in the direction of its paragraph, not in one that its own first letters
    // would give it (a single line's are its paragraph's).
    const QList<Qt::LayoutDirection> directions =
            piece.oneLine ? QList<Qt::LayoutDirection>{Qt::LayoutDirectionAuto} : lineDirections(piece.text, piece.lines);
    double top = centreVertically ? inner.top() + (inner.height() - count * lineHeight) / 2 : inner.top();
    const double lead = (lineHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    for (qsizetype i = 0; i < count; ++i) {
        const QString &line = piece.oneLine ? single : piece.lines[i];
        const double width = metrics.horizontalAdvance(line);
        double x = inner.left();
        if (piece.align == 7)
            x = inner.left() + (inner.width() - width) / 2;
        else if (piece.align == 5 || piece.align == 8)
            x = inner.right() - width;
        painter.setLayoutDirection(directions[i]);
        painter.drawText(QPointF(x, top + lead), line);
        top += lineHeight;
    }
}

// The header or footer as laid out within the page: from `top`, one line after another.
void drawHeaderBlock(QPainter &painter, const ReportDocument &doc, const QStringList &parts, double top, bool footer)
{
    const HeaderBlock block = layOutHeaderBlock(doc, parts, footer);
    const QFont plain = twipFont(doc.headerFontName, doc.headerFontSize, false);
    painter.setFont(plain);
    const double ascent = painter.fontMetrics().ascent();
    for (const HeaderRun &run : block.runs) {
        painter.setFont(run.bold ? twipFont(doc.headerFontName, doc.headerFontSize, true) : plain);
        painter.drawText(QPointF(run.x, top + run.line * block.lineHeight + ascent), run.text);
    }
}

}

void paintReportPage(QPainter &painter, const ReportDocument &doc, int pageNumber, const QRectF &printable)
{
    if (pageNumber < 1 || pageNumber > doc.pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);

    // Header in the top margin, footer in the bottom margin. A printer that cannot print as
    // near the paper's top edge as the header stands gets the header, and the body below
    // it with it, moved down to the edge of what it prints; the footer moves up likewise.
    const QRectF area = printable.isEmpty() ? QRectF(0, 0, doc.paperWidth, doc.paperHeight) : printable;
    const double headerTop = pageHeaderTop(doc);
    const double footerLine = QFontMetrics(twipFont(doc.headerFontName, doc.headerFontSize), painter.device()).height();
    const double footerTop = std::min(pageFooterTop(doc), area.bottom() - footerLine);
    drawHeaderBlock(painter, doc, doc.footerParts(pageNumber), footerTop, true);
    painter.translate(0, std::max(0.0, area.top() - headerTop));
    drawHeaderBlock(painter, doc, doc.headerParts(pageNumber), headerTop, false);

    QPen rule(Qt::black);
    rule.setWidthF(CellRuleTwips);
    for (const PagePiece &piece : doc.pages()[pageNumber - 1].pieces) {
        switch (piece.kind) {
        case PagePiece::Picture:
            painter.drawImage(piece.rect, *piece.picture);
            break;
        case PagePiece::Text:
            painter.setFont(QFont(doc.fontName));
            drawLines(painter, piece, piece.rect, false);
            break;
        case PagePiece::Box: {
            if (piece.hasBack)
                painter.fillRect(piece.rect, QColor::fromRgba(piece.back));
            if (piece.border) {
                painter.setPen(rule);
                painter.drawRect(piece.rect);
                painter.setPen(Qt::black);
            }
            painter.setFont(QFont(doc.fontName));
            drawLines(painter, piece, piece.rect.adjusted(CellPadX, CellPadY, -CellPadX, -CellPadY), true);
            break;
        }
        }
    }
    painter.restore();
}

bool paintReportDocument(QPagedPaintDevice &device, const ReportDocument &doc, QString *error,
                         const std::function<void()> &abandon)
{
    const bool landscape = doc.paperWidth > doc.paperHeight;
    const QSizeF points(qMin(doc.paperWidth, doc.paperHeight) / TwipsPerPoint,
                        qMax(doc.paperWidth, doc.paperHeight) / TwipsPerPoint);
    // The device's own paper, where it is the document's, keeps the name the printer knows it by.
    QPageSize size(points, QPageSize::Point);
    const QSizeF own = device.pageLayout().pageSize().size(QPageSize::Point);
    if (qAbs(own.width() - points.width()) < 1 && qAbs(own.height() - points.height()) < 1)
        size = device.pageLayout().pageSize();
    device.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("The output device could not be opened.");
        return false;
    }
    // A printer raises the margins to what it can print and puts the painter's origin at
    // the corner of that area: moving back to the paper's corner keeps the page where the
    // page set-up puts it, as in the PDF.
    const QPageLayout layout = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    const QPoint paperCorner = full.topLeft() - paint.topLeft();
    const double scale = full.width() / doc.paperWidth;
    const QRectF printable(QPointF(paint.topLeft() - full.topLeft()) / scale, QSizeF(paint.size()) / scale);
    ReportProgressPhase progress(doc, QStringLiteral("Writing the pages"), doc.pageCount());
    for (int page = 1; page <= qMax(1, doc.pageCount()); ++page) {
        try {
            progress.step(page - 1);
        } catch (const ReportCancelled &) {
            if (abandon)
                abandon();
            throw;
        }
        if (page > 1)
            device.newPage();
        painter.save();
        painter.translate(paperCorner);
        painter.scale(scale, scale);
        paintReportPage(painter, doc, page, printable);
        painter.restore();
    }
    // Ending hands the pages over (to a printer: the job); a device that failed says so here.
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("The pages could not be handed over to the output device.");
        return false;
    }
    return true;
}

PrinterPaper devicePaper(QPagedPaintDevice &device)
{
    const QPageLayout chosen = device.pageLayout();
    // A device raises the margins it is given to what it can print: given none, it tells its own.
    device.setPageLayout(QPageLayout(chosen.pageSize(), chosen.orientation(), QMarginsF(0, 0, 0, 0)));
    const QPageLayout layout = device.pageLayout();
    device.setPageLayout(chosen);
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    return {full.size() * TwipsPerPoint,
            QRectF((paint.topLeft() - full.topLeft()) * TwipsPerPoint, paint.size() * TwipsPerPoint)};
}

QString reportTitle(const ReportDocument &document)
{
    return document.headerParts(1).value(0).section(QLatin1Char('\r'), 0, 0);
}

bool writeReportPdf(const ReportDocument &document, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(reportTitle(document));
        writer.setCreator(QStringLiteral("Brandolin 3"));
        if (!paintReportDocument(writer, document, error)) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}
