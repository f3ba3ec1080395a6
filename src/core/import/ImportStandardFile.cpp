#include "import/ImportStandardFile.h"
#include "import/ImportMessages.h"
#include "import/StandardFileCheck.h"
#include "import/StandardFileWrite.h"
#include "inventory/AppState.h"
#include "inventory/SystemHelpers.h"
#include "support/DateText.h"
#include "support/UserDialogs.h"

#include <QCoreApplication>
#include <QDate>

namespace brn {

namespace {

QString programTitle()
{
    return QCoreApplication::applicationName();
}

void showReadError(AppState &state, int line, const Error &e)
{
    state.dialogs->message(ImportText::ReadError(line, e.number(), e.description()), MsgButtons::Ok, MsgIcon::Critical,
                           programTitle());
}

}

QString ImportErrorReportText(const QString &path, const QString &errorText)
{
    return ImportText::ReportHead + path + QStringLiteral(", Date: ")
         + ShownDateText(QDate::currentDate()) + u'\r' + errorText;
}

ImportOutcome ImportStandardFile(AppState &state, const QString &path, const QString & /*format*/,
                                 ImportErrorReportView &reportView)
{
    const StandardFileCheck check = CheckStandardFile(state, path);
    switch (check.outcome) {
    case StandardFileCheck::Outcome::HeaderRejected:
        state.dialogs->message(check.headerMessage, MsgButtons::Ok, MsgIcon::Exclamation, programTitle());
        return ImportOutcome::HeaderRejected;
    case StandardFileCheck::Outcome::ReadFailed:
        showReadError(state, check.lineNumber, *check.failure);
        return ImportOutcome::Failed;
    case StandardFileCheck::Outcome::Checked:
        break;
    }

    if (!check.errorText.isEmpty()) {
        if (state.dialogs->message(ImportText::ErrorsFound, MsgButtons::YesNo, MsgIcon::Exclamation, programTitle())
            != MsgAnswer::Yes)
            return ImportOutcome::ErrorsNotShown;
        reportView.showImportErrorReport(ImportErrorReportText(path, check.errorText));
        return ImportOutcome::ErrorsShown;
    }

    if (state.dialogs->message(ImportText::ReadyToAdd(ImportedInventoryDate(check.lines)), MsgButtons::YesNo,
                               MsgIcon::Question, programTitle())
        != MsgAnswer::Yes)
        return ImportOutcome::Declined;

    int line = check.lineNumber;
    try {
        // The lines that were checked, not the file again: it may have changed meanwhile.
        WriteStandardFile(state, check.lines, path, line);
    } catch (const Error &e) {
        showReadError(state, line, e);
        return ImportOutcome::Failed;
    }
    try {
        RefreshAreaControlsAfterImport(state);
    } catch (const Error &e) {
        // The rows are in; only the window could not follow them.
        showReadError(state, line, e);
    }
    SetNeedsCalc(state);
    return ImportOutcome::Imported;
}

}
