#include "reports/GraphSheets.h"
#include "mainwin/CommandsCalc.h"
#include "reports/ReportDocument.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPageHeader.h"
#include "reports/ReportPreviewHost.h"
#include "reports/ReportProgress.h"

#include <algorithm>

namespace brn {

QString GraphSheetTitle(GraphSheet sheet)
{
    switch (sheet) {
    case GraphSheet::Loading: return QStringLiteral("Kavelry - Loading Graphs");
    case GraphSheet::PieceCount: return QStringLiteral("Kavelry - Piece Count Graphs");
    case GraphSheet::Statistical: break;
    }
    return QStringLiteral("Kavelry - Statistical Graphs");
}

QStringList GraphSheetCharts(GraphSheet sheet)
{
    switch (sheet) {
    case GraphSheet::Loading: return {QStringLiteral("chtTotal"), QStringLiteral("chtFines"), QStringLiteral("chtLarge")};
    case GraphSheet::PieceCount: return {QStringLiteral("chtPC"), QStringLiteral("chtPlotPC")};
    case GraphSheet::Statistical: break;
    }
    return {QStringLiteral("chtStatA"), QStringLiteral("chtStatB"), QStringLiteral("chtStatC")};
}

namespace {

// How many charts go on a page and at what share of their size: all on one page when
// they keep SmallestGraphScale there, else as many as keep it; none when not even one does.
std::pair<qsizetype, double> chartsPerPage(qsizetype count, double width, double room)
{
    for (qsizetype perPage = count; perPage >= 1; --perPage) {
        const double high = (room - double(perPage - 1) * GraphPictureGap) / (double(perPage) * GraphPictureHeight);
        const double scale = std::min({1.0, width / GraphPictureWidth, high});
        if (scale >= SmallestGraphScale)
            return {perPage, scale};
    }
    return {0, 0};
}

// The lowest a chart may reach: a gap above the page footer's first line.
double chartsBottom(const ReportDocument &doc)
{
    const HeaderBlock footer = layOutHeaderBlock(doc, doc.footerParts(1), true);
    return pageFooterTop(doc) - std::max(0, footer.lineCount - 1) * footer.lineHeight - GraphPictureGap;
}

}

bool LayOutGraphSheet(ReportFrame &frame, const QString &title, const QList<QImage> &pictures,
                      const PrinterPaper &paper, const QString &note, QString *why)
{
    frame.PrepareReportDocument(false);
    ReportDocument &doc = frame.vspView();
    if (!paper.size.isEmpty()) {
        doc.paperWidth = paper.size.width();
        doc.paperHeight = paper.size.height();
        doc.orientation = doc.paperWidth > doc.paperHeight ? 1 : 0;
        doc.printableArea = paper.printable;
    }
    frame.SetReportPageHeader(title);
    auto refuse = [why] {
        if (why)
            *why = QStringLiteral("The page header leaves no room for the charts on this paper.");
        return false;
    };
    if (!note.isEmpty()) {
        try {
            doc.paragraph(note);
        } catch (const ReportNoRoom &) {
            return refuse();
        }
    }
    const double x = doc.pageLeftX();
    const double top = note.isEmpty() ? doc.bodyTop() + doc.currentY : doc.lastBottomY() + GraphPictureGap;
    const auto [perPage, scale] = chartsPerPage(pictures.size(), doc.pageRightX() - x, chartsBottom(doc) - top);
    if (!pictures.isEmpty() && perPage == 0)
        return refuse();
    double y = top;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        if (i > 0 && i % perPage == 0) {
            doc.pageBreak();
            y = doc.bodyTop();
        } else if (i > 0) {
            y = doc.lastBottomY() + GraphPictureGap;
        }
        doc.drawPicture(pictures[i], x, y, GraphPictureWidth * scale, GraphPictureHeight * scale);
    }
    doc.endDocument();
    return true;
}

bool PrintGraphSheetPictures(ReportFrame &frame, const QString &title, const QList<QImage> &pictures, QString *message,
                             const QString &note)
{
    if (message)
        message->clear();
    if (!LayOutGraphSheet(frame, title, pictures, {}, note, message))
        return false;
    if (!frame.host()) {
        if (message)
            *message = QStringLiteral("No printer is available.");
        return false;
    }
    auto layOutFor = [&](const PrinterPaper &paper, QString *why) {
        return LayOutGraphSheet(frame, title, pictures, paper, note, why);
    };
    ReportWorkScope work(frame.vspView());
    try {
        return frame.host()->printDocument(frame.vspView(), layOutFor, message);
    } catch (const ReportCancelled &) {
        return false;   // the user stopped it: no reason to tell
    }
}

bool GraphSheetCommand(AppState &state, CommandWindow &window, const std::function<void(const QString &)> &status,
                       const std::function<bool(QString *error)> &print, QString *error)
{
    if (!CalculateIfPending(state, window))
        return false;
    status(QStringLiteral("Printing graph"));
    QString message;
    const bool printed = print(&message);
    // A sheet that did not reach the printer, or waits in its queue, is not reported as complete.
    if (!printed)
        status(QString());
    else
        status(message.isEmpty() ? QStringLiteral("Printing complete") : message);
    if (error)
        *error = printed ? QString() : message;
    return printed;
}

}
