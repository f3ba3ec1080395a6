#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace brn {

struct AppState;

// The notes window: the text of the inventory area's Notes.
class NotesWindow : public QDialog {
    Q_OBJECT
public:
    explicit NotesWindow(QWidget *parent = nullptr);

    QPlainTextEdit *txtNotes = nullptr;
    QPushButton *cmdClose = nullptr;
};

// The toolbar's Notes command and the parameter block's "Notes ..." button: the notes
// window, modal, on the stored notes; on closing, a changed text goes into the working copy
// (StoreAreaNotes), and a failure to store it is reported.
void RunNotesCommand(AppState &state, QWidget *parent);

}
