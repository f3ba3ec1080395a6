#pragma once
#include "ReportContentFixture.h"

#include <QString>
#include <functional>

// Inventories the reports are checked on: the two examples' plots and pieces (their
// species mapped onto the fixture's lookup rows), and a large one of 64 plots whose 3.1"+
// pieces have one decimal.
enum class ReportInventory { PIExample, PSExample, LargePI };

// The three reports and the inventories they are made of.
struct ReportCase {
    const char *name;
    ReportInventory inventory;
    std::function<void(brn::AppState &, brn::ReportFrame &)> write;
    const char *plotTableTitle;
};
QList<ReportCase> reportCases();

// Fills and calculates the fixture's inventory.
void loadInventory(ReportContentFixture &f, ReportInventory inventory);
brn::InventoryKind kindOf(ReportInventory inventory);
// The inventory's report that shows its notes (the loading report of a photo-series one,
// else the input data report), written with these notes and ended.
brn::ReportDocument &writeNotesReport(ReportContentFixture &f, ReportInventory inventory, const QString &notes);

// Whitespace-separated tokens of a text that are numbers ("12", "3.50", "10.5/24").
QStringList numberTokens(const QString &text);
// The number tokens of every drawn cell and line of the document; the blocks that
// repeat a plot table's captions on a new page are left out when withRepeatedHeads is false.
QStringList documentNumbers(const brn::ReportDocument &document, bool withRepeatedHeads);
// The tokens of `expected` missing from `actual`, counting repeats.
QStringList missingTokens(const QStringList &expected, const QStringList &actual);
// The text of a PDF file through pdftotext (pages split by form feeds); empty on failure.
QString pdfText(const QString &pdf);

// A word of a PDF page as pdftotext -bbox gives it: page from 1, top and bottom in points
// from the page's top edge, left and right from its left edge.
struct PdfWord {
    int page;
    double top, bottom;
    QString text;
    double left = 0, right = 0;
};
QList<PdfWord> pdfWords(const QString &pdf);
// The fonts a PDF file uses, as pdffonts names them.
QStringList pdfFonts(const QString &pdf);
// LibreOffice's program, empty when it is not installed.
QString officeProgram();
// Converts RTF files to PDF files of the same names in `folder` with LibreOffice headless,
// in one run with a profile of its own (runs side by side do not share one).
bool officeToPdf(const QStringList &rtfFiles, const QString &folder, QString *error);
