#include "mainwin/GridCellCommit.h"
#include "inventory/LostWorkingCopy.h"
#include "inventory/RecordsetModel.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/GridDelegate.h"

#include <QSignalBlocker>

namespace brn {

void ReportRefusedKeys(AppState &state, GridDelegate *delegate)
{
    QObject::connect(delegate, &GridDelegate::keyRefused, delegate,
                     [&state, delegate](const QModelIndex &index, const QString &message) {
                         ShowStatus(state, StatusMode::StatusError, message);
                         delegate->holdStatus(index, true);
                     });
    // Said after the edit has ended: it stays until another cell is edited.
    QObject::connect(delegate, &GridDelegate::commitRefused, delegate,
                     [&state, delegate](const QModelIndex &index, const QString &message) {
                         ShowStatus(state, StatusMode::StatusError, message);
                         delegate->holdStatus(index, false);
                     });
}

bool StoreCellVerdict(AppState &state, GridDelegate *delegate, GridColumnProxy *columns, const QModelIndex &index,
                      const CellVerdict &verdict)
{
    if (!verdict.accepted) {
        ShowStatus(state, StatusMode::StatusError, verdict.message);
        delegate->holdStatus(index, false);
        return false;
    }
    // A working copy lost since the last write goes to one of this run's own first, as Save
    // does, so that the value is kept there. The move reopens the grids' rows, the same rows:
    // this grid follows them unseen by its view, which would otherwise let go of the editor
    // whose value this is.
    {
        const QSignalBlocker unseen(columns->sourceModel());
        KeepWritableWorkingCopyBeforeTyped(state);
    }
    if (!columns->setData(index, verdict.value)) {
        const auto *records = qobject_cast<const RecordsetModel *>(columns->sourceModel());
        ShowStatus(state, StatusMode::StatusError,
                   QStringLiteral("The value was not stored: ") + (records ? records->lastCause() : QString()));
        return false;
    }
    delegate->valueStored(index);
    return true;
}

}
