// Every report as drawn: each piece of text painted inside its cell, and every number of
// the document whole in the PDF's text and in the RTF as a word processor shows it.
#include "ReportExamples.h"
#include "reports/ReportDocument.h"
#include "reports/ReportDocumentPainter.h"
#include "reports/ReportTextLayout.h"
#include "reports/RtfWriter.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace brn;

namespace {

// Records where each run of text is painted: its box from the baseline, advance, ascent
// and descent, in the painter's units (twips).
class TextRecordingEngine : public QPaintEngine {
public:
    struct Run { QRectF box; QString text; };
    QList<Run> runs;
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawPath(const QPainterPath &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        runs << Run{QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()), item.text()};
    }
    Type type() const override { return User; }
};

class TextRecordingDevice : public QPaintDevice {
public:
    TextRecordingDevice(double width, double height) : m_width(width), m_height(height) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<TextRecordingEngine::Run> &runs() { return m_engine.runs; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return int(m_width);
        case PdmHeight: return int(m_height);
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 1440;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1000;
        }
    }

private:
    double m_width, m_height;
    mutable TextRecordingEngine m_engine;
};

// The text runs of a page that lie outside every piece's text area (a cell less its
// padding, or a line of text), the page header and footer aside.
QStringList runsOutsideTheirCells(const ReportDocument &doc, int page)
{
    TextRecordingDevice device(doc.paperWidth, doc.paperHeight);
    {
        QPainter painter(&device);
        paintReportPage(painter, doc, page);
    }
    constexpr double Slack = 1;   // twips of rounding
    QStringList outside;
    for (const auto &run : device.runs()) {
        if (run.box.bottom() < doc.bodyTop() || run.box.top() > doc.bodyBottom())
            continue;   // header or footer
        bool inside = false;
        for (const PagePiece &piece : doc.pages()[page - 1].pieces) {
            if (piece.kind == PagePiece::Picture)
                continue;
            const QRectF area = piece.kind == PagePiece::Box ? piece.rect.adjusted(CellPadX, 0, -CellPadX, 0) : piece.rect;
            if (area.adjusted(-Slack, -Slack, Slack, Slack).contains(run.box)) {
                inside = true;
                break;
            }
        }
        if (!inside)
            outside << QStringLiteral("page %1 at %2,%3: \"%4\"").arg(page).arg(run.box.x()).arg(run.box.y()).arg(run.text);
    }
    return outside;
}

// The notes typed with control characters and three kinds of line end: shown as three
// lines without the control characters, in order, a page break between two of them or not
// (the loading report of planar intercepts has none).
bool notesShownWhole(const ReportCase &c, const QString &text)
{
    if (QString::fromLatin1(c.name).startsWith(QLatin1String("PI loading")))
        return !text.contains(QLatin1String("Windy"));
    static const QRegularExpression lines[] = {
        QRegularExpression(QStringLiteral("^ *Windy day, fog and rain \\{x\\} \\\\ 6\" logs *$"), QRegularExpression::MultilineOption),
        QRegularExpression(QStringLiteral("^ *plot 3 burnt *$"), QRegularExpression::MultilineOption),
        QRegularExpression(QStringLiteral("^ *plot 5 wet *$"), QRegularExpression::MultilineOption)};
    qsizetype from = 0;
    for (const QRegularExpression &line : lines) {
        const QRegularExpressionMatch m = line.match(text, from);
        if (!m.hasMatch())
            return false;
        from = m.capturedEnd();
    }
    return true;
}

}

class TestReportPages : public QObject {
    Q_OBJECT

    void addCases()
    {
        QTest::addColumn<int>("index");
        const QList<ReportCase> cases = reportCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << i;
    }

private slots:
    void paintedTextStaysInItsCell_data() { addCases(); }
    void paintedTextStaysInItsCell()
    {
        QFETCH(int, index);
        const ReportCase c = reportCases().at(index);
        ReportContentFixture f(kindOf(c.inventory));
        loadInventory(f, c.inventory);
        c.write(f.state, f.frame);
        ReportDocument &doc = f.frame.vspView();
        doc.endDocument();

        QStringList outside;
        for (int page = 1; page <= doc.pageCount(); ++page)
            outside << runsOutsideTheirCells(doc, page);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.mid(0, 10).join(u'\n')));

        // Every number whole in the PDF's text, as many times as the document has it.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QString error;
        QVERIFY2(writeReportPdf(doc, pdf, &error), qPrintable(error));
        const QString text = pdfText(pdf);
        QVERIFY(!text.isEmpty());
        const QStringList numbers = documentNumbers(doc, true);
        QVERIFY(numbers.size() > 50);
        const QStringList missing = missingTokens(numbers, numberTokens(text));
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not whole in the PDF: ") + missing.mid(0, 20).join(u' ')));
        QVERIFY2(notesShownWhole(c, text), qPrintable(text.right(300)));
    }

    // The saved RTF as LibreOffice lays it out: every number whole and control characters
    // typed into the notes no obstacle; the plot table's title and captions at the top of
    // every page it runs on, also in a word processor that does not repeat header rows
    // (LibreOffice 7.4 reads no header-row mark in RTF); the page breaks of the report kept;
    // the page number in the footer's font; the header's rule clear of the page body.
    void rtfReadsWholeInAWordProcessor_data() { addCases(); }
    void rtfReadsWholeInAWordProcessor()
    {
        QFETCH(int, index);
        if (officeProgram().isEmpty())
            QSKIP("LibreOffice is not installed (scripts/setup.sh installs it)");
        const ReportCase c = reportCases().at(index);
        ReportContentFixture f(kindOf(c.inventory));
        loadInventory(f, c.inventory);
        c.write(f.state, f.frame);
        ReportDocument &doc = f.frame.vspView();
        doc.endDocument();
        QVERIFY(doc.exportError().isEmpty());

        QTemporaryDir dir;
        const QString rtf = dir.filePath(QStringLiteral("report.rtf"));
        QVERIFY(QFile::copy(doc.exportFile, rtf));
        const QByteArray bytes = [&] { QFile file(rtf); file.open(QIODevice::ReadOnly); return file.readAll(); }();
        for (char ch : bytes)
            QVERIFY2(uchar(ch) >= 0x20 || ch == '\n' || ch == '\r' || ch == '\t', "a control byte in the RTF");
        QVERIFY(bytes.contains("\\trhdr"));

        QString error;
        QVERIFY2(officeToPdf({rtf}, dir.path(), &error), qPrintable(error));
        const QString officePdf = dir.filePath(QStringLiteral("report.pdf"));
        const QString text = pdfText(officePdf);
        QVERIFY(!text.isEmpty());
        QVERIFY2(notesShownWhole(c, text), qPrintable(text.right(300)));

        const QStringList missing = missingTokens(documentNumbers(doc, false), numberTokens(text));
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not whole in the RTF: ") + missing.mid(0, 20).join(u' ')));

        // The plot table's title and caption rows, and only those, are the rows a word
        // processor repeats at the top of each page the table runs on to.
        const QString title = QString::fromLatin1(c.plotTableTitle);
        const ReportTable *plotTable = nullptr;
        for (const ReportDocument::Block &block : doc.blocks())
            if (block.kind == ReportDocument::Block::Table && block.table->rowCount > 0 && block.table->colCount > 0
                && block.table->cells[0][0].text == title)
                plotTable = block.table.get();
        QVERIFY(plotTable);
        QVERIFY(plotTable->headRows >= 2);
        const QList<QByteArray> rows = bytes.split('\n');
        qsizetype at = -1;
        for (qsizetype i = 0; i + 1 < rows.size() && at < 0; ++i)
            if (rows[i].startsWith("\\trowd") && rows[i + 1].contains(title.toLatin1()))
                at = i;
        QVERIFY(at >= 0);
        QStringList marks;
        for (qsizetype i = at; i < rows.size() && marks.size() <= plotTable->headRows; ++i)
            if (rows[i].startsWith("\\trowd"))
                marks << QString::number(rows[i].contains("\\trhdr"));
        QCOMPARE(marks.join(u' '), (QStringList(plotTable->headRows, QStringLiteral("1")) << QStringLiteral("0")).join(u' '));
        // So are the title and captions that begin each continued page of the table.
        qsizetype headRows = 0;
        for (const ReportDocument::Block &block : doc.blocks())
            if (block.kind == ReportDocument::Block::Table) {
                headRows += block.table->headRows;
                for (int r = 1; r <= block.table->rowCount; ++r)
                    headRows += block.table->at(r, 1).repeatedHead;
            }
        QCOMPARE(bytes.count("\\trhdr"), headRows);

        // Every page the plot table runs on begins with its title, in LibreOffice as on the
        // report's own pages.
        int titledPages = 0;
        for (const ReportPage &page : doc.pages())
            titledPages += std::any_of(page.pieces.cbegin(), page.pieces.cend(),
                                       [&](const PagePiece &piece) { return piece.text == title; });
        const QList<PdfWord> words = pdfWords(officePdf);
        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        const QRegularExpression titleLine(QStringLiteral("^ *") + QRegularExpression::escape(title) + QStringLiteral(" *$"),
                                           QRegularExpression::MultilineOption);
        QCOMPARE(int(std::count_if(pages.cbegin(), pages.cend(),
                                   [&](const QString &page) { return titleLine.match(page).hasMatch(); })),
                 titledPages);
        QVERIFY(titledPages >= (QString::fromLatin1(c.name).endsWith(QLatin1String("64 plots")) ? 2 : 1));

        // The piece-count tables begin a page of their own: the break after a table holds.
        const QRegularExpression species(QStringLiteral("^ *Species Delineation *$"), QRegularExpression::MultilineOption);
        const QRegularExpression pieceCount(QStringLiteral("^ *Piece Count *$"), QRegularExpression::MultilineOption);
        for (const QString &page : pages)
            QVERIFY(!(species.match(page).hasMatch() && pieceCount.match(page).hasMatch()));
        if (title == QLatin1String("Fuel Loading and Depth Results") && kindOf(c.inventory) == InventoryKind::PlanarIntercept)
            QVERIFY(std::any_of(pages.cbegin(), pages.cend(), [&](const QString &page) { return pieceCount.match(page).hasMatch(); }));

        // One font family throughout, the page number's included.
        const QStringList fonts = pdfFonts(officePdf);
        QVERIFY(!fonts.isEmpty());
        for (const QString &font : fonts)
            QVERIFY2(font.contains(QLatin1String("DejaVuSans")), qPrintable(fonts.join(u' ')));

        // The header's rule ends above the page body, which begins where the report's does.
        const double bodyTop = doc.bodyTop() / 20;
        int rules = 0;
        for (const PdfWord &word : words) {
            if (!word.text.startsWith(QLatin1String("_____")))
                continue;
            ++rules;
            QVERIFY2(word.bottom < bodyTop - 3, qPrintable(QStringLiteral("page %1: %2 pt").arg(word.page).arg(word.bottom)));
        }
        QCOMPARE(rules, int(pages.size()));
    }
};

QTEST_MAIN(TestReportPages)
#include "test_report_pages.moc"
