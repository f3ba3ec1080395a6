/*
 * Runs the calculation that fits the inventory type inside a transaction and then rereads the
 * bound recordsets. Exceptions derived from std::exception become a Failed result, so callers
 * check the outcome.
 */
#include "calc/CalcInventoryLoadings.h"
#include "calc/PhotoSeriesTotals.h"
#include "calc/PlanarIntercept.h"
#include "inventory/AppState.h"


namespace brn {

namespace {

void storePendingEdit(Recordset &rs)
{
    if (rs.isOpen() && rs.editPending())
        rs.update();
}

void requeryKeepingCurrentRow(Recordset &rs)
{
    if (rs.isOpen())
        rs.requeryKeepingCurrentRow();
}

CalcResult failure(const std::exception &e)
{
    constexpr int InternalError = 51;
    return CalcResult::failed(Error(InternalError, QString::fromLocal8Bit(e.what())));
}

}

CalcResult WriteInventoryLoadings(AppState &state, const CalcInputs &inputs)
{
    try {
        // Pending edits are stored before the transaction opens, so they are not part of what it
        // commits or drops.
        storePendingEdit(state.gRsInventoryArea);
        storePendingEdit(state.gRsPlot);
        storePendingEdit(state.gRsMaterial3Plus);
        Transaction transaction(state.gConnInventory);
        const CalcResult result = state.gInventoryType == InventoryKind::PlanarIntercept
            ? CalcPlanarIntercept(state, inputs)
            : CalcPhotoSeriesTotals(state);
        // An AgeClassOutOfRange or Failed result returns without the commit.
        if (result.done())
            transaction.commit();
        return result;
    } catch (const Error &e) {
        // Caught ahead of std::exception so that the error keeps its own number; failure() would
        // give it InternalError.
        return CalcResult::failed(e);
    } catch (const std::exception &e) {
        return failure(e);
    }
}

void RefreshCalculatedRecordsets(AppState &state)
{
    requeryKeepingCurrentRow(state.gRsInventoryArea);
    requeryKeepingCurrentRow(state.gRsPlot);
    requeryKeepingCurrentRow(state.gRsMaterial3Plus);
}

CalcResult CalcInventoryLoadings(AppState &state, const CalcInputs &inputs)
{
    const CalcResult result = WriteInventoryLoadings(state, inputs);
    // Without new results there is nothing to reread, and the caller gets the outcome unchanged.
    if (!result.done())
        return result;
    try {
        RefreshCalculatedRecordsets(state);
    } catch (const Error &e) {
        return CalcResult::failed(e);
    } catch (const std::exception &e) {
        return failure(e);
    }
    return result;
}

}
