#include "reports/RtfWriter.h"
#include "reports/ReportDocument.h"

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
        } else if (code > 127) {
            out += QStringLiteral("\\u%1?").arg(int(qint16(code)));
        } else {
            out += ch;
        }
    }
    return out;
}

namespace {

int twips(double value) { return int(std::lround(value)); }

QString halfPoints(double points) { return QString::number(int(std::lround(points * 2))); }

// Body text: escaped, line breaks and tabs as RTF control words.
QString bodyText(const QString &text)
{
    QString out = rtfEscape(text);
    out.replace(QLatin1Char('\r'), QStringLiteral("\\line "));
    out.replace(QLatin1Char('\t'), QStringLiteral("\\tab "));
    return out;
}

QString alignWord(int code)
{
    switch (code) {
    case 7: return QStringLiteral("\\qc");
    case 5: case 8: return QStringLiteral("\\qr");
    default: return QStringLiteral("\\ql");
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
    QString text() const
    {
        QString out = QStringLiteral("{\\colortbl;");
        for (QRgb rgb : m_colours)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb));
        return out + QLatin1Char('}');
    }

private:
    QList<QRgb> m_colours;
};

QString tableRtf(const ReportTable &table, double available, ColourTable &colours)
{
    const QVector<double> widths = layoutColumnWidths(table, available);

    // Which cell starts each covered area.
    QVector<QVector<int>> spanOwner(table.rowCount, QVector<int>(table.colCount, -1));   // -1 free, else row*1000+col
    for (int r = 0; r < table.rowCount; ++r)
        for (int c = 0; c < table.colCount; ++c) {
            if (spanOwner[r][c] != -1)
                continue;
            const ReportCell &cell = table.cells[r][c];
            for (int rr = r; rr < std::min(r + cell.rowSpan, table.rowCount); ++rr)
                for (int cc = c; cc < std::min(c + cell.colSpan, table.colCount); ++cc)
                    if (rr != r || cc != c)
                        spanOwner[rr][cc] = r * 1000 + c;
        }

    const QString border = table.border ? QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                                                         "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10")
                                        : QString();
    QString out;
    for (int r = 0; r < table.rowCount; ++r) {
        QString defs = QStringLiteral("\\trowd\\trgaph60\\trleft0");
        QString body;
        double x = 0;
        int c = 0;
        while (c < table.colCount) {
            const int owner = spanOwner[r][c];
            const bool mergedBelow = owner != -1 && owner / 1000 != r;   // under a row span from above
            const ReportCell &source = owner == -1 ? table.cells[r][c] : table.cells[owner / 1000][owner % 1000];
            // A horizontal span becomes one wide cell.
            const int span = owner == -1 ? std::max(1, std::min(source.colSpan, table.colCount - c))
                                         : (owner % 1000 == c ? std::max(1, std::min(source.colSpan, table.colCount - c)) : 1);
            double spanWidth = 0;
            for (int k = 0; k < span; ++k)
                spanWidth += widths[c + k];
            if (spanWidth <= 0) {   // a hidden column has no cell
                c += span;
                continue;
            }
            x += spanWidth;
            QString def = border;
            if (owner == -1 && source.rowSpan > 1)
                def += QStringLiteral("\\clvmgf");
            if (mergedBelow)
                def += QStringLiteral("\\clvmrg");
            if (source.back.isValid())
                def += QStringLiteral("\\clcbpat%1").arg(colours.index(source.back));
            defs += def + QStringLiteral("\\clvertalc\\cellx%1").arg(twips(x));
            const double size = source.fontSize > 0 ? source.fontSize : table.fontSize;
            body += QStringLiteral("\\pard\\intbl%1\\fs%2 ").arg(alignWord(source.align), halfPoints(size));
            if (owner == -1)
                body += bodyText(source.text);
            body += QStringLiteral("\\cell ");
            c += span;
        }
        out += defs + QLatin1Char('\n') + body + QStringLiteral("\\row\n");
    }
    return out + QStringLiteral("\\pard\n");
}

QString pictureRtf(const QImage &picture, const QRectF &rect)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4 %5}\\par\n")
            .arg(picture.width()).arg(picture.height())
            .arg(twips(rect.width())).arg(twips(rect.height()))
            .arg(QString::fromLatin1(png.toHex()));
}

}

QString documentToRtf(const ReportDocument &document)
{
    ColourTable colours;
    QString body;
    const double available = document.pageRightX() - document.pageLeftX();
    for (const ReportDocument::Block &block : document.blocks()) {
        switch (block.kind) {
        case ReportDocument::Block::Raw:
            body += block.text + QLatin1Char('\n');
            break;
        case ReportDocument::Block::Paragraph:
            body += QStringLiteral("\\pard\\plain\\f0\\fs%1 %2\\par\n").arg(halfPoints(block.fontSize), bodyText(block.text));
            break;
        case ReportDocument::Block::PageBreak:
            body += QStringLiteral("\\page\n");
            break;
        case ReportDocument::Block::Table:
            body += tableRtf(*block.table, available, colours);
            break;
        case ReportDocument::Block::Picture:
            body += pictureRtf(block.picture, block.pictureRect);
            break;
        }
    }
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss %1;}}")
                   .arg(rtfEscape(document.fontName))
            + colours.text() + QLatin1Char('\n') + body + QStringLiteral("}\n");
}

}
