#include "reports/ReportFileSaving.h"
#include "inventory/AppState.h"
#include "reports/ReportDocumentPainter.h"
#include "reports/ReportProgress.h"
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

bool IsRtfReportPath(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
}

namespace {

// The suffix a filter's first pattern names ("*.rtf" gives "rtf"); empty when it names none.
QString patternSuffix(const QString &patterns)
{
    const QString pattern = patterns.section(u';', 0, 0).trimmed();
    if (!pattern.startsWith(QLatin1String("*.")))
        return {};
    const QString suffix = pattern.mid(2);
    return suffix.contains(u'*') || suffix.contains(u'?') ? QString() : suffix;
}

}

QString ReportSavePath(const QString &typed, const QString &filter, int filterIndex)
{
    const auto filters = parseDialogFilter(filter);
    if (typed.isEmpty() || filterIndex < 1 || filterIndex > filters.size())
        return typed;
    const QString suffix = patternSuffix(filters[filterIndex - 1].second);
    if (suffix.isEmpty())
        return typed;
    // A name that ends in a suffix the dialog offers keeps it; any other (none, or the end
    // of a name with a dot: "Unit 2.1") is part of the name.
    const QString own = QFileInfo(typed).suffix();
    for (const auto &offered : filters)
        if (!own.isEmpty() && own.compare(patternSuffix(offered.second), Qt::CaseInsensitive) == 0)
            return typed;
    return typed.endsWith(u'.') ? typed + suffix : typed + u'.' + suffix;
}

SaveReportResult SaveReportFile(AppState &state, const ReportDocument &document, const QString &path)
{
    SaveReportResult result;
    // A read-only file is its owner's guard against its being replaced: it stays, in
    // either format, and no question offers to replace it.
    if (!QFileInfo(path).isDir() && isReadOnlyFile(path)) {
        result.outcome = SaveReportResult::Failed;
        result.error = QStringLiteral("%1 is read-only and was left as it is. Save the report under another name, "
                                      "or make the file writable first.")
                               .arg(path);
        return result;
    }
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
    result.asRtf = IsRtfReportPath(path);
    bool ok = false;
    if (result.asRtf) {
        const QString source = state.folder.reportCopyPath();
        if (!QFileInfo::exists(source))
            result.error = QStringLiteral("The report's RTF copy %1 is missing.").arg(source);
        else if (const QString refusal = ownFileRefusal(source); !refusal.isEmpty())
            result.error = refusal;
        else
            ok = replaceFileAtomically(source, path, &result.error);
    } else {
        try {
            ReportWorkScope work(document);
            ok = writeReportPdf(document, path, &result.error);
        } catch (const ReportCancelled &) {
            // The PDF is written to a temporary file, discarded here: the old file stays.
            result.outcome = SaveReportResult::Declined;
            return result;
        }
    }
    result.outcome = ok ? SaveReportResult::Saved : SaveReportResult::Failed;
    return result;
}

}
