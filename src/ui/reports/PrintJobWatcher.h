#pragma once
#include "reports/PrintJobStatus.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QThread;

namespace brn {

// Follows a job the print system took without holding the window: asks every second what
// became of it and reports each change, until the job is over for the program (printed,
// failed, or kept by its queue). The print system is asked on a thread of its own, one
// question at a time: while it has not answered (its scheduler stopped, or swamped) the
// window goes on and no new question is asked; one that cannot be asked for a while is
// asked again, and the job stays as last known.
class PrintJobWatcher : public QObject {
public:
    using Report = std::function<void(const PrintJobNews &)>;
    // `job` as last read; its news is what the status line shows now.
    PrintJobWatcher(const PrintJobState &job, Report report, QObject *parent);
    // A question still out is given up.
    ~PrintJobWatcher() override;
    // Follows the job no further.
    void stop();

private:
    struct Question;
    void look();
    void answered(const Question &question);
    void endQuestion();

    PrintJobState m_job;
    QString m_shown;
    Report m_report;
    QTimer m_timer;
    std::shared_ptr<Question> m_question;   // asked, not answered yet
    QThread *m_asking = nullptr;            // asks it
};

}
