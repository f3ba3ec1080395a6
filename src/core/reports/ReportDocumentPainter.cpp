#include "reports/ReportDocumentPainter.h"
#include "reports/ReportDocument.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace brn {

namespace {

constexpr double TwipsPerPoint = 20.0;
constexpr double CellPadX = 60;
constexpr double HeaderTabStop = 1900;   // the header's value column

QFont twipFont(const QString &family, double points, bool bold = false)
{
    QFont font(family);
    // The painter works in twips: a point is 20 of them.
    font.setPixelSize(qMax(1, qRound(points * TwipsPerPoint)));
    font.setBold(bold);
    return font;
}

Qt::Alignment horizontal(int code)
{
    switch (code) {
    case 7: return Qt::AlignHCenter;
    case 5: case 8: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// One header line: a run of tabs after a label moves to the value column (or the next
// stop past a longer label), so the field values line up.
void drawTabbedLine(QPainter &painter, double x, double baseline, const QString &line, double tabStop)
{
    const QStringList parts = line.split(QLatin1Char('\t'));
    double at = x;
    bool tab = false;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            tab = true;
        if (parts[i].isEmpty() && i + 1 < parts.size())
            continue;
        if (tab) {
            const double used = at - x;
            at = x + (used < tabStop ? tabStop : (std::floor(used / 720) + 1) * 720);
            tab = false;
        }
        painter.drawText(QPointF(at, baseline), parts[i]);
        at += painter.fontMetrics().horizontalAdvance(parts[i]);
    }
}

void drawHeaderBlock(QPainter &painter, const ReportDocument &doc, const QStringList &parts, double top, bool footer)
{
    painter.setFont(twipFont(doc.headerFontName, doc.headerFontSize, false));
    const double lineHeight = painter.fontMetrics().height();
    const double left = doc.pageLeftX();
    const double right = doc.pageRightX();
    for (int p = 0; p < parts.size() && p < 3; ++p) {
        const QStringList lines = parts[p].split(QLatin1Char('\r'));
        double y = top;
        if (footer)
            y = top - (lines.size() - 1) * lineHeight;
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines[i];
            const double baseline = y + painter.fontMetrics().ascent();
            if (p == 0) {
                if (!footer && i == 0) {
                    painter.save();
                    painter.setFont(twipFont(doc.headerFontName, doc.headerFontSize + 2, true));
                    drawTabbedLine(painter, left, baseline, line, HeaderTabStop);
                    painter.restore();
                } else {
                    drawTabbedLine(painter, left, baseline, line, HeaderTabStop);
                }
            } else {
                const QString plain = QString(line).replace(QLatin1Char('\t'), QLatin1Char(' '));
                const double width = painter.fontMetrics().horizontalAdvance(plain);
                const double x = p == 1 ? (left + right - width) / 2 : right - width;
                painter.drawText(QPointF(x, baseline), plain);
            }
            y += lineHeight;
        }
    }
}

}

void paintReportPage(QPainter &painter, const ReportDocument &doc, int pageNumber)
{
    if (pageNumber < 1 || pageNumber > doc.pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);

    // Header in the top margin, footer in the bottom margin.
    drawHeaderBlock(painter, doc, doc.headerParts(pageNumber), doc.marginTop * 0.25, false);
    drawHeaderBlock(painter, doc, doc.footerParts(pageNumber), doc.paperHeight - doc.marginBottom * 0.55, true);

    QPen rule(Qt::black);
    rule.setWidthF(10);
    for (const PagePiece &piece : doc.pages()[pageNumber - 1].pieces) {
        switch (piece.kind) {
        case PagePiece::Picture:
            painter.drawImage(piece.rect, piece.picture);
            break;
        case PagePiece::Text: {
            painter.setFont(twipFont(doc.fontName, piece.fontSize));
            QString text = piece.text;
            text.replace(QLatin1Char('\r'), QLatin1Char('\n')).replace(QLatin1Char('\t'), QStringLiteral("    "));
            painter.drawText(piece.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            break;
        }
        case PagePiece::Box: {
            if (piece.back.isValid())
                painter.fillRect(piece.rect, piece.back);
            if (piece.border) {
                painter.setPen(rule);
                painter.drawRect(piece.rect);
                painter.setPen(Qt::black);
            }
            painter.setFont(twipFont(doc.fontName, piece.fontSize, piece.back.isValid()));
            QString text = piece.text;
            text.replace(QLatin1Char('\r'), QLatin1Char('\n')).replace(QLatin1Char('\t'), QStringLiteral("    "));
            const QRectF inner = piece.rect.adjusted(CellPadX, 0, -CellPadX, 0);
            painter.drawText(inner, horizontal(piece.align) | Qt::AlignVCenter | Qt::TextWordWrap, text);
            break;
        }
        }
    }
    painter.restore();
}

bool paintReportDocument(QPagedPaintDevice &device, const ReportDocument &doc, QString *error)
{
    const bool landscape = doc.paperWidth > doc.paperHeight;
    const QSizeF points(qMin(doc.paperWidth, doc.paperHeight) / TwipsPerPoint,
                        qMax(doc.paperWidth, doc.paperHeight) / TwipsPerPoint);
    device.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("The output device could not be opened.");
        return false;
    }
    const QRect full = device.pageLayout().fullRectPixels(device.logicalDpiX());
    const double scale = full.width() / doc.paperWidth;
    for (int page = 1; page <= qMax(1, doc.pageCount()); ++page) {
        if (page > 1)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        paintReportPage(painter, doc, page);
        painter.restore();
    }
    painter.end();
    return true;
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
        writer.setTitle(document.headerParts(1).value(0).section(QLatin1Char('\r'), 0, 0));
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
