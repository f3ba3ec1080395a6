#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace brn {

struct AppState;

// A scratch pad: its text lives only while the window is open and is stored nowhere
// (in particular not in the inventory area's Notes).
class NotesWindow : public QDialog {
    Q_OBJECT
public:
    explicit NotesWindow(QWidget *parent = nullptr);

    QPlainTextEdit *txtNotes = nullptr;
    QPushButton *cmdClose = nullptr;
};

// The toolbar's Notes command: the notes window, modal; nothing else.
void RunNotesCommand(QWidget *parent);
// The parameter block's "Notes ..." button: the notes window, modal, and once it has
// closed the inventory needs a calculation (SetNeedsCalc), whatever was typed.
void RunNotesButtonCommand(AppState &state, QWidget *parent);

}
