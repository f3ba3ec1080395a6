#pragma once
#include "reports/PrinterPaper.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace brn {

struct AppState;
class CommandWindow;
class ReportFrame;

enum class GraphSheet { Loading, PieceCount, Statistical };

// The page-header title of a sheet and the names of its charts, top to bottom.
QString GraphSheetTitle(GraphSheet sheet);
QStringList GraphSheetCharts(GraphSheet sheet);

// The size every chart picture is drawn at on a sheet, in twips (5 by 2.7 inches), where
// the paper leaves room for it.
inline constexpr double GraphPictureWidth = 5 * 1440;
inline constexpr double GraphPictureHeight = 2.7 * 1440;
inline constexpr double GraphPictureGap = 200;
// A chart is as large as the paper lets it be alone on a page under the shortest page
// header. Charts share a page as long as that keeps them at this share of their size (or
// costs them nothing); a tall page header may shrink a chart to this share of what the
// paper lets it be, and a sheet whose chart would be smaller, even alone on a page, is
// not printed.
inline constexpr double SmallestGraphScale = 2.0 / 3.0;

// Why a sheet is not laid out: a header that leaves no room where the shortest would, or
// paper on which not even the shortest header leaves room.
inline const QString GraphSheetHeaderLeavesNoRoom =
        QStringLiteral("The page header leaves no room for the charts on this paper.");
inline const QString GraphSheetPaperTooSmall = QStringLiteral("This paper is too small for the charts.");

// Prepares a portrait document (on `paper`, when given: its size, orientation and the
// part its printer prints) under the report page header, writes `note` (when given) and
// draws the pictures one below the other, 200 twips apart, between the header and 200
// twips above the footer; then ends the document. False, with the reason (one of the two
// above), when it cannot be laid out.
bool LayOutGraphSheet(ReportFrame &frame, const QString &title, const QList<QImage> &pictures,
                      const PrinterPaper &paper = {}, const QString &note = {}, QString *why = nullptr);

// Lays the sheet out and hands it to the printer, without preview, laid out again for the
// paper chosen in the print dialog. False, with the reason, when there is no way to print
// it; true, with what the print system says of it, while it is not printed yet.
bool PrintGraphSheetPictures(ReportFrame &frame, const QString &title, const QList<QImage> &pictures,
                             QString *message = nullptr, const QString &note = {});

// A graph-sheet command of the Reports menu: validates and calculates first when a
// calculation is pending (stopping, with no status text, when that fails), then shows
// "Printing graph", prints and shows "Printing complete" once printed, or what the print
// system says of the sheet while it is not (an empty status when printing failed). False
// when nothing was printed; a print failure leaves its reason in `error`.
bool GraphSheetCommand(AppState &state, CommandWindow &window, const std::function<void(const QString &)> &status,
                       const std::function<bool(QString *message)> &print, QString *error = nullptr);

}
