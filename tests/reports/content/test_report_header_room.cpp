// A page header that leaves a page no room for a report: however long a value of the
// header grows, every report ends, refused with a message and nothing of it kept, and the
// next report runs. The longest header a report is not refused for lays it out with the
// plot table's head and a row of plots on every page (read back from our PDF through
// pdftotext -bbox, and from LibreOffice's PDF of its RTF). Long notes alone never refuse.
#include "ReportExamples.h"
#include "import/ImportErrorReport.h"
#include "reports/InputDataReport.h"
#include "reports/LoadingReport.h"
#include "reports/PhotoSeriesReport.h"
#include "reports/ReportDocumentPainter.h"
#include "support/FakeMainWindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

const QString NoRoom = QStringLiteral("The page header leaves no room for the report on this paper.");

// A value without a blank, of `length` characters.
QString unbroken(int length)
{
    QString value;
    for (int i = 0; i < length; ++i)
        value += QChar(u'a' + (i * 7) % 26);
    return value;
}

// Records as the fixture's host does, and cancels a layout that runs away (page after
// page, or for many seconds), so that such a report fails its test instead of hanging it.
class RunawayGuard : public RecordingPreviewHost {
public:
    explicit RunawayGuard(ReportFrame &frame) : m_frame(frame) { m_frame.setHost(this); }
    void arm() { m_since.start(); }
    bool reportProgress(const QString &phase, qint64 done, qint64 total) override
    {
        if ((m_frame.hasDocument() && m_frame.vspView().pageCount() > 5000) || m_since.elapsed() > 30000) {
            ranAway = true;
            return false;
        }
        return RecordingPreviewHost::reportProgress(phase, done, total);
    }
    bool ranAway = false;

private:
    ReportFrame &m_frame;
    QElapsedTimer m_since;
};

// A report command's way through the frame: laid out (previewed when whole) or not.
struct ReportKind {
    const char *name;
    ReportInventory inventory;
    std::function<bool(ReportContentFixture &)> run;
};

bool printed(ReportContentFixture &f, void (*write)(AppState &, ReportFrame &))
{
    return f.frame.PrintReport([&] { write(f.state, f.frame); });
}

QList<ReportKind> reportKinds()
{
    return {
        {"input data", ReportInventory::PIExample, [](ReportContentFixture &f) { return printed(f, WritePIInputReport); }},
        {"output with piece counts", ReportInventory::PIExample,
         [](ReportContentFixture &f) { return printed(f, WritePILoadingReport); }},
        {"photo-series loading", ReportInventory::PSExample,
         [](ReportContentFixture &f) { return printed(f, WritePSLoadingReport); }},
        {"import error report", ReportInventory::PIExample,
         [](ReportContentFixture &f) {
             const bool laidOut = LayOutImportErrorReport(
                     f.frame, QStringLiteral("Error Report for Import File: x.txt, Date: 1/2/26\r\rLine 3: bad"));
             if (laidOut)
                 f.frame.showPreview(false);
             return laidOut;
         }},
    };
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Runs a report; its outcome as the user meets it.
struct Outcome {
    bool laidOut = false;
    bool ranAway = false;
    QStringList messages;
    int previews = 0;
    bool copyKept = true;   // the RTF copy of the report before, or none, as it was
};

Outcome runReport(ReportContentFixture &f, RunawayGuard &guard, const std::function<bool(ReportContentFixture &)> &run)
{
    f.folder.dialogs.clearShown();
    guard.previews.clear();
    guard.ranAway = false;
    guard.arm();
    const QByteArray copyBefore = bytesOf(f.frame.tmpCopyPath());
    Outcome outcome;
    outcome.laidOut = run(f);
    outcome.copyKept = bytesOf(f.frame.tmpCopyPath()) == copyBefore;
    outcome.ranAway = guard.ranAway;
    outcome.messages = f.folder.dialogs.messages();
    outcome.previews = int(guard.previews.size());
    return outcome;
}

// Refused: the message alone, no preview, no document and no RTF copy left.
QString refusalFault(const ReportContentFixture &f, const Outcome &outcome)
{
    if (outcome.ranAway)
        return QStringLiteral("the layout ran away");
    if (outcome.laidOut || outcome.previews > 0)
        return QStringLiteral("the report was laid out and previewed");
    if (outcome.messages != QStringList{NoRoom})
        return QStringLiteral("messages: ") + outcome.messages.join(u'|');
    if (f.frame.hasDocument())
        return QStringLiteral("the refused document was kept");
    if (QFile::exists(f.frame.tmpExportPath()) || !outcome.copyKept)
        return QStringLiteral("an RTF copy of the refused report was written");
    return QString();
}

// The words of a PDF page's body (between the page header and footer of `doc`), and
// those that are `text`.
QList<PdfWord> bodyWords(const QList<PdfWord> &words, const ReportDocument &doc, int page, const QString &text = QString())
{
    QList<PdfWord> found;
    for (const PdfWord &word : words)
        if (word.page == page && (text.isEmpty() || word.text == text) && word.top * 20 >= doc.bodyTop() - 1
            && word.bottom * 20 <= doc.bodyBottom() + 1)
            found << word;
    return found;
}

// Plot tables, the words of their head and the first cell of a row of plots.
struct PlotTable {
    QString title;        // the title row's text
    QString titleWord;    // a word of it found nowhere else on a page
    QString marker;       // a word of the caption block found nowhere else on a page
};

PlotTable plotTableOf(const ReportCase &c)
{
    if (QLatin1String(c.plotTableTitle) == QLatin1String("Plot Data"))
        return {QStringLiteral("Plot Data"), QStringLiteral("Data"), QStringLiteral("Particle")};
    // The photo-series captions name live loadings twice.
    const QString marker = c.inventory == ReportInventory::PSExample ? QStringLiteral("Shrub") : QStringLiteral("Live");
    return {QStringLiteral("Fuel Loading and Depth Results"), QStringLiteral("Results"), marker};
}

// The row of the plot table drawn first under its head on each page of the document: a
// word of its first cell that shows one (none in a blank row) and that cell's box in
// points, by page from 1; none for a page without the head. Faults where a page holds
// the head without a row under it.
struct FirstRow {
    QString word;
    QRectF box;
};

QHash<int, FirstRow> firstRowsUnderTheHead(const ReportDocument &doc, const PlotTable &table, QStringList &faults)
{
    QHash<int, FirstRow> rows;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QList<PagePiece> &pieces = doc.pages()[p].pieces;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (pieces[i].kind != PagePiece::Box || !pieces[i].hasBack || pieces[i].text != table.title)
                continue;
            qsizetype k = i + 1;
            while (k < pieces.size() && pieces[k].kind == PagePiece::Box && pieces[k].hasBack)
                ++k;
            if (k == pieces.size() || pieces[k].kind != PagePiece::Box) {
                faults << QStringLiteral("page %1: the head without a row under it").arg(p + 1);
                break;
            }
            FirstRow &row = rows[p + 1];
            for (const qsizetype first = k; k < pieces.size() && pieces[k].rect.top() == pieces[first].rect.top(); ++k) {
                row.word = pieces[k].drawnLines().value(0).trimmed().section(u' ', 0, 0);
                const QRectF &r = pieces[k].rect;
                row.box = QRectF(r.left() / 20, r.top() / 20, r.width() / 20, r.height() / 20);
                if (!row.word.isEmpty())
                    break;
            }
            break;
        }
    }
    return rows;
}

// The words of the title and caption cells of a document.
QSet<QString> headWordsOf(const ReportDocument &doc)
{
    QSet<QString> words;
    for (const ReportPage &page : doc.pages())
        for (const PagePiece &piece : page.pieces)
            if (piece.kind == PagePiece::Box && piece.hasBack)
                for (const QString &line : piece.drawnLines())
                    for (const QString &word : line.split(u' ', Qt::SkipEmptyParts))
                        words.insert(word);
    return words;
}

// What is wrong with the plot table's heads in a word processor's PDF, whose pages break
// where it chooses: on a page's body (below the header's rule) the title and the caption
// block once at most (a title may stay at a page's foot, its captions going on), and a
// number of a row below every caption block. `heads` counts the caption blocks.
QStringList officeHeadFaults(const QList<PdfWord> &words, const PlotTable &table, const QSet<QString> &headWords, int &heads)
{
    QStringList faults;
    int pages = 0;
    for (const PdfWord &word : words)
        pages = std::max(pages, word.page);
    for (int p = 1; p <= pages; ++p) {
        double rule = 0;
        for (const PdfWord &word : words)
            if (word.page == p && word.text.startsWith(QLatin1String("_____")))
                rule = word.bottom;
        QList<PdfWord> titles, markers;
        for (const PdfWord &word : words) {
            if (word.page == p && word.top > rule && word.text == table.titleWord)
                titles << word;
            if (word.page == p && word.top > rule && word.text == table.marker)
                markers << word;
        }
        if (titles.size() > 1 || markers.size() > 1)
            faults << QStringLiteral("page %1: %2 titles, %3 caption blocks").arg(p).arg(titles.size()).arg(markers.size());
        if (markers.isEmpty())
            continue;
        ++heads;
        bool row = false;
        for (const PdfWord &word : words)
            row = row || (word.page == p && word.top > markers[0].bottom && !headWords.contains(word.text)
                          && !numberTokens(word.text).isEmpty());
        if (!row)
            faults << QStringLiteral("page %1: the captions without a row under them").arg(p);
    }
    return faults;
}

}

class TestReportHeaderRoom : public QObject {
    Q_OBJECT
private slots:
    // A value of 10,000 characters without a blank in any box of the page header: each
    // report is refused with the message, and the next report, under a short value, runs.
    void everyReportEndsUnderAnyLongHeaderValue_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("field");
        const std::pair<const char *, AreaControl> fields[] = {
            {"Site", AreaControl::AreaLocation}, {"Organization", AreaControl::Org}, {"Taken By", AreaControl::InventoryBy}};
        for (int k = 0; k < reportKinds().size(); ++k)
            for (const auto &[name, control] : fields)
                QTest::addRow("%s, %s", reportKinds()[k].name, name) << k << int(control);
    }
    void everyReportEndsUnderAnyLongHeaderValue()
    {
        QFETCH(int, kind);
        QFETCH(int, field);
        const ReportKind report = reportKinds()[kind];
        ReportContentFixture f(kindOf(report.inventory));
        loadInventory(f, report.inventory);
        RunawayGuard guard(f.frame);
        const auto control = AreaControl(field);

        f.folder.window->texts[control] = unbroken(10000);
        const Outcome refused = runReport(f, guard, report.run);
        const QString fault = refusalFault(f, refused);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        f.folder.window->texts[control] = QStringLiteral("Juniper Flat");
        const Outcome next = runReport(f, guard, report.run);
        QVERIFY(next.laidOut && !next.ranAway);
        QCOMPARE(next.previews, 1);
        QCOMPARE(next.messages, QStringList());
    }

    // For each report of a plot table: the shortest site it is refused for (found by
    // halving, from 10,000 characters) and, one character shorter, the longest it lays
    // out: then the plot table runs over several pages, each holding its head and a row of
    // the table under it, in our PDF and in LibreOffice's PDF of the RTF.
    void longestHeaderStillLaysOut()
    {
        QTemporaryDir dir;
        QStringList rtfs;
        QList<std::pair<PlotTable, QSet<QString>>> heads;
        for (const ReportCase &c : reportCases()) {
            if (c.inventory == ReportInventory::LargePI)
                continue;   // its header room is the example's
            rtfs << dir.filePath(QStringLiteral("report%1.rtf").arg(rtfs.size() + 1));
            heads << std::pair{plotTableOf(c), QSet<QString>()};
            laysOutJustBelowTheRefusal(c, rtfs.last(), heads.last().second);
            if (QTest::currentTestFailed())
                return;
        }

        if (officeProgram().isEmpty())
            QSKIP("LibreOffice is not installed (scripts/setup.sh installs it): its PDF of the RTF was not checked");
        QString error;
        QVERIFY2(officeToPdf(rtfs, dir.path(), &error), qPrintable(error));   // one run for all
        for (qsizetype i = 0; i < rtfs.size(); ++i) {
            const QList<PdfWord> office = pdfWords(QString(rtfs[i]).replace(QLatin1String(".rtf"), QLatin1String(".pdf")));
            int captionBlocks = 0;
            const QStringList faults = officeHeadFaults(office, heads[i].first, heads[i].second, captionBlocks);
            QVERIFY2(faults.isEmpty() && captionBlocks >= 1,
                     qPrintable(rtfs[i] + QStringLiteral(": ") + faults.join(QStringLiteral("; "))));
        }
    }

    // Notes of 10,000 characters without a blank under a short header lay out whole.
    void longNotesAloneLayOut_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("input data") << 0;
        QTest::newRow("photo-series loading") << 2;
    }
    void longNotesAloneLayOut()
    {
        QFETCH(int, kind);
        const ReportKind report = reportKinds()[kind];
        ReportContentFixture f(kindOf(report.inventory));
        loadInventory(f, report.inventory);
        const QString notes = unbroken(10000);
        f.setAreaFields({{"Notes", notes}});
        f.folder.window->texts[AreaControl::AreaLocation] = QStringLiteral("Juniper Flat");
        RunawayGuard guard(f.frame);
        const Outcome outcome = runReport(f, guard, report.run);
        QVERIFY(outcome.laidOut && !outcome.ranAway);
        QCOMPARE(outcome.messages, QStringList());
        QCOMPARE(outcome.previews, 1);

        // Every character of the notes in the page bodies of our PDF.
        (kind == 0 ? WritePIInputReport : WritePSLoadingReport)(f.state, f.frame);
        ReportDocument &doc = f.frame.vspView();
        doc.endDocument();
        QTemporaryDir dir;
        QString error;
        const QString pdf = dir.filePath(QStringLiteral("notes.pdf"));
        QVERIFY2(writeReportPdf(doc, pdf, &error), qPrintable(error));
        QString body;
        for (const PdfWord &word : pdfWords(pdf))
            if (word.top * 20 >= doc.bodyTop() && word.bottom * 20 <= doc.bodyBottom())
                body += word.text;
        QVERIFY(body.normalized(QString::NormalizationForm_KC).contains(notes));
    }

private:
    // The refusal and the layout just below it of one report (see longestHeaderStillLaysOut);
    // the laid-out report's RTF is copied to `rtfCopy`, its head's words to `headWords`.
    void laysOutJustBelowTheRefusal(const ReportCase &c, const QString &rtfCopy, QSet<QString> &headWords)
    {
        const PlotTable table = plotTableOf(c);
        ReportContentFixture f(kindOf(c.inventory));
        loadInventory(f, c.inventory);
        RunawayGuard guard(f.frame);
        auto run = [&](int length) {
            f.folder.window->texts[AreaControl::AreaLocation] = unbroken(length);
            return runReport(f, guard, [&](ReportContentFixture &) { return f.frame.PrintReport([&] { c.write(f.state, f.frame); }); });
        };
        const QString name = QString::fromLatin1(c.name) + QStringLiteral(": ");

        // The shortest site refused, between one laid out and one refused.
        int laidOut = 0, refused = 10000;
        QString fault = refusalFault(f, run(refused));
        QVERIFY2(fault.isEmpty(), qPrintable(name + fault));
        QVERIFY2(run(laidOut).laidOut, qPrintable(name + QStringLiteral("not laid out without a site")));
        while (refused - laidOut > 1) {
            const int length = (laidOut + refused) / 2;
            const Outcome outcome = run(length);
            QVERIFY2(!outcome.ranAway, qPrintable(name + QStringLiteral("%1 characters: the layout ran away").arg(length)));
            (outcome.laidOut ? laidOut : refused) = length;
        }
        qInfo("%s refused from %d characters", c.name, refused);
        fault = refusalFault(f, run(refused));
        QVERIFY2(fault.isEmpty(), qPrintable(name + fault));

        // One character shorter: the head and a row of the table on every page of the table.
        f.folder.window->texts[AreaControl::AreaLocation] = unbroken(laidOut);
        c.write(f.state, f.frame);
        ReportDocument &doc = f.frame.vspView();
        doc.endDocument();
        QStringList faults;
        const QHash<int, FirstRow> rows = firstRowsUnderTheHead(doc, table, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(name + faults.join(QStringLiteral("; "))));
        QList<int> headPages = rows.keys();   // several pages, one after the other
        std::sort(headPages.begin(), headPages.end());
        QVERIFY2(headPages.size() >= 2 && headPages.last() - headPages.first() + 1 == headPages.size(),
                 qPrintable(name + QStringLiteral("the head on %1 pages from %2 to %3").arg(headPages.size()).arg(headPages.value(0)).arg(headPages.value(headPages.size() - 1))));

        // Our PDF: on each page the head once at most, where the layout put it, and the
        // row under it drawn below its captions.
        QTemporaryDir dir;
        QString error;
        const QString pdf = dir.filePath(QStringLiteral("ours.pdf"));
        QVERIFY2(writeReportPdf(doc, pdf, &error), qPrintable(error));
        const QList<PdfWord> words = pdfWords(pdf);
        for (int p = 1; p <= doc.pageCount(); ++p) {
            const QString where = name + QStringLiteral("page %1 of %2: ").arg(p).arg(doc.pageCount());
            const QList<PdfWord> titles = bodyWords(words, doc, p, table.titleWord);
            const QList<PdfWord> markers = bodyWords(words, doc, p, table.marker);
            QVERIFY2(titles.size() == (rows.contains(p) ? 1 : 0) && markers.size() == titles.size(),
                     qPrintable(where + QStringLiteral("%1 titles, %2 caption blocks").arg(titles.size()).arg(markers.size())));
            if (!rows.contains(p) || rows[p].word.isEmpty())
                continue;   // a blank row shows no word
            const FirstRow &row = rows[p];
            bool drawn = false;
            for (const PdfWord &word : bodyWords(words, doc, p, row.word))
                drawn = drawn || (row.box.adjusted(-1, -1, 1, 1).contains(QPointF(word.left, word.top)) && word.top > markers[0].bottom);
            QVERIFY2(drawn, qPrintable(where + QStringLiteral("no \"%1\" in the row under the head").arg(row.word)));
        }
        QVERIFY(QFile::copy(doc.exportFile, rtfCopy));
        headWords = headWordsOf(doc);
    }
};

QTEST_MAIN(TestReportHeaderRoom)
#include "test_report_header_room.moc"
