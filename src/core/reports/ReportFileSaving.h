#pragma once
#include "support/UserDialogs.h"

#include <QString>

namespace brn {

struct AppState;
class ReportDocument;

// Yes at once when nothing exists at path; otherwise asks
// "<path> exists. Do you wish to replace it?" (Yes/No, exclamation, empty title).
MsgAnswer ConfirmOverwrite(UserDialogs &dialogs, const QString &path);

struct SaveReportResult {
    enum Outcome { Saved, Declined, Failed } outcome = Saved;
    bool asRtf = false;
    QString error;
};

// Whether a report saved under this path is RTF: the file name's own last suffix is
// "rtf" in any letter case; the folders on the way do not count.
bool IsRtfReportPath(const QString &path);

// The path a report is saved under, from the name typed in the save dialog and the filter
// chosen there (filter text and 1-based index, as in FileDialogRequest): a name that
// ends in the suffix of one of the filters (rtf or pdf, in any letter case) keeps it; any
// other gets the chosen filter's added, so "area" and "Unit 2.1" with the RTF filter
// become "area.rtf" and "Unit 2.1.rtf". The format follows this path.
QString ReportSavePath(const QString &typed, const QString &filter, int filterIndex);

// Saves the previewed report: a path that IsRtfReportPath gets a copy of
// tmp_BRN3.rtf of the program folder, any other path the document as PDF. An existing
// file is replaced only after the user agrees, and a failed or cancelled write leaves it
// in place (a cancelled one is Declined); a read-only one is never replaced (Failed,
// saying so, without a question).
SaveReportResult SaveReportFile(AppState &state, const ReportDocument &document, const QString &path);

}
