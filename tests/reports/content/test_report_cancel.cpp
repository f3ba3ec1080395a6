// Cancelling a long report at any point of its work: nothing half-written reaches a file,
// the previous files stay as they were, the progress closes and the next report runs.
#include "ReportExamples.h"
#include "reports/InputDataReport.h"
#include "reports/ReportDocument.h"
#include "reports/ReportFileSaving.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}

class TestReportCancel : public QObject {
    Q_OBJECT

private slots:
    void cancelledReportLeavesThePreviousFiles_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<bool>("whileSaving");
        QTest::newRow("laying out") << QStringLiteral("Laying out the report") << false;
        QTest::newRow("reading the pieces") << QStringLiteral("Reading the pieces") << false;
        QTest::newRow("writing the RTF copy") << QStringLiteral("Writing the RTF copy") << false;
        QTest::newRow("saving as PDF") << QStringLiteral("Writing the pages") << true;
    }
    void cancelledReportLeavesThePreviousFiles()
    {
        QFETCH(QString, phase);
        QFETCH(bool, whileSaving);
        ReportContentFixture f(kindOf(ReportInventory::LargePI));
        loadInventory(f, ReportInventory::LargePI);
        auto report = [&] { return f.frame.PrintReport([&] { WritePIInputReport(f.state, f.frame); }); };

        // A report made and saved before: its RTF copy and a saved PDF.
        QVERIFY(report());
        QCOMPARE(f.host.previews.size(), 1);
        const QString copy = f.folder.file(QStringLiteral("tmp_BRN3.rtf"));
        const QString saved = QDir(f.folder.path()).filePath(QStringLiteral("saved report.pdf"));
        writeFile(copy, "the previous report's copy");
        writeFile(saved, "the previous saved report");
        const QStringList before = entries(f.folder.path());
        const int workEnded = f.host.workEnded;

        f.host.cancelIn = phase;
        if (whileSaving) {
            WritePIInputReport(f.state, f.frame);
            ReportDocument &doc = f.frame.vspView();
            doc.endDocument();
            f.folder.dialogs.queueAnswer(MsgAnswer::Yes);   // replace the saved file
            const SaveReportResult result = SaveReportFile(f.state, doc, saved);
            QCOMPARE(int(result.outcome), int(SaveReportResult::Declined));
            QVERIFY(result.error.isEmpty());
        } else {
            QVERIFY(!report());
            QCOMPARE(f.host.previews.size(), 1);   // no preview of a cancelled report
        }
        QVERIFY2(f.host.phases.contains(phase), qPrintable(f.host.phases.join(u',')));
        QVERIFY(f.host.workEnded > workEnded);   // the progress closes
        QCOMPARE(bytesOf(copy), QByteArray("the previous report's copy"));
        QCOMPARE(bytesOf(saved), QByteArray("the previous saved report"));
        QStringList added = entries(f.folder.path());   // no temporary file left behind
        added.removeIf([&](const QString &name) { return before.contains(name); });
        QCOMPARE(added, QStringList());

        // The next report is whole.
        f.host.cancelIn.clear();
        f.frame.unloadPreview();
        QVERIFY(report());
        QCOMPARE(f.host.previews.size(), 2);
        QVERIFY(bytesOf(copy).startsWith("{\\rtf1"));
        QVERIFY(bytesOf(copy).contains("Plot Data"));
    }

    // A long table's cells are measured before its first row is laid out, which takes a
    // while too: a Cancel then stops the report as well.
    void cancelWhileALongTableIsMeasured()
    {
        ReportContentFixture f(kindOf(ReportInventory::LargePI));
        loadInventory(f, ReportInventory::LargePI);
        ReportDocument &doc = f.frame.vspView();
        qint64 cancelledIn = 0;
        // Nothing of a table is laid out while its progress stands at 0 of its rows.
        doc.onProgress = [&](const QString &phase, qint64 done, qint64 total) {
            if (phase == QLatin1String("Laying out the report") && done == 0 && total >= 64) {
                cancelledIn = total;
                return false;
            }
            return true;
        };
        QVERIFY(!f.frame.PrintReport([&] { WritePIInputReport(f.state, f.frame); }));
        QVERIFY(cancelledIn >= 64);
        QCOMPARE(f.host.previews.size(), 0);
        QCOMPARE(f.host.workEnded, 1);   // the progress closes
        QVERIFY(!QFileInfo::exists(f.folder.file(QStringLiteral("tmp_BRN3.rtf"))));

        // The next report is whole.
        QVERIFY(f.frame.PrintReport([&] { WritePIInputReport(f.state, f.frame); }));
        QCOMPARE(f.host.previews.size(), 1);
        QVERIFY(bytesOf(f.folder.file(QStringLiteral("tmp_BRN3.rtf"))).contains("Plot Data"));
    }

    // The report's scratch files in the program folder are the program's own: a link at
    // either name (another user of the folder may plant one) is not written through, the
    // file it leads to stays, and the message names the link.
    void reportScratchFilesAreNeverWrittenThroughLinks_data()
    {
        QTest::addColumn<QString>("scratch");
        QTest::newRow("the report's copy") << QStringLiteral("tmp_BRN3.rtf");
        QTest::newRow("the report as its document ends") << QStringLiteral("tmp_kvlrpt.rtf");
    }
    void reportScratchFilesAreNeverWrittenThroughLinks()
    {
        QFETCH(QString, scratch);
        ReportContentFixture f(kindOf(ReportInventory::LargePI));
        loadInventory(f, ReportInventory::LargePI);
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim.ki3"));
        writeFile(victim, "the user's own work");
        const QString link = f.folder.file(scratch);
        QVERIFY(QFile::link(victim, link));
        f.frame.PrintReport([&] { WritePIInputReport(f.state, f.frame); });
        QCOMPARE(bytesOf(victim), QByteArray("the user's own work"));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("victim.ki3")});
        if (QFileInfo(link).isSymLink()) {   // a link this user may remove goes before the report is written
            QVERIFY2(f.folder.dialogs.lastMessage().contains(link + QStringLiteral(" is a symbolic link")),
                     qPrintable(f.folder.dialogs.lastMessage()));
        }
    }
};

QTEST_MAIN(TestReportCancel)
#include "test_report_cancel.moc"
