/*
 * Runs whole standard-file imports into a test inventory and checks what is stored, asked, shown
 * and reported. A test writes a file through ImportFixture, queues the answers to the coming
 * questions, calls ImportStandardFile and then compares the outcome with the database, the
 * recordsets and the recorded window texts. Answers must be queued before the call, because the
 * questions come up inside it. Tests of a refused or failed import take their picture of the state
 * first and expect it back unchanged. The error-report layout is tested alone, without an
 * inventory.
 */
#include "ImportFixture.h"
#include "import/ImportErrorReport.h"
#include "import/ImportMessages.h"
#include "reports/ReportDocument.h"
#include "import/ImportStandardFile.h"
#include "inventory/Recordset.h"
#include "mainwin/AreaNotes.h"
#include "support/DateText.h"
#include "support/ScriptedDialogs.h"

#include <cmath>
#include <functional>

#include <QSqlRecord>
#include <QtTest>

using namespace brn;
using namespace importfile;

namespace {

// Asks the database and not a recordset, so the count is of rows really stored. A table name
// cannot be bound as a parameter, so it is joined to the text; pass literals only.
int count(ImportFixture &f, const QString &table)
{
    return f.state.gConnInventory.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// Every value the import stores, row by row, but the notes (which name the file).
QStringList storedRows(ImportFixture &f)
{
    // The ID columns are part of the text, so two inventories compare equal only when their rows
    // are numbered alike too. NULL and empty text both come out as an empty string and cannot be
    // told apart here.
    QStringList rows;
    for (const char *table : {"InventoryArea", "Plot", "Material3Plus"}) {
        QSqlQuery q = f.state.gConnInventory.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                if (q.record().fieldName(i) != QLatin1String("Notes"))
                    values << q.value(i).toString();
            rows << values.join(u'|');
        }
    }
    return rows;
}

const QString ExampleFile = QStringLiteral(BRN_SOURCE_DIR "/data/examples/StandardImport.txt");

}

class TestImportWrite : public QObject {
    Q_OBJECT
private slots:
    void writesAreaPlotsAndPieces();
    void lengthsAndSecondImport();
    void answers_data();
    void answers();
    void fileChangedDuringTheQuestion_data();
    void fileChangedDuringTheQuestion();
    void failureKeepsNothing();
    void progressEndsBeforeAnyMessage_data();
    void progressEndsBeforeAnyMessage();
    void badDateKeepsNothing();
    void exampleFileImportsCleanly();
    void lineEnds_data();
    void lineEnds();
    void badValueKeepsNothing_data();
    void badValueKeepsNothing();
    void errorReportRunsOverPages();
    void speciesPercentReadsItsLeadingNumber_data();
    void speciesPercentReadsItsLeadingNumber();
    void datesOfTheDesktop_data();
    void datesOfTheDesktop();
    void notesTypedStay_data();
    void notesTypedStay();
    void questionNamesTheStoredDate_data();
    void questionNamesTheStoredDate();
};

void TestImportWrite::writesAreaPlotsAndPieces()
{
    ImportFixture f;
    QVERIFY(f.ready);
    // The piece of plot 2 stands before that of plot 1, so a piece tied to its plot by order
    // instead of by number would land on the wrong one.
    const QString path = f.writeFile({header("0"), area(), plot("1"), plot("2"),
                                      diameters("2", "PSME", {"3.5", "0", "", "25.3"}), diameters("1", "ABCO", {"8"})});
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    RecordingReport report;
    QCOMPARE(ImportStandardFile(f.state, path, QStringLiteral("Standard"), report), ImportOutcome::Imported);
    QCOMPARE(f.dialogs.lastMessage(),
             QStringLiteral("Records checked and ready for import.\rInventory date: 15 June 2026\rDo you wish to add them? "));

    Recordset &a = f.state.gRsInventoryArea;
    QCOMPARE(a.value("LocationName").toString(), QStringLiteral("Deer Creek"));
    QCOMPARE(a.value("InventoryDate").toString(), QStringLiteral("2026-06-15"));
    QCOMPARE(a.value("AgeClass").toDouble(), 2.0);
    QCOMPARE(a.value("TrnsLen1_3").toDouble(), 12.0);
    // The file gives the letter code ABCO, and the store takes the numeric code as text, which
    // keeps its leading 0. A species left out is stored as "000" with a single blank for its name.
    QCOMPARE(a.value("Species1").toString(), QStringLiteral("015"));
    QCOMPARE(a.value("Species1Text").toString(), QStringLiteral("White fir"));
    QCOMPARE(a.value("Species3").toString(), QStringLiteral("000"));
    QCOMPARE(a.value("Species3Text").toString(), QStringLiteral(" "));
    QCOMPARE(a.value("Notes").toString(), QStringLiteral("Imported from file: ") + path);
    // The same row in the store, not only in the recordset.
    QCOMPARE(f.state.gConnInventory.scalar("SELECT Species2 FROM InventoryArea").toString(), QStringLiteral("202"));

    QCOMPARE(f.state.gRsPlot.recordCount(), 2);
    // Two plots were added, and the recordset stands on the first of them, not on the last one
    // written.
    QCOMPARE(f.state.gRsPlot.position(), 0);
    const QVariant plot2 = f.state.gConnInventory.scalar("SELECT ID FROM Plot WHERE PlotNumber = 2");
    // Ordered by ID the pieces come in the order they were written, so the first row is the one
    // for plot 2.
    QSqlQuery pieces = f.state.gConnInventory.exec(
        "SELECT PlotID, SpeciesCode, species, Dia1, Dia2, Dia3, Dia4, Len1 FROM Material3Plus ORDER BY ID");
    QVERIFY(pieces.next());
    QCOMPARE(pieces.value(0), plot2);
    QCOMPARE(pieces.value(1).toString(), QStringLiteral("202"));
    QCOMPARE(pieces.value(2).toString(), QStringLiteral("Douglas-fir"));
    // The file's 3.5 is stored as 4, while 25.3 further on keeps its decimal, so not every
    // diameter is rounded.
    QCOMPARE(pieces.value(3).toDouble(), 4.0);
    QCOMPARE(pieces.value(4).toDouble(), 0.0);
    // The blank third diameter is stored as 0, just like the 0 written out before it.
    QCOMPARE(pieces.value(5).toDouble(), 0.0);
    QCOMPARE(pieces.value(6).toDouble(), 25.3);
    // The header says that the file has no lengths, so the length column holds 0.
    QCOMPARE(pieces.value(7).toDouble(), 0.0);
    QVERIFY(pieces.next());
    QVERIFY(!pieces.next());
    QCOMPARE(count(f, "Material3Plus"), 2);   // no empty rows come with imported plots

    // The window follows the record; the calculation is pending.
    QCOMPARE(f.window->texts.value(AreaControl::AreaLocation), QStringLiteral("Deer Creek"));
    QCOMPARE(f.window->texts.value(AreaControl::Acres), QStringLiteral("12.5"));
    QCOMPARE(f.window->texts.value(AreaControl::SpPercent2), QStringLiteral("Douglas-fir"));
    QCOMPARE(f.window->texts.value(AreaControl::SpPercent3), QStringLiteral(" "));
    QCOMPARE(f.window->tips.value(AreaControl::SpPercent1), QStringLiteral("Species Code: ABCO"));
    QCOMPARE(f.window->texts.value(AreaControl::AgeClass), QStringLiteral("Fresh slash"));
    QVERIFY(f.state.gNeedsCalc);
    // The import has to leave this flag down when it ends, whatever it did with it while filling
    // the boxes.
    QVERIFY(!f.state.gSuppressChange);
}

void TestImportWrite::lengthsAndSecondImport()
{
    ImportFixture f;
    QVERIFY(f.ready);
    // An inventory that already holds plot 1: the file's pieces go to the file's own plot 1.
    f.state.gConnInventory.exec("INSERT INTO Plot (PlotNumber) VALUES (1)");
    // The row above went in by plain SQL, which the open recordset does not see until it is read
    // again.
    f.state.gRsPlot.requery();
    // The values are pairs of diameter and length: 8 with 12, then 9 with a blank length, which is
    // stored as 0.
    const QString path = f.writeFile({header("1"), area(), plot("1"), withLengths("1", "PSME", {"8", "12", "9", ""})});
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    f.dialogs.queueAnswer(MsgAnswer::Yes);   // the file's area values replace the inventory's
    RecordingReport report;
    QCOMPARE(ImportStandardFile(f.state, path, QStringLiteral("Standard"), report), ImportOutcome::Imported);
    QCOMPARE(f.state.gRsPlot.recordCount(), 2);
    // Both plots have the number 1, so the number cannot tell them apart. The file's plot was
    // added later and has the higher ID.
    const QVariant newest = f.state.gConnInventory.scalar("SELECT MAX(ID) FROM Plot");
    QSqlQuery pieces = f.state.gConnInventory.exec("SELECT PlotID, Dia1, Len1, Dia2, Len2 FROM Material3Plus");
    QVERIFY(pieces.next());
    QCOMPARE(pieces.value(0), newest);
    QCOMPARE(pieces.value(2).toDouble(), 12.0);
    QCOMPARE(pieces.value(3).toDouble(), 9.0);
    QCOMPARE(pieces.value(4).toDouble(), 0.0);
    // The box follows the 1 in the file's header.
    QCOMPARE(f.lensState(), QStringLiteral("1"));
}

void TestImportWrite::answers_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("reports");
    // The keys given to area() are field numbers counted from 1. Field 6 is the age class, and 7
    // is outside its range of 1 to 3.
    QTest::newRow("errors, view them") << QStringList{header(), area({{6, "7"}})} << int(MsgAnswer::Yes)
                                       << int(ImportOutcome::ErrorsShown) << 1;
    QTest::newRow("errors, do not view") << QStringList{header(), area({{6, "7"}})} << int(MsgAnswer::No)
                                         << int(ImportOutcome::ErrorsNotShown) << 0;
    QTest::newRow("clean, declined") << QStringList{header("1"), area(), plot("1")} << int(MsgAnswer::No)
                                     << int(ImportOutcome::Declined) << 0;
    QTest::newRow("clean without lengths, declined") << QStringList{header("0"), area(), plot("1")} << int(MsgAnswer::No)
                                                     << int(ImportOutcome::Declined) << 0;
    // A bad header ends the import with its own outcome: no error report is printed, even with a
    // Yes waiting in the queue.
    QTest::newRow("header rejected") << QStringList{"KVL,XYZ,03.01,0", area()} << int(MsgAnswer::Yes)
                                     << int(ImportOutcome::HeaderRejected) << 0;
    // 1e400 is more than a double can hold. The 1e20 of the next row does fit in one, so that row
    // needs a limit of the slope's own to be refused.
    QTest::newRow("slope beyond any number") << QStringList{header(), area(), "2,1,1e400,1,2,3,0.5,0.7,5,3,2,0.3,0.4"}
                                             << int(MsgAnswer::No) << int(ImportOutcome::ErrorsNotShown) << 0;
    QTest::newRow("slope beyond the grid") << QStringList{header(), area(), "2,1,1e20,1,2,3,0.5,0.7,5,3,2,0.3,0.4"}
                                           << int(MsgAnswer::No) << int(ImportOutcome::ErrorsNotShown) << 0;
}

void TestImportWrite::answers()
{
    QFETCH(QStringList, lines);
    QFETCH(int, answer);
    QFETCH(int, outcome);
    QFETCH(int, reports);
    ImportFixture f;
    QVERIFY(f.ready);
    // Cleared first, so that a true at the end could only come from the import.
    f.state.gNeedsCalc = false;
    // An inventory whose pieces carry lengths: its window stays as it is, the box included.
    f.window->texts[AreaControl::ThreePlusLens] = QStringLiteral("1");
    const QHash<AreaControl, QString> window = f.window->texts;
    const QString path = f.writeFile(lines);
    f.dialogs.queueAnswer(MsgAnswer(answer));
    RecordingReport report;
    QCOMPARE(int(ImportStandardFile(f.state, path, QStringLiteral("Standard"), report)), outcome);
    QCOMPARE(report.reports.size(), reports);
    if (reports) {
        QCOMPARE(f.dialogs.lastMessage(), ImportText::ErrorsFound);
        const QString text = report.reports.first();
        // The title ends in the date of the run, which changes, so only the text before it and the
        // text after it are compared. The two CR leave an empty line between title and errors.
        QVERIFY(text.startsWith(QStringLiteral("Error Report for Import File: ") + path + QStringLiteral(", Date: ")));
        QVERIFY(text.endsWith(QStringLiteral("\r\rLine 2: Record Type 1 - Age Class must be 1,2, or 3")));
    }
    // These checks hold for all rows: whether the import was refused, declined or stopped at the
    // header, it wrote nothing.
    QCOMPARE(count(f, "Plot"), 0);
    QVERIFY(!f.state.gConnInventory.scalar("SELECT Notes FROM InventoryArea").toString().startsWith("Imported"));
    QVERIFY(!f.state.gNeedsCalc);
    QVERIFY(f.window->texts == window);
}

namespace {

// Runs a step while the "ready for import?" question is up, as another program might.
class QuestionStep : public ScriptedDialogs {
public:
    // May be left empty, and then the question is answered as usual. It runs each time the
    // question comes up, not just the first.
    std::function<void()> whileAsked;

protected:
    MsgAnswer showMessage(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title) override
    {
        // Only the start of the text is compared, because the inventory date may follow it. The
        // step runs before the answer is given, which places it after the check of the file and
        // before the write.
        if (text.startsWith(QStringLiteral("Records checked and ready for import.")) && whileAsked)
            whileAsked();
        // The base class still records the message and takes the queued answer, so the tests can
        // look at both as usual.
        return ScriptedDialogs::showMessage(text, buttons, icon, title);
    }
};

}

void TestImportWrite::fileChangedDuringTheQuestion_data()
{
    QTest::addColumn<QStringList>("changedTo");   // empty: the file is removed
    QTest::newRow("values the check refuses") << QStringList{header(), area(), "2,1,steep,1,2,3,0.5,0.7,5,3,2,0.3,0.4",
                                                             diameters("1", "NOPE", {"-8"})};
    QTest::newRow("more plots") << QStringList{header(), area(), plot("1"), plot("2"), plot("3")};
    // A list with one empty string is not an empty list, so this row rewrites the file, while the
    // next one deletes it.
    QTest::newRow("emptied") << QStringList{QString()};
    QTest::newRow("removed") << QStringList{};
}

void TestImportWrite::fileChangedDuringTheQuestion()
{
    QFETCH(QStringList, changedTo);
    QuestionStep dialogs;   // outlives the fixture that uses it
    ImportFixture f;
    QVERIFY(f.ready);
    const QString path = f.writeFile({header(), area(), plot("1"), diameters("1", "PSME", {"8"})});
    dialogs.queueAnswer(MsgAnswer::Yes);
    // The lambda holds references to locals of this test, which is fine because it is called only
    // inside ImportStandardFile below. A QVERIFY that fails in it leaves just the lambda, but the
    // test still counts as failed.
    dialogs.whileAsked = [&] {
        if (changedTo.isEmpty())
            QVERIFY(QFile::remove(path));
        else
            f.writeFile(changedTo);
    };
    // From here on the fixture's own dialogs are out of use, so the answer had to be queued on
    // this object.
    f.state.dialogs = &dialogs;
    RecordingReport report;
    // Even with the file gone the import succeeds, so the write cannot depend on opening it a
    // second time.
    QCOMPARE(ImportStandardFile(f.state, path, QStringLiteral("Standard"), report), ImportOutcome::Imported);
    // What was checked is what went in.
    QCOMPARE(count(f, "Plot"), 1);
    // 10 is the slope in the file as it was checked; one of the rows has put "steep" in its place
    // by now.
    QCOMPARE(f.state.gConnInventory.scalar("SELECT TrnsSlope FROM Plot").toDouble(), 10.0);
    QSqlQuery pieces = f.state.gConnInventory.exec("SELECT SpeciesCode, Dia1 FROM Material3Plus");
    QVERIFY(pieces.next());
    QCOMPARE(pieces.value(0).toString(), QStringLiteral("202"));
    QCOMPARE(pieces.value(1).toDouble(), 8.0);
    QVERIFY(!pieces.next());
}

void TestImportWrite::failureKeepsNothing()
{
    ImportFixture f;
    QVERIFY(f.ready);
    f.state.gNeedsCalc = false;
    f.window->texts[AreaControl::ThreePlusLens] = QStringLiteral("1");
    const QHash<AreaControl, QString> window = f.window->texts;
    // The store refuses one piece row, after the area record and two plots are written.
    f.state.gConnInventory.exec("CREATE TRIGGER refuse BEFORE INSERT ON Material3Plus WHEN NEW.Dia1 = 77 "
                                "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    // RAISE(ABORT) in SQLite undoes just the refused INSERT and leaves the transaction open. The
    // rows before it go away only if the import rolls back itself.
    const QString path = f.writeFile({header(), area(), plot("1"), plot("2"), diameters("1", "PSME", {"8"}),
                                      diameters("2", "PSME", {"77"})});
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    f.dialogs.queueAnswer(MsgAnswer::Yes);   // the file's values replace the ticked log lengths
    RecordingReport report;
    QCOMPARE(ImportStandardFile(f.state, path, QStringLiteral("Standard"), report), ImportOutcome::Failed);
    const QString message = f.dialogs.lastMessage();
    // Records are counted by line: the header is 1, the area 2, the plots 3 and 4, the pieces 5
    // and 6. The piece with 77 is the sixth.
    QVERIFY2(message.startsWith(QStringLiteral("Error reading record  6, import stopped\r")), qPrintable(message));
    QVERIFY(message.endsWith(QStringLiteral("disk trouble")));
    QCOMPARE(f.dialogs.shown().last().icon, MsgIcon::Critical);
    QCOMPARE(count(f, "Plot"), 0);
    // The piece with diameter 8 had already been accepted, so 0 here means that the whole write
    // was undone and not just its last step.
    QCOMPARE(count(f, "Material3Plus"), 0);
    QVERIFY(f.state.gConnInventory.scalar("SELECT LocationName FROM InventoryArea").toString() != QStringLiteral("Deer Creek"));
    // The recordsets show the store again.
    QCOMPARE(f.state.gRsPlot.recordCount(), 0);
    QVERIFY(!f.state.gRsInventoryArea.value("Notes").toString().startsWith("Imported"));
    QVERIFY(!f.state.gNeedsCalc);
    QVERIFY(f.window->texts == window);   // the log-lengths box too
}

namespace {

// What the write told of its progress, and how many message boxes were up when it stopped.
class RecordingProgress : public ImportProgress {
public:
    // Keeps a reference, so the dialogs must live longer than this object.
    explicit RecordingProgress(const ScriptedDialogs &dialogs) : m_dialogs(dialogs) {}
    void writing(qint64 done, qint64 total) override { steps << QPair<qint64, qint64>(done, total); }
    // The number of boxes shown so far dates the call: 1 means that the question had been up but
    // no error message yet.
    void stopped() override { boxesAtStop << m_dialogs.shown().size(); }
    QList<QPair<qint64, qint64>> steps;
    // Gets one entry per call, so comparing the whole list also proves that the stop was told
    // exactly once.
    QList<qsizetype> boxesAtStop;

private:
    const ScriptedDialogs &m_dialogs;
};

}

// The write tells its progress record by record, from 0 to all, and that it stopped before
// the read-error message of a write that failed.
void TestImportWrite::progressEndsBeforeAnyMessage_data()
{
    QTest::addColumn<QString>("secondDiameter");
    QTest::addColumn<int>("lastDone");    // of the 4 records after the area record
    QTest::addColumn<int>("boxes");       // in the end
    QTest::newRow("written") << "9" << 4 << 1;
    // Three of the four records are done when the last is refused. The second box is the
    // read-error message after the question.
    QTest::newRow("the last piece refused") << "77" << 3 << 2;
}

void TestImportWrite::progressEndsBeforeAnyMessage()
{
    QFETCH(QString, secondDiameter);
    QFETCH(int, lastDone);
    QFETCH(int, boxes);
    ImportFixture f;
    QVERIFY(f.ready);
    f.state.gConnInventory.exec("CREATE TRIGGER refuse BEFORE INSERT ON Material3Plus WHEN NEW.Dia1 = 77 "
                                "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    // The two plots and two pieces are the 4 records counted; the header and the area record are
    // not among them.
    const QString path = f.writeFile({header("0"), area(), plot("1"), plot("2"), diameters("1", "PSME", {"8"}),
                                      diameters("2", "PSME", {secondDiameter})});
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    RecordingProgress progress(f.dialogs);
    RecordingReport report;
    ImportStandardFile(f.state, path, QStringLiteral("Standard"), report, &progress);
    QCOMPARE(progress.steps.first(), (QPair<qint64, qint64>(0, 4)));
    QCOMPARE(progress.steps.last(), (QPair<qint64, qint64>(lastDone, 4)));
    // Each step is one more than the last, so none is skipped or told twice. With 0 at the start
    // and 4 at the end, a full write tells five steps.
    for (qsizetype i = 1; i < progress.steps.size(); ++i)
        QCOMPARE(progress.steps[i].first, progress.steps[i - 1].first + 1);
    QCOMPARE(progress.boxesAtStop, (QList<qsizetype>{1}));   // after the question, before any other
    QCOMPARE(f.dialogs.shown().size(), boxes);
}

void TestImportWrite::badDateKeepsNothing()
{
    ImportFixture f;
    QVERIFY(f.ready);
    // Field 4 is the inventory date. Left empty it does not count as an error of the check: the
    // import goes on to the write and fails there, at record 2, the area record.
    const QString path = f.writeFile({header(), area({{4, ""}}), plot("1")});
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    RecordingReport report;
    QCOMPARE(ImportStandardFile(f.state, path, QStringLiteral("Standard"), report), ImportOutcome::Failed);
    QVERIFY(f.dialogs.lastMessage().startsWith(QStringLiteral("Error reading record  2, import stopped\r13 - ")));
    QCOMPARE(count(f, "Plot"), 0);
}

void TestImportWrite::exampleFileImportsCleanly()
{
    ImportFixture f;
    QVERIFY(f.ready);
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    RecordingReport report;
    QCOMPARE(ImportStandardFile(f.state, ExampleFile, QStringLiteral("Standard"), report), ImportOutcome::Imported);
    // Compared with the text function itself, so this row follows its wording. The date is the one
    // in the example file.
    QCOMPARE(f.dialogs.lastMessage(), ImportText::ReadyToAdd(QDate(2026, 6, 15)));
    QCOMPARE(count(f, "Plot"), 3);
    // Joined through the plot number, because the ID of a plot is given by the store and does not
    // stand in the file.
    QCOMPARE(f.state.gConnInventory.scalar("SELECT COUNT(*) FROM Material3Plus m JOIN Plot p ON p.ID = m.PlotID "
                                           "WHERE p.PlotNumber = 1").toInt(), 2);
    QCOMPARE(f.lensState(), QStringLiteral("1"));
}

// The example file (CR LF) rewritten with other line ends stores exactly what it stores.
void TestImportWrite::lineEnds_data()
{
    QTest::addColumn<QList<QByteArray>>("breaks");   // taken in turn, line after line
    QTest::addColumn<bool>("breakAtEnd");
    QTest::newRow("LF") << QList<QByteArray>{"\n"} << true;
    QTest::newRow("LF, none after the last line") << QList<QByteArray>{"\n"} << false;
    QTest::newRow("CR") << QList<QByteArray>{"\r"} << true;
    QTest::newRow("CR LF") << QList<QByteArray>{"\r\n"} << false;
    // Taken in turn by line: the first ends in LF, the second in CR LF, the third in CR, the
    // fourth in LF again.
    QTest::newRow("mixed") << QList<QByteArray>{"\n", "\r\n", "\r"} << true;
}

void TestImportWrite::lineEnds()
{
    QFETCH(QList<QByteArray>, breaks);
    QFETCH(bool, breakAtEnd);
    QFile example(ExampleFile);
    QVERIFY(example.open(QIODevice::ReadOnly));
    const QByteArray shipped = example.readAll();
    // The chop below takes two bytes off without looking, so the file must really end in CR LF.
    QVERIFY(shipped.endsWith("\r\n"));
    // Without the chop, the split would add an empty element after the last LF and the rewritten
    // file would gain a line.
    const QList<QByteArray> lines = shipped.chopped(2).split('\n');
    QByteArray rewritten;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Splitting at LF leaves the CR on each line but the last, which lost its own in the chop.
        // This makes sure that the example has CR LF throughout; otherwise the rewriting would
        // start from mixed line ends.
        QVERIFY(lines[i].endsWith('\r') == (i + 1 < lines.size()));
        rewritten += i + 1 < lines.size() ? lines[i].chopped(1) : lines[i];
        if (i + 1 < lines.size() || breakAtEnd)
            rewritten += breaks.at(i % breaks.size());
    }

    // Two inventories, so that the import of the example file serves as the measure for the
    // rewritten one.
    ImportFixture shippedImport;
    ImportFixture f;
    QVERIFY(shippedImport.ready && f.ready);
    RecordingReport report;
    shippedImport.dialogs.queueAnswer(MsgAnswer::Yes);
    QCOMPARE(ImportStandardFile(shippedImport.state, ExampleFile, QStringLiteral("Standard"), report), ImportOutcome::Imported);
    QFile out(f.file(QStringLiteral("rewritten.txt")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(rewritten);
    // The import opens the file by its name, so the bytes must have left this object's buffer
    // first.
    out.close();
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    QCOMPARE(ImportStandardFile(f.state, out.fileName(), QStringLiteral("Standard"), report), ImportOutcome::Imported);
    // Both imports were given the same report, so this speaks for the two of them.
    QVERIFY(report.reports.isEmpty());
    QCOMPARE(count(f, "Plot"), 3);
    QCOMPARE(storedRows(f), storedRows(shippedImport));
    QCOMPARE(f.lensState(), shippedImport.lensState());
}

// A number the inventory cannot take is an error of its line, and nothing is written.
void TestImportWrite::badValueKeepsNothing_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");
    // The number in the message is the smallest double above 0. Anything nearer to 0 would be
    // stored as 0, a value the user did not write.
    const QString tooNear0 = QStringLiteral(" is out of range (closest to 0: 4.94065645841247e-324)");
    // Puts one value into an otherwise good plot line. The number k counts from 1, as in area(),
    // so plotWith(3, "1e-400") changes the slope.
    const auto plotWith = [](int k, const QString &value) {
        QStringList fields = plot(QStringLiteral("1")).split(u',');
        fields[k - 1] = value;
        return fields.join(u',');
    };
    QTest::newRow("acres below zero") << QStringList{header(), area({{8, "-12.5"}}), plot("1")}
        << "Line 2: Record Type 1 - Acres must not be negative";
    QTest::newRow("1-hour transect below zero") << QStringList{header(), area({{9, "-6"}}), plot("1")}
        << "Line 2: Record Type 1 - Transect Length for 1 hour fuels must not be negative";
    QTest::newRow("1000-hour transect below zero") << QStringList{header(), area({{12, "-0.5"}}), plot("1")}
        << "Line 2: Record Type 1 - Transect Length for 1000 hour fuels must not be negative";
    QTest::newRow("fuelbed depth below zero") << QStringList{header(), area(), plotWith(5, "-2")}
        << "Line 3, Plot 1: Record Type 2 - Fuelbed depth 2 must not be negative";
    QTest::newRow("duff depth below zero") << QStringList{header(), area(), plotWith(8, "-0.7")}
        << "Line 3, Plot 1: Record Type 2 - Duff depth 2 must not be negative";
    QTest::newRow("piece length below zero")
        << QStringList{header("1"), area(), plot("1"), withLengths("1", "PSME", {"8", "12", "9", "-10"})}
        << "Line 4, Plot 1, Species PSME: Record Type 3 - Length2 must not be negative";
    // The last one is read as 100.5 and is over the limit; the percent sign is not what gets it
    // refused. The text is part of the row name, so a failure shows which value it was.
    for (const char *percent : {"101", "-0.5", "1e999", "-1e999", "100.5%"})
        QTest::addRow("species percent %s", percent) << QStringList{header(), area({{14, percent}}), plot("1")}
            << "Line 2: Record Type 1 - Species 1 Percent must be from 0 to 100";
    // The range is looked at even though the slot has no species code, and its message is the one
    // reported.
    QTest::newRow("species percent beyond any number, no species")
        << QStringList{header(), area({{19, ""}, {20, "-1e400"}}), plot("1")}
        << "Line 2: Record Type 1 - Species 3 Percent must be from 0 to 100";
    // Rounded to 0 this would be a percent within 0 to 100 and pass unseen, so it needs a message
    // of its own.
    QTest::newRow("species percent nearer 0 than any number") << QStringList{header(), area({{17, "1e-400"}}), plot("1")}
        << "Line 2: Record Type 1 - Species 2 Percent" + tooNear0;
    QTest::newRow("slope nearer 0 than any number") << QStringList{header(), area(), plotWith(3, "1e-400")}
        << "Line 3, Plot 1: Record Type 2 - Slope" + tooNear0;
    QTest::newRow("transect nearer 0 than any number") << QStringList{header(), area({{10, "-1e-400"}}), plot("1")}
        << "Line 2: Record Type 1 - Transect Length for 10 hour fuels" + tooNear0;
}

void TestImportWrite::badValueKeepsNothing()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, error);
    ImportFixture f;
    QVERIFY(f.ready);
    f.state.gNeedsCalc = false;
    // A new inventory already has its area row, so the comparison covers that row too and not just
    // empty tables.
    const QStringList before = storedRows(f);
    const QString path = f.writeFile(lines);
    f.dialogs.queueAnswer(MsgAnswer::Yes);   // view the errors
    RecordingReport report;
    QCOMPARE(ImportStandardFile(f.state, path, QStringLiteral("Standard"), report), ImportOutcome::ErrorsShown);
    QCOMPARE(report.reports.size(), 1);
    // Drops the title and the empty line after it and keeps everything from there to the end. A
    // second error in the report would therefore fail the comparison.
    QCOMPARE(report.reports.first().section(u'\r', 2), error);
    QCOMPARE(storedRows(f), before);
    QVERIFY(!f.state.gNeedsCalc);
}

void TestImportWrite::errorReportRunsOverPages()
{
    QString errorText;
    // Each message brings its own CR in front, so the text starts with one. The numbers begin at
    // 3, the first line after header and area.
    for (int i = 0; i < 300; ++i)
        errorText += QStringLiteral("\rLine %1: An invalid record type was detected, only rec types 1,2, or 3 allowed.").arg(i + 3);
    ReportDocument document;
    LayOutImportErrorReport(document, ImportErrorReportText(QStringLiteral("/data/in.txt"), errorText));
    // The layout function has to end the document itself; nothing here does it.
    QVERIFY(document.isEnded());
    QVERIFY(document.pageCount() > 1);
    const QList<ReportDocument::Block> &blocks = document.blocks();
    // The title, an empty line and 300 messages, each a block of its own.
    QCOMPARE(blocks.size(), 302);
    QVERIFY(blocks.at(0).text.startsWith(QStringLiteral("Error Report for Import File: /data/in.txt, Date: ")));
    QCOMPARE(blocks.at(1).text, QString());
    QCOMPARE(blocks.at(2).text, QStringLiteral("Line 3: An invalid record type was detected, only rec types 1,2, or 3 allowed."));
}

// The three species percents are read by their leading number, as the other value fields
// are: the text is imported with the value it begins with, and only a value outside 0 to
// 100 or not whole is refused (the check's own test). No text reads as an infinity or
// "not a number".
void TestImportWrite::speciesPercentReadsItsLeadingNumber_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored");
    // "1e" has no digits after the e and is read as 1, while ".5e2" is 50. Blanks are skipped, so
    // " 4 5" is 45. Hexadecimal is not read: "0x10" stops at the x and gives 0.
    const struct { const char *text; double stored; } cases[] = {
        {"60%", 60}, {"1e", 1}, {"1e1", 10}, {" 4 5", 45}, {"12 pct", 12}, {"100", 100}, {"0", 0},
        {"", 0}, {"nan", 0}, {"inf", 0}, {"-inf", 0}, {"0x10", 0}, {"abc", 0}, {"+7", 7}, {".5e2", 50},
    };
    // 15 texts in each of the 3 slots make 45 rows, so a slot that read its percent in another way
    // would show up.
    for (int slot = 1; slot <= 3; ++slot)
        for (const auto &c : cases)
            QTest::addRow("species %d, \"%s\"", slot, c.text) << slot << QString::fromLatin1(c.text) << c.stored;
}

void TestImportWrite::speciesPercentReadsItsLeadingNumber()
{
    QFETCH(int, slot);
    QFETCH(QString, text);
    QFETCH(double, stored);
    ImportFixture f;
    QVERIFY(f.ready);
    // Slot 3 has no species: a percent above 0 there is the no-species message, so it
    // gets the code of species 1.
    QMap<int, QString> fields{{13 + 3 * (slot - 1) + 1, text}};
    // The percents are fields 14, 17 and 20, each right after its species code, which puts the
    // code of slot 3 in field 19.
    if (slot == 3)
        fields.insert(19, QStringLiteral("ABCO"));
    const QString path = f.writeFile({header(), area(fields), plot("1")});
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    RecordingReport report;
    QCOMPARE(ImportStandardFile(f.state, path, QStringLiteral("Standard"), report), ImportOutcome::Imported);
    QVERIFY(report.reports.isEmpty());
    const QVariant value = f.state.gRsInventoryArea.value(QStringLiteral("SpeciesPercent%1").arg(slot));
    // Checked apart from the value, so that a stored infinity or "not a number" fails on its own
    // terms.
    QVERIFY(std::isfinite(value.toDouble()));
    QCOMPARE(value.toDouble(), stored);
}

QTEST_GUILESS_MAIN(TestImportWrite)
#include "test_import_write.moc"

// The inventory date is read as the desktop reads a typed one: day first on a British
// desktop, whatever the day. Run under LC_ALL=en_GB.UTF-8 by test_import_write_en_GB.
void TestImportWrite::datesOfTheDesktop_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::newRow("5 June") << "05/06/2026" << "2026-06-05";
    QTest::newRow("15 June") << "15/06/2026" << "2026-06-15";
    // The year 26 is taken as 2026, not 1926.
    QTest::newRow("one digits, two-digit year") << "5/6/26" << "2026-06-05";
    // The year-first form reads the same in any date order, so a British desktop must not turn it
    // round.
    QTest::newRow("the stored form") << "2026-06-05" << "2026-06-05";
}

void TestImportWrite::datesOfTheDesktop()
{
    // The system locale comes from the environment of the process and cannot be chosen per row, so
    // in another run the rows are skipped and do not fail.
    if (QLocale::system().name() != QLatin1String("en_GB"))
        QSKIP("runs under LC_ALL=en_GB.UTF-8 (test_import_write_en_GB)");
    QFETCH(QString, field);
    QFETCH(QString, stored);
    ImportFixture f;
    QVERIFY(f.ready);
    const QString path = f.writeFile({header(), area({{4, field}}), plot("1")});
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    RecordingReport report;
    QCOMPARE(ImportStandardFile(f.state, path, QStringLiteral("Standard"), report), ImportOutcome::Imported);
    QCOMPARE(f.state.gConnInventory.scalar("SELECT InventoryDate FROM InventoryArea").toString(), stored);
    // The store keeps the year-first form, while the window shows the date in the form
    // ShownDateText gives it.
    QCOMPARE(f.window->texts.value(AreaControl::Date), ShownDateText(QDate::fromString(stored, Qt::ISODate)));
}

// The notes the user wrote in the notes window stay through an import, which adds its line
// after them; they reach the store with the rest of the import.
void TestImportWrite::notesTypedStay_data()
{
    QTest::addColumn<bool>("typed");       // false: the new inventory's notes, never written
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("after");    // %1 stands for the import's line
    QTest::newRow("never written") << false << QString() << "%1";
    QTest::newRow("emptied") << true << QString() << "%1";
    // Notes without any visible character count as none: they are replaced, and the import's line
    // stands first.
    QTest::newRow("blanks and line breaks only") << true << " \n\t\r\n" << "%1";
    QTest::newRow("one line") << true << "keep me" << "keep me\n%1";
    // The break already there is used and no second one is added, so no empty line comes between.
    QTest::newRow("ending in a line break") << true << "keep me\n" << "keep me\n%1";
    // The user's own CR LF stay as typed; they are not turned into LF.
    QTest::newRow("several lines, CR LF") << true << "first\r\nsecond\r\n" << "first\r\nsecond\r\n%1";
    QTest::newRow("indented") << true << "  keep me" << "  keep me\n%1";
    QTest::newRow("tabs and Cyrillic") << true << "\tзаметка" << "\tзаметка\n%1";
    // The line of an earlier import is text like any other, so each import adds one more line.
    QTest::newRow("an earlier import") << true << "Imported from file: /old/in.txt"
                                       << "Imported from file: /old/in.txt\n%1";
}

void TestImportWrite::notesTypedStay()
{
    QFETCH(bool, typed);
    QFETCH(QString, notes);
    QFETCH(QString, after);
    ImportFixture f;
    QVERIFY(f.ready);
    if (typed) {
        StoreAreaNotes(f.state, QStringLiteral("something"));   // so that emptying them writes
        StoreAreaNotes(f.state, notes);
        // Makes sure that the notes were stored unchanged before the import, so a difference later
        // is the import's doing.
        QCOMPARE(StoredAreaNotes(f.state), notes);
    }
    const QString path = f.writeFile({header(), area(), plot("1")});
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    RecordingReport report;
    QCOMPARE(ImportStandardFile(f.state, path, QStringLiteral("Standard"), report), ImportOutcome::Imported);
    const QString expected = after.arg(QStringLiteral("Imported from file: ") + path);
    QCOMPARE(StoredAreaNotes(f.state), expected);   // what the notes window opens on
    // Read past the recordset as well, since notes changed only in memory would be lost on
    // closing.
    QCOMPARE(f.state.gConnInventory.scalar("SELECT Notes FROM InventoryArea").toString(), expected);
}

// The question before the write names the inventory date as the write stores it, its month
// written out, so that a date read in the desktop's order is seen before it is taken. Rows
// run under the desktop they name: C.UTF-8 in the plain run, en_US and de_DE by
// test_import_write_en_US and test_import_write_de_DE.
void TestImportWrite::questionNamesTheStoredDate_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("named");    // empty: no date can be read, none is named
    QTest::addColumn<QString>("stored");
    // The same text gives two dates: "06/05/2026" is 5 June in the en_US rows and 6 May in the
    // de_DE ones. A date that does not fit the order is not turned round: "13/05/2026" has no
    // month 13 under en_US and stays unread.
    const struct { const char *desktop, *field, *named, *stored; } cases[] = {
        {"en_US", "06/05/2026", "5 June 2026", "2026-06-05"},
        {"en_US", "6/5/26", "5 June 2026", "2026-06-05"},
        {"en_US", "2026-05-06", "6 May 2026", "2026-05-06"},
        {"en_US", "13/05/2026", "", ""},
        {"de_DE", "06/05/2026", "6 May 2026", "2026-05-06"},
        {"de_DE", "06.05.2026", "6 May 2026", "2026-05-06"},
        {"de_DE", "2026-06-05", "5 June 2026", "2026-06-05"},
        {"de_DE", "13/05/2026", "13 May 2026", "2026-05-13"},
        {"de_DE", "31.02.2026", "", ""},
        {"C", "06/05/2026", "5 June 2026", "2026-06-05"},
        {"C", "12/31/1999", "31 December 1999", "1999-12-31"},
    };
    for (const auto &c : cases)
        QTest::addRow("%s, %s", c.desktop, c.field) << c.desktop << c.field << c.named << c.stored;
}

void TestImportWrite::questionNamesTheStoredDate()
{
    QFETCH(QString, desktop);
    QFETCH(QString, field);
    QFETCH(QString, named);
    QFETCH(QString, stored);
    // Each run has one locale, so it takes the rows that name it and skips the others.
    if (QLocale::system().name() != desktop)
        QSKIP("a row for another desktop");
    ImportFixture f;
    QVERIFY(f.ready);
    // Taken before the import, to show later that a failed write left the stored date alone.
    const QString before = f.state.gConnInventory.scalar("SELECT InventoryDate FROM InventoryArea").toString();
    const QString path = f.writeFile({header(), area({{4, field}}), plot("1")});
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    RecordingReport report;
    const ImportOutcome outcome = ImportStandardFile(f.state, path, QStringLiteral("Standard"), report);
    // With no readable date the whole line is left out, its CR too, and the question closes up.
    const QString dateLine = named.isEmpty() ? QString() : QStringLiteral("Inventory date: ") + named + u'\r';
    // The first message is taken, not the last, because a failed write puts its error message
    // after the question.
    QCOMPARE(f.dialogs.shown().first().text,
             QStringLiteral("Records checked and ready for import.\r") + dateLine + QStringLiteral("Do you wish to add them? "));
    // The question was still asked and answered with Yes, so it is the write that stops at the
    // date, in record 2.
    if (named.isEmpty()) {
        QCOMPARE(outcome, ImportOutcome::Failed);
        QVERIFY(f.dialogs.lastMessage().startsWith(QStringLiteral("Error reading record  2, import stopped\r")));
        QCOMPARE(f.state.gConnInventory.scalar("SELECT InventoryDate FROM InventoryArea").toString(), before);
        // What follows holds only for a date that was read and stored.
        return;
    }
    QCOMPARE(outcome, ImportOutcome::Imported);
    QCOMPARE(f.state.gConnInventory.scalar("SELECT InventoryDate FROM InventoryArea").toString(), stored);
    QCOMPARE(f.window->texts.value(AreaControl::Date), ShownDateText(QDate::fromString(stored, Qt::ISODate)));
}
