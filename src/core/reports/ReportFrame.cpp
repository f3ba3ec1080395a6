/*
 * Lays out one report at a time and hands it to the preview or printer, while an RTF export of the
 * same report is written beside it and copied for later saving. The methods share a single
 * document, made on first use and dropped after the preview, after a layout that stops early, or
 * after printer set-up. A report goes in order: prepare the document, set its page header and
 * footer, write the body, end it, then show or print it. Cancelling or running out of room
 * surfaces as an exception, which is caught in one place that also resets the shared plot-table
 * state.
 */
#include "reports/ReportFrame.h"
#include "inventory/AppState.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/MainWindowServices.h"
#include "reports/ReportPreviewHost.h"
#include "reports/ReportProgress.h"
#include "reports/ReportTextLayout.h"
#include "reports/RtfWriter.h"
#include "support/FileOps.h"
#include "support/UserDialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace brn {

namespace {

// The page number as a field with a result: without one, a word processor shows the
// number in its own default font instead of the footer's.
const QString PageField = QStringLiteral("{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}");
// Goes inside the header group and the footer group alike, so each carries its own font table and
// tab stops. The opening brace comes from the group around it, and the double-braced names are
// filled in by WriteRtfHeaderFooter.
const QString RtfPreamble = QStringLiteral("\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033 "
                                           "{\\fonttbl{\\f999 {{fname}};}}\\li0\\tqc\\tx{{center}}\\tqr\\tx{{right}}\\tx1500\\f999\\fs{{fsize}}");
// The header starts a quarter inch from the top, so that its seven lines end above the
// page body: a word processor would otherwise push the body down to the header's rule.
const QString LandscapeCodes =
        QStringLiteral("\\paperw15840\\paperh12240\\margl1000\\margr1000\\margt2200\\margb1440\\landscape\\headery360");
const QString ReportFont = QStringLiteral("DejaVu Sans");

}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", and 2.50 gives "2.5".
// From 1e15 upward the result turns to exponent form.
QString captionNumber(double value)
{
    return QString::number(value, 'g', 15);
}

ReportFrame::ReportFrame(AppState &state, ReportPreviewHost *host) : m_state(state), m_host(host) {}

ReportFrame::~ReportFrame() = default;

// Creates the document with its callbacks when there is none, so a caller never gets null. The
// reference is good only until unloadPreview(); a later call returns a different, unprepared
// document.
ReportDocument &ReportFrame::vspView()
{
    if (!m_document) {
        m_document = std::make_unique<ReportDocument>();
        m_document->deviceName = m_host ? m_host->printerName() : QString();
        mLastTableRow = 0;
        ReportDocument *doc = m_document.get();
        m_document->onTableCellNotify = [this](int row, int, const QString &) { mLastTableRow = row; };
        m_document->onProgress = [this](const QString &phase, qint64 done, qint64 total) {
            return !m_host || m_host->reportProgress(phase, done, total);
        };
        m_document->onWorkEnded = [this]() {
            if (m_host)
                m_host->endReportWork();
        };
        // A plot table that goes on to a new page repeats its title and captions there;
        // nothing is repeated before the table has placed a row of its own on a page.
        m_document->onNewPage = [this, doc]() {
            // Both conditions count: the flag says a plot table is being written, and the row
            // count keeps a table that starts right at a page break from printing its captions
            // twice. The row passed on is the last one the table callback reported.
            if (gPlotTableActive && doc->placedTableRows() > 0)
                RepeatPlotTableHeader(mLastTableRow);
        };
    }
    return *m_document;
}

void ReportFrame::unloadPreview()
{
    m_document.reset();
}

QString ReportFrame::tmpExportPath() const { return m_state.folder.reportExportPath(); }
QString ReportFrame::tmpCopyPath() const { return m_state.folder.reportCopyPath(); }

// Must run before any header or body text: it resets the document, sets paper and margins in twips
// (1440 to the inch, so 12240 by 15840 is 8.5 by 11 inches) and then starts it.
void ReportFrame::PrepareReportDocument(bool landscape)
{
    if (QFileInfo::exists(tmpExportPath()))
        QFile::remove(tmpExportPath());
    ReportDocument &doc = vspView();
    doc.resetDocument();
    if (doc.deviceName.isEmpty()) {
        doc.deviceName = QStringLiteral("Display");
        if (m_state.dialogs)
            m_state.dialogs->message(QStringLiteral("Printer is not connected"), MsgButtons::Ok, MsgIcon::Exclamation);
    }
    doc.exportFile = tmpExportPath();
    // WriteRtfHeaderFooter writes nothing for a format below 4.
    doc.exportFormat = 4;
    doc.zoom = 100;
    doc.fontName = ReportFont;
    doc.fontSize = 10;
    doc.headerFontName = ReportFont;
    doc.headerFontSize = 10;
    doc.marginLeft = 1000;
    doc.marginRight = 1000;
    doc.marginBottom = 1440;
    // The margins, and the landscape paper size below, are repeated in LandscapeCodes for the RTF;
    // change both together or the export and the pages drift apart.
    doc.marginTop = 2200;
    doc.printableArea = QRectF();   // the whole paper, until a printer says otherwise
    if (landscape) {
        doc.paperWidth = 15840;
        doc.paperHeight = 12240;
        doc.orientation = 1;
    } else {
        doc.paperWidth = 12240;
        doc.paperHeight = 15840;
        doc.orientation = 0;
    }
    doc.currentY = 0;
    QCoreApplication::processEvents();
    doc.startDocument();
}

namespace {

struct HeaderValues {
    QString site, organization, acres, takenBy, date;
};

// The title has to stay the first line, because reportTitle() takes the text before the first '\r'
// as the PDF's title.
PageHeaderText headerTextOf(const QString &title, const HeaderValues &values, bool forRtf)
{
    // In the RTF one tab carries the value to the stop at 1500; a second would carry it on to the
    // centre stop.
    const QString twoTabs = forRtf ? QStringLiteral("\t") : QStringLiteral("\t\t");
    QStringList lines;
    lines << title
          << QStringLiteral("Site:") + twoTabs + values.site
          << QStringLiteral("Organization: \t") + values.organization
          << QStringLiteral("Acres:") + twoTabs + values.acres
          << QStringLiteral("Taken By:\t") + values.takenBy
          << QStringLiteral("Date Taken:\t") + values.date
          << QString(90, QLatin1Char('_'));
    return PageHeaderText().add(PageHeaderText::Left, lines.join(QLatin1Char('\r')));
}

}

PageHeaderText ReportFrame::pageHeaderText(const QString &title, bool forRtf) const
{
    // A value is one line of the header: its tabs and line ends print as blanks.
    auto box = [this](AreaControl control) {
        // Without a main window the values are empty and the labels still print.
        const QString text = m_state.mainWindow ? m_state.mainWindow->controlText(control) : QString();
        return reportText(text).replace(u'\r', u' ').replace(u'\t', u' ');
    };
    return headerTextOf(title,
                        {box(AreaControl::AreaLocation), box(AreaControl::Org), box(AreaControl::Acres).trimmed(),
                         box(AreaControl::InventoryBy).trimmed(), reportText(InventoryDateText(m_state))},
                        forRtf);
}

PageHeaderText ReportFrame::blankPageHeaderText(const QString &title)
{
    return headerTextOf(title, {}, false);
}

// The RTF keeps notice and page number in one left-hand run, parted by 36 blanks; the laid-out
// pages put the number in the right-hand part instead.
PageHeaderText ReportFrame::pageFooterText(bool forRtf)
{
    if (forRtf)
        return PageHeaderText()
                .add(PageHeaderText::Left, ReportFooterNotice + QString(36, QLatin1Char(' ')) + QStringLiteral("Page: "))
                .addPageNumber(PageHeaderText::Left);
    return PageHeaderText()
            .add(PageHeaderText::Left, QLatin1Char(' ') + ReportFooterNotice)
            .add(PageHeaderText::Right, QStringLiteral(" Page: "))
            .addPageNumber(PageHeaderText::Right);
}

void ReportFrame::setPageHeaderAndFooter(const QString &title)
{
    ReportDocument &doc = vspView();
    doc.pageHeader = pageHeaderText(title, false);
    doc.pageFooter = pageFooterText(false);
}

// Sets the header twice, on the document for the pages and as raw RTF for the export, since the
// two differ in tabs and footer layout. The export file must already be set, or the RTF half is
// skipped.
void ReportFrame::SetReportPageHeader(const QString &title)
{
    setPageHeaderAndFooter(title);
    WriteRtfHeaderFooter(vspView(), pageHeaderText(title, true), pageFooterText(true));
}

void ReportFrame::WriteRtfHeaderFooter(ReportDocument &doc, const PageHeaderText &header, const PageHeaderText &footer)
{
    if (doc.exportFile.isEmpty() || doc.exportFormat < 4)
        return;
    const double left = doc.pageLeftX();
    const double right = doc.pageRightX();
    QString preamble = RtfPreamble;
    // Tab stops count from the left margin, not the paper's edge: with edges at 1000 and 11240 the
    // centre stop is 6120 - 1000 = 5120 and the right one 10240.
    preamble.replace(QStringLiteral("{{center}}"), QString::number(qint64(std::trunc((left + right) / 2 - left))));
    preamble.replace(QStringLiteral("{{right}}"), QString::number(qint64(std::trunc(right - left))));
    preamble.replace(QStringLiteral("{{fname}}"), rtfEscape(doc.headerFontName));
    // RTF font sizes are in half points, so 10 points becomes 20.
    preamble.replace(QStringLiteral("{{fsize}}"), QString::number(std::lround(doc.headerFontSize * 2)));
    if (doc.headerFontBold)
        preamble += QStringLiteral("\\b");
    if (doc.headerFontItalic)
        preamble += QStringLiteral("\\i");
    if (doc.headerFontUnderline)
        preamble += QStringLiteral("\\ul");

    // Each text escaped on its own, so that what was typed into a box stays text; the
    // line breaks of every part are paragraphs of the group.
    const auto group = [&preamble](const char *kind, const PageHeaderText &text) {
        // Escaping comes first: done after the replacement, it would escape the backslash of \par
        // as well.
        const auto escaped = [](const QString &piece) { return rtfEscape(piece).replace(u'\r', QStringLiteral("\\par ")); };
        // The group's kind is filled in before the texts are appended, so a "%1" typed into a
        // header box is left alone.
        return QStringLiteral("{\\%1{").arg(QLatin1String(kind)) + preamble + u' '
               + text.parts(escaped, PageField).join(QString()) + QStringLiteral("\\par }}");
    };
    if (!header.isEmpty())
        doc.exportRaw(doc.orientation == 1 ? LandscapeCodes + group("header", header) : group("header", header));
    if (!footer.isEmpty())
        doc.exportRaw(group("footer", footer));
}

// A '^' in the text prints as a double quote. The size of 8 stays set on the document afterwards,
// while keepWithNext is cleared so that it holds for this line alone.
void ReportFrame::AddReportLine(const QString &text, bool keepWithNext)
{
    ReportDocument &doc = vspView();
    QString line = text;
    line.replace(QLatin1Char('^'), QLatin1Char('"'));
    doc.fontSize = 8;
    doc.keepWithNext = keepWithNext;
    doc.paragraph(line);
    doc.keepWithNext = false;
}

// Pads on the right and never cuts: "abc" at width 5 gains two blanks, "abcdef" stays whole.
QString ReportFrame::PadText(const QString &value, int width)
{
    if (value.isEmpty())
        return QString(qMax(width, 0), QLatin1Char(' '));
    return value.leftJustified(width, QLatin1Char(' '), false);
}

bool ReportFrame::EndReportAndPreview(QString *error)
{
    ReportDocument &doc = vspView();
    // PrintReport has already ended the document by now; a caller that comes here directly has
    // not.
    if (!doc.isEnded())
        doc.endDocument();
    QString why = doc.exportError();
    bool ok = why.isEmpty();
    if (ok) {
        // The copy replaces the previous one whole, or leaves it when it cannot. Kept only
        // for Save Report, which writes its own file safely: no wait for the disk here.
        why = ownFileRefusal(doc.exportFile);
        ok = why.isEmpty() && replaceOwnFile(doc.exportFile, tmpCopyPath(), &why, FlushToDisk::No);
    }
    if (!ok && error)
        *error = why;
    if (!ok && m_state.dialogs)
        m_state.dialogs->message(QStringLiteral("The report could not be prepared for saving.\n") + why,
                                 MsgButtons::Ok, MsgIcon::Exclamation);
    // A failed copy still gets its preview, only with saving turned off. The document is gone
    // after this call, so doc must not be used below it.
    showPreview(ok);
    return ok;
}

// Returns false when the user cancels or the report does not fit; other exceptions pass through.
// Only the lack of room leaves a message, so a cancel ends silently.
bool ReportFrame::LayOutReport(const std::function<void()> &write)
{
    QString refusal;
    try {
        ReportWorkScope work(vspView());
        write();
        return true;
    } catch (const ReportCancelled &) {
    } catch (const ReportNoRoom &noRoom) {
        refusal = noRoom.message();
    }
    // The export is written only when the document ends: nothing half-made is left.
    gPlotTableActive = false;
    // Left set, these globals would make the next report repeat a plot table's captions on its new
    // pages.
    gCurrentPlotTable = NoPlotTable;
    unloadPreview();
    if (!refusal.isEmpty() && m_state.dialogs)
        m_state.dialogs->message(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

bool ReportFrame::PrintReport(const std::function<void()> &write)
{
    if (!LayOutReport([&] {
            write();
            // Ending the document inside the guarded call means a cancel during that step is
            // caught too.
            vspView().endDocument();
        }))
        return false;
    EndReportAndPreview();
    return true;
}

void ReportFrame::showPreview(bool allowSave)
{
    if (m_host)
        m_host->showPreview(vspView(), allowSave);
    unloadPreview();
}

bool ReportFrame::EndReportAndPrint(QString *error)
{
    ReportDocument &doc = vspView();
    doc.endDocument();
    if (!m_host) {
        if (error)
            *error = QStringLiteral("No printer is available.");
        return false;
    }
    return m_host->printDocument(doc, {}, error);
}

void ReportFrame::PrinterSetupDialog()
{
    if (m_host)
        m_host->printerSetupDialog();
    // The next document reads the printer's name afresh when it is made.
    unloadPreview();
}

}
