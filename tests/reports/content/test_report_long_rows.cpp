// Notes longer than what is left of a page, in the real reports: every line once, in
// order, inside the page body, in the PDF as drawn and in the RTF as LibreOffice lays it out.
#include "ReportExamples.h"
#include "reports/ReportDocument.h"
#include "reports/ReportDocumentPainter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

// About 45 lines of 8-point notes fill a page of a report. Notes a line or two longer
// than a page are those a word processor moved whole to the next page and cut short.
struct NotesCase {
    const char *name;
    ReportInventory inventory;
    int lines;
};
const NotesCase Cases[] = {
    {"input report, half a page", ReportInventory::PIExample, 22},
    {"input report, a line more than a page", ReportInventory::PIExample, 47},
    {"input report, a page and a half", ReportInventory::PIExample, 66},
    {"input report, three pages", ReportInventory::PIExample, 132},
    {"input report, 182 lines", ReportInventory::PIExample, 182},
    {"photo-series report, 120 lines", ReportInventory::PSExample, 120},
};

QString noteWord(int line) { return QStringLiteral("note-%1").arg(line, 3, 10, QLatin1Char('0')); }

QString notesOf(int lines)
{
    QStringList text;
    for (int n = 1; n <= lines; ++n)
        text << noteWord(n) + QStringLiteral(" fog on the ridge");
    return text.join(QStringLiteral("\r\n"));
}

// The report with those notes, laid out and ended.
void writeReport(ReportContentFixture &f, const NotesCase &c)
{
    writeNotesReport(f, c.inventory, notesOf(c.lines));
}

// What is wrong with the note lines among the words of a PDF: a line missing or twice,
// out of order, or below the page body (over the footer). A word's box reaches a little
// below its line's (a point at most) in a word processor's layout.
constexpr double Slack = 2;
QStringList noteFaults(const QList<PdfWord> &words, int lines, double bodyBottomPoints)
{
    QStringList faults;
    QHash<QString, int> seen;
    int previous = 0;
    for (const PdfWord &w : words) {
        if (!w.text.startsWith(QLatin1String("note-")))
            continue;
        const int n = w.text.mid(5).toInt();
        if (++seen[w.text] > 1)
            faults << w.text + QStringLiteral(" twice");
        if (n != previous + 1)
            faults << w.text + QStringLiteral(" after note-%1").arg(previous);
        previous = n;
        if (w.bottom > bodyBottomPoints + Slack)
            faults << w.text + QStringLiteral(" over the footer on page %1 (%2 pt)").arg(w.page).arg(w.bottom);
    }
    for (int n = 1; n <= lines; ++n)
        if (!seen.contains(noteWord(n)))
            faults << noteWord(n) + QStringLiteral(" missing");
    return faults;
}

// The heading "Notes:" has note lines after it on its own page.
bool headingHasNotesBelow(const QList<PdfWord> &words)
{
    for (qsizetype i = 0; i < words.size(); ++i)
        if (words[i].text == QLatin1String("Notes:"))
            return i + 1 < words.size() && words[i + 1].page == words[i].page
                   && words[i + 1].text.startsWith(QLatin1String("note-"));
    return false;
}

}

class TestReportLongRows : public QObject {
    Q_OBJECT
private slots:
    void notesWholeInThePdf_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(Cases)); ++i)
            QTest::newRow(Cases[i].name) << i;
    }
    // The notes run on over as many pages as they need, line by line, and stay above the
    // footer; the pages drawn are the preview's and the printer's.
    void notesWholeInThePdf()
    {
        QFETCH(int, index);
        const NotesCase &c = Cases[index];
        ReportContentFixture f(kindOf(c.inventory));
        writeReport(f, c);
        const ReportDocument &doc = f.frame.vspView();
        for (const ReportPage &page : doc.pages())
            for (const PagePiece &piece : page.pieces)
                QVERIFY2(piece.rect.bottom() <= doc.bodyBottom() + 1, qPrintable(piece.text.left(40)));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QString error;
        QVERIFY2(writeReportPdf(doc, pdf, &error), qPrintable(error));
        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        const QStringList faults = noteFaults(words, c.lines, doc.bodyBottom() / 20);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(u'\n')));
        QVERIFY(headingHasNotesBelow(words));
    }

    // The saved RTF, as LibreOffice lays it out, shows every line of the notes once, the
    // last one too, and none over the footer.
    void notesWholeInTheRtf()
    {
        if (officeProgram().isEmpty())
            QSKIP("LibreOffice is not installed (scripts/setup.sh installs it)");
        QTemporaryDir dir;
        QStringList files;
        QList<double> bottoms;
        for (const NotesCase &c : Cases) {
            ReportContentFixture f(kindOf(c.inventory));
            writeReport(f, c);
            const ReportDocument &doc = f.frame.vspView();
            QVERIFY(doc.exportError().isEmpty());
            const QString rtf = dir.filePath(QStringLiteral("case%1.rtf").arg(files.size()));
            QVERIFY(QFile::copy(doc.exportFile, rtf));
            files << rtf;
            bottoms << doc.bodyBottom() / 20;
        }
        QString error;
        QVERIFY2(officeToPdf(files, dir.path(), &error), qPrintable(error));   // one run for them all
        for (int i = 0; i < files.size(); ++i) {
            const QList<PdfWord> words = pdfWords(dir.filePath(QStringLiteral("case%1.pdf").arg(i)));
            QVERIFY2(!words.isEmpty(), Cases[i].name);
            const QStringList faults = noteFaults(words, Cases[i].lines, bottoms[i]);
            QVERIFY2(faults.isEmpty(), qPrintable(QString::fromLatin1(Cases[i].name) + u'\n' + faults.mid(0, 10).join(u'\n')));
        }
    }
};

QTEST_MAIN(TestReportLongRows)
#include "test_report_long_rows.moc"
