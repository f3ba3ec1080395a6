// Notes that mix left-to-right and right-to-left words keep the direction of their
// paragraph on every line they wrap onto: in our PDF (word positions from pdftotext
// -bbox) the numbered Latin words of a left-to-right paragraph run left to right on each
// line, those of a right-to-left paragraph right to left, whatever word a line begins with.
#include "ReportExamples.h"
#include "reports/ReportDocumentPainter.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace brn;

namespace {

const QString Hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");   // "hello world"
const QString Arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645");

// A paragraph that begins with `opening` and goes on with groups of right-to-left words,
// each followed by a numbered Latin word (Mark101, Mark102, ...).
QString paragraph(const QString &opening, const QString &rtlWords, int first, int groups)
{
    QStringList words{opening};
    for (int k = first; k < first + groups; ++k)
        words << rtlWords << QStringLiteral("Mark%1").arg(k);
    return words.join(u' ');
}

// The numbered words of each drawn line: (page, top) to their numbers from left to right.
std::map<std::pair<int, int>, QList<int>> numberedWordsByLine(const QString &pdf)
{
    static const QRegularExpression mark(QStringLiteral("^Mark(\\d+)$"));
    QList<PdfWord> words = pdfWords(pdf);
    std::sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) { return a.left < b.left; });
    std::map<std::pair<int, int>, QList<int>> lines;
    for (const PdfWord &word : words)
        if (const auto m = mark.match(word.text); m.hasMatch())
            lines[{word.page, int(std::lround(word.top))}] << m.captured(1).toInt();
    return lines;
}

}

class TestReportTextDirection : public QObject {
    Q_OBJECT
private slots:
    void wrappedLinesKeepTheirParagraphsDirection_data()
    {
        QTest::addColumn<int>("inventory");
        QTest::addColumn<QString>("notes");
        const int pi = int(ReportInventory::PIExample), ps = int(ReportInventory::PSExample);
        // Numbers from 100 on run left to right, from 500 on right to left.
        const QString ltrHebrew = paragraph(QStringLiteral("Crew notes:"), Hebrew, 100, 40);
        const QString ltrArabic = paragraph(QStringLiteral("Crew notes:"), Arabic, 100, 40);
        const QString rtlHebrew = paragraph(Hebrew, Hebrew, 500, 40);
        QTest::newRow("left to right with Hebrew, PI input data") << pi << ltrHebrew;
        QTest::newRow("left to right with Arabic, PS loading") << ps << ltrArabic;
        QTest::newRow("right to left with Latin words, PI input data") << pi << rtlHebrew;
        QTest::newRow("one paragraph of each, PS loading") << ps << ltrHebrew + QStringLiteral("\r\n") + rtlHebrew;
    }
    void wrappedLinesKeepTheirParagraphsDirection()
    {
        QFETCH(int, inventory);
        QFETCH(QString, notes);
        const auto which = ReportInventory(inventory);
        ReportContentFixture f(kindOf(which));
        ReportDocument &doc = writeNotesReport(f, which, notes);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("ours.pdf"));
        QString error;
        QVERIFY2(writeReportPdf(doc, pdf, &error), qPrintable(error));

        const auto lines = numberedWordsByLine(pdf);
        int found = 0, wrapped = 0;
        for (const auto &[where, numbers] : lines) {
            found += int(numbers.size());
            wrapped += numbers.size() >= 2;
            QList<int> expected = numbers;
            if (numbers.first() >= 500)
                std::sort(expected.begin(), expected.end(), std::greater<int>());
            else
                std::sort(expected.begin(), expected.end());
            QStringList drawn;
            for (int n : numbers)
                drawn << QString::number(n);
            QVERIFY2(numbers == expected, qPrintable(QStringLiteral("page %1 at %2 pt: %3")
                                                          .arg(where.first)
                                                          .arg(where.second)
                                                          .arg(drawn.join(u' '))));
        }
        QCOMPARE(found, int(notes.count(QStringLiteral("Mark"))));   // every numbered word drawn
        QVERIFY(wrapped >= 4);   // the paragraphs run over several lines
    }
};

QTEST_MAIN(TestReportTextDirection)
#include "test_report_text_direction.moc"
