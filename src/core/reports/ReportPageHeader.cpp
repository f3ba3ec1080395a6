/*
 * Lays out page headers and footers as positioned text runs and works out where they stand on the
 * paper. layOutHeaderBlock takes up to three parts (left, centre, right), wraps each on its own
 * and reports the height of the tallest. pageHeaderBottom combines that height with pageHeaderTop,
 * so it needs the document's font, margins and header texts to be set.
 */
#include "reports/ReportPageHeader.h"
#include "reports/ReportDocument.h"
#include "reports/ReportTextLayout.h"

#include <cmath>

namespace brn {

namespace {

constexpr double HeaderTabStop = 1900;   // the header's value column
constexpr double TabInterval = 720;      // stops past a longer label
// A value whose tab stop leaves less than this of the line starts on the next line.
constexpr double LeastValueRoom = 1440;

// The tab stop a run of tabs moves to from `used` twips into the line.
double nextTab(double used)
{
    // The result lies beyond used even when used is on a stop: 1000 gives 1900, 1900 gives 2160
    // and 2160 gives 2880.
    return used < HeaderTabStop ? HeaderTabStop : (std::floor(used / TabInterval) + 1) * TabInterval;
}

}

HeaderBlock layOutHeaderBlock(const ReportDocument &doc, const QStringList &parts, bool footer)
{
    ReportMeasures measures(doc.headerFontName);
    // The measures are held by shared pointers, so this reference stays valid when the bold one is
    // added; both need measures to outlive them.
    const ReportTextMeasure &plain = measures.of(doc.headerFontSize, false);
    const ReportTextMeasure &title = measures.of(doc.headerFontSize, doc.headerFontBold);
    const double left = doc.pageLeftX();
    const double width = doc.pageRightX() - left;
    HeaderBlock block;
    block.lineHeight = plain.lineSpacing();
    for (int p = 0; p < parts.size() && p < 3; ++p) {
        QList<HeaderRun> runs;
        int line = 0;
        const QStringList lines = parts[p].split(u'\r');
        for (int i = 0; i < lines.size(); ++i, ++line) {
            const bool bold = p == 0 && !footer && i == 0 && doc.headerFontBold;
            const ReportTextMeasure &measure = bold ? title : plain;
            if (p > 0) {
                const int align = p == 1 ? AlignCentreCode : AlignRightCode;
                const QStringList drawn = measure.lines(QString(lines[i]).replace(u'\t', u' '), width, align);
                for (const QString &text : drawn) {
                    const double room = width - measure.width(text);
                    runs << HeaderRun{line++, left + (p == 1 ? room / 2 : room), text, bold};
                }
                // The inner loop has already stepped past the last drawn line, and the outer loop
                // adds one more, so one is taken back.
                line -= 1;
                continue;
            }
            const QStringList segments = lines[i].split(u'\t');
            double used = 0;
            for (int s = 0; s < segments.size(); ++s) {
                // A run of tabs thus counts as one. An empty last segment is kept, so that a blank
                // line still gets its run.
                if (segments[s].isEmpty() && s + 1 < segments.size())
                    continue;   // one of a run of tabs
                double at = s > 0 ? nextTab(used) : used;
                if (at > 0 && width - at < LeastValueRoom) {
                    ++line;
                    at = 0;
                }
                const QStringList drawn = measure.lines(segments[s], width - at, AlignDefault);
                for (int k = 0; k < drawn.size(); ++k)
                    runs << HeaderRun{line + k, left + at, drawn[k], bold};
                // Ends on the last wrapped line, so a following segment continues beside it;
                // lines() returns at least one line, even for empty text.
                line += int(drawn.size()) - 1;
                used = at + measure.width(drawn.last());
            }
        }
        if (footer)
            for (HeaderRun &run : runs)
                run.line -= line - 1;
        block.runs << runs;
        block.lineCount = std::max(block.lineCount, line);
    }
    return block;
}

double pageHeaderTop(const ReportDocument &doc)
{
    const double top = doc.marginTop * 0.25;
    return doc.printableArea.isEmpty() ? top : std::max(top, doc.printableArea.top());
}

double pageFooterTopAsSetUp(const ReportDocument &doc)
{
    return doc.paperHeight - doc.marginBottom * 0.55;
}

double pageFooterTop(const ReportDocument &doc)
{
    const double top = pageFooterTopAsSetUp(doc);
    if (doc.printableArea.isEmpty())
        return top;
    const double lineHeight = ReportMeasures(doc.headerFontName).of(doc.headerFontSize, false).lineSpacing();
    // One line height is kept free above the printable bottom, so the footer's last line fits in
    // whole.
    return std::min(top, doc.printableArea.bottom() - lineHeight);
}

double pageHeaderBottom(const ReportDocument &doc, int pageNumber)
{
    // The header texts are fetched for this page, so the height can differ from page to page.
    const HeaderBlock block = layOutHeaderBlock(doc, doc.headerParts(pageNumber), false);
    return pageHeaderTop(doc) + block.lineCount * block.lineHeight;
}

}
