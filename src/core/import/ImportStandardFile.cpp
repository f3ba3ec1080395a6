#include "import/ImportStandardFile.h"
#include "import/ImportMessages.h"
#include "import/ImportedAreaChanges.h"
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

// An inventory keeps its analysis area unless the user lets the file's replace it, after
// seeing which values differ: always when it holds plots, and without plots when a value
// the user entered would go (a new inventory's own starting values go without a word).
// False when the user cancelled.
bool askAboutTheAreaValues(AppState &state, const StandardFileCheck &check, ImportWriteChoice &choice)
{
    if (!state.gRsPlot.isOpen())
        return true;
    const QList<AreaValueChange> changes = ImportedAreaChanges(state, check.lines, check.logLengthsFlag);
    if (changes.isEmpty())
        return true;
    if (state.gRsPlot.recordCount() == 0 && !ReplacesEnteredValues(state, check.lines, check.logLengthsFlag, changes))
        return true;
    switch (state.dialogs->message(ReplaceAreaQuestion(changes), MsgButtons::YesNoCancel, MsgIcon::Question, programTitle())) {
    case MsgAnswer::Yes: return true;
    case MsgAnswer::No: choice.replaceArea = false; return true;
    default: return false;
    }
}

}

QString ImportErrorReportText(const QString &path, const QString &errorText)
{
    return ImportText::ReportHead + path + QStringLiteral(", Date: ")
         + ShownDateText(QDate::currentDate()) + u'\r' + errorText;
}

ImportOutcome ImportStandardFile(AppState &state, const QString &path, const QString & /*format*/,
                                 ImportErrorReportView &reportView, ImportProgress *progress)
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

    ImportWriteChoice choice;
    choice.withLengths = check.logLengthsFlag == 1;
    if (!askAboutTheAreaValues(state, check, choice))
        return ImportOutcome::Declined;

    int line = check.lineNumber;
    try {
        // The lines that were checked, not the file again: it may have changed meanwhile.
        WriteStandardFile(state, check.lines, path, choice, line, progress);
    } catch (const Error &e) {
        showReadError(state, line, e);
        return ImportOutcome::Failed;
    }
    try {
        if (choice.replaceArea)
            RefreshAreaControlsAfterImport(state, check.logLengthsFlag);
    } catch (const Error &e) {
        // The rows are in; only the window could not follow them.
        showReadError(state, line, e);
    }
    SetNeedsCalc(state);
    return ImportOutcome::Imported;
}

}
