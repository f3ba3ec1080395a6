#pragma once
#include "import/StandardFileWrite.h"

#include <QString>

namespace brn {

struct AppState;

// Where the import shows its list of errors: the report preview window, without its Save
// command, shown modally until the user closes it.
class ImportErrorReportView {
public:
    virtual ~ImportErrorReportView() = default;
    virtual void showImportErrorReport(const QString &reportText) = 0;
};

// How an import ended.
enum class ImportOutcome {
    HeaderRejected,    // the header message was shown
    ErrorsNotShown,    // errors found, the user did not view them
    ErrorsShown,       // errors found and shown
    Declined,          // a clean file, the user did not add it (or cancelled at the area's values)
    Imported,          // written, the window refreshed, calculation pending
    Failed,            // the read-error message was shown; nothing written
};

// The heading and the lines of the error report: "Error Report for Import File: <path>,
// Date: <today>", a carriage return, then the error text (which begins with its own).
QString ImportErrorReportText(const QString &path, const QString &errorText);

// Imports a Standard file into the open planar-intercept inventory: the check pass, then
// either the error question and report, or the confirmation (and the question whether the
// file's differing area values replace the inventory's: into an inventory that holds plots,
// or one where a value the user entered would go) and the write in one transaction, the
// window's inventory parameters and log-lengths box following a replaced area record, and
// the calculation marked pending.
// Nothing of the inventory or the window changes unless the write succeeds. Every outcome
// is shown to the user through the state's dialogs; the format name is the dialog's and
// not read.
// progress, when given, is told how the write goes.
ImportOutcome ImportStandardFile(AppState &state, const QString &path, const QString &format,
                                 ImportErrorReportView &reportView, ImportProgress *progress = nullptr);

}
