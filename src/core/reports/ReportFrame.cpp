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
const QString RtfPreamble = QStringLiteral("\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033 "
                                           "{\\fonttbl{\\f999 {{fname}};}}\\li0\\tqc\\tx{{center}}\\tqr\\tx{{right}}\\tx1500\\f999\\fs{{fsize}}");
const QString PartsTemplate = QStringLiteral(" {{left}}{{center}}{{right}}\\par }}");
// The header starts a quarter inch from the top, so that its seven lines end above the
// page body: a word processor would otherwise push the body down to the header's rule.
const QString LandscapeCodes =
        QStringLiteral("\\paperw15840\\paperh12240\\margl1000\\margr1000\\margt2200\\margb1440\\landscape\\headery360");
const QString ReportFont = QStringLiteral("DejaVu Sans");

}

QString captionNumber(double value)
{
    return QString::number(value, 'g', 15);
}

ReportFrame::ReportFrame(AppState &state, ReportPreviewHost *host) : m_state(state), m_host(host) {}

ReportFrame::~ReportFrame() = default;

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
    doc.exportFormat = 4;
    doc.zoom = 100;
    doc.fontName = ReportFont;
    doc.fontSize = 10;
    doc.headerFontName = ReportFont;
    doc.headerFontSize = 10;
    doc.marginLeft = 1000;
    doc.marginRight = 1000;
    doc.marginBottom = 1440;
    doc.marginTop = 2200;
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

QString ReportFrame::pageHeaderText(const QString &title, bool forRtf) const
{
    // A value is one line of the header: its tabs and line ends print as blanks.
    auto box = [this](AreaControl control) {
        const QString text = m_state.mainWindow ? m_state.mainWindow->controlText(control) : QString();
        return reportText(text).replace(u'\r', u' ').replace(u'\t', u' ');
    };
    const QString twoTabs = forRtf ? QStringLiteral("\t") : QStringLiteral("\t\t");
    QStringList lines;
    lines << title
          << QStringLiteral("Site:") + twoTabs + box(AreaControl::AreaLocation)
          << QStringLiteral("Organization: \t") + box(AreaControl::Org)
          << QStringLiteral("Acres:") + twoTabs + box(AreaControl::Acres).trimmed()
          << QStringLiteral("Taken By:\t") + box(AreaControl::InventoryBy).trimmed()
          << QStringLiteral("Date Taken:\t") + reportText(InventoryDateText(m_state))
          << QString(90, QLatin1Char('_'));
    return lines.join(QLatin1Char('\r'));
}

QString ReportFrame::pageFooterText(bool forRtf)
{
    if (forRtf)
        return ReportFooterNotice + QString(36, QLatin1Char(' ')) + QStringLiteral("Page: %d");
    return QLatin1Char(' ') + ReportFooterNotice + QStringLiteral("|| Page: %d");
}

void ReportFrame::SetReportPageHeader(const QString &title)
{
    ReportDocument &doc = vspView();
    doc.pageHeader = pageHeaderText(title, false);
    doc.pageFooter = pageFooterText(false);
    WriteRtfHeaderFooter(doc, pageHeaderText(title, true), pageFooterText(true));
}

namespace {

QString fillParts(QString group, const QStringList &parts, bool breakLines)
{
    group.replace(QStringLiteral("{{left}}"), parts.value(0));
    if (breakLines)
        group.replace(QLatin1Char('\r'), QStringLiteral("\\par "));
    if (parts.size() > 1)
        group.replace(QStringLiteral("{{center}}"), parts[1]);
    if (parts.size() > 2)
        group.replace(QStringLiteral("{{right}}"), parts[2]);
    group.remove(QStringLiteral("{{center}}"));
    group.remove(QStringLiteral("{{right}}"));
    return group;
}

}

void ReportFrame::WriteRtfHeaderFooter(ReportDocument &doc, const QString &header, const QString &footer)
{
    if (doc.exportFile.isEmpty() || doc.exportFormat < 4)
        return;
    const double left = doc.pageLeftX();
    const double right = doc.pageRightX();
    QString preamble = RtfPreamble;
    preamble.replace(QStringLiteral("{{center}}"), QString::number(qint64(std::trunc((left + right) / 2 - left))));
    preamble.replace(QStringLiteral("{{right}}"), QString::number(qint64(std::trunc(right - left))));
    preamble.replace(QStringLiteral("{{fname}}"), rtfEscape(doc.headerFontName));
    preamble.replace(QStringLiteral("{{fsize}}"), QString::number(std::lround(doc.headerFontSize * 2)));
    if (doc.headerFontBold)
        preamble += QStringLiteral("\\b");
    if (doc.headerFontItalic)
        preamble += QStringLiteral("\\i");
    if (doc.headerFontUnderline)
        preamble += QStringLiteral("\\ul");

    // Typed texts are escaped so that a brace or backslash in a box cannot break the file.
    if (!header.isEmpty()) {
        const QStringList parts = rtfEscape(header).replace(QStringLiteral("%d"), PageField).split(QLatin1Char('|'));
        const QString group = fillParts(QStringLiteral("{\\header{") + preamble + PartsTemplate, parts, true);
        doc.exportRaw(doc.orientation == 1 ? LandscapeCodes + group : group);
    }
    if (!footer.isEmpty()) {
        const QStringList parts = rtfEscape(footer).replace(QStringLiteral("%d"), PageField).split(QLatin1Char('|'));
        doc.exportRaw(fillParts(QStringLiteral("{\\footer{") + preamble + PartsTemplate, parts, false));
    }
}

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

QString ReportFrame::PadText(const QString &value, int width)
{
    if (value.isEmpty())
        return QString(qMax(width, 0), QLatin1Char(' '));
    return value.leftJustified(width, QLatin1Char(' '), false);
}

bool ReportFrame::EndReportAndPreview(QString *error)
{
    ReportDocument &doc = vspView();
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
    showPreview(ok);
    return ok;
}

bool ReportFrame::PrintReport(const std::function<void()> &write)
{
    try {
        ReportWorkScope work(vspView());
        write();
        vspView().endDocument();
    } catch (const ReportCancelled &) {
        // The export is written only when the document ends: nothing half-made is left.
        gPlotTableActive = false;
        gCurrentPlotTable = NoPlotTable;
        unloadPreview();
        return false;
    }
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
    return m_host->printDocument(doc, error);
}

void ReportFrame::PrinterSetupDialog()
{
    if (m_host)
        m_host->printerSetupDialog();
    unloadPreview();
}

}
