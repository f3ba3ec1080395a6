#pragma once
#include "inventory/InventoryKind.h"
#include "reports/ReportDocument.h"

#include <QString>
#include <functional>
#include <memory>

namespace brn {

struct AppState;
class ReportPreviewHost;

// The three plot tables whose title and caption rows repeat on every new page.
inline const QString PILoadingPlotTable = QStringLiteral("PILoadingReport_Plots");
inline const QString PSLoadingPlotTable = QStringLiteral("PSLoadingReport_Plots");
inline const QString PIInputPlotTable = QStringLiteral("PIInputReport_Plots");
inline const QString NoPlotTable = QStringLiteral("None");

// Report titles of the page header.
inline const QString PILoadingTitle = QStringLiteral("Kavelry - Planar Intercept Loading");
inline const QString PSLoadingTitle = QStringLiteral("Kavelry - Photo Series Loading");
inline const QString PIInputTitle = QStringLiteral("Kavelry - Planar Intercept Input Data");

// The one line at the left of every page footer.
inline const QString ReportFooterNotice = QStringLiteral("Brandolin 3 surface fuel loading report");

enum class ParametersVariant { PILoading, PSLoading, PIInput };

// The report document frame: holds the one report document (created when first
// touched, dropped when the preview window closes), the class captions and the plot
// table state the reports share, and the operations every report opens and ends with.
class ReportFrame {
public:
    explicit ReportFrame(AppState &state, ReportPreviewHost *host = nullptr);
    ~ReportFrame();

    void setHost(ReportPreviewHost *host) { m_host = host; }
    ReportPreviewHost *host() const { return m_host; }

    // The document of the preview window; created (with its event handlers) when absent.
    ReportDocument &vspView();
    bool hasDocument() const { return bool(m_document); }
    // The preview window was closed or unloaded: its document and settings are gone.
    void unloadPreview();

    // Shared report state.
    bool gPlotTableActive = false;
    QString gCurrentPlotTable;
    QString gLargeClassHead[5];   // [1] to [4]
    QString gLargeClassTail[5];
    int mLastTableRow = 0;

    // Frame operations.
    void PrepareReportDocument(bool landscape);
    void SetReportPageHeader(const QString &title);
    // keepWithNext: a heading (or the blank line under it) that never stays alone at the
    // foot of a page.
    void AddReportLine(const QString &text, bool keepWithNext = false);
    static QString PadText(const QString &value, int width);
    // Ends the document, copies tmp_kvlrpt.rtf to tmp_BRN3.rtf and shows the preview
    // modally. False (with the reason) when the export could not be written or copied;
    // the preview is then still shown, without its Save command.
    bool EndReportAndPreview(QString *error = nullptr);
    // Lays a report out with `write`. Long work shows progress through the host; a report
    // the user cancels, or one the page header leaves no room for (which a message says),
    // is dropped whole, nothing of it shown or written. False when it was dropped.
    bool LayOutReport(const std::function<void()> &write);
    // Lays a report out with `write` as LayOutReport does, ends it and previews it. False
    // when it was cancelled or refused.
    bool PrintReport(const std::function<void()> &write);
    // Shows the current document without ending it again (the import's error report
    // passes allowSave false).
    void showPreview(bool allowSave);
    // Graph sheets: ends the document and prints it without a preview.
    bool EndReportAndPrint(QString *error = nullptr);
    // The Printer Setup command: the printer dialog, then the preview is unloaded.
    void PrinterSetupDialog();

    // Texts of the page header and footer, on the document and in the RTF export. The
    // values of the main window's boxes print as typed.
    PageHeaderText pageHeaderText(const QString &title, bool forRtf) const;
    // The page header of the title with every box empty: the least a header takes.
    static PageHeaderText blankPageHeaderText(const QString &title);
    static PageHeaderText pageFooterText(bool forRtf);
    // The page header and footer on the document alone, no RTF export written.
    void setPageHeaderAndFooter(const QString &title);
    void WriteRtfHeaderFooter(ReportDocument &document, const PageHeaderText &header, const PageHeaderText &footer);

    // Plot tables: the reports call beginPlotTable before their plot table's endTable
    // and endPlotTable after it.
    void beginPlotTable() { gPlotTableActive = true; }
    void endPlotTable() { gPlotTableActive = false; gCurrentPlotTable = NoPlotTable; }
    void RepeatPlotTableHeader(int lastRow);

    // Class captions of the four 3.1"+ classes, naming the classes the results of an
    // inventory of this kind hold (ResultClassBreaks of the inventory area's breaks).
    void BuildClassCaptions(InventoryKind kind);
    // Prepares the document, sets the header and lays out the inventory parameters block.
    void WriteParametersBlock(ParametersVariant variant);

    QString tmpExportPath() const;   // tmp_kvlrpt.rtf
    QString tmpCopyPath() const;     // tmp_BRN3.rtf

private:
    AppState &m_state;
    ReportPreviewHost *m_host = nullptr;
    std::unique_ptr<ReportDocument> m_document;
};

// A number as the captions write it: plain decimal, at most 15 significant digits.
QString captionNumber(double value);

}
