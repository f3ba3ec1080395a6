/*
 * Runs a separate CUPS scheduler out of a temporary folder, so print tests can create queues, send
 * jobs and look at what came of them. The constructor checks for the programs it needs, lays out
 * the folder, writes the configuration, points this process's CUPS clients at the new socket and
 * starts cupsd; a step that fails leaves its explanation in m_reason. After that addQueue() makes
 * printers, jobs() and waitForCompleted() ask the scheduler through lpstat, and the file methods
 * name or read what it left in the folder. Those paths and the command line tools work on the same
 * folder and socket, so queues can be added only while the scheduler is up and not paused.
 */
#include "PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

#include <tuple>

namespace {

// Looks in the system folders instead of PATH, because cupsd and lpadmin usually live in an sbin
// folder that an ordinary user's PATH may lack. Returns an empty string when the program is in
// none of them.
QString findTool(const QString &name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

// Replaces whatever the file held before, since WriteOnly on its own truncates.
bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}

PrivateCups::PrivateCups()
{
    const QString cupsd = findTool(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) {
        m_reason = QStringLiteral("cupsd is not installed (Debian package cups)");
        return;
    }
    for (const char *tool : {"lpadmin", "lpstat", "cupsreject", "cupsaccept", "cupsdisable", "cupsenable"}) {
        if (findTool(QString::fromLatin1(tool)).isEmpty()) {
            m_reason = QStringLiteral("%1 is not installed (Debian packages cups-client, cups-bsd)").arg(QLatin1String(tool));
            return;
        }
    }
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder");
        return;
    }
    // QTemporaryDir makes a folder that only its owner can enter. The scheduler's unprivileged
    // user has to pass through it to reach out and tmp, so the others get read and enter rights.
    QFile(m_dir.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                       | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char *sub : {"conf", "spool", "cache", "state", "tmp", "log", "out"})
        QDir(m_dir.path()).mkdir(QString::fromLatin1(sub));
    // The scheduler writes printed files and temporary files as its own unprivileged user.
    for (const char *sub : {"out", "tmp"})
        QFile(path(QString::fromLatin1(sub))).setPermissions(QFileDevice::Permissions(0x7777));

    // The system's filters and backends, and a backend of the test's own.
    if (!makeProgramFolder()) {
        m_reason = QStringLiteral("the print system's program folder could not be made");
        return;
    }

    // The scheduler listens on this socket file alone, inside the folder, so it does not compete
    // with a system scheduler for a port or socket.
    const QByteArray socket = path(QStringLiteral("cups.sock")).toLocal8Bit();
    // No authentication and an open policy let lpadmin change queues without a password prompt,
    // which would hang a test. LogLevel debug feeds logLines(), and the Preserve settings keep
    // finished jobs listed and their documents in the spool for jobFile().
    const QByteArray conf = "LogLevel debug\nListen " + socket
                            + "\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
                              "PreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                              "DirtyCleanInterval 0\n"   // job control files on disk at once, not 30 s later
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    const QByteArray root = m_dir.path().toLocal8Bit();
    const QByteArray files = "FileDevice Yes\nSystemGroup root\nServerRoot " + root + "/conf\nServerBin " + root
                             + "/bin\nRequestRoot " + root
                             + "/spool\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nTempDir " + root
                             + "/tmp\nAccessLog " + root + "/log/access_log\nErrorLog " + root
                             + "/log/error_log\nPageLog " + root + "/log/page_log\n";
    if (!writeFile(path(QStringLiteral("conf/cupsd.conf")), conf)
        || !writeFile(path(QStringLiteral("conf/cups-files.conf")), files)) {
        m_reason = QStringLiteral("the print system's configuration could not be written");
        return;
    }
    // Every CUPS client of this process (Qt's print support among them) asks this scheduler.
    qputenv("CUPS_SERVER", socket);
    // Either variable could name a default printer from the developer's own session that this
    // scheduler does not have.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    start();
}

// A printer that takes a job and loses its connection after the seconds its device URI
// gives (dropsafter:/6): the backend reads the job, waits, says why and fails.
const QByteArray DroppingBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct dropsafter "Unknown" "Printer that drops its connection"'
  exit 0
fi
echo "INFO: Sending data to printer." >&2
if [ -n "$6" ]; then cat "$6" >/dev/null; else cat >/dev/null; fi
sleep "${DEVICE_URI#dropsafter:/}"
echo "ERROR: The printer lost its connection." >&2
exit 1
)";

// Builds the scheduler's program folder from links to the installed one. The backend folder is a
// real folder with a link for each file, because a single link to the system's would leave no
// place to add dropsafter. QFile::link() fails on an existing name, so this works once per folder.
bool PrivateCups::makeProgramFolder()
{
    const QString system = QStringLiteral("/usr/lib/cups");
    QDir bin(path(QStringLiteral("bin")));
    if (!bin.mkpath(QStringLiteral("backend")))
        return false;
    for (const QString &entry : QDir(system).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry != QLatin1String("backend") && !QFile::link(system + u'/' + entry, bin.filePath(entry)))
            return false;
    const QDir backends(system + QStringLiteral("/backend"));
    for (const QString &entry : backends.entryList(QDir::Files | QDir::NoDotAndDotDot))
        if (!QFile::link(backends.filePath(entry), bin.filePath(QStringLiteral("backend/") + entry)))
            return false;
    const QString dropping = bin.filePath(QStringLiteral("backend/dropsafter"));
    return writeFile(dropping, DroppingBackend)
           && QFile(dropping).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                             | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

// Starts cupsd and returns once it answers, or fails with m_reason set. It uses only what is
// already in the folder, so a start after stop() finds the same configuration, queues and spool.
bool PrivateCups::start()
{
    const QString socket = path(QStringLiteral("cups.sock"));
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // The -f option keeps cupsd in the foreground as our child process; if it went into the
    // background, m_cupsd would report it as ended and the signals would miss it.
    m_cupsd.start(findTool(QStringLiteral("cupsd")),
                  {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("conf/cupsd.conf")), QStringLiteral("-s"),
                   path(QStringLiteral("conf/cups-files.conf"))});
    if (!m_cupsd.waitForStarted(10000)) {
        m_reason = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return false;
    }
    const QDeadlineTimer deadline(20000);
    QString status;
    while (!deadline.hasExpired()) {
        if (m_cupsd.state() != QProcess::Running)
            break;
        // The socket file can exist before requests are answered, so lpstat has to confirm it. Its
        // other answer, "scheduler is not running", does not contain "is running" and keeps the
        // loop going.
        if (QFileInfo::exists(socket) && tool(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &status)
            && status.contains(QLatin1String("is running"))) {
            m_reason.clear();
            return true;
        }
        QThread::msleep(100);
    }
    QFile log(path(QStringLiteral("log/error_log")));
    log.open(QIODevice::ReadOnly);
    m_reason = QStringLiteral("cupsd did not come up: ") + QString::fromLocal8Bit(m_cupsd.readAll())
               + QString::fromLocal8Bit(log.readAll()).right(600);
    return false;
}

// Freezes the scheduler without ending it: the socket stays but nothing answers until resume().
// The state check matters, as processId() is 0 without a process and kill() with 0 signals the
// test's own process group.
void PrivateCups::pause()
{
    if (m_cupsd.state() == QProcess::Running)
        ::kill(pid_t(m_cupsd.processId()), SIGSTOP);
}

// A stopped process still counts as Running for QProcess, so the check lets the signal through
// after pause().
void PrivateCups::resume()
{
    if (m_cupsd.state() == QProcess::Running)
        ::kill(pid_t(m_cupsd.processId()), SIGCONT);
}

void PrivateCups::stop()
{
    resume();   // a frozen scheduler ends only once it runs again
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

// The scheduler is ended in the destructor's body, before the members go, so it is not still
// writing while the temporary folder is removed.
PrivateCups::~PrivateCups()
{
    stop();
}

// True only if the program started, ended by itself within 30 seconds and returned 0. The output,
// error messages included, is handed over in failure too, so callers can report it.
bool PrivateCups::tool(const QString &program, const QStringList &arguments, QString *output) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(findTool(program), arguments);
    const bool done = process.waitForFinished(30000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Makes the queue in two passes: lpadmin first installs the generic driver, which leaves a PPD in
// conf/ppd, then the PPD is edited and installed again. An empty deviceUri prints into
// printedFile(name). The margin is in points, the PPD's unit.
bool PrivateCups::addQueue(const QString &name, int margin, QString *error, const QString &deviceUri)
{
    QString out;
    const QString device = deviceUri.isEmpty() ? QStringLiteral("file://") + printedFile(name) : deviceUri;
    if (!tool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-v"), device, QStringLiteral("-m"),
                                          QStringLiteral("drv:///sample.drv/generic.ppd")},
              &out)) {
        if (error)
            *error = out;
        return false;
    }
    // The generic PostScript printer's pages, each with the printer's own margins.
    QFile ppd(path(QStringLiteral("conf/ppd/%1.ppd").arg(name)));
    if (!ppd.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("no PPD for ") + name;
        return false;
    }
    QString text = QString::fromLatin1(ppd.readAll());
    ppd.close();
    // Small papers too, listed after Letter: A6 and 4 by 6 inch cards.
    for (const QString &keyword : {QStringLiteral("PageSize"), QStringLiteral("PageRegion"),
                                   QStringLiteral("ImageableArea"), QStringLiteral("PaperDimension")}) {
        // Only the line for Letter itself is matched, and the new papers go right behind it; a
        // keyword without such a line is left as it is.
        const QRegularExpression letter(QStringLiteral("^\\*%1 Letter/[^\\n]*\\n").arg(keyword),
                                        QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = letter.match(text);
        if (!m.hasMatch())
            continue;
        QString added;
        for (const auto &[name, width, height] : {std::tuple{"A6/A6", 298, 420}, {"w288h432/4 x 6 in", 288, 432}}) {
            const QString size = QStringLiteral("%1 %2").arg(width).arg(height);
            // The full sheet given here as the imageable area is provisional: the loop below
            // narrows it by the margin like that of the other papers.
            const QString value = keyword == QLatin1String("PaperDimension") ? size
                                  : keyword == QLatin1String("ImageableArea")
                                          ? QStringLiteral("0 0 ") + size
                                          : QStringLiteral("<</PageSize[%1]/ImagingBBox null>>setpagedevice").arg(size);
            added += QStringLiteral("*%1 %2: \"%3\"\n").arg(keyword, QLatin1String(name), value);
        }
        text.insert(m.capturedEnd(), added);
    }
    const QRegularExpression dimension(QStringLiteral("\\*PaperDimension ([^:]+): \"(\\d+) (\\d+)\""));
    // The iterator works on the text as it was at the call, so replacing within text does not
    // disturb it. With a margin of 18, A6 at 298 by 420 gets the area "18 18 280 402". Papers
    // whose dimensions are not whole numbers do not match and keep their area.
    for (auto it = dimension.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString area = QStringLiteral("*ImageableArea %1: \"%2 %2 %3 %4\"")
                                     .arg(m.captured(1))
                                     .arg(margin)
                                     .arg(m.captured(2).toInt() - margin)
                                     .arg(m.captured(3).toInt() - margin);
        text.replace(QRegularExpression(QStringLiteral("\\*ImageableArea %1: \"[^\"]*\"")
                                                .arg(QRegularExpression::escape(m.captured(1)))),
                     area);
    }
    const QString patched = path(QStringLiteral("%1-margins.ppd").arg(name));
    // The -E has to follow -p: there it enables the queue and makes it accept jobs, while ahead of
    // it lpadmin takes it as a request for encryption.
    if (!writeFile(patched, text.toLatin1())
        || !tool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-P"), patched},
                 &out)) {
        if (error)
            *error = out;
        return false;
    }
    return true;
}

// Job numbers in ascending order, with which passed to lpstat -W. The tool's result is not looked
// at, so an empty list can mean no jobs or no answer.
QList<int> PrivateCups::jobs(const QString &queue, const QString &which) const
{
    QString out;
    tool(QStringLiteral("lpstat"), {QStringLiteral("-W"), which, QStringLiteral("-o"), queue}, &out);
    QList<int> jobs;
    // The blank after the digits keeps similar names apart: for queue "a", the line "a-1-5 ..." of
    // a queue "a-1" does not match.
    const QRegularExpression line(QStringLiteral("^%1-(\\d+)\\s").arg(QRegularExpression::escape(queue)),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(out); it.hasNext();)
        jobs << it.next().captured(1).toInt();
    std::sort(jobs.begin(), jobs.end());
    return jobs;
}

// The count is a total over the queue's completed jobs, not the number of new ones, so a second
// wait on the same queue must include the earlier jobs.
bool PrivateCups::waitForCompleted(const QString &queue, int count) const
{
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (completedJobs(queue).size() >= count)
            return true;
        QThread::msleep(200);
    }
    return false;
}

// The job's first document in the spool, its number padded to five digits: job 7 is
// spool/d00007-001.
QString PrivateCups::jobFile(int job) const
{
    return path(QStringLiteral("spool/d%1-001").arg(job, 5, 10, QLatin1Char('0')));
}

QString PrivateCups::controlFile(int job) const
{
    return path(QStringLiteral("spool/c%1").arg(job, 5, 10, QLatin1Char('0')));
}

QString PrivateCups::printedFile(const QString &queue) const
{
    return path(QStringLiteral("out/%1.ps").arg(queue));
}

// Lines of the scheduler's log that contain the text, matching case; empty also when the log
// cannot be opened.
QStringList PrivateCups::logLines(const QString &text) const
{
    QFile log(path(QStringLiteral("log/error_log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n')).filter(text);
}
