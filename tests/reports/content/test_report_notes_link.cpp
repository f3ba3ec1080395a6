// A pasted link wider than the notes cell breaks inside the cell: the notes keep their
// 8-point size in our PDF (glyph heights from pdftotext -bbox) and in the RTF (\fs16, and
// LibreOffice's PDF of it), and every character of the link is there.
#include "ReportExamples.h"
#include "reports/InputDataReport.h"
#include "reports/PhotoSeriesReport.h"
#include "reports/ReportDocumentPainter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

// 400 characters, none repeated next to its like, so a lost one shows.
QString pastedLink()
{
    QString link = QStringLiteral("https://maps.example.org/plots?");
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    for (int i = 0; link.size() < 400; ++i)
        link += alphabet[(i * 7) % alphabet.size()];
    return link;
}

// The heights (points) of the words of a PDF that are pieces of the link or the word
// "burnt" after it, and of the heading "Notes:" above them.
struct NoteHeights {
    QList<double> notes;
    double heading = 0;
};
NoteHeights noteHeights(const QString &pdf, const QString &link)
{
    NoteHeights h;
    for (const PdfWord &word : pdfWords(pdf)) {
        if (word.text == QLatin1String("Notes:"))
            h.heading = word.bottom - word.top;
        else if (word.text == QLatin1String("burnt") || (word.text.size() > 3 && link.contains(word.text)))
            h.notes << word.bottom - word.top;
    }
    return h;
}

// The page bodies of a PDF's text, page header and footer left out, without blanks: the
// notes read as one run however they are split over lines and pages.
QString squeezed(const QString &text)
{
    QString body;
    for (const QString &page : text.split(u'\f')) {
        const QStringList lines = page.split(u'\n');
        qsizetype from = 0;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].trimmed().startsWith(QLatin1String("_____")))
                from = i + 1;
        for (qsizetype i = from; i < lines.size(); ++i) {
            if (lines[i].contains(QLatin1String("Brandolin 3 surface fuel loading report")))
                break;
            body += lines[i];
        }
    }
    return body.remove(QRegularExpression(QStringLiteral("\\s")));
}

}

class TestReportNotesLink : public QObject {
    Q_OBJECT
private slots:
    void linkBreaksInsideTheNotes_data()
    {
        QTest::addColumn<int>("inventory");
        QTest::newRow("PI input data") << int(ReportInventory::PIExample);
        QTest::newRow("PS loading") << int(ReportInventory::PSExample);
    }
    void linkBreaksInsideTheNotes()
    {
        QFETCH(int, inventory);
        const auto which = ReportInventory(inventory);
        const QString link = pastedLink();
        ReportContentFixture f(kindOf(which));
        loadInventory(f, which);
        f.setAreaFields({{"Notes", QStringLiteral("Photos: ") + link + QStringLiteral(" plot 3 burnt")}});
        if (which == ReportInventory::PSExample)
            WritePSLoadingReport(f.state, f.frame);
        else
            WritePIInputReport(f.state, f.frame);
        ReportDocument &doc = f.frame.vspView();
        doc.endDocument();

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("ours.pdf"));
        QString error;
        QVERIFY2(writeReportPdf(doc, pdf, &error), qPrintable(error));
        QVERIFY2(squeezed(pdfText(pdf)).contains(QStringLiteral("Photos:") + link + QStringLiteral("plot3burnt")),
                 qPrintable(pdfText(pdf).right(1200)));
        const NoteHeights ours = noteHeights(pdf, link);
        QVERIFY(ours.heading > 0);
        QVERIFY(ours.notes.size() >= 3);   // the link runs over lines of the cell
        for (double height : ours.notes)
            QVERIFY2(std::abs(height - ours.heading) < 1, qPrintable(QStringLiteral("%1 pt, not %2").arg(height).arg(ours.heading)));

        // The RTF holds the notes at 8 points; LibreOffice shows them whole at that size.
        const QString rtf = dir.filePath(QStringLiteral("report.rtf"));
        QVERIFY(QFile::copy(doc.exportFile, rtf));
        const QByteArray bytes = [&] { QFile file(rtf); file.open(QIODevice::ReadOnly); return file.readAll(); }();
        const qsizetype at = bytes.indexOf("Photos: ");
        QVERIFY(at > 0);
        const qsizetype size = bytes.lastIndexOf("\\fs", at);
        QCOMPARE(bytes.mid(size, 6), QByteArray("\\fs16 "));
        // The notes cell keeps its width and size.
        const ReportTable &notes = *f.tables().last();
        QCOMPARE(notes.fontScale, 1.0);
        QCOMPARE(notes.laidWidths.value(0), 5.5 * 1440);
        if (officeProgram().isEmpty())
            QSKIP("LibreOffice is not installed (scripts/setup.sh installs it)");
        QVERIFY2(officeToPdf({rtf}, dir.path(), &error), qPrintable(error));
        const QString officePdf = dir.filePath(QStringLiteral("report.pdf"));
        QVERIFY2(squeezed(pdfText(officePdf)).contains(QStringLiteral("Photos:") + link + QStringLiteral("plot3burnt")),
                 qPrintable(pdfText(officePdf).right(1200)));
        const NoteHeights office = noteHeights(officePdf, link);
        QVERIFY(office.heading > 0);
        QVERIFY(office.notes.size() >= 3);
        for (double height : office.notes)
            QVERIFY2(std::abs(height - office.heading) < 1, qPrintable(QStringLiteral("%1 pt, not %2").arg(height).arg(office.heading)));
    }
};

QTEST_MAIN(TestReportNotesLink)
#include "test_report_notes_link.moc"
