#include "reports/ReportFileSaving.h"
#include "inventory/AppState.h"
#include "reports/ReportDocumentPainter.h"
#include "support/FileOps.h"

#include <QFileInfo>

namespace brn {

MsgAnswer ConfirmOverwrite(UserDialogs &dialogs, const QString &path)
{
    if (!QFileInfo::exists(path))
        return MsgAnswer::Yes;
    return dialogs.message(path + QStringLiteral(" exists. Do you wish to replace it?"), MsgButtons::YesNo,
                           MsgIcon::Exclamation, QString());
}

SaveReportResult SaveReportFile(AppState &state, const ReportDocument &document, const QString &path)
{
    SaveReportResult result;
    if (ConfirmOverwrite(*state.dialogs, path) != MsgAnswer::Yes) {
        result.outcome = SaveReportResult::Declined;
        return result;
    }
    // The old file is replaced only by a complete new one, never deleted first.
    if (QFileInfo(path).isDir()) {
        result.outcome = SaveReportResult::Failed;
        result.error = QStringLiteral("%1 is a folder.").arg(path);
        return result;
    }
    result.asRtf = path.contains(QStringLiteral(".rtf"));
    bool ok = false;
    if (result.asRtf) {
        const QString source = state.folder.file(QStringLiteral("tmp_BRN3.rtf"));
        if (!QFileInfo::exists(source))
            result.error = QStringLiteral("The report's RTF copy %1 is missing.").arg(source);
        else
            ok = replaceFileAtomically(source, path, &result.error);
    } else {
        ok = writeReportPdf(document, path, &result.error);
    }
    result.outcome = ok ? SaveReportResult::Saved : SaveReportResult::Failed;
    return result;
}

}
