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
        return GraphSheetCommand(
                folder.state, window, [this](const QString &text) { statuses << text; },
                [this](QString *why) { return PrintGraphSheetPictures(frame, SheetTitle, chartPictures(), why); },
                &error);
    }
};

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
        for (const auto &[queue, margin] : {std::pair{"Plain", 0}, {"Margin12", 12}, {"Margin18", 18}})
            QVERIFY2(cups->addQueue(QString::fromLatin1(queue), margin, &error), qPrintable(error));
    }

    void cleanupTestCase() { cups.reset(); }

    // A sheet the print system never took is reported, naming the printer and the cause,
    // and not as printed; the next sheet prints once the queue takes jobs again.
    void sheetThatNeverPrintedIsReported_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("cause");
        QTest::newRow("queue rejecting jobs") << "Rejecting" << "not accepting jobs";
        QTest::newRow("printer removed while the dialog is open") << "Removed" << "does not exist";
    }
    void sheetThatNeverPrintedIsReported()
    {
        needCups();
        QFETCH(QString, queue);
        QFETCH(QString, cause);
        QString error;
        QVERIFY2(cups->addQueue(queue, 12, &error), qPrintable(error));
        makeDefault(queue);
        const bool removed = queue == QLatin1String("Removed");
        if (!removed)
            QVERIFY(cups->tool(QStringLiteral("cupsreject"), {queue}));

        SheetRun run;
        const bool printed = run.print([&] {
            if (removed)
                QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
        });
        QVERIFY(!printed);
        qInfo("%s", qPrintable(run.error));
        QCOMPARE(run.statuses, QStringList({QStringLiteral("Printing graph"), QString()}));
        QVERIFY2(run.error.contains(QLatin1Char('"') + queue + QLatin1Char('"')), qPrintable(run.error));
        QVERIFY2(run.error.contains(cause), qPrintable(run.error));
        QVERIFY(cups->completedJobs(queue).isEmpty());
        QVERIFY(!QFileInfo::exists(cups->printedFile(queue)));

        if (removed) {
            QVERIFY(cups->addQueue(queue, 12));
            makeDefault(queue);
        } else {
            QVERIFY(!cups->logLines(QStringLiteral("not-accepting-jobs")).isEmpty());
            QVERIFY(cups->tool(QStringLiteral("cupsaccept"), {queue}));
        }
        SheetRun again;
        QVERIFY2(again.print(), qPrintable(again.error));
        QCOMPARE(again.statuses, QStringList({QStringLiteral("Printing graph"), QStringLiteral("Printing complete")}));
        QVERIFY(cups->waitForCompleted(queue, 1));
        QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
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
