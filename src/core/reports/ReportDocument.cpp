#include "reports/ReportDocument.h"
#include "reports/ReportPageHeader.h"
#include "reports/ReportProgress.h"
#include "reports/ReportTextLayout.h"
#include "reports/RtfWriter.h"
#include "support/FileOps.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace brn {

namespace {

constexpr double DefaultColumn = 1440;
// Between the page header's last line and the page body below it, as the top margin
// leaves it under the seven lines of a report's header.
constexpr double HeaderBodyGap = 20;
// Word processors measure a little differently: a column keeps this share to spare.
constexpr double WidthMargin = 1.03;

// The width a cell needs for its widest word. With `room` (the width of its text) a word
// that may break inside its cell needs no more than the room.
double cellNeed(const ReportTable &table, const ReportCell &cell, ReportMeasures &measures, double room = 0)
{
    const ReportTextMeasure &measure = measures.of(table.cellPoints(cell), cell.bold());
    double text = 0;
    for (const QString &word : measure.words(cell.text, cell.align)) {
        double need = std::ceil(measure.width(word) * WidthMargin);
        if (room > 0 && mayBreakInside(word, cell.align))
            need = std::min(need, room);
        text = std::max(text, need);
    }
    return text > 0 ? text + 2 * CellPadX : 0;
}

// Visits the cells that start a span area (or stand alone), row by row: covered cells
// are skipped. The coverage is carried forward so the walk stays linear.
template <class F>
void forOwnerCells(const ReportTable &table, F visit)
{
    QVector<int> coveredUntil(table.colCount, 0);
    for (int r = 1; r <= table.rowCount; ++r)
        for (int c = 1; c <= table.colCount; ++c) {
            if (coveredUntil[c - 1] >= r)
                continue;
            const ReportCell &cell = table.at(r, c);
            const int span = std::max(1, std::min(cell.colSpan, table.colCount - c + 1));
            for (int k = c; k < c + span; ++k)
                coveredUntil[k - 1] = std::max(coveredUntil[k - 1], r + std::max(cell.rowSpan, 1) - 1);
            visit(r, c, cell, span);
        }
}

}

void layoutColumnWidths(ReportTable &table, double available, ReportMeasures &measures,
                        const std::function<void()> &rowMeasured)
{
    const int n = table.colCount;
    auto isSet = [&](int c) { return table.colWidths.value(c, NoColumnWidth) >= 0; };
    auto hidden = [&](int c) { return isSet(c) && table.colWidths[c] == 0; };
    double fixed = 0;
    int open = 0;
    for (int c = 0; c < n; ++c) {
        if (isSet(c))
            fixed += table.colWidths[c];
        else
            ++open;
    }
    const double share = open ? std::clamp((available - fixed) / open, DefaultColumn / 2, DefaultColumn) : 0;

    // The width each column is given before any entry widens it.
    QVector<double> asked(n);
    for (int c = 0; c < n; ++c)
        asked[c] = hidden(c) ? 0 : isSet(c) ? double(table.colWidths[c]) : share;

    // What the widest entry of each column needs, and the spans to check afterwards. With
    // `breaking`, a word that may break inside its cell needs no more than the cell's width.
    table.fontScale = 1;
    QVector<double> need(n, 0);
    struct Span { int c, span; double need; };
    QList<Span> spans;
    auto measureNeeds = [&](bool breaking) {
        need.fill(0);
        spans.clear();
        int lastRow = 0;
        forOwnerCells(table, [&](int r, int c, const ReportCell &cell, int span) {
            if (r != lastRow && rowMeasured) {
                lastRow = r;
                rowMeasured();
            }
            if (cell.text.isEmpty())
                return;
            double room = 0;
            for (int k = c - 1; k < c - 1 + span; ++k)
                room += asked[k];
            room = breaking ? std::max(room - 2 * CellPadX, 1.0) : 0;
            if (span == 1) {
                if (!hidden(c - 1))
                    need[c - 1] = std::max(need[c - 1], cellNeed(table, cell, measures, room));
            } else {
                spans.append({c - 1, span, cellNeed(table, cell, measures, room)});
            }
        });
    };

    QVector<double> widths(n);
    double total = 0, slack = 0, needed = 0, pads = 0;
    auto sumUp = [&] {
        total = slack = needed = pads = 0;
        for (int c = 0; c < n; ++c) {
            widths[c] = hidden(c) ? 0 : std::max(asked[c], need[c]);
            total += widths[c];
            slack += widths[c] - need[c] * (widths[c] > 0);
            if (widths[c] > 0) {
                needed += std::max(need[c], 2 * CellPadX);
                pads += 2 * CellPadX;
            }
        }
    };
    measureNeeds(false);
    sumUp();
    if (needed > available) {
        // Before the font shrinks, the words too wide for their cells break inside them
        // (a pasted link in the notes); a table whose numbers do not fit still shrinks.
        const QVector<double> unbroken = need;
        const QList<Span> unbrokenSpans = spans;
        measureNeeds(true);
        sumUp();
        if (needed > available) {
            need = unbroken;
            spans = unbrokenSpans;
            sumUp();
        }
    }
    if (total > available && slack > 0 && needed <= available) {
        // Take back from the columns wider than their entries need.
        const double cut = (total - available) / slack;
        for (int c = 0; c < n; ++c)
            if (widths[c] > 0)
                widths[c] -= (widths[c] - need[c]) * cut;
    } else if (needed > available && needed > pads) {
        // The page cannot hold the widest entries at this size: the table's font shrinks.
        const double scale = std::floor((available - pads) / (needed - pads) * 100) / 100;
        table.fontScale = std::max(scale, 0.3);
        for (int c = 0; c < n; ++c)
            if (widths[c] > 0)
                widths[c] = (std::max(need[c], 2 * CellPadX) - 2 * CellPadX) * table.fontScale + 2 * CellPadX;
        for (Span &s : spans)
            s.need = (s.need - 2 * CellPadX) * table.fontScale + 2 * CellPadX;
    }
    // A span too narrow for its widest word widens its shown columns evenly.
    for (const Span &s : spans) {
        double have = 0;
        int shown = 0;
        for (int c = s.c; c < s.c + s.span; ++c) {
            have += widths[c];
            shown += widths[c] > 0;
        }
        if (shown > 0 && have < s.need)
            for (int c = s.c; c < s.c + s.span; ++c)
                if (widths[c] > 0)
                    widths[c] += (s.need - have) / shown;
    }
    table.laidWidths = widths;
}

void PagePiece::setLines(QStringList drawn)
{
    oneLine = drawn.size() == 1 && drawn.front() == drawnText(text, align);
    lines = oneLine ? QStringList() : std::move(drawn);
}

QStringList PagePiece::drawnLines() const
{
    return oneLine ? QStringList{drawnText(text, align)} : lines;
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
    resetDocument();
    m_started = true;
    m_pages.append(ReportPage());
    m_y = bodyTop() + currentY;
    m_lastBottomY = m_y;
}

double ReportDocument::pageLeftX() const
{
    return printableArea.isEmpty() ? marginLeft : std::max(marginLeft, printableArea.left());
}

double ReportDocument::pageRightX() const
{
    const double right = paperWidth - marginRight;
    return printableArea.isEmpty() ? right : std::min(right, printableArea.right());
}

double ReportDocument::bodyBottom() const
{
    const double bottom = paperHeight - marginBottom;
    if (printableArea.isEmpty())
        return bottom;
    return bottom - std::max(0.0, pageFooterTopAsSetUp(*this) - pageFooterTop(*this));
}

double ReportDocument::bodyTop() const
{
    // Measured with a page number of four digits, as wide as page numbers come.
    const QString measured = pageHeader.parts(8888).join(u'\n') + u'\n' + headerFontName + u'\n'
                           + QString::number(headerFontSize) + u'\n' + QString::number(headerFontBold) + u'\n'
                           + QString::number(pageLeftX()) + u'\n' + QString::number(pageRightX()) + u'\n'
                           + QString::number(pageHeaderTop(*this)) + u'\n' + QString::number(marginTop);
    if (measured != m_headerMeasured) {
        m_headerMeasured = measured;
        m_headerBottom = pageHeaderBottom(*this, 8888);
    }
    return std::max(marginTop, m_headerBottom + HeaderBodyGap);
}

void ReportDocument::ensurePage()
{
    if (!m_started)
        startDocument();
    else if (m_pages.last().pieces.isEmpty())
        m_y = std::max(m_y, bodyTop());   // the page header was set after the page began
}

void ReportDocument::newPage()
{
    if (!m_pages.isEmpty())
        m_pages.last().pieces.squeeze();   // a full page takes no more room than it needs
    m_pages.append(ReportPage());
    m_y = bodyTop();
    if (onNewPage)
        onNewPage();
}

// Goes on to a new page for what does not fit on this one, taking along the paragraphs
// kept with it from the foot of this page (unless they are all the page holds).
void ReportDocument::newPageForWhatFollows()
{
    QList<PagePiece> &pieces = m_pages.last().pieces;
    qsizetype from = pieces.size();
    while (from > 0 && pieces[from - 1].kind == PagePiece::Text && pieces[from - 1].keepWithNext)
        --from;
    QList<PagePiece> carried;
    if (from > 0) {
        carried = pieces.mid(from);
        pieces.remove(from, pieces.size() - from);
    }
    newPage();
    if (carried.isEmpty())
        return;
    const double shift = m_y - carried.first().rect.top();
    for (PagePiece &piece : carried) {
        piece.rect.translate(0, shift);
        m_pages.last().pieces.append(piece);
    }
    m_y = carried.last().rect.bottom();
    m_lastBottomY = m_y;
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
    m_exportError.clear();
    if (!exportFile.isEmpty() && exportFormat >= 4) {
        // Written as it is made into a new file that replaces the export only when whole,
        // so a cancelled export leaves no file. A scratch file of the program folder: no
        // wait for the disk, which for a long report froze the window for seconds.
        QString error;
        if (!writeOwnFile(exportFile, [this](const ContentSink &sink) { writeDocumentRtf(*this, sink); }, &error,
                          FlushToDisk::No))
            m_exportError = error;
    }
    m_ended = true;
}

void ReportDocument::exportRaw(const QString &rtf)
{
    Block block;
    block.kind = Block::Raw;
    block.text = rtf;
    m_blocks.append(block);
}

QStringList ReportDocument::paragraphLines(const QString &text) const
{
    return ReportMeasures(fontName).of(fontSize, false).lines(text, pageRightX() - pageLeftX(), AlignDefault);
}

double ReportDocument::paragraphHeight(const QString &text) const
{
    return paragraphLines(reportText(text)).size() * reportLineHeight(fontSize);
}

void ReportDocument::paragraph(const QString &text)
{
    ensurePage();
    Block block;
    block.kind = Block::Paragraph;
    block.text = reportText(text);
    block.fontSize = fontSize;
    block.keepWithNext = keepWithNext;

    const double width = pageRightX() - pageLeftX();
    const QStringList lines = paragraphLines(block.text);
    // A line that no page has room for under its header would be drawn over the footer.
    if (!lines.isEmpty() && bodyTop() + reportLineHeight(fontSize) > bodyBottom())
        throw ReportNoRoom();
    m_blocks.append(block);
    const double height = lines.size() * reportLineHeight(fontSize);
    if (m_y + height > bodyBottom() && m_y > bodyTop())
        newPageForWhatFollows();
    PagePiece piece;
    piece.kind = PagePiece::Text;
    piece.rect = QRectF(pageLeftX(), m_y, width, height);
    piece.text = text;
    piece.setLines(lines);
    piece.fontSize = float(fontSize);
    piece.keepWithNext = keepWithNext;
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
    m_pages.last().pictures.append(std::make_shared<const QImage>(picture));
    piece.picture = m_pages.last().pictures.last().get();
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
    m_table->cells.insert(at, count, QVector<ReportCell>(m_table->colCount));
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
    forRange(CellRange::cell(row, col), [shown = reportText(text)](ReportCell &cell) { cell.text = shown; });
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
    forRange(range, [&colour](ReportCell &cell) {
        cell.hasBack = colour.isValid();
        cell.backRgb = colour.isValid() ? colour.rgba() : 0;
    });
}

void ReportDocument::setCellFontSize(const CellRange &range, double points)
{
    forRange(range, [points](ReportCell &cell) { cell.fontSize = float(points); });
}

void ReportDocument::setHeaderCellFlag(const CellRange &range, bool on)
{
    forRange(range, [on](ReportCell &cell) { cell.headerCell = on; });
}

void ReportDocument::setTableHeadRows(int rows)
{
    if (m_table)
        m_table->headRows = std::clamp(rows, 0, m_table->rowCount);
}

void ReportDocument::markRepeatedHead(int firstRow, int lastRow)
{
    forRange(CellRange::rows(firstRow, lastRow), [](ReportCell &cell) { cell.repeatedHead = true; });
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

void ReportDocument::layoutTable(ReportTable &table)
{
    const double left = pageLeftX();
    ReportMeasures measures(fontName);
    // Measuring a long table's cells takes a while too: the progress goes on meanwhile.
    ReportProgressPhase progress(*this, QStringLiteral("Laying out the report"), table.rowCount);
    layoutColumnWidths(table, pageRightX() - left, measures, [&progress] { progress.step(0); });
    const QVector<double> &widths = table.laidWidths;
    auto spanWidth = [&](int c, int span) {   // c from 0
        double w = 0;
        for (int cc = c; cc < std::min(c + span, table.colCount); ++cc)
            w += widths[cc];
        return w;
    };
    auto cellLines = [&](const ReportCell &cell, int c) {
        return measures.of(table.cellPoints(cell), cell.bold())
                .lines(cell.text, spanWidth(c, cell.colSpan) - 2 * CellPadX, cell.align);
    };
    auto lineHeight = [&](const ReportCell &cell) { return reportLineHeight(table.cellPoints(cell)); };
    auto cellHeight = [&](const ReportCell &cell, int lines) { return lines * lineHeight(cell) + 2 * CellPadY; };
    QVector<double> lefts(table.colCount + 1, left);
    for (int c = 0; c < table.colCount; ++c)
        lefts[c + 1] = lefts[c] + widths[c];

    // The cells that start in a unit of rows: (row, column, column span) and their lines.
    struct Owner { int row, col, span; QStringList lines; };
    // Draws the owners of the unit of rows from `first` with the heights of its rows at the
    // current position; reports their cells when `notify`.
    auto place = [&](QList<Owner> &owners, int first, const QVector<double> &heights, bool notify) {
        QVector<double> tops(heights.size());
        double y = m_y;
        for (int k = 0; k < heights.size(); ++k) {
            tops[k] = y;
            y += heights[k];
        }
        const int last = first + int(heights.size()) - 1;
        for (Owner &o : owners) {
            ReportCell &cell = table.cells[o.row - 1][o.col];
            const int end = std::min(o.row + std::max(cell.rowSpan, 1) - 1, last);
            double h = 0;
            for (int k = o.row; k <= end; ++k)
                h += heights[k - first];
            const double w = spanWidth(o.col, o.span);
            if (w > 0) {   // a hidden column draws nothing
                PagePiece piece;
                piece.kind = PagePiece::Box;
                piece.rect = QRectF(lefts[o.col], tops[o.row - first], w, h);
                piece.text = cell.text;
                piece.align = qint8(cell.align);
                piece.setLines(std::move(o.lines));
                piece.fontSize = float(table.cellPoints(cell));
                piece.bold = cell.bold();
                piece.hasBack = cell.hasBack;
                piece.back = cell.backRgb;
                piece.border = table.border != 0;
                m_pages.last().pieces.append(piece);
            }
            if (notify && onTableCellNotify)
                onTableCellNotify(o.row, o.col + 1, cell.text);
        }
        m_y = y;
        m_lastBottomY = y;
    };

    int r = 1;   // next row to place (1-based); rows may be inserted while laying out
    m_placedTableRows = 0;
    // Whether the page holds more than the rows that repeat the table's head. One that
    // holds no more is never left for a new page, which would begin the same way.
    bool pageHoldsContent = m_y > bodyTop();
    // A row split over pages: its number (0 for none) and the lines of its cells, by
    // column, still to be placed.
    int splitRow = 0;
    QHash<int, QStringList> linesLeft;
    // Columns covered by a row span from a placed row, down to this row.
    QVector<int> coveredUntil(table.colCount, 0);
    // The unit of rows that spans tie together, starting at row r, with the cells that
    // start in it; `covered` holds the columns covered down to each row, from above r on
    // entry and to the unit's end on return.
    struct Unit {
        QList<Owner> owners;
        int last = 0;
        QVector<double> heights;
        double height = 0;
    };
    auto measureUnit = [&](int r, QVector<int> &covered) {
        Unit unit;
        QList<Owner> &owners = unit.owners;
        int &last = unit.last;
        last = r;
        for (int rr = r; rr <= last; ++rr)
            for (int c = 0; c < table.colCount; ++c) {
                if (covered[c] >= rr)
                    continue;
                const ReportCell &cell = table.cells[rr - 1][c];
                const int span = std::max(1, std::min(cell.colSpan, table.colCount - c));
                const int end = std::min(rr + std::max(cell.rowSpan, 1) - 1, table.rowCount);
                for (int k = c; k < c + span; ++k)
                    covered[k] = std::max(covered[k], end);
                last = std::max(last, end);
                QStringList lines;
                if (rr == splitRow)
                    lines = linesLeft.value(c);
                else if (spanWidth(c, span) > 0)
                    lines = cellLines(cell, c);
                owners.append({rr, c, span, std::move(lines)});
            }
        // Heights of the unit's rows: single-row cells first, then row spans make up the rest.
        QVector<double> &heights = unit.heights;
        heights.fill(0, last - r + 1);
        for (const Owner &o : owners) {
            const ReportCell &cell = table.cells[o.row - 1][o.col];
            if (cell.rowSpan <= 1)
                heights[o.row - r] = std::max(heights[o.row - r], cellHeight(cell, int(o.lines.size())));
        }
        for (double &h : heights)
            if (h <= 0)
                h = reportLineHeight(table.fontSize * table.fontScale) + 2 * CellPadY;
        for (const Owner &o : owners) {
            const ReportCell &cell = table.cells[o.row - 1][o.col];
            if (cell.rowSpan <= 1)
                continue;
            const int end = std::min(o.row + cell.rowSpan - 1, last);
            double have = 0;
            for (int k = o.row; k <= end; ++k)
                have += heights[k - r];
            const double need = cellHeight(cell, int(o.lines.size()));
            if (need > have)
                heights[end - r] += need - have;
        }
        for (double h : heights)
            unit.height += h;
        return unit;
    };

    while (r <= table.rowCount) {
        progress.step(r, table.rowCount);
        QVector<int> covered = coveredUntil;
        Unit unit = measureUnit(r, covered);
        QList<Owner> &owners = unit.owners;
        const int last = unit.last;
        const QVector<double> &heights = unit.heights;
        const double unitHeight = unit.height;

        // The title and caption rows never stay at the foot of a page without a row of the
        // table under them: they go on to the next page together with the first row, so
        // that that page shows them once, not once more repeated above them.
        if (r == 1 && table.headRows > 0 && m_y > bodyTop()) {
            double together = unitHeight;
            QVector<int> below = covered;
            for (int next = last + 1; next <= std::min(table.headRows + 1, table.rowCount);) {
                const Unit more = measureUnit(next, below);
                together += more.height;
                next = more.last + 1;
            }
            if (m_y + together > bodyBottom() && together <= bodyBottom() - bodyTop()) {
                newPageForWhatFollows();
                pageHoldsContent = m_y > bodyTop();
                continue;
            }
        }

        if (m_y + unitHeight > bodyBottom()) {
            if (last == r) {
                // A single row: the lines that fit in what is left of the page stay here,
                // the others go on at the top of the next page.
                const double room = bodyBottom() - m_y - 2 * CellPadY;
                QList<Owner> here;
                QHash<int, QStringList> rest;
                int placed = 0;
                double height = 0;
                for (const Owner &o : owners) {
                    const ReportCell &cell = table.cells[o.row - 1][o.col];
                    const int fit = std::clamp(int(std::floor(room / lineHeight(cell))), 0, int(o.lines.size()));
                    placed += fit;
                    height = std::max(height, cellHeight(cell, fit));
                    here.append({o.row, o.col, o.span, o.lines.mid(0, fit)});
                    rest.insert(o.col, o.lines.mid(fit));
                }
                if (placed > 0) {
                    place(here, r, {height}, false);
                    splitRow = r;
                    linesLeft = std::move(rest);
                    const int before = table.rowCount;
                    newPage();
                    pageHoldsContent = false;
                    // Rows inserted at the break (before the split row, which is reported
                    // where it ends) come first on the new page.
                    splitRow += table.rowCount - before;
                    continue;
                }
            }
            // Not a line of it fits under the page header and what repeats under it.
            if (!pageHoldsContent)
                throw ReportNoRoom();
            const int before = table.rowCount;
            newPageForWhatFollows();
            pageHoldsContent = m_y > bodyTop();   // the paragraphs taken along
            if (splitRow >= r)
                splitRow += table.rowCount - before;
            continue;   // inserted rows come first on the new page; the unit is measured again
        }

        place(owners, r, heights, true);
        for (int c = 0; c < table.colCount; ++c)
            coveredUntil[c] = std::max(coveredUntil[c], std::min(covered[c], last));
        if (!std::all_of(owners.cbegin(), owners.cend(),
                         [&](const Owner &o) { return table.cells[o.row - 1][o.col].repeatedHead; }))
            pageHoldsContent = true;
        m_placedTableRows += last - r + 1;
        if (splitRow >= r && splitRow <= last) {
            table.rowsSplit.insert(splitRow);   // rows inserted later all follow it
            splitRow = 0;
        }
        r = last + 1;
    }
}

QStringList ReportDocument::headerParts(int pageNumber) const
{
    return pageHeader.parts(pageNumber);
}

QStringList ReportDocument::footerParts(int pageNumber) const
{
    return pageFooter.parts(pageNumber);
}

}
