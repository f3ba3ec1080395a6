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

// What ends a table before a page break: a word processor drops a page break that
// follows a table directly, so a small empty paragraph stands between them.
const QByteArray PageBreakAfterTable = "\\pard\\plain\\fs2\\par\n\\page\n";

// A table as RTF rows with the widths the layout gave it. Where the laid-out table goes
// on to a new page with its title and captions again, the RTF breaks the page there too
// and goes on with a table of its own that starts with those rows: every word processor
// shows the captions on every page, also one that does not repeat header rows itself. The
// head rows of each part are marked as header rows for those that do. A row the layout
// split over pages may be split by the reader too; every other row is kept whole.
void appendTable(QByteArray &out, const ReportTable &table, ColourTable &colours, ReportProgressPhase &progress)
{
    const QVector<double> &widths = table.laidWidths;

    // Which cell starts each covered area: -1 free, else its row * colCount + column.
    const qint64 cols = table.colCount;
    QVector<qint64> spanOwner(qint64(table.rowCount) * cols, -1);
    auto owner = [&](int r, int c) -> qint64 & { return spanOwner[r * cols + c]; };
    for (int r = 0; r < table.rowCount; ++r)
        for (int c = 0; c < table.colCount; ++c) {
            if (owner(r, c) != -1)
                continue;
            const ReportCell &cell = table.cells[r][c];
            for (int rr = r; rr < std::min(r + cell.rowSpan, table.rowCount); ++rr)
                for (int cc = c; cc < std::min(c + cell.colSpan, table.colCount); ++cc)
                    if (rr != r || cc != c)
                        owner(rr, cc) = r * cols + c;
        }

    // Word processors draw the cell borders inside the cell: the text keeps the width
    // the page gives it when the gap gives that much back.
    const QByteArray gap = "\\trgaph" + twips(CellPadX - (table.border ? CellRuleTwips : 0));
    const QByteArray side = "\\brdrs\\brdrw" + twips(CellRuleTwips);
    const QByteArray border = table.border ? "\\clbrdrt" + side + "\\clbrdrl" + side + "\\clbrdrb" + side + "\\clbrdrr" + side
                                           : QByteArray();
    auto repeated = [&](int r) { return table.colCount > 0 && table.cells[r][0].repeatedHead; };
    for (int r = 0; r < table.rowCount; ++r) {
        progress.step(r);
        if (repeated(r) && r > 0 && !repeated(r - 1))
            out += PageBreakAfterTable;
        QByteArray defs = "\\trowd" + gap + "\\trleft0";
        if (!table.rowsSplit.contains(r + 1))
            defs += "\\trkeep";
        if (r < table.headRows || repeated(r))
            defs += "\\trhdr";
        QByteArray body;
        double x = 0;
        int c = 0;
        while (c < table.colCount) {
            const qint64 from = owner(r, c);
            const bool mergedBelow = from != -1 && from / cols != r;   // under a row span from above
            const ReportCell &source = from == -1 ? table.cells[r][c] : table.cells[from / cols][from % cols];
            // A horizontal span becomes one wide cell.
            const int span = (from == -1 || from % cols == c) ? std::max(1, std::min(source.colSpan, table.colCount - c)) : 1;
            double spanWidth = 0;
            for (int k = 0; k < span; ++k)
                spanWidth += widths.value(c + k);
            if (spanWidth <= 0) {   // a hidden column has no cell
                c += span;
                continue;
            }
            x += spanWidth;
            defs += border;
            if (from == -1 && source.rowSpan > 1)
                defs += "\\clvmgf";
            if (mergedBelow)
                defs += "\\clvmrg";
            if (source.back.isValid())
                defs += "\\clcbpat" + QByteArray::number(colours.index(source.back));
            defs += "\\clvertalc\\cellx" + twips(x);
            body += "\\pard\\intbl";
            body += alignWord(source.align);
            if (source.bold())
                body += "\\b";
            body += "\\fs" + halfPoints(table.cellPoints(source)) + ' ';
            if (from == -1)   // as drawn on the page: no blanks that would only take room
                body += bodyText(drawnText(source.text, source.align));
            body += source.bold() ? "\\b0\\cell " : "\\cell ";
            c += span;
        }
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

QByteArray documentRtfBytes(const ReportDocument &document)
{
    ColourTable colours;
    QByteArray body;
    ReportDocument::Block::Kind previous = ReportDocument::Block::Raw;
    for (const ReportDocument::Block &block : document.blocks()) {
        switch (block.kind) {
        case ReportDocument::Block::Raw:
            body += block.text.toLatin1() + '\n';
            break;
        case ReportDocument::Block::Paragraph:
            body += "\\pard\\plain\\f0\\fs" + halfPoints(block.fontSize) + (block.keepWithNext ? "\\keepn " : " ")
                    + bodyText(block.text) + "\\par\n";
            break;
        case ReportDocument::Block::PageBreak:
            body += previous == ReportDocument::Block::Table ? PageBreakAfterTable : QByteArray("\\page\n");
            break;
        case ReportDocument::Block::Table: {
            ReportProgressPhase rowsOf(document, QStringLiteral("Writing the RTF copy"), block.table->rowCount);
            appendTable(body, *block.table, colours, rowsOf);
            break;
        }
        case ReportDocument::Block::Picture:
            body += pictureRtf(block.picture, block.pictureRect);
            break;
        }
        if (block.kind != ReportDocument::Block::Raw)
            previous = block.kind;
    }
    // The page header and footer name their font by the number of their own font table
    // (RtfHeaderFont), which not every reader takes: the document's table names it too.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss " + rtfEscape(document.fontName).toLatin1()
           + ";}{\\f" + QByteArray::number(RtfHeaderFont) + "\\fswiss " + rtfEscape(document.headerFontName).toLatin1()
           + ";}}" + colours.text() + '\n' + body + "}\n";
}

QString documentToRtf(const ReportDocument &document)
{
    return QString::fromLatin1(documentRtfBytes(document));
}

}
