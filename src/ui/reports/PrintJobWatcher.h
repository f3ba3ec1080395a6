#pragma once
#include "reports/PrintJobStatus.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace brn {

// Follows a job the print system took without holding the window: asks every second what
// became of it and reports each change, until the job is over for the program (printed,
// failed, or kept by its queue). A print system that cannot be asked for a while is asked
// again; the job stays as last known.
class PrintJobWatcher : public QObject {
public:
    using Report = std::function<void(const PrintJobNews &)>;
    // `job` as last read; its news is what the status line shows now.
    PrintJobWatcher(const PrintJobState &job, Report report, QObject *parent);
    // Follows the job no further.
    void stop();

private:
    void look();

    PrintJobState m_job;
    QString m_shown;
    Report m_report;
    QTimer m_timer;
};

}
