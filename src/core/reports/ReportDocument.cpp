#include "reports/ReportDocument.h"
#include "reports/RtfWriter.h"
#include "support/FileOps.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>

namespace brn {

namespace {

constexpr double TwipsPerPoint = 20.0;
constexpr double CellPadX = 60;     // twips either side of a cell's text
constexpr double CellPadY = 30;
constexpr double DefaultColumn = 1440;

// Measured at 1000 pixels to the em, so an advance scales straight to any point size.
QFont measuringFont(const QString &family)
{
    QFont font(family);
    font.setPixelSize(1000);
    return font;
}

// Lines a text takes in a given width (twips), carriage returns and word wrap counted.
int lineCount(const QString &text, const QString &family, double points, double width)
{
    const QStringList paragraphs = text.split(QLatin1Char('\r'));
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return int(paragraphs.size());
    const QFontMetricsF metrics(measuringFont(family));
    const double scale = points * TwipsPerPoint / 1000.0;
    int lines = 0;
    for (QString line : paragraphs) {
        line.replace(QLatin1Char('\t'), QStringLiteral("    "));
        const double full = metrics.horizontalAdvance(line) * scale;
        if (width <= 0 || full <= width) {
            ++lines;
            continue;
        }
        // Greedy word wrap.
        double used = 0;
        int count = 1;
        const double space = metrics.horizontalAdvance(QLatin1Char(' ')) * scale;
        for (const QString &word : line.split(QLatin1Char(' '))) {
            const double w = metrics.horizontalAdvance(word) * scale;
            if (used > 0 && used + space + w > width) {
                ++count;
                used = w;
            } else {
                used += (used > 0 ? space : 0) + w;
            }
        }
        lines += count;
    }
    return std::max(lines, 1);
}

}

QVector<double> layoutColumnWidths(const ReportTable &table, double available)
{
    QVector<double> widths(table.colCount);
    double fixed = 0;
    int open = 0;
    for (int c = 0; c < table.colCount; ++c) {
        if (table.colWidths.value(c, NoColumnWidth) >= 0)
            fixed += table.colWidths[c];
        else
            ++open;
    }
    const double share = open ? std::clamp((available - fixed) / open, DefaultColumn / 2, DefaultColumn) : 0;
    for (int c = 0; c < table.colCount; ++c)
        widths[c] = table.colWidths.value(c, NoColumnWidth) >= 0 ? table.colWidths[c] : share;
    return widths;
}

ReportDocument::ReportDocument() = default;

void ReportDocument::resetDocument()
{
    m_blocks.clear();
    m_pages.clear();
    m_table.reset();
    m_started = false;
    m_ended = false;
    m_y = 0;
    m_lastBottomY = 0;
    m_exportError.clear();
}

void ReportDocument::startDocument()
{
    m_blocks.clear();
    m_pages.clear();
    m_table.reset();
    m_started = true;
    m_ended = false;
    m_pages.append(ReportPage());
    m_y = bodyTop() + currentY;
    m_lastBottomY = m_y;
}

void ReportDocument::ensurePage()
{
    if (!m_started)
        startDocument();
}

void ReportDocument::newPage()
{
    m_pages.append(ReportPage());
    m_y = bodyTop();
    if (onNewPage)
        onNewPage();
}

void ReportDocument::pageBreak()
{
    ensurePage();
    Block block;
    block.kind = Block::PageBreak;
    m_blocks.append(block);
    newPage();
}

void ReportDocument::endDocument()
{
    ensurePage();
    if (m_table)
        endTable();
    m_ended = true;
    m_exportError.clear();
    if (!exportFile.isEmpty() && exportFormat >= 4) {
        QString error;
        if (!writeFileAtomically(exportFile, documentToRtf(*this).toLatin1(), &error))
            m_exportError = error;
    }
}

double ReportDocument::lineHeight(double points) const
{
    return points * TwipsPerPoint * 1.2;
}

void ReportDocument::exportRaw(const QString &rtf)
{
    Block block;
    block.kind = Block::Raw;
    block.text = rtf;
    m_blocks.append(block);
}

void ReportDocument::paragraph(const QString &text)
{
    ensurePage();
    Block block;
    block.kind = Block::Paragraph;
    block.text = text;
    block.fontSize = fontSize;
    m_blocks.append(block);

    const double width = pageRightX() - pageLeftX();
    const double height = lineCount(text, fontName, fontSize, width) * lineHeight(fontSize);
    if (m_y + height > bodyBottom() && m_y > bodyTop())
        newPage();
    PagePiece piece;
    piece.kind = PagePiece::Text;
    piece.rect = QRectF(pageLeftX(), m_y, width, height);
    piece.text = text;
    piece.fontSize = fontSize;
    m_pages.last().pieces.append(piece);
    m_y += height;
    m_lastBottomY = m_y;
}

void ReportDocument::drawPicture(const QImage &picture, double x, double y, double width, double height)
{
    ensurePage();
    Block block;
    block.kind = Block::Picture;
    block.picture = picture;
    block.pictureRect = QRectF(x, y, width, height);
    m_blocks.append(block);
    PagePiece piece;
    piece.kind = PagePiece::Picture;
    piece.rect = block.pictureRect;
    piece.picture = picture;
    m_pages.last().pieces.append(piece);
    m_lastBottomY = y + height;
    m_y = std::max(m_y, m_lastBottomY);
}

// ---- tables ----

void ReportDocument::startTable()
{
    ensurePage();
    if (m_table)
        endTable();
    m_table = std::make_shared<ReportTable>();
    m_table->fontSize = fontSize;
}

void ReportDocument::setTableBorder(int border)
{
    if (m_table)
        m_table->border = border;
}

void ReportDocument::setRowCount(int rows)
{
    if (!m_table || rows < 0)
        return;
    m_table->rowCount = rows;
    m_table->cells.resize(rows);
    for (auto &row : m_table->cells)
        row.resize(m_table->colCount);
}

void ReportDocument::setColCount(int cols)
{
    if (!m_table || cols < 0)
        return;
    m_table->colCount = cols;
    const int had = int(m_table->colWidths.size());
    m_table->colWidths.resize(cols);
    for (int c = had; c < cols; ++c)
        m_table->colWidths[c] = NoColumnWidth;
    for (auto &row : m_table->cells)
        row.resize(cols);
}

int ReportDocument::rowCount() const { return m_table ? m_table->rowCount : 0; }
int ReportDocument::colCount() const { return m_table ? m_table->colCount : 0; }

void ReportDocument::insertRows(int beforeRow, int count)
{
    if (!m_table || count <= 0)
        return;
    const int at = std::clamp(beforeRow, 1, m_table->rowCount + 1) - 1;
    for (int i = 0; i < count; ++i)
        m_table->cells.insert(at, QVector<ReportCell>(m_table->colCount));
    m_table->rowCount += count;
}

void ReportDocument::removeRow(int row)
{
    if (!m_table || row < 1 || row > m_table->rowCount)
        return;
    m_table->cells.removeAt(row - 1);
    --m_table->rowCount;
}

void ReportDocument::setHeaderRow(int rows)
{
    if (m_table)
        m_table->headerRows = rows;
}

void ReportDocument::setColWidth(int col, double twips)
{
    if (m_table && col >= 1 && col <= m_table->colCount)
        m_table->colWidths[col - 1] = int(twips);
}

template <class F>
void ReportDocument::forRange(const CellRange &range, F apply)
{
    if (!m_table)
        return;
    const int r1 = range.row1 ? range.row1 : 1;
    const int r2 = range.row1 ? std::max(range.row2, range.row1) : m_table->rowCount;
    const int c1 = range.col1 ? range.col1 : 1;
    const int c2 = range.col1 ? std::max(range.col2, range.col1) : m_table->colCount;
    for (int r = std::max(r1, 1); r <= std::min(r2, m_table->rowCount); ++r)
        for (int c = std::max(c1, 1); c <= std::min(c2, m_table->colCount); ++c)
            apply(m_table->cells[r - 1][c - 1]);
}

void ReportDocument::setColSpan(const CellRange &range, int span)
{
    forRange(range, [span](ReportCell &cell) { cell.colSpan = std::max(span, 1); });
}

void ReportDocument::setRowSpan(const CellRange &range, int span)
{
    forRange(range, [span](ReportCell &cell) { cell.rowSpan = std::max(span, 1); });
}

void ReportDocument::setCellText(int row, int col, const QString &text)
{
    forRange(CellRange::cell(row, col), [&text](ReportCell &cell) { cell.text = text; });
}

QString ReportDocument::cellText(int row, int col) const
{
    if (!m_table || row < 1 || col < 1 || row > m_table->rowCount || col > m_table->colCount)
        return QString();
    return m_table->at(row, col).text;
}

void ReportDocument::setCellAlign(const CellRange &range, int code)
{
    forRange(range, [code](ReportCell &cell) { cell.align = code; });
}

void ReportDocument::setCellBackColor(const CellRange &range, const QColor &colour)
{
    forRange(range, [&colour](ReportCell &cell) { cell.back = colour; });
}

void ReportDocument::setCellFontSize(const CellRange &range, double points)
{
    forRange(range, [points](ReportCell &cell) { cell.fontSize = points; });
}

void ReportDocument::setHeaderCellFlag(const CellRange &range, bool on)
{
    forRange(range, [on](ReportCell &cell) { cell.headerCell = on; });
}

void ReportDocument::endTable()
{
    if (!m_table)
        return;
    std::shared_ptr<ReportTable> table = m_table;
    layoutTable(*table);
    m_table.reset();
    Block block;
    block.kind = Block::Table;
    block.table = table;
    m_blocks.append(block);
}

namespace {

// Whether a cell lies under the span of another cell.
QVector<QVector<bool>> coveredCells(const ReportTable &table)
{
    QVector<QVector<bool>> covered(table.rowCount, QVector<bool>(table.colCount, false));
    for (int r = 0; r < table.rowCount; ++r)
        for (int c = 0; c < table.colCount; ++c) {
            if (covered[r][c])
                continue;
            const ReportCell &cell = table.cells[r][c];
            for (int rr = r; rr < std::min(r + cell.rowSpan, table.rowCount); ++rr)
                for (int cc = c; cc < std::min(c + cell.colSpan, table.colCount); ++cc)
                    if (rr != r || cc != c)
                        covered[rr][cc] = true;
        }
    return covered;
}

}

void ReportDocument::layoutTable(ReportTable &table)
{
    const double left = pageLeftX();
    int r = 1;   // next row to place (1-based); rows may be inserted while laying out
    m_placedTableRows = 0;
    bool rowsOnPage = false;
    const QVector<double> widths = layoutColumnWidths(table, pageRightX() - left);
    QVector<QVector<bool>> covered;
    int coveredRows = -1;
    while (r <= table.rowCount) {
        if (coveredRows != table.rowCount) {   // rows were inserted: spans moved
            covered = coveredCells(table);
            coveredRows = table.rowCount;
        }
        auto cellSize = [&](const ReportCell &cell) { return cell.fontSize > 0 ? cell.fontSize : table.fontSize; };
        auto spanWidth = [&](int c, int span) {
            double w = 0;
            for (int cc = c; cc < std::min(c + span, table.colCount); ++cc)
                w += widths[cc];
            return w;
        };
        // The unit of rows that spans tie together, starting at r.
        int last = r;
        for (int rr = r; rr <= last; ++rr)
            for (int c = 0; c < table.colCount; ++c)
                if (!covered[rr - 1][c])
                    last = std::max(last, std::min(rr + table.cells[rr - 1][c].rowSpan - 1, table.rowCount));
        // Heights of the unit's rows.
        QVector<double> heights(last - r + 1, 0);
        for (int rr = r; rr <= last; ++rr)
            for (int c = 0; c < table.colCount; ++c) {
                const ReportCell &cell = table.cells[rr - 1][c];
                if (covered[rr - 1][c] || cell.rowSpan > 1)
                    continue;
                const double h = lineCount(cell.text, fontName, cellSize(cell), spanWidth(c, cell.colSpan) - 2 * CellPadX)
                        * lineHeight(cellSize(cell)) + 2 * CellPadY;
                heights[rr - r] = std::max(heights[rr - r], h);
            }
        for (double &h : heights)
            if (h <= 0)
                h = lineHeight(table.fontSize) + 2 * CellPadY;
        for (int rr = r; rr <= last; ++rr)
            for (int c = 0; c < table.colCount; ++c) {
                const ReportCell &cell = table.cells[rr - 1][c];
                if (covered[rr - 1][c] || cell.rowSpan <= 1)
                    continue;
                const int end = std::min(rr + cell.rowSpan - 1, last);
                const double need = lineCount(cell.text, fontName, cellSize(cell), spanWidth(c, cell.colSpan) - 2 * CellPadX)
                        * lineHeight(cellSize(cell)) + 2 * CellPadY;
                double have = 0;
                for (int k = rr; k <= end; ++k)
                    have += heights[k - r];
                if (need > have)
                    heights[end - r] += need - have;
            }
        double unitHeight = 0;
        for (double h : heights)
            unitHeight += h;

        if (m_y + unitHeight > bodyBottom() && (rowsOnPage || m_y > bodyTop())) {
            const int before = table.rowCount;
            newPage();
            rowsOnPage = false;
            if (table.rowCount != before)
                continue;   // inserted rows come first on the new page
        }

        // Place the unit.
        QVector<double> tops(heights.size());
        double y = m_y;
        for (int k = 0; k < heights.size(); ++k) {
            tops[k] = y;
            y += heights[k];
        }
        for (int rr = r; rr <= last; ++rr) {
            double x = left;
            for (int c = 0; c < table.colCount; ++c) {
                const ReportCell &cell = table.cells[rr - 1][c];
                if (!covered[rr - 1][c]) {
                    const int end = std::min(rr + cell.rowSpan - 1, last);
                    double h = 0;
                    for (int k = rr; k <= end; ++k)
                        h += heights[k - r];
                    PagePiece piece;
                    piece.kind = PagePiece::Box;
                    piece.rect = QRectF(x, tops[rr - r], spanWidth(c, cell.colSpan), h);
                    if (piece.rect.width() <= 0) {   // a hidden column draws nothing
                        if (onTableCellNotify)
                            onTableCellNotify(rr, c + 1, cell.text);
                        x += widths[c];
                        continue;
                    }
                    piece.text = cell.text;
                    piece.fontSize = cellSize(cell);
                    piece.align = cell.align;
                    piece.back = cell.back;
                    piece.border = table.border != 0;
                    m_pages.last().pieces.append(piece);
                    if (onTableCellNotify)
                        onTableCellNotify(rr, c + 1, cell.text);
                }
                x += widths[c];
            }
        }
        m_y = y;
        m_lastBottomY = y;
        rowsOnPage = true;
        m_placedTableRows += last - r + 1;
        r = last + 1;
    }
}

QStringList ReportDocument::headerParts(int pageNumber) const
{
    QString text = pageHeader;
    return text.replace(QStringLiteral("%d"), QString::number(pageNumber)).split(QLatin1Char('|'));
}

QStringList ReportDocument::footerParts(int pageNumber) const
{
    QString text = pageFooter;
    return text.replace(QStringLiteral("%d"), QString::number(pageNumber)).split(QLatin1Char('|'));
}

}
