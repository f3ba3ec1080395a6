// A word wider than the notes cell (a pasted link, a run of digits or coordinates, of
// dashes, of characters beyond the Basic Multilingual Plane, of letters with combining
// marks or with spacing vowel signs) breaks inside the cell between whole characters: the
// notes keep their 8-point size in our PDF (glyph heights from pdftotext -bbox) and in the
// RTF (\fs16, and LibreOffice's PDF of it), and every character of the word is there.
#include "ReportExamples.h"
#include "reports/ReportDocumentPainter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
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

// 240 Lao syllables, each a consonant with the vowel sign AM: one character of two code
// points, both of which take room on the line.
QString spacingVowelSigns()
{
    static const char16_t consonants[] = {0x0E81, 0x0E82, 0x0E84, 0x0E87, 0x0E88, 0x0E8A, 0x0E8D, 0x0E94, 0x0E95,
                                          0x0E96, 0x0E97, 0x0E99, 0x0E9A, 0x0E9B, 0x0E9C, 0x0E9D, 0x0E9E, 0x0E9F};
    QString text;
    for (int k = 0; k < 240; ++k)
        text += QString(QChar(consonants[(k * 5) % std::size(consonants)])) + QChar(0x0EB3);
    return text;
}

// A text as a PDF's text gives it back: composed, and a character the font draws in its
// compatibility parts (Lao AM as NIKHAHIT and AA) named by them.
QString comparable(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC);
}

// The heights (points) of the words of a PDF that are pieces of the link, of the word
// "burnt" after it, and of the heading "Notes:" above them.
struct NoteHeights {
    QList<double> notes;
    QList<double> burnt;
    double heading = 0;
    // The heights held to the heading's: the link's own too where its script's glyph
    // boxes are as tall as Latin ones.
    QList<double> sized(bool withLink) const { return withLink ? burnt + notes : burnt; }
};
NoteHeights noteHeights(const QString &pdf, const QString &link)
{
    NoteHeights h;
    for (const PdfWord &word : pdfWords(pdf)) {
        if (word.text == QLatin1String("Notes:"))
            h.heading = word.bottom - word.top;
        else if (word.text == QLatin1String("burnt"))
            h.burnt << word.bottom - word.top;
        else if (word.text.size() > 3 && comparable(link).contains(comparable(word.text)))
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
    return comparable(body.remove(QRegularExpression(QStringLiteral("\\s"))));
}

// The drawn lines of the notes cell holding `note` that begin or end inside a
// character: a low surrogate or a combining mark first, a high surrogate last, or any
// other place in the cell's text that is no boundary between characters.
QStringList linesCutInsideACharacter(const ReportDocument &doc, const QString &note)
{
    QStringList cut;
    for (const ReportPage &page : doc.pages())
        for (const PagePiece &piece : page.pieces) {
            if (piece.kind != PagePiece::Box || !piece.text.contains(note))
                continue;
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, piece.text);
            auto atBoundary = [&](qsizetype at) {
                characters.setPosition(at);
                return characters.isAtBoundary();
            };
            qsizetype from = 0;
            for (const QString &line : piece.drawnLines()) {
                if (line.isEmpty())
                    continue;
                const qsizetype at = piece.text.indexOf(line, from);
                if (line.front().isLowSurrogate() || line.front().isMark() || line.back().isHighSurrogate()
                    || (at >= 0 && (!atBoundary(at) || !atBoundary(at + line.size()))))
                    cut << line;
                if (at >= 0)
                    from = at + line.size();
            }
        }
    return cut;
}

QString dashes()
{
    return QString(300, u'-');
}

struct NotesCase {
    const char *name;
    ReportInventory inventory;
    QString (*link)();
    bool latinHeight;   // the link's glyph boxes as tall as Latin ones
};
const NotesCase Cases[] = {
    {"link, PI input data", ReportInventory::PIExample, pastedLink, true},
    {"link, PS loading", ReportInventory::PSExample, pastedLink, true},
    {"digits, PI input data", ReportInventory::PIExample, digitRun, true},
    {"coordinates, PS loading", ReportInventory::PSExample, coordinates, true},
    {"beyond the BMP, PI input data", ReportInventory::PIExample, beyondTheBmp, true},
    {"dashes, PS loading", ReportInventory::PSExample, dashes, true},
    {"combining marks, PI input data", ReportInventory::PIExample, combiningMarks, true},
    // Lao glyph boxes in the PDFs' text are taller than Latin ones of the same size.
    {"spacing vowel signs, PS loading", ReportInventory::PSExample, spacingVowelSigns, false},
};

// The case's report, its notes holding the link, written in f and ended.
ReportDocument &writeNotesReport(ReportContentFixture &f, const NotesCase &c)
{
    return writeNotesReport(f, c.inventory, QStringLiteral("Photos: ") + c.link() + QStringLiteral(" plot 3 burnt"));
}

}

class TestReportNotesLink : public QObject {
    Q_OBJECT
    // Every case's RTF, and LibreOffice's PDF of it where LibreOffice is installed.
    QTemporaryDir m_rtfDir;
    QString m_officeError;

    QString rtfOf(int index) const { return m_rtfDir.filePath(QStringLiteral("case%1.rtf").arg(index)); }

private slots:
    // LibreOffice converts every case's RTF in one run: each start of it costs more than
    // a conversion, and many starts on a loaded machine outlast a test function's limit.
    void initTestCase()
    {
        QVERIFY(m_rtfDir.isValid());
        QStringList files;
        for (int i = 0; i < int(std::size(Cases)); ++i) {
            ReportContentFixture f(kindOf(Cases[i].inventory));
            const ReportDocument &doc = writeNotesReport(f, Cases[i]);
            QVERIFY(QFile::copy(doc.exportFile, rtfOf(i)));
            files << rtfOf(i);
        }
        if (!officeProgram().isEmpty() && !officeToPdf(files, m_rtfDir.path(), &m_officeError) && m_officeError.isEmpty())
            m_officeError = QStringLiteral("LibreOffice failed");
    }

    void longWordBreaksInsideTheNotes_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(Cases)); ++i)
            QTest::newRow(Cases[i].name) << i;
    }
    void longWordBreaksInsideTheNotes()
    {
        QFETCH(int, index);
        const NotesCase &c = Cases[index];
        const QString link = c.link();
        ReportContentFixture f(kindOf(c.inventory));
        const ReportDocument &doc = writeNotesReport(f, c);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("ours.pdf"));
        QString error;
        QVERIFY2(writeReportPdf(doc, pdf, &error), qPrintable(error));
        const QString whole = comparable(QStringLiteral("Photos:") + link + QStringLiteral("plot3burnt"));
        const QStringList cut = linesCutInsideACharacter(doc, link);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        // Qt's PDF writer draws characters beyond the BMP but maps them to no text that
        // could be read back: for them the drawn lines above and LibreOffice's PDF are read.
        if (std::none_of(link.cbegin(), link.cend(), [](QChar ch) { return ch.isSurrogate(); })) {
            QVERIFY2(squeezed(pdfText(pdf)).contains(whole), qPrintable(pdfText(pdf).right(1200)));
            const NoteHeights ours = noteHeights(pdf, link);
            QVERIFY(ours.heading > 0);
            QVERIFY(ours.notes.size() >= 3);   // the link runs over lines of the cell
            QVERIFY(!ours.burnt.isEmpty());
            for (double height : ours.sized(c.latinHeight))
                QVERIFY2(std::abs(height - ours.heading) < 1, qPrintable(QStringLiteral("%1 pt, not %2").arg(height).arg(ours.heading)));
        }

        // The RTF holds the notes at 8 points; LibreOffice shows them whole at that size.
        const QByteArray bytes = [&] { QFile file(rtfOf(index)); file.open(QIODevice::ReadOnly); return file.readAll(); }();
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
        QVERIFY2(m_officeError.isEmpty(), qPrintable(m_officeError));
        const QString officePdf = m_rtfDir.filePath(QStringLiteral("case%1.pdf").arg(index));
        QVERIFY2(squeezed(pdfText(officePdf)).contains(whole), qPrintable(pdfText(officePdf).right(1200)));
        const NoteHeights office = noteHeights(officePdf, link);
        QVERIFY(office.heading > 0);
        QVERIFY(office.notes.size() >= 3);
        QVERIFY(!office.burnt.isEmpty());
        for (double height : office.sized(c.latinHeight))
            QVERIFY2(std::abs(height - office.heading) < 1, qPrintable(QStringLiteral("%1 pt, not %2").arg(height).arg(office.heading)));
    }
};

QTEST_MAIN(TestReportNotesLink)
#include "test_report_notes_link.moc"
