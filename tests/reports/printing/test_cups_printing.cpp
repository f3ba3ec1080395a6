// Graph sheets printed through a real print system: a private cupsd with file-writing
// queues whose printers have 0 to 72 points of unprintable margin. What each queue
// received is read back from the job file the program sent and the file the printer wrote.
#include "PrivateCups.h"
#include "../../mainwin/MainWindowFixture.h"
#include "inventory/Connection.h"
#include "mainwin/CommandWindow.h"
#include "reports/GraphSheets.h"
#include "reports/QtReportPreviewHost.h"
#include "reports/ReportDocument.h"
#include "reports/ReportDocumentPainter.h"
#include "reports/ReportFrame.h"
#include "support/FakeMainWindow.h"
#include "support/FileSizeLimit.h"
#include "support/SmallFileSystem.h"
#include "support/TestProgramFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QCheckBox>
#include <QSpinBox>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>
#include <memory>
#include <sys/stat.h>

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

// How long a job on a queue that prints it may take to be printed, in milliseconds.
constexpr int PrintedWithinMs = 60000;

// A graph-sheet command as the Reports menu runs it, with the print dialog answered. What
// becomes of the job after the command goes on in `statuses`, failures in `failures` too.
struct SheetRun {
    TestProgramFolder folder;
    QtReportPreviewHost host{folder.state};
    ReportFrame frame{folder.state, &host};
    NoCalculationWindow window;
    QStringList statuses;
    QStringList failures;
    QString error;

    SheetRun()
    {
        host.setPrintJobReporter([this](const PrintJobNews &news) {
            statuses << news.status;
            if (news.failed)
                failures << news.status;
        });
    }

    bool print(const std::function<void()> &whileDialogOpen = {})
    {
        whenShown<QPrintDialog>([whileDialogOpen](QPrintDialog *dialog) {
            if (whileDialogOpen)
                whileDialogOpen();
            dialog->accept();
        });
        return command();
    }

    // The page header's site box.
    void setSite(const QString &site) { folder.window->texts[AreaControl::AreaLocation] = site; }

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

// A page of a PDF as pdftohtml reads it, in points from the paper's top left: its size,
// the boxes of the pictures drawn on it and of its lines of text.
struct LaidOutPage {
    QSizeF size;
    QList<QRectF> pictures;
    QList<Word> texts;
};

QList<LaidOutPage> pdfLayout(const QString &pdf)
{
    QTemporaryDir dir;
    QProcess process;
    process.start(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-zoom"), QStringLiteral("1"),
                                                QStringLiteral("-q"), pdf, dir.filePath(QStringLiteral("out"))});
    process.waitForFinished(60000);
    QFile xml(dir.filePath(QStringLiteral("out.xml")));
    QList<LaidOutPage> pages;
    if (!xml.open(QIODevice::ReadOnly))
        return pages;
    QXmlStreamReader reader(&xml);
    auto rect = [&reader] {
        const QXmlStreamAttributes a = reader.attributes();
        return QRectF(a.value(QLatin1String("left")).toDouble(), a.value(QLatin1String("top")).toDouble(),
                      a.value(QLatin1String("width")).toDouble(), a.value(QLatin1String("height")).toDouble());
    };
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"page") {
            LaidOutPage page;
            page.size = QSizeF(reader.attributes().value(QLatin1String("width")).toDouble(),
                               reader.attributes().value(QLatin1String("height")).toDouble());
            pages.append(page);
        } else if (reader.name() == u"image" && !pages.isEmpty()) {
            pages.last().pictures << rect();
        } else if (reader.name() == u"text" && !pages.isEmpty()) {
            const QRectF r = rect();
            pages.last().texts.append({reader.readElementText(QXmlStreamReader::IncludeChildElements), r});
        }
    }
    return pages;
}

// The pictures of a PDF, in the order drawn.
QList<QImage> pdfPictures(const QString &pdf)
{
    QTemporaryDir dir;
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("picture"))});
    process.waitForFinished(60000);
    QList<QImage> pictures;
    QStringList files = QDir(dir.path()).entryList({QStringLiteral("picture-*.png")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        pictures << QImage(dir.filePath(file)).convertToFormat(QImage::Format_RGB32);
    return pictures;
}

// All the words of a PDF, every page.
QString pdfAllText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// A site text of `length` characters in words of its own, the last one "Rimend".
const QString SiteEnd = QStringLiteral("Rimend");
QString siteOfLength(int length)
{
    QString site;
    for (int i = 1; site.size() + 8 + SiteEnd.size() <= length; ++i)
        site += QStringLiteral("Ridge%1 ").arg(i, 2, 10, QLatin1Char('0'));
    site += QString(length - site.size() - SiteEnd.size(), QLatin1Char('x')) + SiteEnd;
    return site;
}

// In the print dialog, as a user does it: Properties, the paper and the orientation, OK.
void choosePaper(QPrintDialog *dialog, const QString &paper, bool landscape)
{
    auto *properties = dialog->findChild<QAbstractButton *>(QStringLiteral("properties"));
    QVERIFY(properties);
    bool chosen = false;
    auto *timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [=, &chosen] {
        auto *page = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!page || page == dialog)
            return;
        timer->stop();
        timer->deleteLater();
        if (auto *sizes = page->findChild<QComboBox *>(QStringLiteral("pageSizeCombo")))
            sizes->setCurrentIndex(sizes->findText(paper, Qt::MatchStartsWith));
        if (auto *turn = page->findChild<QAbstractButton *>(landscape ? QStringLiteral("landscape")
                                                                      : QStringLiteral("portrait")))
            turn->click();
        chosen = true;
        page->accept();
    });
    timer->start();
    properties->click();
    QVERIFY(chosen);
}

// In the print dialog, as a user does it: "Print to File (PDF)", the file's name, and Yes
// when the dialog asks whether to overwrite the file.
void choosePrintToFile(QPrintDialog *dialog, const QString &file)
{
    auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
    QVERIFY(printers);
    const int toFile = printers->findText(QStringLiteral("Print to File (PDF)"));
    QVERIFY(toFile >= 0);
    printers->setCurrentIndex(toFile);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
    QVERIFY(name);
    name->setText(file);
    if (QFileInfo::exists(file))
        whenShown<QMessageBox>([](QMessageBox *question) { question->button(QMessageBox::Yes)->click(); });
}

// The longest the event loop went without turning, in milliseconds, while it ran for `ms`:
// the largest gap between the ticks of a timer due every 50 ms.
qint64 longestStall(int ms)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    QTest::qWait(ms);
    return std::max(longest, clock.elapsed() - last);
}

// A copy of a built example inventory with `plots` plots (its first ones, or its own
// repeated under new numbers) and a site of its own.
QString exampleCopy(TestProgramFolder &folder, const QString &example, const QString &name, int plots,
                    const QString &site)
{
    const QString path = folder.file(QStringLiteral("Data/") + name);
    if (!QFile::copy(TestProgramFolder::builtFile(example), path))
        return {};
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Connection db;
    db.open(path);
    QStringList columns;
    for (QSqlQuery q = db.exec(QStringLiteral("PRAGMA table_info(Plot)")); q.next();)
        if (q.value(1).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
            columns << QLatin1Char('"') + q.value(1).toString() + QLatin1Char('"');
    const QList<QVariant> ids = [&] {
        QList<QVariant> list;
        for (QSqlQuery q = db.exec(QStringLiteral("SELECT ID FROM Plot ORDER BY PlotNumber")); q.next();)
            list << q.value(0);
        return list;
    }();
    for (qsizetype i = ids.size(); i < plots; ++i) {
        const qint64 id = db.exec(QStringLiteral("INSERT INTO Plot (%1) SELECT %1 FROM Plot WHERE ID = ?")
                                          .arg(columns.join(u',')),
                                  {ids[i % ids.size()]})
                                  .lastInsertId()
                                  .toLongLong();
        db.exec(QStringLiteral("UPDATE Plot SET PlotNumber = (SELECT max(PlotNumber) FROM Plot) + 1 WHERE ID = ?"), {id});
    }
    db.exec(QStringLiteral("DELETE FROM Plot WHERE ID NOT IN (SELECT ID FROM Plot ORDER BY PlotNumber LIMIT ?)"), {plots});
    db.exec(QStringLiteral("DELETE FROM Material3Plus WHERE PlotID NOT IN (SELECT ID FROM Plot)"));
    db.exec(QStringLiteral("UPDATE InventoryArea SET LocationName = ?"), {site});
    return path;
}

bool openInventory(MainWindowFixture &f, InventoryKind kind, const QString &path)
{
    f.folder.dialogs.queueAnswer(MsgAnswer::No);   // "Save Changes?"
    f.folder.dialogs.queueFile(path);
    (kind == InventoryKind::PlanarIntercept ? f.window().mnuOpen : f.window().mnuOpenPhoto)->trigger();
    return f.state().gInventoryFile == path;
}

// The texts the main window's status line shows, one for each change, with their colour,
// looked at every 20 ms while the test waits.
class StatusTrail {
public:
    explicit StatusTrail(QLabel *line)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, line] {
            const QString text = line->text();
            const bool red = line->styleSheet().contains(QLatin1String("#ff0000"));
            if (texts.isEmpty() || texts.last() != text || redOnes.last() != red) {
                texts << text;
                redOnes << red;
            }
        });
        m_timer.start(20);
    }
    QStringList texts;
    QList<bool> redOnes;

private:
    QTimer m_timer;
};

// Reports > Print Statistical Graphs with the print dialog accepted.
void printStatisticalGraphs(MainWindowFixture &f)
{
    whenShown<QPrintDialog>([](QPrintDialog *dialog) { dialog->accept(); });
    f.window().mnuGraphsStats->trigger();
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
    // What the queue's printer last said, as lpstat tells it.
    QString printerMessage(const QString &queue)
    {
        QString out;
        cups->tool(QStringLiteral("lpstat"), {QStringLiteral("-l"), QStringLiteral("-p"), queue}, &out);
        return out.section(QLatin1Char('\n'), 1, 1).trimmed();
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
        for (const auto &[queue, margin] :
             {std::pair{"Plain", 0}, {"Margin12", 12}, {"Margin18", 18}, {"Margin36", 36}, {"Margin72", 72}})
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
        QTRY_COMPARE_WITH_TIMEOUT(again.statuses.last(), PrintingComplete, PrintedWithinMs);
        QCOMPARE(again.statuses.first(), QStringLiteral("Printing graph"));
        QCOMPARE(again.statuses.count(PrintingComplete), 1);
        QVERIFY(cups->waitForCompleted(queue, 1));
        QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
    }

    // A job the queue does not print at once is never reported as complete: the command
    // ends at once, saying the job waits or is in progress, and the status then follows
    // what the print system says of it: stopped or held by the queue, still in progress
    // with the printer's reason while the printer cannot be reached, or, when the print
    // system gives it up seconds later, a failure naming the printer and the cause.
    void jobIsReportedAsThePrintSystemSays_data()
    {
        QTest::addColumn<QString>("device");   // empty: the file the queue writes
        QTest::addColumn<QString>("option");   // of the queue, set with lpadmin -o
        QTest::addColumn<QString>("says");     // what the status comes to say (a pattern)
        QTest::addColumn<bool>("failure");
        QTest::addColumn<bool>("stillWaiting");   // the job is still in the queue then
        const QString unopenable = QStringLiteral("file:///nonexistent-folder/sheet.ps");
        const QString stopped = QStringLiteral("^Stopped in the queue of the printer \"Quirky\", which could not print it");
        const QString abortFailed = QStringLiteral("printer-error-policy=abort-job");
        QTest::newRow("output cannot be opened") << unopenable << "" << stopped << false << true;
        QTest::newRow("output cannot be opened, queue aborts failed jobs") << unopenable << abortFailed << stopped << false << true;
        QTest::newRow("queue holds every job")
                << "" << "job-hold-until-default=indefinite" << "^Held in the queue of the printer \"Quirky\"" << false << true;
        QTest::newRow("printer cannot be reached")
                << "socket://127.0.0.1:9" << "" << "^Print job \\d+ on \"Quirky\" is in progress: " << false << true;
        QTest::newRow("print system gives the job up after 6 s")
                << PrivateCups::droppingDevice(6) << abortFailed
                << "^Nothing was printed on the printer \"Quirky\"\\. The print system gave the job up "
                   "\\(The printer lost its connection\\.\\)\\.$"
                << true << false;
    }
    void jobIsReportedAsThePrintSystemSays()
    {
        needCups();
        QFETCH(QString, device);
        QFETCH(QString, option);
        QFETCH(QString, says);
        QFETCH(bool, failure);
        QFETCH(bool, stillWaiting);
        const QString queue = QStringLiteral("Quirky");
        QString error;
        QVERIFY2(cups->addQueue(queue, 12, &error, device), qPrintable(error));
        if (!option.isEmpty())
            QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-o"), option}));
        makeDefault(queue);
        // A job of an earlier row's queue of this name may still be ending: count only
        // this row's.
        const QList<int> earlier = cups->completedJobs(queue) + cups->waitingJobs(queue);
        const auto thisRows = [&](QList<int> jobs) {
            jobs.removeIf([&](int job) { return earlier.contains(job); });
            return jobs;
        };

        SheetRun run;
        QVERIFY2(run.print(), qPrintable(run.error));
        QVERIFY(run.error.isEmpty());
        // The command's last word, before anything could become of the job.
        QCOMPARE(run.statuses.size(), 2);
        const QString atTheEnd = run.statuses.last();
        qInfo("when the command ended: %s", qPrintable(atTheEnd));
        if (failure)
            QVERIFY2(QRegularExpression(QStringLiteral("^Print job \\d+ on \"Quirky\" is (waiting|in progress)"))
                             .match(atTheEnd).hasMatch(),
                     qPrintable(atTheEnd));
        const QRegularExpression pattern(says);
        QTRY_VERIFY2_WITH_TIMEOUT(pattern.match(run.statuses.last()).hasMatch(),
                                  qPrintable(run.statuses.join(QStringLiteral(" | "))), 40000);
        qInfo("then: %s", qPrintable(run.statuses.mid(2).join(QStringLiteral(" | "))));
        QCOMPARE(run.failures, failure ? QStringList{run.statuses.last()} : QStringList());
        if (QTest::currentDataTag() == QByteArrayLiteral("printer cannot be reached")) {
            // Still so once the printer's attempts have said why, with its words.
            QTest::qWait(10000);
            const QString status = run.statuses.last();
            QVERIFY2(pattern.match(status).hasMatch() && status.endsWith(u' ' + printerMessage(queue)), qPrintable(status));
        }
        QVERIFY2(!run.statuses.contains(PrintingComplete), qPrintable(run.statuses.join(QStringLiteral(" | "))));
        QCOMPARE(thisRows(cups->waitingJobs(queue)).size(), stillWaiting ? 1 : 0);
        QCOMPARE(thisRows(cups->completedJobs(queue)).size(), stillWaiting ? 0 : 1);
        QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
    }

    // A stopped queue takes the sheet and keeps it: the status says where it waits and
    // why, not that printing is complete; it prints once the queue is started again, and
    // the status says so then.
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
        QTRY_COMPARE_WITH_TIMEOUT(run.statuses.last(), PrintingComplete, PrintedWithinMs);
        QVERIFY(cups->waitForCompleted(queue, 1));
        QVERIFY(QFileInfo(cups->printedFile(queue)).size() > 0);
        QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
    }

    // In the main window: the command leaves the window at once with the job not over;
    // a job the print system gives up seconds later turns the status line red and is told
    // in a message naming the printer and the cause; a window closed while its job waits
    // tells nothing more of it, whatever becomes of it.
    void windowToldOfTheJobLater_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("closeWhileWaiting");
        QTest::newRow("print system gives the job up after 6 s") << PrivateCups::droppingDevice(6) << false;
        QTest::newRow("window closed while the printer cannot be reached") << "socket://127.0.0.1:9" << true;
    }
    void windowToldOfTheJobLater()
    {
        needCups();
        QFETCH(QString, device);
        QFETCH(bool, closeWhileWaiting);
        const QString queue = QStringLiteral("Faraway");
        QString error;
        QVERIFY2(cups->addQueue(queue, 12, &error, device), qPrintable(error));
        QVERIFY(cups->tool(QStringLiteral("lpadmin"),
                           {QStringLiteral("-p"), queue, QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job")}));
        makeDefault(queue);
        {
            MainWindowFixture f;
            QVERIFY(f.showAndActivate());
            const QString inventory = exampleCopy(f.folder, QStringLiteral("PIExample.ki3"), QStringLiteral("Sheet.ki3"), 3,
                                                  QStringLiteral("Juniper Flat"));
            QVERIFY(openInventory(f, InventoryKind::PlanarIntercept, inventory));
            f.folder.dialogs.clearShown();
            StatusTrail trail(f.window().lblStatus);
            whenShown<QPrintDialog>([](QPrintDialog *dialog) { dialog->accept(); });
            f.window().mnuGraphsLoading->trigger();
            const QString atTheEnd = f.window().lblStatus->text();
            qInfo("when the command ended: %s", qPrintable(atTheEnd));
            QVERIFY2(QRegularExpression(QStringLiteral("^Print job \\d+ on \"Faraway\" is (waiting|in progress)"))
                             .match(atTheEnd).hasMatch(),
                     qPrintable(atTheEnd));
            if (closeWhileWaiting) {
                QTRY_VERIFY_WITH_TIMEOUT(f.window().lblStatus->text().contains(QLatin1String("in progress")), 20000);
                f.folder.dialogs.queueAnswer(MsgAnswer::No);   // "Save Changes?"
                QVERIFY(f.window().close());
                // Its job is cancelled: nobody is told.
                QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
                QTest::qWait(3000);
                QCOMPARE(f.folder.dialogs.messages(), QStringList{QStringLiteral("Save Changes?")});
                QVERIFY2(trail.texts.last().contains(QLatin1String("in progress")), qPrintable(trail.texts.last()));
            } else {
                const QString failure = QStringLiteral("Nothing was printed on the printer \"Faraway\". The print system "
                                                       "gave the job up (The printer lost its connection.).");
                QTRY_COMPARE_WITH_TIMEOUT(f.window().lblStatus->text(), failure, 40000);
                QTest::qWait(100);
                QVERIFY(trail.redOnes.last());
                QCOMPARE(f.folder.dialogs.messages(),
                         QStringList{QStringLiteral("Error while printing graphs:\r") + failure});
            }
            qInfo("%s", qPrintable(trail.texts.join(QStringLiteral(" | "))));
            QVERIFY(!trail.texts.contains(PrintingComplete));
        }
        if (!closeWhileWaiting)
            QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
    }

    // A job followed while its print system answers nothing (the scheduler frozen) never
    // holds the window: the event loop goes on turning, as it does when the window is
    // closed then; once the print system answers again the job is followed to its end.
    void followingNeverHoldsTheWindow_data()
    {
        QTest::addColumn<QString>("device");     // empty: the file the queue writes
        QTest::addColumn<bool>("queueStopped");  // the job waits in a stopped queue
        QTest::addColumn<bool>("closeWhileFrozen");
        QTest::addColumn<QString>("says");       // what the status comes to say once it answers
        QTest::newRow("job waiting in a stopped queue") << "" << true << false << "Printing complete";
        QTest::newRow("job in progress, printer not reached")
                << "socket://127.0.0.1:9" << false << false << "The job was cancelled";
        QTest::newRow("window closed while the print system is frozen")
                << "socket://127.0.0.1:9" << false << true << "";
    }
    void followingNeverHoldsTheWindow()
    {
        needCups();
        QFETCH(QString, device);
        QFETCH(bool, queueStopped);
        QFETCH(bool, closeWhileFrozen);
        QFETCH(QString, says);
        const QString queue = QStringLiteral("Frozen");
        QString error;
        QVERIFY2(cups->addQueue(queue, 12, &error, device), qPrintable(error));
        makeDefault(queue);
        if (queueStopped)
            QVERIFY(cups->tool(QStringLiteral("cupsdisable"), {queue}));

        auto run = std::make_unique<SheetRun>();
        QVERIFY2(run->print(), qPrintable(run->error));
        QVERIFY2(run->statuses.last() != PrintingComplete, qPrintable(run->statuses.last()));
        QTest::qWait(1500);   // the job is followed: asked about every second
        cups->pause();
        const qint64 stall = longestStall(3000);
        qint64 closing = 0;
        if (closeWhileFrozen) {
            QElapsedTimer clock;
            clock.start();
            run.reset();
            closing = clock.elapsed();
        }
        cups->resume();
        qInfo("longest stall %lld ms, closing %lld ms", stall, closing);
        QVERIFY2(stall < 2000, qPrintable(QStringLiteral("the window took no input for %1 ms").arg(stall)));
        QVERIFY2(closing < 2000, qPrintable(QStringLiteral("closing took %1 ms").arg(closing)));
        if (run) {
            if (queueStopped)
                QVERIFY(cups->tool(QStringLiteral("cupsenable"), {queue}));
            else
                QVERIFY(cups->tool(QStringLiteral("cancel"), {QStringLiteral("-a"), queue}));
            QTRY_VERIFY2_WITH_TIMEOUT(run->statuses.last().contains(says),
                                      qPrintable(run->statuses.join(QStringLiteral(" | "))), PrintedWithinMs);
            QVERIFY(!run->statuses.mid(2).contains(QString()));
        }
        QVERIFY(cups->tool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
    }

    // "Print to File (PDF)" in the print dialog onto a disk with no room for the sheet:
    // the sheet the file held stays whole and the failure is told with its cause, never
    // "Printing complete"; with room again the file holds the new sheet.
    void printToFileKeepsAWholeFile_data()
    {
        QTest::addColumn<QString>("onto");
        QTest::addColumn<QString>("cause");
        QTest::newRow("a full disk") << "full disk" << "the disk is full";
        QTest::newRow("a file-size limit") << "size limit" << "was cut short";
        QTest::newRow("/dev/full") << "/dev/full" << "the disk is full";
    }
    void printToFileKeepsAWholeFile()
    {
        needCups();
        QFETCH(QString, onto);
        QFETCH(QString, cause);
        makeDefault(QStringLiteral("Plain"));
        QTemporaryDir dir;
        std::optional<SmallFileSystem> disk;
        QString file = dir.filePath(QStringLiteral("sheet.pdf"));
        if (onto == QLatin1String("full disk")) {
            disk.emplace(dir.filePath(QStringLiteral("small")));
            if (!disk->mounted())
                QSKIP(qPrintable(disk->whyNot()));
            file = disk->file(QStringLiteral("sheet.pdf"));
        } else if (onto == QLatin1String("/dev/full")) {
            file = onto;
        }
        const auto printToFile = [&](SheetRun &run) {
            return run.print([&] { choosePrintToFile(qobject_cast<QPrintDialog *>(QApplication::activeModalWidget()), file); });
        };
        QByteArray before;
        if (onto != QLatin1String("/dev/full")) {
            SheetRun first;
            QVERIFY2(printToFile(first), qPrintable(first.error));
            QCOMPARE(first.statuses.last(), PrintingComplete);
            QVERIFY(firstWord(pdfWords(file), QStringLiteral("Kavelry")).isValid());
            QFile written(file);
            QVERIFY(written.open(QIODevice::ReadOnly));
            before = written.readAll();
        }

        SheetRun run;
        run.setSite(QStringLiteral("Second Sheet"));
        bool printed = false;
        {
            std::optional<FileSizeLimit> limit;
            if (disk)
                QVERIFY(disk->fill());
            else if (onto == QLatin1String("size limit"))
                limit.emplace(rlim_t(before.size() / 2));
            printed = printToFile(run);
        }
        qInfo("%s", qPrintable(run.error));
        QVERIFY(!printed);
        QCOMPARE(run.statuses, QStringList({QStringLiteral("Printing graph"), QString()}));
        QVERIFY2(run.error.contains(cause), qPrintable(run.error));
        QVERIFY2(run.error.contains(QLatin1Char('"') + file + QLatin1Char('"')), qPrintable(run.error));
        if (onto == QLatin1String("/dev/full")) {
            struct stat device;
            QVERIFY(::stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode));
            return;
        }
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY2(kept.readAll() == before, "the sheet the file held was not kept");
        // Nothing beside it either.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (disk ? QStringList{QStringLiteral("filler")} : QStringList()) + QStringList{QStringLiteral("sheet.pdf")});

        if (disk)
            disk->makeRoom();
        SheetRun again;
        again.setSite(QStringLiteral("Second Sheet"));
        QVERIFY2(printToFile(again), qPrintable(again.error));
        QCOMPARE(again.statuses.last(), PrintingComplete);
        QVERIFY(firstWord(pdfWords(file), QStringLiteral("Second")).isValid());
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

    // Header, footer and every chart lie inside what the printer prints, the charts between
    // header and footer, on the paper and in the orientation chosen in the print dialog,
    // small paper too, however long the header grows: the charts shrink to the room left,
    // or go on to a further page, never below two thirds of what the page's width allows
    // (a page too short for that holds one chart as tall as it lets it be).
    void sheetStaysInsideWhatPrints_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("siteLength");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("landscape");
        for (const auto &[queue, margin] : {std::pair{"Plain", 0}, {"Margin36", 36}, {"Margin72", 72}})
            for (int length : {280, 420, 1200})
                for (const char *paper : {"Letter", "A4"})
                    for (bool landscape : {false, true})
                        QTest::addRow("%d pt, %d characters, %s %s", margin, length, paper,
                                      landscape ? "landscape" : "portrait")
                                << QString::fromLatin1(queue) << margin << length << QString::fromLatin1(paper)
                                << landscape;
        for (const char *paper : {"A6", "4 x 6"})
            for (bool landscape : {false, true})
                QTest::addRow("0 pt, 20 characters, %s %s", paper, landscape ? "landscape" : "portrait")
                        << "Plain" << 0 << 20 << QString::fromLatin1(paper) << landscape;
        QTest::addRow("36 pt, 100 characters, A6 portrait") << "Margin36" << 36 << 100 << "A6" << false;
    }
    void sheetStaysInsideWhatPrints()
    {
        needCups();
        QFETCH(QString, queue);
        QFETCH(int, margin);
        QFETCH(int, siteLength);
        QFETCH(QString, paper);
        QFETCH(bool, landscape);
        makeDefault(queue);
        const int before = cups->completedJobs(queue).size();
        SheetRun run;
        const QString site = siteOfLength(siteLength);
        run.setSite(site);
        whenShown<QPrintDialog>([&](QPrintDialog *dialog) {
            choosePaper(dialog, paper, landscape);
            dialog->accept();
        });
        QVERIFY2(run.command(), qPrintable(run.error));
        QTRY_COMPARE_WITH_TIMEOUT(run.statuses.last(), PrintingComplete, PrintedWithinMs);
        QVERIFY(cups->waitForCompleted(queue, before + 1));
        const QString job = cups->jobFile(cups->completedJobs(queue).last());

        const QHash<QString, QSizeF> sizes{{QStringLiteral("Letter"), QSizeF(612, 792)},
                                           {QStringLiteral("A4"), QSizeF(595, 842)},
                                           {QStringLiteral("A6"), QSizeF(298, 420)},
                                           {QStringLiteral("4 x 6"), QSizeF(288, 432)}};
        QSizeF paperSize = sizes.value(paper);
        if (landscape)
            paperSize.transpose();
        // A chart is 5 inches wide where the page between its margins (50 points, or the
        // printer's own when wider) is that wide.
        const double widest = std::min(360.0, paperSize.width() - 2 * std::max(50, margin));
        const QList<LaidOutPage> pages = pdfLayout(job);
        QVERIFY(!pages.isEmpty());
        qsizetype charts = 0;
        QStringList report;
        for (int p = 0; p < pages.size(); ++p) {
            const LaidOutPage &page = pages[p];
            report << QStringLiteral("page %1 %2x%3: %4 pictures").arg(p + 1).arg(page.size.width())
                              .arg(page.size.height()).arg(page.pictures.size());
            QVERIFY2(qAbs(page.size.width() - paperSize.width()) <= 1 && qAbs(page.size.height() - paperSize.height()) <= 1,
                     qPrintable(report.last()));
            // pdftohtml gives whole points.
            const QRectF printable = QRectF(QPointF(margin, margin), paperSize - QSizeF(2 * margin, 2 * margin))
                                             .adjusted(-1, -1, 1, 1);
            QRectF footer;
            QString pageText;
            for (const Word &text : page.texts) {
                pageText += text.text + u' ';
                QVERIFY2(printable.contains(text.box), qPrintable(QStringLiteral("page %1: \"%2\" at %3 outside %4")
                                                                       .arg(p + 1).arg(text.text, box(text.box), box(printable))));
                if (text.text.contains(QLatin1String("Page:")))
                    footer = text.box;
            }
            QVERIFY2(!footer.isNull(), qPrintable(QStringLiteral("no page number on page %1").arg(p + 1)));
            QVERIFY2(pageText.contains(SiteEnd), qPrintable(QStringLiteral("the site does not end on page %1").arg(p + 1)));
            for (const QRectF &picture : page.pictures) {
                ++charts;
                QVERIFY2(printable.contains(picture), qPrintable(QStringLiteral("page %1: chart at %2 outside %3")
                                                                     .arg(p + 1).arg(box(picture), box(printable))));
                QVERIFY2(picture.bottom() <= footer.top(), qPrintable(QStringLiteral("page %1: chart at %2 over the footer at %3")
                                                                          .arg(p + 1).arg(box(picture), box(footer))));
                for (const Word &text : page.texts)
                    QVERIFY2(!picture.adjusted(1, 1, -1, -1).intersects(text.box),
                             qPrintable(QStringLiteral("page %1: chart at %2 over \"%3\" at %4")
                                                .arg(p + 1).arg(box(picture), text.text, box(text.box))));
                // A page too short for that holds one chart, down to the footer's gap.
                const bool asTallAsThePage = page.pictures.size() == 1 && footer.top() - picture.bottom() < 12;
                QVERIFY2(picture.width() >= widest * 2 / 3 - 1 || asTallAsThePage,
                         qPrintable(QStringLiteral("page %1: chart at %2, the footer at %3").arg(p + 1).arg(box(picture), box(footer))));
            }
        }
        qInfo("%s", qPrintable(report.join(QStringLiteral("; "))));
        QCOMPARE(charts, 3);
    }

    // A sheet of statistics prints nothing of another inventory: a one-plot inventory
    // calculated after a twelve-plot one prints its own header and says that statistics
    // need two plots, with none of the twelve-plot inventory's charts.
    void statisticsOfAnotherInventoryNeverPrint_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("example");
        QTest::newRow("planar intercept") << int(InventoryKind::PlanarIntercept) << "PIExample.ki3";
        QTest::newRow("photo series") << int(InventoryKind::PhotoSeries) << "PSExample.kS3";
    }
    void statisticsOfAnotherInventoryNeverPrint()
    {
        needCups();
        QFETCH(int, kind);
        QFETCH(QString, example);
        const auto type = InventoryKind(kind);
        const QString queue = QStringLiteral("Plain");
        makeDefault(queue);
        MainWindowFixture f;
        QVERIFY(f.showAndActivate());
        const QString suffix = example.section(u'.', -1);
        const QString twelve = exampleCopy(f.folder, example, QStringLiteral("Twelve.") + suffix, 12,
                                           QStringLiteral("Twelveplot Rim"));
        const QString one = exampleCopy(f.folder, example, QStringLiteral("One.") + suffix, 1,
                                        QStringLiteral("Loneplot Flat"));
        QVERIFY(!twelve.isEmpty() && !one.isEmpty());

        QList<QString> jobs;
        for (const QString &inventory : {twelve, one}) {
            QVERIFY(openInventory(f, type, inventory));
            QCOMPARE(f.state().gRsPlot.recordCount(), inventory == twelve ? 12 : 1);
            const int before = cups->completedJobs(queue).size();
            printStatisticalGraphs(f);
            QTRY_COMPARE_WITH_TIMEOUT(f.window().lblStatus->text(), PrintingComplete, PrintedWithinMs);
            QVERIFY(!f.state().gNeedsCalc);
            QVERIFY(cups->waitForCompleted(queue, before + 1));
            jobs << cups->jobFile(cups->completedJobs(queue).last());
        }
        QCOMPARE(f.folder.dialogs.pendingAnswers(), 0);

        // The twelve plots' sheet: their three charts under their own header.
        const QList<QImage> twelveCharts = pdfPictures(jobs[0]);
        QCOMPARE(twelveCharts.size(), 3);
        QVERIFY(pdfAllText(jobs[0]).contains(QLatin1String("Twelveplot Rim")));
        // The one plot's sheet: none of those charts, its own header and the reason.
        const QList<QImage> oneCharts = pdfPictures(jobs[1]);
        for (const QImage &chart : oneCharts)
            QVERIFY2(!twelveCharts.contains(chart), "a chart of the twelve-plot inventory is on the one-plot sheet");
        QCOMPARE(oneCharts.size(), 0);
        const QString text = pdfAllText(jobs[1]);
        qInfo("%s", qPrintable(text.left(400)));
        QVERIFY2(text.contains(QLatin1String("Loneplot Flat")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("Twelveplot")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Statistics need at least two plots.")), qPrintable(text));
        QCOMPARE(pdfLayout(jobs[1]).size(), 1);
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
