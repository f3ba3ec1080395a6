#pragma once
#include "validate/ValidationRules.h"

#include <QString>
#include <QStringList>

namespace brn {

struct AppState;

// Where a non-empty error list is shown: the error window, or a recorder in tests.
class ErrorListView {
public:
    virtual ~ErrorListView() = default;
    // Shows the list (carriage returns between messages) and returns once the user closed it.
    virtual void showErrorList(const QString &list) = 0;
};

// The parameter block as the main window holds it, with the area record's species codes.
// Throws brn::Error when there is no window or no area record.
AreaInputs ReadAreaInputs(const AppState &state);

// Every message of one run, in order. Null diameters and lengths of every piece row are
// stored as 0, so the calculation reads numbers. The current plot is not moved. A check
// that cannot be made adds a message saying why, so it is never taken for a pass.
QStringList CollectValidationMessages(AppState &state, const AreaInputs &inputs);

// The whole validation: commits the grids' pending edits, checks, and shows the list in the
// view or "Inventory OK" on the status line. Returns HasErrors: true exactly when a list was shown.
bool ValidateData(AppState &state, ErrorListView &view);

}
