/*
 * Draws the pages of a report one below another on a grey ground, scaled to the width it is given.
 * The widget's height and the page positions come from the same scale and gap, so the two must
 * change together.
 */
#include "reports/ReportPagesView.h"
#include "reports/ReportDocument.h"
#include "reports/ReportDocumentPainter.h"

#include <QPaintEvent>
#include <QPainter>

namespace brn {

namespace {
constexpr int Gap = 16;   // pixels between pages and around them
}

ReportPagesView::ReportPagesView(const ReportDocument &document, QWidget *parent)
    : QWidget(parent), m_document(document)
{
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(shade);
}

double ReportPagesView::scale() const
{
    // A width of 1000 leaves 968 pixels for the paper; the floor of 200 keeps the scale positive
    // in a very narrow window.
    return double(std::max(m_width - 2 * Gap, 200)) / m_document.paperWidth;
}

void ReportPagesView::setAvailableWidth(int width)
{
    m_width = width;
    resize(sizeHint());
    update();
}

QSize ReportPagesView::sizeHint() const
{
    const int pageHeight = int(m_document.paperHeight * scale());
    const int pages = std::max(1, m_document.pageCount());
    // Three pages 800 pixels high need 16 + 3 * 816 = 2464 pixels.
    return QSize(m_width, Gap + pages * (pageHeight + Gap));
}

void ReportPagesView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const double s = scale();
    const int pageWidth = int(m_document.paperWidth * s);
    const int pageHeight = int(m_document.paperHeight * s);
    for (int page = 1; page <= m_document.pageCount(); ++page) {
        const QRect area(Gap, Gap + (page - 1) * (pageHeight + Gap), pageWidth, pageHeight);
        // Pages outside the exposed part are skipped, which keeps scrolling through a long report
        // quick.
        if (!area.intersects(event->rect()))
            continue;
        painter.fillRect(area.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.fillRect(area, Qt::white);
        // Saved and restored around each page, since the clip, shift and scale would otherwise
        // carry over into the next.
        painter.save();
        painter.setClipRect(area);
        painter.translate(area.topLeft());
        painter.scale(s, s);
        paintReportPage(painter, m_document, page);
        painter.restore();
    }
}

}
