#pragma once
#include "reports/PageHeaderText.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace brn {

// Alignment codes of table cells as the reports write them: 3 and 6 left, 7 centred,
// 5 and 8 right; 0 is the document's default (left).
enum CellAlignCode { AlignDefault = 0, AlignLeftCode = 6, AlignCentreCode = 7, AlignRightCode = 8 };

// Grey of caption and title cells.
inline QColor reportGrey() { return QColor(0xB3, 0xB3, 0xB3); }

// A range of table cells, rows and columns from 1. A range without rows covers whole
// columns, one without columns whole rows.
struct CellRange {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;   // 0 = every row / every column
    static CellRange cell(int r, int c) { return {r, c, r, c}; }
    static CellRange cells(int r1, int c1, int r2, int c2) { return {r1, c1, r2, c2}; }
    static CellRange column(int c) { return {0, c, 0, c}; }
    static CellRange columns(int c1, int c2) { return {0, c1, 0, c2}; }
    static CellRange row(int r) { return {r, 0, r, 0}; }
    static CellRange rows(int r1, int r2) { return {r1, 0, r2, 0}; }
    static CellRange whole() { return {}; }
};

// Members ordered to leave no gaps: a long report holds a million cells.
struct ReportCell {
    QString text;            // lines joined by a carriage return
    QRgb backRgb = 0;        // the fill, where hasBack
    float fontSize = 0;      // 0 = the table's size
    int align = AlignDefault;
    int colSpan = 1;
    int rowSpan = 1;
    bool hasBack = false;
    bool headerCell = false;
    bool repeatedHead = false;   // in a title and caption block repeated on a new page
    QColor back() const { return hasBack ? QColor::fromRgba(backRgb) : QColor(); }
    bool bold() const { return hasBack; }   // grey title and caption cells
};

struct ReportTable {
    int rowCount = 0;
    int colCount = 0;
    int border = 0;              // 0 none, 7 all
    double fontSize = 8;         // the document's size when the table started
    QVector<int> colWidths;      // twips per column; 0 hides it, NoColumnWidth shares what is left
    QVector<QVector<ReportCell>> cells;   // [row - 1][col - 1]
    int headerRows = 0;
    int headRows = 0;            // leading title and caption rows, repeated on every page
    QSet<int> rowsSplit;         // rows (from 1) the layout split over pages
    // Set by the layout: the widths drawn (twips) and the scale of every font size, below
    // 1 only when the page cannot hold the widest entries at the sizes asked for.
    QVector<double> laidWidths;
    double fontScale = 1;
    const ReportCell &at(int r, int c) const { return cells[r - 1][c - 1]; }
    double cellPoints(const ReportCell &cell) const { return (cell.fontSize > 0 ? cell.fontSize : fontSize) * fontScale; }
};

constexpr int NoColumnWidth = -1;   // a column whose width was never set

class ReportMeasures;

// Column widths in twips and the table's font scale as the layout gives them. Each
// column is at least as wide as its widest entry needs (a number is never broken; a word
// wider than its set cell breaks inside it before the font shrinks); set widths are kept where the page allows, the others share what is left
// (half an inch to an inch each). When the widest entries do not fit across the page,
// the table's font shrinks until they do.
// rowMeasured is told of every row measured, so that long work shows progress and may be
// cancelled (by a throw).
void layoutColumnWidths(ReportTable &table, double available, ReportMeasures &measures,
                        const std::function<void()> &rowMeasured = {});

// One placed piece of a laid-out page, in twips from the paper's top-left corner. Members
// ordered to leave no gaps, as there is one for every cell.
struct PagePiece {
    QRectF rect;
    QString text;
    QStringList lines;           // the text as drawn, line by line; empty where oneLine
    const QImage *picture = nullptr;   // a picture piece's, held by its page
    float fontSize = 10;
    QRgb back = 0;               // the fill, where hasBack
    enum Kind : quint8 { Text, Box, Picture } kind = Text;
    qint8 align = AlignDefault;
    bool hasBack = false;
    bool bold = false;
    bool border = false;
    bool keepWithNext = false;   // a paragraph that goes to the next page with what follows it
    bool oneLine = false;        // the text drawn on one line (drawnText): most cells, kept without a list
    // Sets the lines drawn: a text drawn on one line needs no list of its own.
    void setLines(QStringList drawn);
    QStringList drawnLines() const;
};

struct ReportPage {
    QList<PagePiece> pieces;
    QList<std::shared_ptr<const QImage>> pictures;   // those its picture pieces show
};

// The report document: the content blocks in the order written (for the RTF export)
// and the pages they were laid out on (for the preview, the PDF and the printer).
// Lengths are twips. One document lives at a time, held by the report frame.
class ReportDocument {
public:
    struct Block {
        enum Kind { Paragraph, Table, PageBreak, Picture, Raw } kind = Paragraph;
        QString text;            // paragraph text or raw RTF
        double fontSize = 10;
        bool keepWithNext = false;
        std::shared_ptr<ReportTable> table;
        QImage picture;
        QRectF pictureRect;
    };

    ReportDocument();

    // Document life.
    void resetDocument();
    void startDocument();
    void endDocument();            // finishes the RTF export when one is set
    void pageBreak();
    bool isStarted() const { return m_started; }
    bool isEnded() const { return m_ended; }

    // Page set-up.
    double paperWidth = 12240, paperHeight = 15840;
    int orientation = 0;           // 1 landscape, 0 portrait
    double marginLeft = 1440, marginTop = 1440, marginRight = 1440, marginBottom = 1440;
    int zoom = 100;
    QString deviceName;            // empty: no printer
    QString fontName = QStringLiteral("DejaVu Sans");
    double fontSize = 10;
    QString headerFontName = QStringLiteral("DejaVu Sans");
    double headerFontSize = 10;
    bool headerFontBold = false, headerFontItalic = false, headerFontUnderline = false;
    PageHeaderText pageHeader;
    PageHeaderText pageFooter;
    QString exportFile;            // a scratch file of the program's own (see ownFileRefusal)
    int exportFormat = 0;          // 4 = RTF
    double currentY = 0;           // 0 = top of the page's body
    // Paragraphs written while set (a heading and the blank line under it) never stay
    // alone at the foot of a page: they go on to the next page with what follows them.
    bool keepWithNext = false;

    // The part of the paper the printer prints, from the paper's corner (empty: all of
    // it). The page header, the footer and the body keep inside it, whatever the margins.
    QRectF printableArea;

    double pageLeftX() const;
    double pageRightX() const;
    // The top margin, or below the page header when that wraps onto more lines than the
    // margin holds.
    double bodyTop() const;
    // The bottom margin, raised as far as the footer is raised to stay printable.
    double bodyBottom() const;

    // Content.
    void exportRaw(const QString &rtf);          // raw RTF put into the export in order
    // One paragraph at fontSize; ReportNoRoom when the page header leaves no page room for
    // a line of it.
    void paragraph(const QString &text);
    // The height that paragraph would take: its lines at fontSize in the page's width.
    double paragraphHeight(const QString &text) const;
    void drawPicture(const QImage &picture, double x, double y, double width, double height);
    double lastBottomY() const { return m_lastBottomY; }

    // Tables: startTable, the settings, endTable (which lays the table out).
    void startTable();
    void endTable();
    bool inTable() const { return bool(m_table); }
    void setTableBorder(int border);
    void setRowCount(int rows);
    void setColCount(int cols);
    int rowCount() const;
    int colCount() const;
    void insertRows(int beforeRow, int count = 1);   // new empty rows before beforeRow
    void removeRow(int row);
    void setHeaderRow(int rows);
    void setColWidth(int col, double twips);
    void setColSpan(const CellRange &range, int span);
    void setRowSpan(const CellRange &range, int span);
    void setCellText(int row, int col, const QString &text);
    QString cellText(int row, int col) const;
    void setCellAlign(const CellRange &range, int code);
    void setCellBackColor(const CellRange &range, const QColor &colour);
    void setCellFontSize(const CellRange &range, double points);
    void setHeaderCellFlag(const CellRange &range, bool on);
    // The first rows of the table are its title and caption rows (a word processor
    // repeats them on every page).
    void setTableHeadRows(int rows);
    // Rows that repeat the title and captions on a new page: drawn on the pages, left
    // out of the RTF, whose reader repeats the head rows itself.
    void markRepeatedHead(int firstRow, int lastRow);
    const ReportTable *currentTable() const { return m_table.get(); }
    // Rows of the table being laid out that are already placed on its pages.
    int placedTableRows() const { return m_placedTableRows; }

    // Raised while endTable lays a table out: newPage when it goes on to a new page,
    // tableCellNotify for every cell placed. Rows that the newPage handler inserts after
    // the last reported row are laid out next, at the top of the new page. A row taller
    // than what is left of the page is split between two lines of its text and goes on
    // at the top of the next page; its cells are reported once, where the row ends. A page
    // that holds nothing but the rows its newPage handler inserted (or nothing at all) is
    // never left for the next: when not a line of what follows fits there, the table
    // stops with ReportNoRoom.
    std::function<void()> onNewPage;
    std::function<void(int row, int col, const QString &text)> onTableCellNotify;
    // Progress of long work on the document (laying out a table, writing the RTF or the
    // PDF): the phase, how far and how far to go. Returning false cancels the work, which
    // then stops with ReportCancelled. onWorkEnded: the work the user waits for is over.
    std::function<bool(const QString &phase, qint64 done, qint64 total)> onProgress;
    std::function<void()> onWorkEnded;

    const QList<Block> &blocks() const { return m_blocks; }
    const QList<ReportPage> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    // The header and footer text of a page, page number filled in, split into its parts.
    QStringList headerParts(int pageNumber) const;
    QStringList footerParts(int pageNumber) const;

    // The RTF of the document; endDocument writes it to exportFile when exportFormat is 4.
    QString exportError() const { return m_exportError; }

private:
    QStringList paragraphLines(const QString &reportedText) const;
    void newPage();
    void newPageForWhatFollows();
    void ensurePage();
    void layoutTable(ReportTable &table);
    template <class F> void forRange(const CellRange &range, F apply);

    QList<Block> m_blocks;
    QList<ReportPage> m_pages;
    std::shared_ptr<ReportTable> m_table;
    bool m_started = false;
    bool m_ended = false;
    double m_y = 0;
    double m_lastBottomY = 0;
    QString m_exportError;
    int m_placedTableRows = 0;
    // The page header's bottom as last measured, and what it was measured for.
    mutable QString m_headerMeasured;
    mutable double m_headerBottom = 0;
};

}
