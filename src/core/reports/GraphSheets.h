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
// Charts are shrunk to the room the page leaves under its header, but not below this
// share of their size: charts that would be go on to a further page, and a sheet whose
// chart would be even alone on a page is not printed.
inline constexpr double SmallestGraphScale = 2.0 / 3.0;

// Prepares a portrait document (on `paper`, when given: its size, orientation and the
// part its printer prints) under the report page header, writes `note` (when given) and
// draws the pictures one below the other, 200 twips apart, between the header and 200
// twips above the footer; then ends the document. False, with the reason, when the header
// leaves no room for a chart at SmallestGraphScale.
bool LayOutGraphSheet(ReportFrame &frame, const QString &title, const QList<QImage> &pictures,
                      const PrinterPaper &paper = {}, const QString &note = {}, QString *why = nullptr);

// Lays the sheet out and hands it to the printer, without preview, laid out again for the
// paper chosen in the print dialog. False, with the reason, when there is no way to print
// it; true, with where it waits and why, when the printer keeps it for later.
bool PrintGraphSheetPictures(ReportFrame &frame, const QString &title, const QList<QImage> &pictures,
                             QString *message = nullptr, const QString &note = {});

// A graph-sheet command of the Reports menu: validates and calculates first when a
// calculation is pending (stopping, with no status text, when that fails), then shows
// "Printing graph", prints and shows "Printing complete", or where the sheet waits when
// the printer keeps it (an empty status when printing failed). False when nothing was
// printed; a print failure leaves its reason in `error`.
bool GraphSheetCommand(AppState &state, CommandWindow &window, const std::function<void(const QString &)> &status,
                       const std::function<bool(QString *message)> &print, QString *error = nullptr);

}
