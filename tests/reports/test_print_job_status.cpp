// What the program says of a print job from what the print system says of it: "Printing
// complete" for a completed job alone; a job waiting or being printed said so, with the
// printer's reason; a job given up or cancelled a failure naming the printer and cause.
#include "reports/PrintJobStatus.h"

#include <QtTest>

using namespace brn;

// addColumn and QFETCH handle the phase through its Qt meta type, which this declares. It has to
// stand at file scope, before the class whose templates use the type.
Q_DECLARE_METATYPE(PrintJobPhase)

class TestPrintJobStatus : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds this table by the _data ending and runs the function of the same name once for
    // each row, so the two names must change together.
    void describesWhatThePrintSystemSays_data()
    {
        // Each row streams its values in this column order and with these exact types; a string
        // put where a bool belongs stops the test run.
        QTest::addColumn<int>("id");
        QTest::addColumn<PrintJobPhase>("phase");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("queueStopped");
        QTest::addColumn<QString>("queueReason");
        QTest::addColumn<QString>("status");
        // Ended and failed are separate answers: held, stopped and unknown jobs end without
        // counting as failed, while aborted and cancelled ones do both.
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("failed");
        using P = PrintJobPhase;
        QTest::newRow("completed") << 12 << P::Completed << "" << false << "" << "Printing complete" << true << false;
        // A completed job drops its reason, so the text is the same as in the row above.
        QTest::newRow("completed, with the printer's last words")
                << 12 << P::Completed << "Ready to print." << false << "" << "Printing complete" << true << false;
        // The reason brings its own full stop, and no second one is added.
        QTest::newRow("waiting for a printer switched off")
                << 12 << P::Processing << "Waiting for printer to become available." << false << ""
                << "Print job 12 on \"Office\" is in progress: Waiting for printer to become available." << false << false;
        QTest::newRow("waiting its turn") << 7 << P::Pending << "" << false << ""
                                          << "Print job 7 on \"Office\" is waiting." << false << false;
        // Here the reason has no full stop, so the sentence supplies it: "Connecting to printer"
        // ends as "Connecting to printer."
        QTest::newRow("waiting, a reason without a full stop")
                << 7 << P::Pending << "Connecting to printer" << false << ""
                << "Print job 7 on \"Office\" is waiting: Connecting to printer." << false << false;
        // A stopped queue changes the whole sentence for a pending job: the job number 7 is left
        // out and the queue's reason goes in brackets.
        QTest::newRow("waiting in a stopped queue")
                << 7 << P::Pending << "" << true << "paper jam"
                << "Waiting in the queue of the printer \"Office\", which is stopped (paper jam)." << false << false;
        // With an empty queue reason the brackets go too, instead of standing empty.
        QTest::newRow("waiting in a queue stopped without a reason")
                << 7 << P::Pending << "" << true << ""
                << "Waiting in the queue of the printer \"Office\", which is stopped." << false << false;
        QTest::newRow("in progress, no word yet") << 3 << P::Processing << "" << false << ""
                                                    << "Print job 3 on \"Office\" is in progress." << false << false;
        QTest::newRow("held") << 3 << P::Held << "" << false << ""
                              << "Held in the queue of the printer \"Office\"." << true << false;
        QTest::newRow("stopped by a printer that could not print it")
                << 3 << P::Stopped << "Unable to open device" << false << ""
                << "Stopped in the queue of the printer \"Office\", which could not print it (Unable to open device)."
                << true << false;
        // In brackets the reason keeps its full stop and the sentence still adds its own, hence
        // ".)." at the end.
        QTest::newRow("aborted by the print system")
                << 3 << P::Aborted << "The printer lost its connection." << false << ""
                << "Nothing was printed on the printer \"Office\". The print system gave the job up (The printer lost its connection.)."
                << true << true;
        QTest::newRow("cancelled") << 3 << P::Cancelled << "" << false << ""
                                   << "Nothing was printed on the printer \"Office\". The job was cancelled." << true << true;
        QTest::newRow("no longer known to the print system")
                << 3 << P::Unknown << "" << false << ""
                << "Print job 3 on \"Office\" is no longer known to the print system." << true << false;
        // The phase is Unknown as in the row above; the id of 0 alone selects this wording.
        QTest::newRow("taken but never listed")
                << 0 << P::Unknown << "" << false << ""
                << "The print system took the job for the printer \"Office\" but does not list it." << true << false;
    }
    void describesWhatThePrintSystemSays()
    {
        QFETCH(int, id);
        QFETCH(PrintJobPhase, phase);
        QFETCH(QString, reason);
        QFETCH(bool, queueStopped);
        QFETCH(QString, queueReason);
        QFETCH(QString, status);
        QFETCH(bool, ended);
        QFETCH(bool, failed);
        PrintJobState job;
        job.printer = QStringLiteral("Office");
        job.id = id;
        job.phase = phase;
        job.reason = reason;
        job.queueStopped = queueStopped;
        job.queueReason = queueReason;
        const PrintJobNews news = DescribePrintJob(job);
        // QCOMPARE leaves the function at the first mismatch, so a wrong text hides the state of
        // both flags for that row.
        QCOMPARE(news.status, status);
        QCOMPARE(news.ended, ended);
        QCOMPARE(news.failed, failed);
    }
};

// The guiless main creates no GUI application, so these checks run without a display.
QTEST_GUILESS_MAIN(TestPrintJobStatus)
#include "test_print_job_status.moc"
