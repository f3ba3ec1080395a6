#include "reports/GraphSheets.h"
#include "mainwin/CommandsCalc.h"
#include "reports/PrintJobStatus.h"
#include "reports/ReportDocument.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPageHeader.h"
#include "reports/ReportPreviewHost.h"
#include "reports/ReportProgress.h"
#include "reports/ReportTextLayout.h"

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

// The room for charts on a sheet's first page under the page header the document has:
// the page's width, and the height from below the note (when there is one) down to the
// lowest a chart may reach; whether the note's first line fits at all.
struct ChartRoom {
    double width = 0;
    double height = 0;
    bool noteFits = true;
};

// The lowest a chart may reach: a gap above the page footer's first line.
double chartsBottom(const ReportDocument &doc)
{
    const HeaderBlock footer = layOutHeaderBlock(doc, doc.footerParts(1), true);
    return pageFooterTop(doc) - std::max(0, footer.lineCount - 1) * footer.lineHeight - GraphPictureGap;
}

ChartRoom chartRoom(const ReportDocument &doc, const QString &note)
{
    ChartRoom room;
    room.width = doc.pageRightX() - doc.pageLeftX();
    double top = doc.bodyTop() + doc.currentY;
    if (!note.isEmpty()) {
        room.noteFits = room.width > 0 && doc.bodyTop() + reportLineHeight(doc.fontSize) <= doc.bodyBottom();
        top += doc.paragraphHeight(note) + GraphPictureGap;
    }
    room.height = chartsBottom(doc) - top;
    return room;
}

// The largest share of their size `perPage` charts take, one below the other, in the room.
double scaleIn(const ChartRoom &room, qsizetype perPage)
{
    const double high = (room.height - double(perPage - 1) * GraphPictureGap) / (double(perPage) * GraphPictureHeight);
    return std::min({1.0, room.width / GraphPictureWidth, high});
}

struct ChartsLayout {
    qsizetype perPage = 0;   // 0: the charts cannot be laid out
    double scale = 0;
};

// How many charts go on a page and at what share of their size, in the room the page
// header leaves (`room`) on paper that, under the shortest header, leaves `paper`. A chart
// is as large as the paper lets it be alone on a page; charts share a page when that keeps
// them at SmallestGraphScale of their size, or loses them nothing; a tall header may
// shrink a chart alone on a page to SmallestGraphScale of what the paper lets it be.
ChartsLayout chartsLayout(qsizetype count, const ChartRoom &room, const ChartRoom &paper)
{
    const double alone = scaleIn(paper, 1);
    if (alone <= 0)
        return {};
    for (qsizetype perPage = count; perPage >= 1; --perPage) {
        const double scale = scaleIn(room, perPage);
        const double least = perPage > 1 ? std::min(SmallestGraphScale, alone) : SmallestGraphScale * alone;
        if (scale > 0 && scale >= least)
            return {perPage, scale};
    }
    return {};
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
    const ChartRoom room = chartRoom(doc, note);
    // What the paper alone leaves: the room under the shortest header the sheet can have.
    const PageHeaderText header = doc.pageHeader;
    doc.pageHeader = ReportFrame::blankPageHeaderText(title);
    const ChartRoom paperRoom = chartRoom(doc, note);
    doc.pageHeader = header;

    const ChartsLayout layout = chartsLayout(pictures.size(), room, paperRoom);
    const bool fits = room.noteFits && (pictures.isEmpty() || layout.perPage > 0);
    if (!fits) {
        const bool paperFits = paperRoom.noteFits && (pictures.isEmpty() || scaleIn(paperRoom, 1) > 0);
        if (why)
            *why = paperFits ? GraphSheetHeaderLeavesNoRoom : GraphSheetPaperTooSmall;
        return false;
    }
    if (!note.isEmpty())
        doc.paragraph(note);
    const double x = doc.pageLeftX();
    double y = note.isEmpty() ? doc.bodyTop() + doc.currentY : doc.lastBottomY() + GraphPictureGap;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        if (i > 0 && i % layout.perPage == 0) {
            doc.pageBreak();
            y = doc.bodyTop();
        } else if (i > 0) {
            y = doc.lastBottomY() + GraphPictureGap;
        }
        doc.drawPicture(pictures[i], x, y, GraphPictureWidth * layout.scale, GraphPictureHeight * layout.scale);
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
    // A sheet that did not reach the printer, or is not printed yet, is not reported as complete.
    if (!printed)
        status(QString());
    else
        status(message.isEmpty() ? PrintingComplete : message);
    if (error)
        *error = printed ? QString() : message;
    return printed;
}

}
