// Graph sheets printed through a real print system: a private cupsd with file-writing
// queues whose printers have 0, 12 or 18 points of unprintable margin. What each queue
// received is read back from the job file the program sent and the file the printer wrote.
#include "PrivateCups.h"
#include "mainwin/CommandWindow.h"
#include "reports/GraphSheets.h"
#include "reports/QtReportPreviewHost.h"
#include "reports/ReportDocument.h"
#include "reports/ReportDocumentPainter.h"
#include "reports/ReportFrame.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QCheckBox>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace brn;

namespace {

const QString SheetTitle = QStringLiteral("Kavelry - Loading Graphs");

// The sheet commands calculate first only when a calculation is pending; none is here.
class NoCalculationWindow : public CommandWindow {
public:
    bool isActivated() const override { return true; }
    ErrorListView &errorList() override { std::abort(); }
    void resetChartPaging() override {}
    void drawResultCharts(int, int, int) override {}
    void setResultTabEnabled(int, bool) override {}
    void selectResultsPage(int) override {}
    void setTotalChartVisible(bool) override {}
    void applyLogLengthsChoice() override {}
};

// Acts on the next modal dialog of the given kind as soon as it is shown.
template <typename Dialog>
void whenShown(const std::function<void(Dialog *)> &act)
{
    auto *timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

QList<QImage> chartPictures()
{
    QList<QImage> pictures;
    for (const QColor colour : {QColor(Qt::darkBlue), QColor(Qt::darkGreen), QColor(Qt::darkRed)}) {
        QImage picture(1000, 540, QImage::Format_RGB32);
        picture.fill(colour);
        pictures << picture;
    }
    return pictures;
}

// A graph-sheet command as the Reports menu runs it, with the print dialog answered.
struct SheetRun {
    TestProgramFolder folder;
    QtReportPreviewHost host{folder.state};
    ReportFrame frame{folder.state, &host};
    NoCalculationWindow window;
    QStringList statuses;
    QString error;

    bool print(const std::function<void()> &whileDialogOpen = {})
    {
        whenShown<QPrintDialog>([whileDialogOpen](QPrintDialog *dialog) {
            if (whileDialogOpen)
                whileDialogOpen();
            dialog->accept();
        });
        return command();
    }

    // The command alone, for when no print dialog comes.
    bool command()
    {
        return GraphSheetCommand(
                folder.state, window, [this](const QString &text) { statuses << text; },
                [this](QString *why) { return PrintGraphSheetPictures(frame, SheetTitle, chartPictures(), why); },
                &error);
    }
};

// What File > Printer Setup shows with the given printer chosen: the texts of its labels.
QString printerSetupTexts(ReportFrame &frame, const QString &printer = {})
{
    QString text;
    whenShown<QDialog>([&](QDialog *dialog) {
        if (auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("cboPrinter")); printers && !printer.isEmpty())
            printers->setCurrentIndex(printers->findText(printer));
        for (QLabel *label : dialog->findChildren<QLabel *>())
            text += label->text() + QLatin1Char('\n');
        dialog->reject();
    });
    frame.PrinterSetupDialog();
    return text;
}

struct Word {
    QString text;
    QRectF box;
};

// The words of a PDF's first page with their boxes, in points from the paper's top left.
QList<Word> pdfWords(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<Word> words;
    const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

QRectF firstWord(const QList<Word> &words, const QString &text)
{
    for (const Word &w : words)
        if (w.text == text)
            return w.box;
    return {};
}

// The box, in points from the paper's bottom left, of all that a page marks (Ghostscript).
QRectF markedBox(const QString &file)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                                         QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=bbox"), file});
    process.waitForFinished(60000);
    const QString out = QString::fromLocal8Bit(process.readAll());
    const auto m = QRegularExpression(QStringLiteral("%%HiResBoundingBox: ([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+)")).match(out);
    if (!m.hasMatch())
        return {};
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

// The dark stretches, in points from the top, of one column of a PDF's first page at x
// points (looked at in quarter points).
QList<QPair<double, double>> darkRuns(const QString &pdf, int x)
{
    constexpr int Dpi = 288;
    constexpr double PixelsPerPoint = Dpi / 72.0;
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(Dpi),
                                               QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                               QStringLiteral("1"), QStringLiteral("-x"), QString::number(x * PixelsPerPoint),
                                               QStringLiteral("-W"), QStringLiteral("1"), pdf});
    process.waitForFinished(60000);
    QImage column;
    column.loadFromData(process.readAllStandardOutput(), "PGM");
    QList<QPair<double, double>> runs;
    for (int y = 0; y < column.height(); ++y) {
        if (qGray(column.pixel(0, y)) > 200)
            continue;
        const double from = y / PixelsPerPoint;
        const double to = (y + 1) / PixelsPerPoint;
        if (!runs.isEmpty() && runs.last().second == from)
            runs.last().second = to;
        else
            runs.append({from, to});
    }
    return runs;
}

QString runsText(const QList<QPair<double, double>> &runs)
{
    QStringList parts;
    for (const auto &[from, to] : runs)
        parts << QStringLiteral("%1-%2").arg(from).arg(to);
    return parts.join(QStringLiteral(", "));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString box(const QRectF &r)
{
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

}

class TestCupsPrinting : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateCups> cups;

    void needCups()
    {
        if (!cups->running())
            QSKIP(qPrintable(QStringLiteral("no private print system: ") + cups->reason()));
    }
    void makeDefault(const QString &queue)
    {
        QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue}));
        QCOMPARE(QPrinterInfo::defaultPrinterName(), queue);
    }

private slots:
    void initTestCase()
    {
        cups = std::make_unique<PrivateCups>();
        if (!cups->running())
            return;
        QString error;
        for (const auto &[queue, margin] : {std::pair{"Plain", 0}, {"Margin12", 12}, {"Margin18", 18}, {"Margin36", 36}})
            QVERIFY2(cups->addQueue(QString::fromLatin1(queue), margin, &error), qPrintable(error));
    }

    void cleanupTestCase() { cups.reset(); }

    // A sheet the print system never took is reported, naming the printer and the cause,
    // and not as printed; the next sheet prints once the queue takes jobs again.
    void sheetThatNeverPrintedIsReported_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("whileDialogOpen");   // what befalls the print system then
        QTest::addColumn<QString>("cause");
        QTest::newRow("queue rejecting jobs") << "Rejecting" << "" << "not accepting jobs";
        QTest::newRow("printer removed while the dialog is open") << "Removed" << "remove" << "does not exist";
        QTest::newRow("print system stopped while the dialog is open")
                << "Unserved" << "stop" << "The print system is not running.";
    }
    void sheetThatNeverPrintedIsReported()
    {
        needCups();
        QFETCH(QString, queue);
        QFETCH(QString, whileDialogOpen);
        QFETCH(QString, cause);
        QString error;
        QVERIFY2(cups->addQueue(queue, 12, &error), qPrintable(error));
        makeDefault(queue);
        if (whileDialogOpen.isEmpty())
            QVERIFY(cups->tool(QStringLiteral("cupsreject"), {queue}));

        SheetRun run;
        const bool printed = run.print([&] {
            if (whileDialogOpen == QLatin1String("remove"))
                QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
            else if (whileDialogOpen == QLatin1String("stop"))
                cups->stop();
        });
        if (whileDialogOpen == QLatin1String("stop"))
            QVERIFY2(cups->start(), qPrintable(cups->reason()));
        QVERIFY(!printed);
        qInfo("%s", qPrintable(run.error));
        QCOMPARE(run.statuses, QStringList({QStringLiteral("Printing graph"), QString()}));
        QVERIFY2(run.error.contains(QLatin1Char('"') + queue + QLatin1Char('"')), qPrintable(run.error));
        QVERIFY2(run.error.contains(cause), qPrintable(run.error));
        QVERIFY(cups->completedJobs(queue).isEmpty());
        QVERIFY(!QFileInfo::exists(cups->printedFile(queue)));

        if (whileDialogOpen == QLatin1String("remove")) {
            QVERIFY(cups->addQueue(queue, 12));
            makeDefault(queue);
        } else if (whileDialogOpen.isEmpty()) {
            QVERIFY(!cups->logLines(QStringLiteral("not-accepting-jobs")).isEmpty());
            QVERIFY(cups->tool(QStringLiteral("cupsaccept"), {queue}));
        }
        SheetRun again;
        QVERIFY2(again.print(), qPrintable(again.error));
        QCOMPARE(again.statuses, QStringList({QStringLiteral("Printing graph"), QStringLiteral("Printing complete")}));
        QVERIFY(cups->waitForCompleted(queue, 1));
        QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
    }

    // A stopped queue takes the sheet and keeps it: the status says where it waits and
    // why, not that printing is complete; it prints once the queue is started again.
    void sheetInAStoppedQueueWaits()
    {
        needCups();
        const QString queue = QStringLiteral("Jammed");
        QString error;
        QVERIFY2(cups->addQueue(queue, 12, &error), qPrintable(error));
        makeDefault(queue);
        QVERIFY(cups->tool(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), QStringLiteral("paper jam"), queue}));

        SheetRun run;
        QVERIFY2(run.print(), qPrintable(run.error));
        QCOMPARE(run.statuses.size(), 2);
        const QString status = run.statuses.last();
        qInfo("%s", qPrintable(status));
        for (const QString &says : {QStringLiteral("queue"), QStringLiteral("\"Jammed\""), QStringLiteral("stopped"),
                                    QStringLiteral("paper jam")})
            QVERIFY2(status.contains(says), qPrintable(status));
        QVERIFY(run.error.isEmpty());
        QCOMPARE(cups->waitingJobs(queue).size(), 1);
        QVERIFY(cups->completedJobs(queue).isEmpty());

        QVERIFY(cups->tool(QStringLiteral("cupsenable"), {queue}));
        QVERIFY(cups->waitForCompleted(queue, 1));
        QVERIFY(QFileInfo(cups->printedFile(queue)).size() > 0);
        QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
    }

    // "Printer is not connected" only when no printer can be reached: with printers but
    // none the default, the sheet goes to the print dialog, which opens on one of them.
    void noPrinterWarningOnlyWithoutPrinters_data()
    {
        QTest::addColumn<bool>("printSystemRunning");
        QTest::newRow("printers installed, none the default") << true;
        QTest::newRow("print system stopped") << false;
    }
    void noPrinterWarningOnlyWithoutPrinters()
    {
        needCups();
        QFETCH(bool, printSystemRunning);
        // The scheduler has no default once its default printer is gone.
        QVERIFY(cups->addQueue(QStringLiteral("Fleeting"), 0));
        makeDefault(QStringLiteral("Fleeting"));
        QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QStringLiteral("Fleeting")}));
        QVERIFY(QPrinterInfo::defaultPrinterName().isEmpty());
        const QString first = QPrinterInfo::availablePrinterNames().value(0);
        QVERIFY(!first.isEmpty());
        const int before = cups->completedJobs(first).size();

        SheetRun run;
        const QString pdf = run.folder.file(QStringLiteral("sheet.pdf"));
        bool printed = false;
        if (printSystemRunning) {
            printed = run.print();
        } else {
            cups->stop();
            run.folder.dialogs.queueFile(pdf);
            printed = run.command();
            QVERIFY2(cups->start(), qPrintable(cups->reason()));
        }
        QVERIFY2(printed, qPrintable(run.error));
        const QStringList warnings = run.folder.dialogs.messages();
        qInfo("messages: %s", qPrintable(warnings.join(QStringLiteral(" | "))));
        if (printSystemRunning) {
            QCOMPARE(warnings, QStringList());
            QVERIFY(cups->waitForCompleted(first, before + 1));
        } else {
            QCOMPARE(warnings, QStringList({QStringLiteral("Printer is not connected")}));
            QVERIFY(pdfWords(pdf).size() > 0);
        }
    }

    // The sheet lies on the paper where the page set-up puts it, as in the program's own
    // PDF, whatever the printer's margins; the job carries the sheet's title.
    void sheetSitsWhereThePageSetUpSays_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::newRow("no printer margins") << "Plain";
        QTest::newRow("12 pt printer margins") << "Margin12";
        QTest::newRow("18 pt printer margins") << "Margin18";
    }
    void sheetSitsWhereThePageSetUpSays()
    {
        needCups();
        QFETCH(QString, queue);
        makeDefault(queue);
        const int before = cups->completedJobs(queue).size();
        SheetRun run;
        QVERIFY2(run.print(), qPrintable(run.error));
        QVERIFY(cups->waitForCompleted(queue, before + 1));
        const int job = cups->completedJobs(queue).last();

        const QString own = run.folder.file(QStringLiteral("sheet.pdf"));
        QVERIFY(writeReportPdf(run.frame.vspView(), own));
        const QList<Word> expected = pdfWords(own);
        const QList<Word> sent = pdfWords(cups->jobFile(job));
        // The header's title starts at the left margin (1000 twips, 50 pt); the footer's
        // page number ends at the right one.
        QCOMPARE(firstWord(expected, QStringLiteral("Kavelry")).left(), 50.0);
        for (const QString &text : {QStringLiteral("Kavelry"), QStringLiteral("Page:")}) {
            const QRectF want = firstWord(expected, text);
            const QRectF got = firstWord(sent, text);
            QVERIFY2(!got.isNull(), qPrintable(text + QStringLiteral(" is not in the job")));
            QVERIFY2(qAbs(got.left() - want.left()) < 0.5 && qAbs(got.top() - want.top()) < 0.5,
                     qPrintable(QStringLiteral("%1 at %2, not %3 as in the PDF").arg(text, box(got), box(want))));
        }
        // What the printer got marks the same box as the program's PDF.
        const QRectF want = markedBox(own);
        const QRectF got = markedBox(cups->printedFile(queue));
        qInfo("%s: job %d, title and footer at the PDF's place; printed marks %s, PDF %s", qPrintable(queue), job,
              qPrintable(box(got)), qPrintable(box(want)));
        QVERIFY2(qAbs(got.left() - want.left()) < 1 && qAbs(got.top() - want.top()) < 1
                         && qAbs(got.right() - want.right()) < 1 && qAbs(got.bottom() - want.bottom()) < 1,
                 qPrintable(QStringLiteral("printed %1, PDF %2").arg(box(got), box(want))));

        // The job's title, as the queue keeps it and as the printer got it.
        QVERIFY(fileBytes(cups->controlFile(job)).contains(SheetTitle.toLatin1()));
        QVERIFY(fileBytes(cups->printedFile(queue)).contains("%%Title: (" + SheetTitle.toLatin1() + ")"));
    }

    // On a printer that cannot print as near the edge as the page header's title and the
    // footer's page number stand, both are moved inside what it prints, and the header
    // still ends above the sheet's first chart.
    void headerAndFooterInsideWhatPrints_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<int>("margin");
        QTest::newRow("18 pt printer margins") << "Margin18" << 18;
        QTest::newRow("36 pt printer margins") << "Margin36" << 36;
    }
    void headerAndFooterInsideWhatPrints()
    {
        needCups();
        QFETCH(QString, queue);
        QFETCH(int, margin);
        makeDefault(queue);
        const int before = cups->completedJobs(queue).size();
        SheetRun run;
        QVERIFY2(run.print(), qPrintable(run.error));
        QVERIFY(cups->waitForCompleted(queue, before + 1));
        const QString job = cups->jobFile(cups->completedJobs(queue).last());
        const QList<Word> sent = pdfWords(job);
        QVERIFY(!firstWord(sent, QStringLiteral("Kavelry")).isNull() && !firstWord(sent, QStringLiteral("Page:")).isNull());
        const QRectF printable(margin, margin, 612 - 2 * margin, 792 - 2 * margin);
        // A word's box is its font's full height, to a hundredth of a point.
        for (const Word &word : sent)
            QVERIFY2(printable.adjusted(-0.05, -0.05, 0.05, 0.05).contains(word.box),
                     qPrintable(QStringLiteral("%1 at %2").arg(word.text, box(word.box))));
        // All the printer got lies inside its printable area (Ghostscript's box is from the bottom left).
        const QRectF marked = markedBox(cups->printedFile(queue));
        qInfo("%s: printed marks %s", qPrintable(queue), qPrintable(box(marked)));
        QVERIFY2(!marked.isNull() && printable.contains(marked), qPrintable(box(marked)));
        // Down the page right of the title: the header's rule, a gap, then the first chart.
        const QList<QPair<double, double>> runs = darkRuns(job, 200);
        QVERIFY2(runs.size() >= 2 && runs[0].second - runs[0].first <= 1 && runs[0].second < runs[1].first,
                 qPrintable(QStringLiteral("dark runs from the top at x = 200 pt: %1").arg(runsText(runs))));
    }

    // File > Printer Setup shows why a queue does not print: stopped, with the reason
    // given, or not accepting jobs.
    void printerSetupSaysWhyAQueueDoesNotPrint_data()
    {
        QTest::addColumn<QStringList>("toolAndArguments");   // the queue's name follows
        QTest::addColumn<QString>("state");
        QTest::newRow("ready") << QStringList() << "State: Ready";
        QTest::newRow("stopped") << QStringList({"cupsdisable", "-r", "paper jam"}) << "State: Stopped (paper jam)";
        QTest::newRow("not accepting jobs") << QStringList({"cupsreject"}) << "State: Not accepting jobs";
    }
    void printerSetupSaysWhyAQueueDoesNotPrint()
    {
        needCups();
        QFETCH(QStringList, toolAndArguments);
        QFETCH(QString, state);
        const QString queue = QStringLiteral("Observed");
        QVERIFY(cups->addQueue(queue, 0));
        if (!toolAndArguments.isEmpty())
            QVERIFY(cups->tool(toolAndArguments.first(), toolAndArguments.mid(1) << queue));
        SheetRun run;
        const QString text = printerSetupTexts(run.frame, queue);
        QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
        QVERIFY2(text.split(QLatin1Char('\n')).contains(state), qPrintable(text));
    }

    // Printer Setup says that graph sheets print and reports do not, with printers and
    // with none to be reached.
    void printerSetupSaysWhatPrints_data()
    {
        QTest::addColumn<bool>("printSystemRunning");
        QTest::newRow("printers installed") << true;
        QTest::newRow("print system stopped") << false;
    }
    void printerSetupSaysWhatPrints()
    {
        needCups();
        QFETCH(bool, printSystemRunning);
        if (!printSystemRunning)
            cups->stop();
        SheetRun run;
        const QString text = printerSetupTexts(run.frame);
        if (!printSystemRunning)
            QVERIFY2(cups->start(), qPrintable(cups->reason()));
        qInfo("%s", qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Graph sheets print")) || text.contains(QLatin1String("graph sheets are printed")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[Rr]eports (are )?print"))), qPrintable(text));
    }

    // File > Printer Setup lists the printers with the default chosen and what each is,
    // offers Letter only and no orientation, and the printer chosen there prints the next sheet.
    void printerSetupOffersWhatPrints()
    {
        needCups();
        makeDefault(QStringLiteral("Margin12"));
        SheetRun run;
        QStringList offered;
        QString current;
        QString text;
        int otherChoices = -1;
        whenShown<QDialog>([&](QDialog *dialog) {
            const auto combos = dialog->findChildren<QComboBox *>();
            otherChoices = int(dialog->findChildren<QRadioButton *>().size() + dialog->findChildren<QCheckBox *>().size()
                               + dialog->findChildren<QSpinBox *>().size() + combos.size() - 1);
            QComboBox *printers = combos.value(0);
            for (QComboBox *combo : combos)
                if (combo->findText(QStringLiteral("Margin18")) >= 0)
                    printers = combo;
            if (printers) {
                for (int i = 0; i < printers->count(); ++i)
                    offered << printers->itemText(i);
                current = printers->currentText();
                printers->setCurrentIndex(printers->findText(QStringLiteral("Margin18")));
            }
            for (QLabel *label : dialog->findChildren<QLabel *>())
                text += label->text() + QLatin1Char('\n');
            dialog->accept();
        });
        run.frame.PrinterSetupDialog();
        QCOMPARE(offered, QPrinterInfo::availablePrinterNames());
        QVERIFY(offered.contains(QStringLiteral("Plain")));
        QCOMPARE(current, QStringLiteral("Margin12"));
        QCOMPARE(otherChoices, 0);
        QVERIFY2(text.contains(QLatin1String("Letter")) && !text.contains(QLatin1String("A4")), qPrintable(text));

        const int before = cups->completedJobs(QStringLiteral("Margin18")).size();
        QVERIFY2(run.print(), qPrintable(run.error));
        QVERIFY(cups->waitForCompleted(QStringLiteral("Margin18"), before + 1));
    }
};

QTEST_MAIN(TestCupsPrinting)
#include "test_cups_printing.moc"
