#pragma once
#include <QProgressDialog>

namespace brn {

// The progress of long work on a report: its phase, a bar and Cancel, in a window wide
// enough for a window manager to show its whole title beside its own buttons.
class ReportProgressDialog : public QProgressDialog {
    Q_OBJECT
public:
    explicit ReportProgressDialog(const QString &phase, QWidget *parent = nullptr);

    // The title as the desktop shows it: the window's own and the program's name.
    QString shownTitle() const;
};

}
