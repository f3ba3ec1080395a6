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

// Saves the previewed report: a path containing ".rtf" (lower case) gets a copy of
// tmp_BRN3.rtf of the program folder, any other path the document as PDF. An existing
// file is replaced only after the user agrees, and a failed write leaves it in place.
SaveReportResult SaveReportFile(AppState &state, const ReportDocument &document, const QString &path);

}
