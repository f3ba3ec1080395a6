#pragma once

namespace brn {

// Not stored in the inventory: set by the command that creates or opens one.
enum class InventoryKind { None = 0, PlanarIntercept = 1, PhotoSeries = 2 };

// Status line modes.
enum class StatusMode { StatusInfo = 1, StatusError = 2, StatusClear = 3 };

}
