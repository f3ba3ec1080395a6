#include "reports/RtfWriter.h"
#include "reports/ReportDocument.h"
#include "reports/ReportProgress.h"
#include "reports/ReportTextLayout.h"

#include <QBuffer>
#include <QColor>
#include <QList>

#include <cmath>

namespace brn {

QString rtfEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const ushort code = ch.unicode();
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += ch;
        } else if ((code < 0x20 && code != '\r' && code != '\t' && code != '\n') || code == 0x7F) {
            continue;   // control bytes mean nothing in a report and stop some readers
        } else if (code > 127) {
            out += QStringLiteral("\\u%1?").arg(int(qint16(code)));
        } else {
            out += ch;
        }
    }
    return out;
}

namespace {

QByteArray twips(double value) { return QByteArray::number(qint64(std::lround(value))); }

QByteArray halfPoints(double points) { return QByteArray::number(qint64(std::lround(points * 2))); }

// Body text: escaped, line breaks and tabs as RTF control words.
QByteArray bodyText(const QString &text)
{
    QByteArray out = rtfEscape(text).toLatin1();
    out.replace('\r', "\\line ");
    out.replace('\t', "\\tab ");
    return out;
}

const char *alignWord(int code)
{
    switch (code) {
    case 7: return "\\qc";
    case 5: case 8: return "\\qr";
    default: return "\\ql";
    }
}

class ColourTable {
public:
    int index(const QColor &colour)
    {
        const int at = int(m_colours.indexOf(colour.rgb()));
        if (at >= 0)
            return at + 1;
        m_colours.append(colour.rgb());
        return int(m_colours.size());
    }
    QByteArray text() const
    {
        QByteArray out = "{\\colortbl;";
        for (QRgb rgb : m_colours)
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
                   + QByteArray::number(qBlue(rgb)) + ';';
        return out + '}';
    }

private:
    QList<QRgb> m_colours;
};

// The RTF as it is made, handed on to a sink in pieces of about a megabyte.
class RtfOutput {
public:
    explicit RtfOutput(const ContentSink &sink) : m_sink(sink) { m_buffer.reserve(Piece + Piece / 4); }
    RtfOutput &operator+=(const QByteArray &bytes)
    {
        m_buffer += bytes;
        if (m_buffer.size() >= Piece)
            flush();
        return *this;
    }
    RtfOutput &operator+=(char ch)
    {
        m_buffer += ch;
        return *this;
    }
    void flush()
    {
        if (m_ok && !m_buffer.isEmpty())
            m_ok = m_sink(m_buffer);
        m_buffer.resize(0);
    }
    bool ok() const { return m_ok; }

private:
    static constexpr qsizetype Piece = 1 << 20;
    const ContentSink &m_sink;
    QByteArray m_buffer;
    bool m_ok = true;
};

// What ends a table before a page break: a word processor drops a page break that
// follows a table directly, so a small empty paragraph stands between them.
const QByteArray PageBreakAfterTable = "\\pard\\plain\\fs2\\par\n\\page\n";

// Which cell starts each area of a table a span covers, and the cells of its rows as the
// RTF writes them.
class RtfTableCells {
public:
    explicit RtfTableCells(const ReportTable &table) : m_table(table), m_cols(table.colCount)
    {
        // Which cell starts each covered area: -1 free, else its row * colCount + column.
        m_owner.fill(-1, qint64(table.rowCount) * m_cols);
        for (int r = 0; r < table.rowCount; ++r)
            for (int c = 0; c < table.colCount; ++c) {
                if (owner(r, c) != -1)
                    continue;
                const ReportCell &cell = table.cells[r][c];
                for (int rr = r; rr < std::min(r + cell.rowSpan, table.rowCount); ++rr)
                    for (int cc = c; cc < std::min(c + cell.colSpan, table.colCount); ++cc)
                        if (rr != r || cc != c)
                            owner(rr, cc) = r * m_cols + c;
            }
    }

    // Visits the shown cells of row r (from 0) from left to right: the cell whose text
    // and looks it takes, whether it starts its area, whether a row span from above
    // covers it, and its right edge in twips.
    template <class F>
    void row(int r, F visit) const
    {
        const QVector<double> &widths = m_table.laidWidths;
        double x = 0;
        int c = 0;
        while (c < m_table.colCount) {
            const qint64 from = m_owner[r * m_cols + c];
            const bool mergedBelow = from != -1 && from / m_cols != r;   // under a row span from above
            const ReportCell &source = from == -1 ? m_table.cells[r][c] : m_table.cells[from / m_cols][from % m_cols];
            // A horizontal span becomes one wide cell.
            const int span = (from == -1 || from % m_cols == c) ? std::max(1, std::min(source.colSpan, m_table.colCount - c)) : 1;
            double spanWidth = 0;
            for (int k = 0; k < span; ++k)
                spanWidth += widths.value(c + k);
            c += span;
            if (spanWidth <= 0)   // a hidden column has no cell
                continue;
            x += spanWidth;
            visit(source, from == -1, mergedBelow, x);
        }
    }

private:
    qint64 &owner(int r, int c) { return m_owner[r * m_cols + c]; }

    const ReportTable &m_table;
    qint64 m_cols;
    QVector<qint64> m_owner;
};

// The colours of a table's cells, in the order its rows name them.
void addColours(const ReportTable &table, ColourTable &colours)
{
    const RtfTableCells cells(table);
    for (int r = 0; r < table.rowCount; ++r)
        cells.row(r, [&](const ReportCell &source, bool, bool, double) {
            if (source.hasBack)
                colours.index(source.back());
        });
}

// A table as RTF rows with the widths the layout gave it. Where the laid-out table goes
// on to a new page with its title and captions again, the RTF breaks the page there too
// and goes on with a table of its own that starts with those rows: every word processor
// shows the captions on every page, also one that does not repeat header rows itself. The
// head rows of each part are marked as header rows for those that do. A row the layout
// split over pages may be split by the reader too; every other row is kept whole.
void appendTable(RtfOutput &out, const ReportTable &table, ColourTable &colours, ReportProgressPhase &progress)
{
    const RtfTableCells cells(table);
    // Word processors draw the cell borders inside the cell: the text keeps the width
    // the page gives it when the gap gives that much back.
    const QByteArray gap = "\\trgaph" + twips(CellPadX - (table.border ? CellRuleTwips : 0));
    const QByteArray side = "\\brdrs\\brdrw" + twips(CellRuleTwips);
    const QByteArray border = table.border ? "\\clbrdrt" + side + "\\clbrdrl" + side + "\\clbrdrb" + side + "\\clbrdrr" + side
                                           : QByteArray();
    auto repeated = [&](int r) { return table.colCount > 0 && table.cells[r][0].repeatedHead; };
    QByteArray defs, body;
    for (int r = 0; r < table.rowCount && out.ok(); ++r) {
        progress.step(r);
        if (repeated(r) && r > 0 && !repeated(r - 1))
            out += PageBreakAfterTable;
        defs = "\\trowd" + gap + "\\trleft0";
        if (!table.rowsSplit.contains(r + 1))
            defs += "\\trkeep";
        if (r < table.headRows || repeated(r))
            defs += "\\trhdr";
        body.resize(0);
        cells.row(r, [&](const ReportCell &source, bool starts, bool mergedBelow, double right) {
            defs += border;
            if (starts && source.rowSpan > 1)
                defs += "\\clvmgf";
            if (mergedBelow)
                defs += "\\clvmrg";
            if (source.hasBack)
                defs += "\\clcbpat" + QByteArray::number(colours.index(source.back()));
            defs += "\\clvertalc\\cellx" + twips(right);
            body += "\\pard\\intbl";
            body += alignWord(source.align);
            if (source.bold())
                body += "\\b";
            body += "\\fs" + halfPoints(table.cellPoints(source)) + ' ';
            if (starts)   // as drawn on the page: no blanks that would only take room
                body += bodyText(drawnText(source.text, source.align));
            body += source.bold() ? "\\b0\\cell " : "\\cell ";
        });
        out += defs;
        out += '\n';
        out += body;
        out += "\\row\n";
    }
    out += "\\pard\n";
}

QByteArray pictureRtf(const QImage &picture, const QRectF &rect)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return "{\\pict\\pngblip\\picw" + QByteArray::number(picture.width()) + "\\pich" + QByteArray::number(picture.height())
           + "\\picwgoal" + twips(rect.width()) + "\\pichgoal" + twips(rect.height()) + ' ' + png.toHex() + "}\\par\n";
}

}

void writeDocumentRtf(const ReportDocument &document, const ContentSink &sink)
{
    // The colour table comes first in the file: the cells' colours are gathered before.
    ColourTable colours;
    for (const ReportDocument::Block &block : document.blocks())
        if (block.kind == ReportDocument::Block::Table)
            addColours(*block.table, colours);
    RtfOutput out(sink);
    // The page header and footer name their font by the number of their own font table
    // (RtfHeaderFont), which not every reader takes: the document's table names it too.
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss " + rtfEscape(document.fontName).toLatin1()
           + ";}{\\f" + QByteArray::number(RtfHeaderFont) + "\\fswiss " + rtfEscape(document.headerFontName).toLatin1()
           + ";}}" + colours.text() + '\n';
    ReportDocument::Block::Kind previous = ReportDocument::Block::Raw;
    for (const ReportDocument::Block &block : document.blocks()) {
        if (!out.ok())
            return;
        switch (block.kind) {
        case ReportDocument::Block::Raw:
            out += block.text.toLatin1() + '\n';
            break;
        case ReportDocument::Block::Paragraph:
            out += "\\pard\\plain\\f0\\fs" + halfPoints(block.fontSize) + (block.keepWithNext ? "\\keepn " : " ")
                    + bodyText(block.text) + "\\par\n";
            break;
        case ReportDocument::Block::PageBreak:
            out += previous == ReportDocument::Block::Table ? PageBreakAfterTable : QByteArray("\\page\n");
            break;
        case ReportDocument::Block::Table: {
            ReportProgressPhase rowsOf(document, QStringLiteral("Writing the RTF copy"), block.table->rowCount);
            appendTable(out, *block.table, colours, rowsOf);
            break;
        }
        case ReportDocument::Block::Picture:
            out += pictureRtf(block.picture, block.pictureRect);
            break;
        }
        if (block.kind != ReportDocument::Block::Raw)
            previous = block.kind;
    }
    out += "}\n";
    out.flush();
}

QByteArray documentRtfBytes(const ReportDocument &document)
{
    QByteArray rtf;
    writeDocumentRtf(document, [&rtf](QByteArrayView bytes) {
        rtf += bytes;
        return true;
    });
    return rtf;
}

QString documentToRtf(const ReportDocument &document)
{
    return QString::fromLatin1(documentRtfBytes(document));
}

}
