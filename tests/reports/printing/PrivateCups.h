#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A print system of the test's own: cupsd with its configuration, spool and socket in a
// temporary folder, and this process's CUPS clients pointed at it. Its queues write what
// they print to files (file: backend, generic PostScript PPD) and it keeps every job's
// document and control file. Its programs are the system's, with one backend more.
class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();

    bool running() const { return m_reason.isEmpty(); }
    // Why the print system could not start.
    QString reason() const { return m_reason; }
    // Stops the scheduler, and starts it again with its queues and jobs as they were.
    void stop();
    bool start();
    // Freezes the scheduler where it is (SIGSTOP): a print system that takes connections
    // and answers nothing. resume() lets it go on.
    void pause();
    void resume();

    // Adds an enabled queue whose printer cannot print within `margin` points of the
    // paper's edges, on every paper size it knows (the generic printer's, and A6 and 4 by 6
    // inch); false with the tool's output in `error`. It writes to printedFile(name), or to
    // the device URI given.
    bool addQueue(const QString &name, int margin, QString *error = nullptr, const QString &device = {});
    // The device of a printer that takes a job and, `seconds` later, loses its connection:
    // a queue with printer-error-policy=abort-job gives the job up then.
    static QString droppingDevice(int seconds) { return QStringLiteral("dropsafter:/%1").arg(seconds); }
    // Runs a CUPS tool (lpadmin, cupsreject...) against this print system.
    bool tool(const QString &program, const QStringList &arguments, QString *output = nullptr) const;

    // The ids of the queue's completed jobs, and of those not completed, oldest first.
    QList<int> completedJobs(const QString &queue) const { return jobs(queue, QStringLiteral("completed")); }
    QList<int> waitingJobs(const QString &queue) const { return jobs(queue, QStringLiteral("not-completed")); }
    // Waits up to a minute until the queue has `count` completed jobs.
    bool waitForCompleted(const QString &queue, int count) const;
    // The document the program sent (the job file) and the job's control file.
    QString jobFile(int job) const;
    QString controlFile(int job) const;
    // What the queue's printer received: the file its file: device wrote.
    QString printedFile(const QString &queue) const;
    // Lines of the scheduler's log that mention the text.
    QStringList logLines(const QString &text) const;

private:
    bool makeProgramFolder();
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QList<int> jobs(const QString &queue, const QString &which) const;
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_reason;
};
