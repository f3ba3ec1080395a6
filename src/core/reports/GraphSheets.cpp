#include "reports/GraphSheets.h"
#include "mainwin/CommandsCalc.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPreviewHost.h"
#include "reports/ReportProgress.h"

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

void LayOutGraphSheet(ReportFrame &frame, const QString &title, const QList<QImage> &pictures)
{
    frame.PrepareReportDocument(false);
    frame.SetReportPageHeader(title);
    ReportDocument &doc = frame.vspView();
    const double x = doc.pageLeftX();
    double y = doc.bodyTop() + doc.currentY;
    for (int i = 0; i < pictures.size(); ++i) {
        if (i > 0)
            y = doc.lastBottomY() + GraphPictureGap;
        doc.drawPicture(pictures[i], x, y, GraphPictureWidth, GraphPictureHeight);
    }
    doc.endDocument();
}

bool PrintGraphSheetPictures(ReportFrame &frame, const QString &title, const QList<QImage> &pictures, QString *message)
{
    LayOutGraphSheet(frame, title, pictures);
    if (!frame.host()) {
        if (message)
            *message = QStringLiteral("No printer is available.");
        return false;
    }
    ReportWorkScope work(frame.vspView());
    try {
        return frame.host()->printDocument(frame.vspView(), message);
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
