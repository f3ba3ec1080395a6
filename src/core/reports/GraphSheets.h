#pragma once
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

// The size every chart picture is drawn at on a sheet, in twips (5 by 2.7 inches).
inline constexpr double GraphPictureWidth = 5 * 1440;
inline constexpr double GraphPictureHeight = 2.7 * 1440;
inline constexpr double GraphPictureGap = 200;

// Prepares a portrait document under the report page header and draws the pictures one
// below the other, 200 twips apart, then ends the document.
void LayOutGraphSheet(ReportFrame &frame, const QString &title, const QList<QImage> &pictures);

// Lays the sheet out and hands it to the printer, without preview. False, with the
// reason, when there is no way to print it; true, with where it waits and why, when the
// printer keeps it for later.
bool PrintGraphSheetPictures(ReportFrame &frame, const QString &title, const QList<QImage> &pictures,
                             QString *message = nullptr);

// A graph-sheet command of the Reports menu: validates and calculates first when a
// calculation is pending (stopping, with no status text, when that fails), then shows
// "Printing graph", prints and shows "Printing complete", or where the sheet waits when
// the printer keeps it (an empty status when printing failed). False when nothing was
// printed; a print failure leaves its reason in `error`.
bool GraphSheetCommand(AppState &state, CommandWindow &window, const std::function<void(const QString &)> &status,
                       const std::function<bool(QString *message)> &print, QString *error = nullptr);

}
