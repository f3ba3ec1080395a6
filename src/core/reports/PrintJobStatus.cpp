/*
 * Words the state of a print job for the status line and tells whether the program is done with
 * it. DescribePrintJob first deals with a job that has no number, then picks a sentence by phase.
 * Reasons are optional: the helpers add them in brackets or after a colon, and the sentence still
 * ends properly without one.
 */
#include "reports/PrintJobStatus.h"

namespace brn {

namespace {

QString inBrackets(const QString &text)
{
    return text.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(text);
}

// ": reason", ending in a full stop unless the reason ends a sentence of its own.
QString saying(const QString &reason)
{
    // "Paper jam" becomes ": Paper jam.", "Out of paper!" keeps its own mark, and an empty reason
    // leaves just the full stop.
    if (reason.isEmpty())
        return QStringLiteral(".");
    const QChar last = reason.back();
    const bool ended = last == u'.' || last == u'!' || last == u'?';
    return QStringLiteral(": ") + reason + (ended ? QString() : QStringLiteral("."));
}

}

PrintJobNews DescribePrintJob(const PrintJobState &job)
{
    const QString printer = QLatin1Char('"') + job.printer + QLatin1Char('"');
    const QString jobOn = QStringLiteral("Print job %1 on %2").arg(job.id).arg(printer);
    auto failed = [&](const QString &cause) {
        // Both texts go in with one arg call, so a "%2" in the printer's name is not taken for a
        // place to fill.
        return PrintJobNews{QStringLiteral("Nothing was printed on the printer %1. %2").arg(printer, cause), true, true};
    };
    // Tested before the phase, which is not looked at for such a job; it is over for the program
    // but not reported as failed.
    if (job.id == 0)
        return {QStringLiteral("The print system took the job for the printer %1 but does not list it.").arg(printer),
                true, false};
    switch (job.phase) {
    case PrintJobPhase::Pending:
        // A stopped queue keeps the job until it is started again.
        if (job.queueStopped)
            return {QStringLiteral("Waiting in the queue of the printer %1, which is stopped%2.")
                            .arg(printer, inBrackets(job.queueReason)),
                    false, false};
        return {jobOn + QStringLiteral(" is waiting") + saying(job.reason), false, false};
    case PrintJobPhase::Processing:
        return {jobOn + QStringLiteral(" is in progress") + saying(job.reason), false, false};
    case PrintJobPhase::Held:
        // Ended but not failed, because the queue still keeps the job; only the cancelled and
        // aborted phases, through the lambda above, set both flags.
        return {QStringLiteral("Held in the queue of the printer %1%2.").arg(printer, inBrackets(job.reason)), true, false};
    case PrintJobPhase::Stopped:
        return {QStringLiteral("Stopped in the queue of the printer %1, which could not print it%2.")
                        .arg(printer, inBrackets(job.reason)),
                true, false};
    case PrintJobPhase::Cancelled:
        return failed(QStringLiteral("The job was cancelled%1.").arg(inBrackets(job.reason)));
    case PrintJobPhase::Aborted:
        return failed(QStringLiteral("The print system gave the job up%1.").arg(inBrackets(job.reason)));
    case PrintJobPhase::Completed:
        return {PrintingComplete, true, false};
    case PrintJobPhase::Unknown:
        // A value outside the enum matches no case and ends in the same text below.
        break;
    }
    return {jobOn + QStringLiteral(" is no longer known to the print system."), true, false};
}

}
