#include "reports/ReportDocument.h"
#include "reports/ReportProgress.h"
#include "reports/ReportTextLayout.h"
#include "reports/RtfWriter.h"
#include "RtfText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

class TestReportDocument : public QObject {
    Q_OBJECT
private slots:
    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Plot 12, 3.5 t/ac" << "Plot 12, 3.5 t/ac";
        QTest::newRow("braces") << "a{b}c" << "a\\{b\\}c";
        QTest::newRow("backslash") << "C:\\Data\\x" << "C:\\\\Data\\\\x";
        QTest::newRow("latin") << QString::fromUtf8("Pi\xc3\xb1on") << "Pi\\u241?on";
        QTest::newRow("beyond 32767") << QString(QChar(0xFF0C)) << "\\u-244?";
        QTest::newRow("control bytes left out")
                << QString::fromLatin1("a\x01" "b\x07" "c\x1b" "d\x7f" "e\x00" "f", 11) << "abcdef";
        QTest::newRow("line breaks and tabs kept") << "a\rb\tc\nd" << "a\rb\tc\nd";
    }
    void escape()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(rtfEscape(text), expected);
    }

    // Paragraphs, a table with a span and a page break read back as the reader shows them.
    void rtfRoundTrip()
    {
        ReportDocument doc;
        doc.startDocument();
        doc.fontSize = 8;
        doc.paragraph(QString::fromUtf8("Notes {x} C:\\a \xc3\xa9t\xc3\xa9 6\""));
        doc.startTable();
        doc.setColCount(3);
        doc.setRowCount(2);
        doc.setColSpan(CellRange::cell(1, 1), 3);
        doc.setCellText(1, 1, QStringLiteral("Title"));
        doc.setCellBackColor(CellRange::row(1), reportGrey());
        doc.setCellText(2, 1, QStringLiteral("1"));
        doc.setCellText(2, 2, QStringLiteral("Line\rtwo"));
        doc.setCellText(2, 3, QStringLiteral("\tFir"));
        doc.endTable();
        doc.pageBreak();
        doc.paragraph(QStringLiteral("after"));
        doc.endDocument();

        const QString rtf = documentToRtf(doc);
        QString text;
        QVERIFY2(rtfToText(rtf, &text), qPrintable(rtf));
        QCOMPARE(text, QString::fromUtf8("Notes {x} C:\\a \xc3\xa9t\xc3\xa9 6\"\n"
                                         "Title|\n"
                                         "1|Line\ntwo|    Fir|\n"   // a tab in a cell as the page draws it
                                         "\n\fafter\n"));   // an empty paragraph between table and page break
        QVERIFY(rtf.contains(QStringLiteral("\\clcbpat1")));
        QVERIFY(rtf.contains(QStringLiteral("\\red179\\green179\\blue179")));
    }

    // A column set to width 0 is hidden on the page and in the export; unset widths share.
    void zeroWidthColumnIsHidden()
    {
        ReportDocument doc;
        doc.startDocument();
        doc.startTable();
        doc.setColCount(3);
        doc.setRowCount(1);
        doc.setColWidth(2, 0);
        doc.setCellText(1, 1, QStringLiteral("shown"));
        doc.setCellText(1, 2, QStringLiteral("hidden"));
        doc.setCellText(1, 3, QStringLiteral("also shown"));
        doc.endTable();
        doc.endDocument();

        QStringList drawn;
        for (const PagePiece &piece : doc.pages().first().pieces)
            if (piece.kind == PagePiece::Box)
                drawn << piece.text;
        QCOMPARE(drawn, QStringList({"shown", "also shown"}));
        QString text;
        QVERIFY(rtfToText(documentToRtf(doc), &text));
        QCOMPARE(text, QStringLiteral("shown|also shown|\n"));
    }

    void exportKeepsRawTextsInOrder()
    {
        QTemporaryDir dir;
        ReportDocument doc;
        doc.exportFile = dir.filePath(QStringLiteral("out.rtf"));
        doc.exportFormat = 4;
        doc.startDocument();
        doc.exportRaw(QStringLiteral("{\\header{first}}"));
        doc.paragraph(QStringLiteral("body"));
        doc.exportRaw(QStringLiteral("{\\footer{second}}"));
        doc.endDocument();
        QFile file(doc.exportFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString rtf = QString::fromLatin1(file.readAll());
        QVERIFY(rtf.startsWith(QStringLiteral("{\\rtf1")));
        const int header = int(rtf.indexOf(QStringLiteral("{\\header{first}}")));
        const int body = int(rtf.indexOf(QStringLiteral("body")));
        const int footer = int(rtf.indexOf(QStringLiteral("{\\footer{second}}")));
        QVERIFY(header > 0 && header < body && body < footer);
    }

    void exportBelowRtfFormatWritesNothing()
    {
        QTemporaryDir dir;
        ReportDocument doc;
        doc.exportFile = dir.filePath(QStringLiteral("out.rtf"));
        doc.exportFormat = 3;
        doc.startDocument();
        doc.paragraph(QStringLiteral("body"));
        doc.endDocument();
        QVERIFY(!QFile::exists(doc.exportFile));
    }

    // Rows inserted by the new-page handler after the last reported row come first on
    // the new page; every placed cell is reported once.
    void newPageInsertsRowsAtTopOfPage()
    {
        ReportDocument doc;
        doc.paperWidth = 15840;
        doc.paperHeight = 12240;
        doc.startDocument();
        doc.startTable();
        doc.setColCount(2);
        doc.setRowCount(120);
        for (int r = 1; r <= 120; ++r)
            doc.setCellText(r, 1, QString::number(r));
        int lastRow = 0;
        int notified = 0;
        doc.onTableCellNotify = [&](int row, int, const QString &) { lastRow = row; ++notified; };
        doc.onNewPage = [&]() {
            doc.insertRows(lastRow + 1);
            doc.setCellText(lastRow + 1, 1, QStringLiteral("again"));
        };
        doc.endTable();

        QVERIFY(doc.pageCount() >= 3);
        const int added = doc.pageCount() - 1;
        const ReportTable &table = *doc.blocks().last().table;
        QCOMPARE(table.rowCount, 120 + added);
        QCOMPARE(notified, (120 + added) * 2);
        for (int page = 2; page <= doc.pageCount(); ++page)
            QCOMPARE(doc.pages()[page - 1].pieces.first().text, QStringLiteral("again"));
        QCOMPARE(doc.pages()[0].pieces.first().text, QStringLiteral("1"));
    }

    // A row taller than what is left of the page goes on at the next page's top from the
    // line where the page ended, after the rows the new page repeats; its cells are
    // reported once, where it ends, and the RTF lets a reader split it too.
    void tallRowSplitsBetweenLines()
    {
        ReportDocument doc;
        doc.startDocument();
        doc.startTable();
        doc.setColCount(2);
        doc.setRowCount(12);
        QStringList note;
        for (int n = 1; n <= 150; ++n)
            note << QStringLiteral("line %1").arg(n);
        for (int r = 1; r <= 12; ++r)
            doc.setCellText(r, 1, r == 10 ? note.join(u'\r') : QString::number(r));
        doc.setCellText(10, 2, QStringLiteral("beside"));
        int lastRow = 0;
        QList<int> notified;
        doc.onTableCellNotify = [&](int row, int col, const QString &) {
            lastRow = row;
            if (col == 1)
                notified << row;
        };
        doc.onNewPage = [&]() {
            doc.insertRows(lastRow + 1);
            doc.setCellText(lastRow + 1, 1, QStringLiteral("again"));
        };
        doc.endTable();

        QVERIFY(doc.pageCount() >= 3);
        QStringList drawn;
        for (int page = 1; page <= doc.pageCount(); ++page) {
            const QList<PagePiece> &pieces = doc.pages()[page - 1].pieces;
            if (page > 1)
                QCOMPARE(pieces.first().text, QStringLiteral("again"));
            for (const PagePiece &piece : pieces) {
                QVERIFY(piece.rect.bottom() <= doc.bodyBottom());
                if (piece.text == note.join(u'\r'))
                    drawn << piece.drawnLines();
            }
        }
        QCOMPARE(drawn, note);   // every line once, in order
        const int inserted = doc.pageCount() - 1;
        QList<int> rows;
        for (int r = 1; r <= 12 + inserted; ++r)
            rows << r;
        QCOMPARE(notified, rows);
        const ReportTable &table = *doc.blocks().last().table;
        QCOMPARE(table.rowsSplit, QSet<int>{10 + inserted});
        QCOMPARE(table.at(10 + inserted, 2).text, QStringLiteral("beside"));
        const QString rtf = documentToRtf(doc);
        QCOMPARE(rtf.count(QStringLiteral("\\trkeep")), 12 + inserted - 1);
    }

    // A heading kept with what follows never stays alone at the foot of a page, however
    // close to it the heading falls.
    void headingGoesOnWithWhatFollows_data()
    {
        QTest::addColumn<int>("filler");   // lines before the heading; 67 fill a page
        QTest::addColumn<int>("noteLines");
        for (int filler : {10, 63, 64, 65, 66, 67})
            for (int lines : {1, 10})
                QTest::addRow("%d lines before, %d-line note", filler, lines) << filler << lines;
    }
    void headingGoesOnWithWhatFollows()
    {
        QFETCH(int, filler);
        QFETCH(int, noteLines);
        ReportDocument doc;
        doc.startDocument();
        doc.fontSize = 8;
        for (int n = 1; n <= filler; ++n)
            doc.paragraph(QStringLiteral("filler %1").arg(n));
        doc.keepWithNext = true;
        doc.paragraph(QStringLiteral("Notes:"));
        doc.paragraph(QStringLiteral(" "));
        doc.keepWithNext = false;
        doc.startTable();
        doc.setColCount(1);
        doc.setRowCount(1);
        doc.setCellText(1, 1, QStringList(noteLines, QStringLiteral("note")).join(u'\r'));
        doc.endTable();
        doc.paragraph(QStringLiteral("end"));

        int headingPage = 0;
        for (int page = 1; page <= doc.pageCount(); ++page) {
            const QList<PagePiece> &pieces = doc.pages()[page - 1].pieces;
            QVERIFY(!pieces.isEmpty());
            QVERIFY(!pieces.last().keepWithNext);
            double y = 0;
            for (const PagePiece &piece : pieces) {
                QVERIFY(piece.rect.top() >= y - 0.01);   // in order, none over another
                QVERIFY(piece.rect.bottom() <= doc.bodyBottom());
                y = piece.rect.bottom();
                if (piece.text == QLatin1String("Notes:"))
                    headingPage = page;
            }
        }
        QVERIFY(headingPage > 0);
        bool noteBelow = false;
        for (const PagePiece &piece : doc.pages()[headingPage - 1].pieces)
            noteBelow = noteBelow || (piece.kind == PagePiece::Box && !piece.drawnLines().isEmpty());
        QVERIFY(noteBelow);
        QCOMPARE(documentToRtf(doc).count(QStringLiteral("\\keepn")), 2);
    }

    // A word too wide for its text cell breaks inside the cell, whatever its characters,
    // and the table keeps its size; numbers in number columns are never broken, and a
    // table of numbers too wide still shrinks.
    void tooWideWordsBreakNumbersShrink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("shrinks");
        const QString link = QStringLiteral("https://example.org/") + QString(380, u'x');
        QTest::newRow("link in a text cell") << QStringLiteral("See ") + link + QStringLiteral(" today") << 1
                                             << int(AlignDefault) << false;
        QTest::newRow("link among numbers") << link << 3 << int(AlignDefault) << false;
        QTest::newRow("digits in a text cell") << QString(120, u'9') << 3 << int(AlignDefault) << false;
        QTest::newRow("numbers too wide") << QString(120, u'9') << 3 << int(AlignRightCode) << true;
    }
    void tooWideWordsBreakNumbersShrink()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(int, align);
        QFETCH(bool, shrinks);
        ReportDocument doc;
        doc.startDocument();
        doc.startTable();
        doc.setColCount(columns);
        doc.setRowCount(1);
        doc.setCellFontSize(CellRange::whole(), 8);
        doc.setCellAlign(CellRange::whole(), align);
        for (int c = 1; c <= columns; ++c) {
            doc.setColWidth(c, 2000);
            doc.setCellText(1, c, c == 1 ? text : QString(60, u'1').left(c * 3));
        }
        doc.endTable();
        const ReportTable &table = *doc.blocks().last().table;
        QCOMPARE(table.fontScale < 1, shrinks);
        if (shrinks)
            return;
        QCOMPARE(table.laidWidths.value(0), 2000.0);
        // Drawn over several lines, each inside the cell, with every character kept.
        QStringList lines;
        for (const PagePiece &piece : doc.pages().last().pieces)
            if (piece.kind == PagePiece::Box && piece.rect.left() == doc.pageLeftX())
                lines = piece.drawnLines();
        QVERIFY(lines.size() > 3);
        QCOMPARE(lines.join(QString()).remove(u' '), QString(text).remove(u' '));
        ReportMeasures measures(doc.fontName);
        for (const QString &line : lines)
            QVERIFY(measures.of(8, false).width(line) <= 2000 - 2 * CellPadX);
    }

    // Rows tied by a row span stay on one page.
    void rowSpanKeepsRowsTogether()
    {
        ReportDocument doc;
        doc.startDocument();
        doc.startTable();
        doc.setColCount(2);
        doc.setRowCount(300);
        for (int r = 1; r <= 300; r += 3) {
            doc.setRowSpan(CellRange::cell(r, 1), 3);
            doc.setCellText(r, 1, QStringLiteral("block"));
        }
        doc.endTable();
        QVERIFY(doc.pageCount() > 1);
        for (const ReportPage &page : doc.pages()) {
            for (const PagePiece &piece : page.pieces)
                QVERIFY(piece.rect.bottom() <= doc.bodyBottom() + 1);
        }
    }

    // Under a page header that leaves room for the rows a new page repeats and one line
    // below them, a long table goes on page by page, each page holding those rows and a row
    // of the table. With less room, or none for a line of text or for rows a span ties
    // together, the layout stops with ReportNoRoom instead of going on to page after page
    // (or drawing past the page's foot).
    void pageWithoutRoomRefuses_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<double>("room");   // of the page body, in rows of one line
        QTest::addColumn<bool>("refused");
        QTest::newRow("repeated rows and a row") << "repeating table" << 3.01 << false;
        QTest::newRow("repeated rows without a row") << "repeating table" << 2.99 << true;
        QTest::newRow("a row") << "table" << 1.01 << false;
        QTest::newRow("not a row") << "table" << 0.99 << true;
        QTest::newRow("rows a span ties") << "spanned rows" << 2.01 << false;
        QTest::newRow("not the rows a span ties") << "spanned rows" << 1.99 << true;
        QTest::newRow("a line of text") << "paragraphs" << 1.01 << false;
        QTest::newRow("not a line of text") << "paragraphs" << 0.7 << true;
    }
    void pageWithoutRoomRefuses()
    {
        QFETCH(QString, content);
        QFETCH(double, room);
        QFETCH(bool, refused);
        const double row = reportLineHeight(10) + 2 * CellPadY;
        ReportDocument doc;
        doc.marginTop = doc.paperHeight - doc.marginBottom - room * row;
        // Stops a layout that runs away, so that the test fails instead of hanging.
        bool ranAway = false;
        doc.onProgress = [&](const QString &, qint64, qint64) {
            ranAway = ranAway || doc.pageCount() > 1000;
            return !ranAway;
        };
        int lastRow = 0;
        doc.onTableCellNotify = [&](int r, int, const QString &) { lastRow = r; };
        if (content == QLatin1String("repeating table")) {
            // Two rows repeated at the top of every new page once the table has begun.
            doc.onNewPage = [&] {
                if (doc.placedTableRows() == 0)
                    return;
                doc.insertRows(lastRow + 1, 2);
                doc.markRepeatedHead(lastRow + 1, lastRow + 2);
                doc.setCellText(lastRow + 1, 1, QStringLiteral("again"));
            };
        }
        bool noRoom = false;
        try {
            doc.startDocument();
            if (content == QLatin1String("paragraphs")) {
                for (int n = 1; n <= 30; ++n)
                    doc.paragraph(QStringLiteral("line %1").arg(n));
            } else {
                doc.startTable();
                doc.setColCount(2);
                doc.setRowCount(30);
                for (int r = 1; r <= 30; ++r)
                    doc.setCellText(r, 1, QString::number(r));
                if (content == QLatin1String("spanned rows"))
                    for (int r = 1; r <= 30; r += 2)
                        doc.setRowSpan(CellRange::cell(r, 2), 2);
                doc.endTable();
            }
            doc.endDocument();
        } catch (const ReportNoRoom &) {
            noRoom = true;
        } catch (const ReportCancelled &) {
        }
        QVERIFY2(!ranAway, "the layout went on to page after page");
        QCOMPARE(noRoom, refused);
        if (refused)
            return;
        QVERIFY(doc.pageCount() > 1);
        for (int page = 1; page <= doc.pageCount(); ++page) {
            const QList<PagePiece> &pieces = doc.pages()[page - 1].pieces;
            bool own = false;   // a piece of the content, not a repeated row
            for (const PagePiece &piece : pieces) {
                QVERIFY(piece.rect.bottom() <= doc.bodyBottom() + 0.01);
                own = own || (piece.text != QLatin1String("again") && !piece.text.isEmpty());
            }
            QVERIFY2(own, qPrintable(QStringLiteral("page %1 holds nothing of its own").arg(page)));
            if (content == QLatin1String("repeating table") && page > 1)
                QCOMPARE(pieces.first().text, QStringLiteral("again"));
        }
    }

    // Cancel ends the layout of a table that grows as it goes on to new pages.
    void cancelEndsAGrowingTable()
    {
        ReportDocument doc;
        doc.startDocument();
        doc.startTable();
        doc.setColCount(1);
        doc.setRowCount(1);
        const QString tall = QStringList(60, QStringLiteral("line")).join(u'\r');
        doc.setCellText(1, 1, tall);
        int lastRow = 0;
        doc.onTableCellNotify = [&](int r, int, const QString &) { lastRow = r; };
        // Every new page brings two more rows as tall as a page.
        doc.onNewPage = [&] {
            doc.insertRows(lastRow + 1, 2);
            doc.setCellText(lastRow + 1, 1, tall);
            doc.setCellText(lastRow + 2, 1, tall);
        };
        int reports = 0;
        doc.onProgress = [&](const QString &, qint64, qint64) { return ++reports < 3; };
        QVERIFY_THROWS_EXCEPTION(ReportCancelled, doc.endTable());
        QCOMPARE(reports, 3);
    }
};

QTEST_MAIN(TestReportDocument)
#include "test_report_document.moc"
