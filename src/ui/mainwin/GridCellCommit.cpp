#include "mainwin/GridCellCommit.h"
#include "inventory/RecordsetModel.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/GridDelegate.h"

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
    if (!columns->setData(index, verdict.value)) {
        const auto *records = qobject_cast<const RecordsetModel *>(columns->sourceModel());
        ShowStatus(state, StatusMode::StatusError, records ? records->lastError() : QString());
        return false;
    }
    delegate->valueStored(index);
    return true;
}

}
