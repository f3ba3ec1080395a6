#pragma once

class QWidget;

namespace brn {

struct AppState;

// The File menu's Import command: the question about existing plots, the import dialog
// shown modally, then the piece grid synchronised when the inventory holds plots.
void RunImportCommand(AppState &state, QWidget *parent);

}
