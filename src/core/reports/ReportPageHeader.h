#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace brn {

class ReportDocument;

// A run of a page header or footer as drawn: its text from x (twips from the paper's
// left edge) on line `line` of the block, in the header's font, bold for a bold title.
struct HeaderRun {
    int line = 0;
    double x = 0;
    QString text;
    bool bold = false;
};

// A page header or footer laid out within the page's printable width. The left part's
// lines put what follows a run of tabs in the value column (or at the next stop past a
// longer label); the centre and right parts read tabs as blanks. A line too long for the
// page wraps at its blanks, a word wider than the page inside it; a value's further
// lines start under its first. A header's lines count down from 0; a footer's end on
// line 0, its earlier lines above it.
struct HeaderBlock {
    QList<HeaderRun> runs;
    int lineCount = 0;       // the lines of its tallest part
    double lineHeight = 0;   // twips
};
HeaderBlock layOutHeaderBlock(const ReportDocument &document, const QStringList &parts, bool footer);

// Where the page header's first line and the page footer's last line begin (twips from
// the paper's top edge): in the margins, moved inside the document's printable area.
double pageHeaderTop(const ReportDocument &document);
double pageFooterTop(const ReportDocument &document);
// Where the footer's last line begins by the margins alone.
double pageFooterTopAsSetUp(const ReportDocument &document);
// The bottom of the page header as page `pageNumber` shows it.
double pageHeaderBottom(const ReportDocument &document, int pageNumber);

}
