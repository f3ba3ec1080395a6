// A word wider than the notes cell (a pasted link, a run of digits or coordinates, of
// dashes, of characters beyond the Basic Multilingual Plane or of letters with combining
// marks) breaks inside the cell between whole characters: the notes keep their 8-point
// size in our PDF (glyph heights from pdftotext -bbox) and in the RTF (\fs16, and
// LibreOffice's PDF of it), and every character of the word is there.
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

// 600 digits, none repeated next to its like.
QString digitRun()
{
    QString digits;
    for (int i = 0; i < 600; ++i)
        digits += QChar(u'0' + (i * 7) % 10);
    return digits;
}

// 40 pairs of coordinates, 800 characters without a blank.
QString coordinates()
{
    QString list;
    for (int k = 0; k < 40; ++k)
        list += QString::asprintf("%02d.%05d,-%03d.%05d;", 40 + k % 10, (k * 137) % 100000, 120 + k % 3, (k * 731) % 100000);
    return list;
}

// 250 mathematical sans-serif capitals: each a surrogate pair.
QString beyondTheBmp()
{
    QString text;
    for (int k = 0; k < 250; ++k)
        text += QString::fromUcs4(std::u32string(1, char32_t(0x1D5A0 + k % 26)).c_str(), 1);
    return text;
}

// 200 vowels, each with a combining accent.
QString combiningMarks()
{
    QString text;
    for (int k = 0; k < 200; ++k)
        text += QString(QStringLiteral("aeiou").at(k % 5)) + QChar(k % 2 ? 0x0301 : 0x0300);
    return text;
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
        else if (word.text == QLatin1String("burnt")
                 || (word.text.size() > 3 && link.normalized(QString::NormalizationForm_C).contains(word.text.normalized(QString::NormalizationForm_C))))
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
    return body.remove(QRegularExpression(QStringLiteral("\\s"))).normalized(QString::NormalizationForm_C);
}

// The drawn lines of the notes cell holding `note` that begin or end inside a
// character: a low surrogate or a combining mark first, a high surrogate last.
QStringList linesCutInsideACharacter(const ReportDocument &doc, const QString &note)
{
    QStringList cut;
    for (const ReportPage &page : doc.pages())
        for (const PagePiece &piece : page.pieces) {
            if (piece.kind != PagePiece::Box || !piece.text.contains(note))
                continue;
            for (const QString &line : piece.drawnLines())
                if (!line.isEmpty() && (line.front().isLowSurrogate() || line.front().isMark() || line.back().isHighSurrogate()))
                    cut << line;
        }
    return cut;
}

}

class TestReportNotesLink : public QObject {
    Q_OBJECT
private slots:
    void longWordBreaksInsideTheNotes_data()
    {
        QTest::addColumn<int>("inventory");
        QTest::addColumn<QString>("link");
        const int pi = int(ReportInventory::PIExample), ps = int(ReportInventory::PSExample);
        QTest::newRow("link, PI input data") << pi << pastedLink();
        QTest::newRow("link, PS loading") << ps << pastedLink();
        QTest::newRow("digits, PI input data") << pi << digitRun();
        QTest::newRow("coordinates, PS loading") << ps << coordinates();
        QTest::newRow("beyond the BMP, PI input data") << pi << beyondTheBmp();
        QTest::newRow("dashes, PS loading") << ps << QString(300, u'-');
        QTest::newRow("combining marks, PI input data") << pi << combiningMarks();
    }
    void longWordBreaksInsideTheNotes()
    {
        QFETCH(int, inventory);
        QFETCH(QString, link);
        const auto which = ReportInventory(inventory);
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
        const QString whole = (QStringLiteral("Photos:") + link + QStringLiteral("plot3burnt")).normalized(QString::NormalizationForm_C);
        const QStringList cut = linesCutInsideACharacter(doc, link);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        // Qt's PDF writer draws characters beyond the BMP but maps them to no text that
        // could be read back: for them the drawn lines above and LibreOffice's PDF are read.
        if (std::none_of(link.cbegin(), link.cend(), [](QChar ch) { return ch.isSurrogate(); })) {
            QVERIFY2(squeezed(pdfText(pdf)).contains(whole), qPrintable(pdfText(pdf).right(1200)));
            const NoteHeights ours = noteHeights(pdf, link);
            QVERIFY(ours.heading > 0);
            QVERIFY(ours.notes.size() >= 3);   // the link runs over lines of the cell
            for (double height : ours.notes)
                QVERIFY2(std::abs(height - ours.heading) < 1, qPrintable(QStringLiteral("%1 pt, not %2").arg(height).arg(ours.heading)));
        }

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
        QVERIFY2(squeezed(pdfText(officePdf)).contains(whole), qPrintable(pdfText(officePdf).right(1200)));
        const NoteHeights office = noteHeights(officePdf, link);
        QVERIFY(office.heading > 0);
        QVERIFY(office.notes.size() >= 3);
        for (double height : office.notes)
            QVERIFY2(std::abs(height - office.heading) < 1, qPrintable(QStringLiteral("%1 pt, not %2").arg(height).arg(office.heading)));
    }
};

QTEST_MAIN(TestReportNotesLink)
#include "test_report_notes_link.moc"
