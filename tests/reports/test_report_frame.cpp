/*
 * Exercises report building from start to finish without a printer or a real preview window. Tests
 * that need a report fill window boxes or an inventory area through a Fixture, have its
 * ReportFrame lay the report out, then read back the document's blocks, pages and header parts or
 * the RTF export. A report is prepared first, then given its header, lines and tables, and closed
 * either by EndReportAndPreview, which also drops the document, or by endDocument, which leaves it
 * readable. Further tests cover the choice of format, name and overwrite when a report is saved.
 * Slots ending in _data supply the rows for the slot of the same name, which Qt runs once per row.
 */
#include "charts/SizeClassTexts.h"
#include "photos/ClassTexts.h"
#include "reports/ReportDocument.h"
#include "reports/ReportFileSaving.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPreviewHost.h"
#include "reports/RtfWriter.h"
#include "support/DateText.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"
#include "RtfText.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace brn;

namespace {

// Stands in for the preview window and printer. showPreview returns at once, so to the frame the
// preview has been opened and closed within EndReportAndPreview, and what the tests want to know
// about it must be recorded during the call.
class FakeHost : public ReportPreviewHost {
public:
    // A non-empty name counts as a connected printer; clearing it puts the frame on its no-printer
    // path.
    QString printer = QStringLiteral("Office");
    int previews = 0;
    bool lastAllowSave = false;
    int lastPages = 0;
    void showPreview(ReportDocument &document, bool allowSave) override
    {
        ++previews;
        lastAllowSave = allowSave;
        // The page count is copied here because the frame drops the document once the preview
        // returns, so keeping a pointer to it would dangle.
        lastPages = document.pageCount();
    }
    QString printerName() const override { return printer; }
    // Reports success without calling the layout callback or filling the error text, so no test
    // here lays out for another paper size.
    bool printDocument(ReportDocument &, const LayOutForPaper &, QString *) override { return true; }
    void printerSetupDialog() override {}
};

// A file that can't be opened reads as empty, just like an empty file. Two missing files therefore
// compare equal, so an equality check needs a content check beside it, as in
// endReportCopiesExportAndPreviews.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. A failed QVERIFY returns only from this helper: the test is
// marked failed, but its caller carries on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The last table laid out in the document.
const ReportTable *lastTable(ReportDocument &doc)
{
    // Walks backwards so that a report with several tables yields the one just laid out. The
    // document keeps ownership, so the pointer is good only while that block exists; without a
    // table the result is null.
    for (auto it = doc.blocks().crbegin(); it != doc.blocks().crend(); ++it)
        if (it->kind == ReportDocument::Block::Table)
            return it->table.get();
    return nullptr;
}

}

// Tests that use a frame create their own Fixture on the stack, so files, dialogs and recordsets
// of one data row don't reach the next and the slots can run in any order.
class TestReportFrame : public QObject {
    Q_OBJECT

    struct Fixture {
        // Declaration order matters: frame is built from folder.state and the address of host, so
        // both must come before it. Destruction runs in reverse, so the frame goes while the state
        // and host it refers to still exist.
        TestProgramFolder folder;
        FakeHost host;
        ReportFrame frame{folder.state, &host};
        // Links the state back to the frame, so code that is handed only the state, such as
        // SaveReportFile, can reach this frame.
        Fixture() { folder.state.reports = &frame; }
        FakeMainWindow &window() { return *folder.window; }
        void setBox(AreaControl control, const QString &text) { folder.window->setControlText(control, text); }
        // Latin-1 maps each byte to one character, so the RTF source can be searched exactly as
        // written, with no decoding errors. Call it after the document has ended.
        QString exportText() { return QString::fromLatin1(readAll(frame.tmpExportPath())); }
        // An inventory area with these class breaks (an invalid value stores Null).
        void openArea(const QVariant &b1, const QVariant &b2, const QVariant &b3)
        {
            // Works on a copy of the built database inside the fixture's folder, so the breaks and
            // dates written here never alter the shared template.
            const QString path = folder.file(QStringLiteral("area.ki3"));
            QVERIFY(QFile::copy(TestProgramFolder::builtFile(QStringLiteral("MasterInv3.Mdb")), path));
            // QFile::copy carries the source's permissions over, and a read-only template would
            // give a copy that rejects the updates below.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            folder.state.gConnInventory.open(path);
            folder.state.gRsInventoryArea.open(folder.state.gConnInventory, QStringLiteral("select * from InventoryArea;"));
            folder.state.gRsInventoryArea.setValue(QStringLiteral("Lrgebrk1"), b1);
            folder.state.gRsInventoryArea.setValue(QStringLiteral("Lrgebrk2"), b2);
            folder.state.gRsInventoryArea.setValue(QStringLiteral("Lrgebrk3"), b3);
            folder.state.gRsInventoryArea.update();
        }
        // Writes to the recordset that openArea left open, so openArea must have run first. An
        // invalid QVariant stands for Null here too.
        void storeDate(const QVariant &date)
        {
            folder.state.gRsInventoryArea.setValue(QStringLiteral("InventoryDate"), date);
            folder.state.gRsInventoryArea.update();
        }
    };

    // A plot table of the given kind with enough rows for several pages.
    static void layOutPlotTable(ReportFrame &frame, const QString &id, int columns, int headRows, int bodyRows)
    {
        ReportDocument &doc = frame.vspView();
        // The identifier selects which title and caption block is repeated, so it must be set
        // before the table is laid out.
        frame.gCurrentPlotTable = id;
        doc.startTable();
        doc.setColCount(columns);
        doc.setRowCount(headRows + bodyRows);
        // Body rows are numbered from 1 below the head rows, so with one head row, table row 2
        // holds "1" and row r holds r - 1. repeatedHeaders uses this to prove that no row is lost
        // at a page break.
        for (int r = headRows + 1; r <= headRows + bodyRows; ++r)
            doc.setCellText(r, 1, QString::number(r - headRows));
        doc.setColSpan(CellRange::cell(1, 1), columns);
        // Deliberately unlike the repeated titles, so a search for a repeated title can't stop at
        // the table's own head.
        doc.setCellText(1, 1, QStringLiteral("first title"));
        // Must come before endTable, because the rows are broken over pages and the repeated
        // blocks inserted while endTable runs. endPlotTable then resets the identifier and the
        // active flag for the next table.
        frame.beginPlotTable();
        doc.endTable();
        frame.endPlotTable();
    }

private slots:
    // Padding goes on the right and nothing is cut: "Natural" has 7 characters and gains 3 blanks
    // for width 10, while a 12-character text asked to fit 10 comes back whole.
    void padText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << 5 << "     ";
        QTest::newRow("shorter") << "Natural" << 10 << "Natural   ";
        QTest::newRow("longer kept whole") << "Twelve chars" << 10 << "Twelve chars";
    }
    void padText()
    {
        QFETCH(QString, value);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(ReportFrame::PadText(value, width), expected);
    }

    // A caret in a report line is printed as an inch mark, so "6^ to 9^" becomes 6" to 9"; text
    // without one passes through unchanged.
    void addReportLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("caret after number") << "Diameter 6^ to 9^" << "Diameter 6\" to 9\"";
        QTest::newRow("no caret") << "Plot 4" << "Plot 4";
        QTest::newRow("empty") << "" << "";
    }
    void addReportLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Fixture f;
        // The document has to be prepared before a line is added; the new line is then the last
        // block.
        f.frame.PrepareReportDocument(true);
        f.frame.AddReportLine(text);
        const ReportDocument::Block &line = f.frame.vspView().blocks().last();
        QCOMPARE(line.kind, ReportDocument::Block::Paragraph);
        QCOMPARE(line.text, expected);
        QCOMPARE(line.fontSize, 8.0);
        QCOMPARE(f.frame.vspView().fontSize, 8.0);   // later text keeps the 8-point size
    }

    // Blanks around the site and organisation are kept as typed, while acres and crew are trimmed:
    // " 40 " prints as 40 but "  Elk Ridge" keeps its two leading blanks.
    void pageHeaderFromWindowBoxes()
    {
        Fixture f;
        f.setBox(AreaControl::AreaLocation, QStringLiteral("  Elk Ridge"));
        f.setBox(AreaControl::Org, QStringLiteral("USFS "));
        f.setBox(AreaControl::Acres, QStringLiteral(" 40 "));
        f.setBox(AreaControl::InventoryBy, QStringLiteral(" JB "));
        f.setBox(AreaControl::Date, QStringLiteral(" 6/1/2024 "));
        f.openArea(6, 9, 20);
        // The date is stored as well as typed because the header takes it from the inventory
        // record and not from the box.
        f.storeDate(QStringLiteral("2024-06-01"));
        f.frame.PrepareReportDocument(true);
        f.frame.SetReportPageHeader(PILoadingTitle);
        const ReportDocument &doc = f.frame.vspView();
        // The whole header is a single part whose lines are separated by carriage returns: the
        // title, five labelled lines and a rule of 90 underscores.
        QCOMPARE(doc.headerParts(1), QStringList{QStringLiteral("Kavelry - Planar Intercept Loading\rSite:\t\t  Elk Ridge\r"
                                                                "Organization: \tUSFS \rAcres:\t\t40\rTaken By:\tJB\r"
                                                                "Date Taken:\t")
                                                 + ShownDateText(QDate(2024, 6, 1)) + u'\r' + QString(90, QLatin1Char('_'))});
        // The page number sits in the third footer part and is filled in for the page asked for,
        // so asking for page 3 gives 3; the middle part stays empty.
        QCOMPARE(doc.footerParts(3).value(2), QStringLiteral(" Page: 3"));
        QCOMPARE(doc.footerParts(3).value(1), QString());

        // This ends the life of the document that doc refers to, so doc must not be used below.
        // The export file survives, and the rest of the test reads that.
        f.frame.EndReportAndPreview();
        const QString rtf = f.exportText();
        QString text;
        QVERIFY2(rtfToText(rtf, &text), qPrintable(rtf));
        // On the page two tabs follow "Site:" and "Acres:", but the RTF has one, because it sets
        // its own tab stop.
        QVERIFY(text.contains(QStringLiteral("Site:\t  Elk Ridge\nOrganization: \tUSFS \nAcres:\t40\n")));
        // RTF measures in twips, 1440 to the inch, so 15840 by 12240 is an 11 by 8.5 inch sheet on
        // its side. These paper codes stand before the header group.
        QVERIFY(rtf.contains(QStringLiteral("\\paperw15840\\paperh12240\\margl1000\\margr1000\\margt2200\\margb1440"
                                            "\\landscape\\headery360{\\header{\\rtf1")));
        // The stops follow from the paper: 15840 less two margins of 1000 leaves 13840 for the
        // right-aligned stop, and half of that, 6920, for the centred one.
        QVERIFY(rtf.contains(QStringLiteral("\\tqc\\tx6920\\tqr\\tx13840\\tx1500\\f999\\fs20")));
        QVERIFY(rtf.contains(QStringLiteral("{\\footer{")));
        // The RTF can't hold a fixed number for every page, so it carries a PAGE field; the 1 is
        // only the result shown until a reader updates it.
        QVERIFY(rtf.contains(QStringLiteral("Page: {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}")));
    }

    // The date a report prints is the one the inventory holds: a box left holding no date
    // (31.02.2021 typed), or a date still to be saved, is not printed as the date taken.
    void pageHeaderDateIsTheInventorys_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QDate>("date");   // invalid: none printed
        QTest::newRow("no such day typed") << QVariant("2021-01-15") << "31.02.2021" << QDate(2021, 1, 15);
        QTest::newRow("letters typed") << QVariant("2021-01-15") << "soon" << QDate(2021, 1, 15);
        QTest::newRow("a date the box shows") << QVariant("2021-01-15") << ShownDateText(QDate(2021, 1, 15))
                                              << QDate(2021, 1, 15);
        // The first number is the month, so this is 4 March; reading the day first would give 3
        // April and fail the row.
        QTest::newRow("an older file's month-first text") << QVariant("03/04/1998") << "" << QDate(1998, 3, 4);
        // With Null stored the label stays and nothing follows it, whatever the box says.
        QTest::newRow("no date held") << QVariant() << "31.02.2021" << QDate();
    }
    void pageHeaderDateIsTheInventorys()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, box);
        QFETCH(QDate, date);
        Fixture f;
        f.openArea(6, 9, 20);
        f.storeDate(stored);
        f.setBox(AreaControl::Date, box);
        f.frame.PrepareReportDocument(true);
        f.frame.SetReportPageHeader(PILoadingTitle);
        const QString shown = date.isValid() ? ShownDateText(date) : QString();
        const QString header = f.frame.vspView().headerParts(1).join(u'|');
        // The line break directly after the date makes this an exact match: leftover box text
        // would fail it, and so would anything printed when no date is held.
        QVERIFY2(header.contains(QStringLiteral("\rDate Taken:\t") + shown + u'\r'), qPrintable(header));
        f.frame.EndReportAndPreview();
        QString text;
        QVERIFY(rtfToText(f.exportText(), &text));
        QVERIFY2(text.contains(QStringLiteral("Date Taken:\t") + shown + u'\n'), qPrintable(text));
    }

    // Upright reports open the RTF header group without the paper codes that landscape ones put
    // before it. No inventory area is opened here, so the header also has to cope with having no
    // date to read.
    void portraitHeaderHasNoPaperCodes()
    {
        Fixture f;
        f.frame.PrepareReportDocument(false);
        f.frame.SetReportPageHeader(QStringLiteral("Kavelry - Loading Graphs"));
        // Writes the export without showing a preview, so the document stays with the frame.
        f.frame.vspView().endDocument();
        const QString rtf = f.exportText();
        QVERIFY(rtf.contains(QStringLiteral("{\\header{\\rtf1")));
        QVERIFY(!rtf.contains(QStringLiteral("\\landscape")));
    }

    // What is typed into a box prints as typed, on the page and in the RTF: a bar, "%d",
    // braces and backslashes are text, and the header keeps its one part and its lines.
    void typedSpecialCharactersInHeader_data()
    {
        // The control travels as an int and is cast back in the test, so the enum needs no
        // meta-type declaration of its own.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("label");      // on the page
        QTest::addColumn<QString>("rtfLabel");   // in the RTF, with one tab
        QTest::addColumn<QString>("typed");
        const int site = int(AreaControl::AreaLocation);
        // Each special character in this text could be taken for markup: the bar as a divider
        // between header parts, %d as the page number, braces and the backslash as RTF syntax.
        QTest::newRow("site") << site << "Site:\t\t" << "Site:\t" << "North|Unit {7} C:\\x %d";
        QTest::newRow("site, bars and page mark") << site << "Site:\t\t" << "Site:\t" << "Unit 7 | Block 2 | Rim %d end";
        QTest::newRow("organisation") << int(AreaControl::Org) << "Organization: \t" << "Organization: \t" << "Org 100%d";
        QTest::newRow("acres") << int(AreaControl::Acres) << "Acres:\t\t" << "Acres:\t" << "40|%d";
        QTest::newRow("crew") << int(AreaControl::InventoryBy) << "Taken By:\t" << "Taken By:\t" << "JB | KL %d%d";
        // The date prints as the inventory holds it, never as typed: see pageHeaderDateIsTheInventorys.
    }
    void typedSpecialCharactersInHeader()
    {
        QFETCH(int, box);
        QFETCH(QString, label);
        QFETCH(QString, rtfLabel);
        QFETCH(QString, typed);
        Fixture f;
        f.setBox(AreaControl(box), typed);
        f.frame.PrepareReportDocument(true);
        f.frame.SetReportPageHeader(PILoadingTitle);
        // Page 2 is asked for so that a typed %d wrongly taken as the page mark would turn into 2
        // and show up in the comparison.
        const QStringList parts = f.frame.vspView().headerParts(2);
        // A typed bar that acted as a divider would give more than one part.
        QCOMPARE(parts.size(), 1);
        const QStringList lines = parts.first().split(u'\r');
        // The title, five labelled lines and the underscore rule make seven; typed text must
        // neither add a line nor swallow one.
        QCOMPARE(lines.size(), 7);
        QVERIFY2(lines.contains(label + typed), qPrintable(parts.first()));
        f.frame.vspView().endDocument();
        QString text;
        QVERIFY(rtfToText(f.exportText(), &text));
        // Line breaks on both sides force the whole line to match, so text lost or added at either
        // end of the typed value is noticed.
        QVERIFY2(text.contains(u'\n' + rtfLabel + typed + u'\n'), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\nDate Taken:\t")), qPrintable(text));   // every line break kept
    }

    void footerBackslashAndPageField()
    {
        Fixture f;
        f.frame.PrepareReportDocument(true);
        ReportDocument &doc = f.frame.vspView();
        // Called directly to test the two texts apart: an empty header must write no header group
        // at all, while the footer is still written.
        f.frame.WriteRtfHeaderFooter(doc, PageHeaderText(),
                                     PageHeaderText().add(PageHeaderText::Left, QStringLiteral("a\\b")).addPageNumber(PageHeaderText::Centre));
        doc.endDocument();
        const QString rtf = f.exportText();
        QVERIFY(!rtf.contains(QStringLiteral("{\\header")));
        QVERIFY(rtf.contains(QStringLiteral("{\\footer{")));
        QString text;
        QVERIFY(rtfToText(rtf, &text));
        QVERIFY(text.contains(QStringLiteral("a\\b1\n")));   // 1: the page field's result
        // The typed backslash is doubled so that it reads as text, while those of the page field
        // stay single and act as control words.
        QVERIFY(rtf.contains(QStringLiteral("a\\\\b{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}")));
    }

    // Without a printer the first preparation warns and falls back to the device "Display".
    // Preparing the same document again stays quiet; unloadPreview drops it, so the next
    // preparation warns a second time.
    void noPrinterWarnsOncePerDocument()
    {
        Fixture f;
        f.host.printer.clear();
        f.frame.PrepareReportDocument(true);
        QCOMPARE(f.frame.vspView().deviceName, QStringLiteral("Display"));
        f.frame.PrepareReportDocument(true);
        QCOMPARE(f.folder.dialogs.messages(), QStringList{QStringLiteral("Printer is not connected")});
        f.frame.unloadPreview();
        f.frame.PrepareReportDocument(true);
        QCOMPARE(f.folder.dialogs.messages().size(), 2);
    }

    void endReportCopiesExportAndPreviews()
    {
        Fixture f;
        // Both files are seeded with old content to show that preparing removes the previous
        // export, and that ending the report overwrites the previous copy.
        writeFile(f.frame.tmpExportPath(), "stale");
        writeFile(f.frame.tmpCopyPath(), "old copy");
        f.frame.PrepareReportDocument(true);
        QVERIFY(!QFile::exists(f.frame.tmpExportPath()));
        f.frame.SetReportPageHeader(PIInputTitle);
        f.frame.AddReportLine(QStringLiteral("Inventory Parameters:"));
        QVERIFY(f.frame.EndReportAndPreview());
        QCOMPARE(f.host.previews, 1);
        QVERIFY(f.host.lastAllowSave);
        QCOMPARE(f.host.lastPages, 1);
        // Equality alone would also hold if both files were missing, so the next check looks for a
        // line of the report in the copy.
        QCOMPARE(readAll(f.frame.tmpCopyPath()), readAll(f.frame.tmpExportPath()));
        QVERIFY(readAll(f.frame.tmpCopyPath()).contains("Inventory Parameters:"));
        QVERIFY(!f.frame.hasDocument());   // closing the preview drops the document
    }

    void repeatedHeaders_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("columns");
        // The number of rows that each continued page gains at its top.
        QTest::addColumn<int>("blockRows");
        QTest::addColumn<QString>("title");
        QTest::newRow("PI loading") << PILoadingPlotTable << 16 << 5 << "Fuel Loading and Depth Results";
        QTest::newRow("PS loading") << PSLoadingPlotTable << 17 << 5 << "Fuel Loading and Depth Results";
        QTest::newRow("PI input") << PIInputPlotTable << 12 << 4 << "Plot Data";
    }
    // Every continued page of a plot table begins with the grey title and caption block.
    void repeatedHeaders()
    {
        QFETCH(QString, id);
        QFETCH(int, columns);
        QFETCH(int, blockRows);
        QFETCH(QString, title);
        Fixture f;
        // Captions are set by hand, as no inventory area is open to build them from. The slots
        // count from 1, and the first and last are enough to tell the columns apart.
        f.frame.gLargeClassHead[1] = QStringLiteral("3.1\"-");
        f.frame.gLargeClassTail[1] = QStringLiteral("6\"");
        f.frame.gLargeClassHead[4] = QStringLiteral(" ");
        f.frame.gLargeClassTail[4] = QStringLiteral("20.1\"+");
        f.frame.PrepareReportDocument(true);
        f.frame.SetReportPageHeader(PILoadingTitle);
        layOutPlotTable(f.frame, id, columns, 1, 90);
        ReportDocument &doc = f.frame.vspView();
        // Three pages mean at least two inserted blocks, so a repeat that happened only at the
        // first page break would be caught.
        QVERIFY(doc.pageCount() >= 3);
        const ReportTable *table = lastTable(doc);
        // Inserted blocks become real table rows. With three pages and a block of five, one head
        // row and 90 body rows grow to 1 + 90 + 2 * 5 = 101.
        QCOMPARE(table->rowCount, 1 + 90 + (doc.pageCount() - 1) * blockRows);
        // Starts at 2 because page 1 carries the table's own head. Pages are numbered from 1 but
        // stored from 0, hence the page - 1 below.
        for (int page = 2; page <= doc.pageCount(); ++page) {
            const PagePiece &first = doc.pages()[page - 1].pieces.first();
            QCOMPARE(first.text, title);
            QCOMPARE(first.back, reportGrey());
            QCOMPARE(first.align, int(AlignCentreCode));
        }
        // The block sits right after the last row of the page before.
        int firstBlockRow = 0;
        for (int r = 1; r <= table->rowCount; ++r)
            if (r > 1 && table->at(r, 1).text == title) {
                firstBlockRow = r;
                break;
            }
        // A value still at 0 means no block was found. Anything above 2 guarantees at least one
        // body row before it.
        QVERIFY(firstBlockRow > 2);
        // With one head row, row r holds r - 1, so the row before the block must read two less
        // than the block's own row: for a block at row 40, row 39 holds 38.
        QCOMPARE(table->at(firstBlockRow - 1, 1).text.toInt(), firstBlockRow - 2);
        QCOMPARE(table->at(firstBlockRow, 1).colSpan, columns);
        if (id == PILoadingPlotTable)
            QCOMPARE(table->at(firstBlockRow + 3, 6).text, QStringLiteral("3.1\"-\r6\""));
        if (id == PSLoadingPlotTable) {   // every class the breaks define, then the 3.1"+ total
            // Columns 7 to 10 hold classes 1 to 4, head over tail with a carriage return between
            // them, on the fourth row of the block.
            QCOMPARE(table->at(firstBlockRow + 3, 7).text, QStringLiteral("3.1\"-\r6\""));
            QCOMPARE(table->at(firstBlockRow + 3, 10).text, QStringLiteral(" \r20.1\"+"));
            QCOMPARE(table->at(firstBlockRow + 3, 11).text, QStringLiteral("3.1\"+"));
        }
        // endPlotTable has run by now, and leaving either value set would make the next, unrelated
        // table repeat these headings.
        QCOMPARE(f.frame.gCurrentPlotTable, NoPlotTable);
        QVERIFY(!f.frame.gPlotTableActive);
    }

    void shortOrOtherTablesRepeatNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("rows");
        QTest::newRow("fits on its page") << PILoadingPlotTable << true << 10;
        QTest::newRow("not a plot table") << NoPlotTable << true << 90;
        // The identifier is compared with regard to case, so a lower-case spelling matches no plot
        // table.
        QTest::newRow("identifier in other case") << PILoadingPlotTable.toLower() << true << 90;
        QTest::newRow("species table while inactive") << PILoadingPlotTable << false << 90;
    }
    void shortOrOtherTablesRepeatNothing()
    {
        QFETCH(QString, id);
        QFETCH(bool, active);
        QFETCH(int, rows);
        Fixture f;
        f.frame.PrepareReportDocument(true);
        ReportDocument &doc = f.frame.vspView();
        // The table is built here and not through layOutPlotTable, because the inactive row has to
        // skip beginPlotTable.
        f.frame.gCurrentPlotTable = id;
        doc.startTable();
        doc.setColCount(16);
        doc.setRowCount(rows);
        if (active)
            f.frame.beginPlotTable();
        doc.endTable();
        // endPlotTable isn't called in this test, so the flag is cleared by hand.
        f.frame.gPlotTableActive = false;
        QCOMPARE(lastTable(doc)->rowCount, rows);
    }

    void classCaptions_data()
    {
        // Held as QVariant so that a row can pass an invalid value, which openArea stores as Null,
        // distinct from 0.
        QTest::addColumn<QVariant>("b1");
        QTest::addColumn<QVariant>("b2");
        QTest::addColumn<QVariant>("b3");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");   // Head1, Tail1 .. Head4, Tail4
        const QStringList computed{"3.1\"-", "6\"", "6.1\"-", "9\"", "9.1\"-", "20\"", " ", "20.1\"+"};
        const int planar = int(InventoryKind::PlanarIntercept);
        // A planar intercept's captions name the classes its calculation uses.
        QTest::newRow("PI 6 9 20") << QVariant(6) << QVariant(9) << QVariant(20) << planar << computed;
        QTest::newRow("PI 0 0 0") << QVariant(0) << QVariant(0) << QVariant(0) << planar << computed;
        QTest::newRow("PI 0 9 20") << QVariant(0) << QVariant(9) << QVariant(20) << planar << computed;
        QTest::newRow("PI null first break") << QVariant() << QVariant(9) << QVariant(20) << planar << computed;
        // A Null break adds no digits, so class 1 ends in a bare inch mark and class 2 starts with
        // one. The later breaks still count, so classes 3 and 4 are captioned as usual.
        QTest::newRow("PS null break") << QVariant() << QVariant(9) << QVariant(20) << int(InventoryKind::PhotoSeries)
                                       << QStringList{"3.1\"-", "\"", "\"-", "9\"", "9.1\"-", "20\"", " ", "20.1\"+"};
    }
    void classCaptions()
    {
        QFETCH(QVariant, b1);
        QFETCH(QVariant, b2);
        QFETCH(QVariant, b3);
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        Fixture f;
        f.openArea(b1, b2, b3);
        // Fills every slot with old text, so a caption that BuildClassCaptions failed to write
        // would show as "old".
        for (int n = 1; n <= 4; ++n)
            f.frame.gLargeClassHead[n] = f.frame.gLargeClassTail[n] = QStringLiteral("old");
        // Moves past the area's single record, so the captions have to be built while the shared
        // recordset stands at its end.
        f.folder.state.gRsInventoryArea.moveNext();
        f.frame.BuildClassCaptions(InventoryKind(kind));
        QVERIFY(f.folder.state.gRsInventoryArea.eof());   // the shared position is left alone
        QStringList got;
        for (int n = 1; n <= 4; ++n)
            got << f.frame.gLargeClassHead[n] << f.frame.gLargeClassTail[n];
        QCOMPARE(got, expected);
    }

    // One rule names the 3.1"+ classes of given breaks wherever they are captioned: a class
    // ends at each break up to the last that is not 0, the class above it is open, later
    // ones unnamed. (A planar intercept's results are given the breaks of its calculation.)
    void classTextsFollowOneRule_data()
    {
        QTest::addColumn<QVariantList>("breaks");
        QTest::addColumn<QStringList>("classes");   // blanks left out
        QTest::newRow("6 9 20") << QVariantList{6, 9, 20} << QStringList{"3.1\"-6\"", "6.1\"-9\"", "9.1\"-20\"", "20.1\"+"};
        // A class begins a tenth above the break before it: 5.5 gives 5.6 and 10.5 gives 10.6. The
        // final 0 ends the list, so the third class is open and the fourth has no name.
        QTest::newRow("5.5 10.5 0") << QVariantList{5.5, 10.5, 0} << QStringList{"3.1\"-5.5\"", "5.6\"-10.5\"", "10.6\"+", ""};
        QTest::newRow("6 20 0") << QVariantList{6, 20, 0} << QStringList{"3.1\"-6\"", "6.1\"-20\"", "20.1\"+", ""};
        QTest::newRow("9 0 0") << QVariantList{9, 0, 0} << QStringList{"3.1\"-9\"", "9.1\"+", "", ""};
        QTest::newRow("0 0 0") << QVariantList{0, 0, 0} << QStringList{"3.1\"+", "", "", ""};
    }
    void classTextsFollowOneRule()
    {
        QFETCH(QVariantList, breaks);
        QFETCH(QStringList, classes);
        // The places compared split the same caption differently over cells, lines and blanks;
        // removing those separators leaves one form to compare.
        auto shown = [](QString text) { return text.remove(u' ').remove(u'|').remove(u'\r'); };
        // Counts the named classes, for example 3 for breaks 6, 20 and 0. It is always one more
        // than the number of breaks in use.
        const int inUse = int(classes.size() - classes.count(QString()));

        // The loading reports' column captions (head over tail).
        Fixture f;
        f.openArea(breaks[0], breaks[1], breaks[2]);
        // The photo-series kind is used because it follows the stored breaks, whereas a planar
        // intercept's captions would show 6, 9 and 20 even for breaks of 0.
        f.frame.BuildClassCaptions(InventoryKind::PhotoSeries);
        QStringList captions;
        for (int n = 1; n <= 4; ++n)
            captions << shown(f.frame.gLargeClassHead[n] + f.frame.gLargeClassTail[n]);
        QCOMPARE(captions, classes);

        // The parameter blocks (the photo-series one has no row for a fourth class).
        for (const auto variant : {ParametersVariant::PIInput, ParametersVariant::PSLoading}) {
            // The parameter block reads its breaks from the window's boxes, so they are entered
            // there as well as in the record opened above.
            for (int n = 1; n <= 3; ++n)
                f.setBox(n == 1 ? AreaControl::LrgeWdyBp1 : n == 2 ? AreaControl::LrgeWdyBp2 : AreaControl::LrgeWdyBp3,
                         breaks[n - 1].toString());
            f.frame.WriteParametersBlock(variant);
            // Both variants are written through the same frame, so the last table is the one just
            // added.
            const ReportTable *table = lastTable(f.frame.vspView());
            // The first of three neighbouring columns that hold a class's lower bound, dash and
            // upper bound.
            const int b = variant == ParametersVariant::PSLoading ? 1 : 6;
            QStringList rows;
            for (int r = 4; r <= table->rowCount; ++r)
                rows << shown(table->at(r, b).text + table->at(r, b + 1).text + table->at(r, b + 2).text);
            // The photo-series block ends at row 6 and so lists three classes; for 6, 9 and 20 the
            // open class from 20.1" isn't among them. Otherwise the comparison runs as far as the
            // table has rows.
            QCOMPARE(rows, variant == ParametersVariant::PSLoading && inUse == 4 ? classes.mid(0, 3)
                                                                                : classes.mid(0, rows.size()));
        }

        // The charts and graph sheets, drawn with four class columns as a planar intercept's.
        const ClassBreaks chartBreaks{breaks[0], breaks[1], breaks[2]};
        QStringList bars;
        for (const QString &text : LargeClassTexts(chartBreaks, 4))
            bars << shown(text);
        QCOMPARE(bars, classes);
        // Finds a bound of 0" or 0.1", which would mean that an unused break of 0 was captioned.
        // The leading group excludes a digit or point before it, so 20" and 10.1" don't match.
        static const QRegularExpression noBound(QStringLiteral("(^|[^0-9.])(0\"|0\\.1\")"));
        for (const SummaryPie pie : {SummaryPie::Tons, SummaryPie::Pieces}) {
            const QStringList texts = PieClassTexts(chartBreaks, 4, pie);
            QCOMPARE(texts.size(), 4);
            // Four texts always come back, with the unused classes empty, so columns keep their
            // positions.
            QCOMPARE(int(texts.size() - texts.count(QString())), inUse);
            for (const QString &text : texts)
                QVERIFY2(!noBound.match(text).hasMatch(), qPrintable(text));
        }

        // The photo panels of a book with these breaks.
        QCOMPARE(BreakCount({breaks[0].toDouble(), breaks[1].toDouble(), breaks[2].toDouble()}), inUse - 1);
    }

    void parametersBlock_data()
    {
        QTest::addColumn<int>("variant");
        // Given as text because the boxes hold text, and the way a number was typed matters to
        // what is printed.
        QTest::addColumn<QStringList>("breaks");
        QTest::addColumn<QStringList>("classRows");   // class-break cells of rows 4 to 7, joined per row
        QTest::newRow("PI 6 9 20") << int(ParametersVariant::PILoading) << QStringList{"6", "9", "20"}
                                   << QStringList{"3.1\"|-|6\"", "6.1\"|-|9\"", "9.1\"|-|20\"", "20.1\"+||"};
        // The last break is 0, so the class above 9 is open and the fourth row stays blank.
        QTest::newRow("PI 6 9 0") << int(ParametersVariant::PILoading) << QStringList{"6", "9", "0"}
                                  << QStringList{"3.1\"|-|6\"", "6.1\"|-|9\"", "9.1\"+||", "||"};
        // The loading report names the classes calculated: 6, 9 and 20 for a first break of 0.
        for (const QStringList &entered : {QStringList{"0", "0", "0"}, QStringList{"0", "9", "20"}})
            QTest::addRow("PI loading %s", qPrintable(entered.join(u' '))) << int(ParametersVariant::PILoading) << entered
                << QStringList{"3.1\"|-|6\"", "6.1\"|-|9\"", "9.1\"|-|20\"", "20.1\"+||"};
        // The input report shows what was entered, so a first break of 0 is printed as 0 and the
        // next class starts at 0.1, where the loading report shows 6 and 6.1.
        QTest::newRow("PI input 0 9 20") << int(ParametersVariant::PIInput) << QStringList{"0", "9", "20"}
                                         << QStringList{"3.1\"|-|0\"", "0.1\"|-|9\"", "9.1\"|-|20\"", "20.1\"+||"};
        // Upper bounds are printed as typed and lower bounds calculated: "06" stays "06" but the
        // next class starts at 6.1. An empty box prints nothing and counts as 0, giving 0.1; the
        // 20 after it keeps all the earlier classes in use.
        QTest::newRow("PI 06 and empty") << int(ParametersVariant::PIInput) << QStringList{"06", "", "20"}
                                         << QStringList{"3.1\"|-|06\"", "6.1\"|-|\"", "0.1\"|-|20\"", "20.1\"+||"};
        QTest::newRow("PS 9 20 0") << int(ParametersVariant::PSLoading) << QStringList{"9", "20", "0"}
                                   << QStringList{"3.1\"|-|9\"", "9.1\"|-|20\"", "20.1\"+||"};
        QTest::newRow("PS 9 0 0") << int(ParametersVariant::PSLoading) << QStringList{"9", "0", "0"}
                                  << QStringList{"3.1\"|-|9\"", "9.1\"+||", "||"};
        QTest::newRow("PS 0 0 0") << int(ParametersVariant::PSLoading) << QStringList{"0", "0", "0"}
                                  << QStringList{"3.1\"+||", "||", "||"};
        QTest::newRow("PS empty 20 0") << int(ParametersVariant::PSLoading) << QStringList{"", "20", "0"}
                                       << QStringList{"3.1\"|-|\"", "0.1\"|-|20\"", "20.1\"+||"};
    }
    void parametersBlock()
    {
        QFETCH(int, variant);
        QFETCH(QStringList, breaks);
        QFETCH(QStringList, classRows);
        Fixture f;
        // The stored breaks are the same for every row, so the rows with other breaks show that
        // the block follows the boxes: 6, 9, 0 must give 9.1"+ and not 9.1" to 20".
        f.openArea(6, 9, 20);
        f.setBox(AreaControl::AgeClass, QStringLiteral("Natural"));
        f.setBox(AreaControl::Needles, QStringLiteral("100"));
        f.setBox(AreaControl::LrgeWdyBp1, breaks[0]);
        f.setBox(AreaControl::LrgeWdyBp2, breaks[1]);
        f.setBox(AreaControl::LrgeWdyBp3, breaks[2]);
        f.setBox(AreaControl::SpPercent1, QStringLiteral(" Douglas-fir"));
        // Zeros are entered on purpose: a named species prints them as 0% and 0" instead of
        // leaving them out.
        f.setBox(AreaControl::Percent1, QStringLiteral("0"));
        f.setBox(AreaControl::DBH1, QStringLiteral("0"));
        // A species of blanks hides its whole slot, although a percentage of 40 is entered for it.
        f.setBox(AreaControl::SpPercent2, QStringLiteral(" "));
        f.setBox(AreaControl::Percent2, QStringLiteral("40"));
        f.setBox(AreaControl::SpPercent3, QStringLiteral("Ponderosa pine"));
        f.setBox(AreaControl::Percent3, QStringLiteral("60"));
        f.setBox(AreaControl::DBH3, QStringLiteral("12"));
        f.setBox(AreaControl::TranLen1, QStringLiteral("6"));
        f.setBox(AreaControl::TranLen4, QString());

        const auto kind = ParametersVariant(variant);
        f.frame.WriteParametersBlock(kind);
        ReportDocument &doc = f.frame.vspView();
        const ReportTable *table = lastTable(doc);
        QVERIFY(table);
        // The photo-series table has no transect columns, so its class and composition columns lie
        // five further left than in the planar layouts: 1 against 6, and 5 against 10.
        const bool photo = kind == ParametersVariant::PSLoading;
        QCOMPARE(table->colCount, photo ? 8 : 13);
        QCOMPARE(table->rowCount, photo ? 6 : 7);
        QCOMPARE(table->at(2, 1).fontSize, kind == ParametersVariant::PIInput ? 8.0 : 10.0);
        // Values in the top row are filled out with trailing blanks; "100" below, for instance,
        // becomes five characters wide.
        QCOMPARE(table->at(1, 1).text, QStringLiteral("Age Class: Natural             "));
        QCOMPARE(table->at(1, photo ? 5 : 8).text, QStringLiteral("Percent Foliage Retained (%): 100  "));

        const int b = photo ? 1 : 6;
        QStringList rows;
        for (int r = 4; r <= table->rowCount; ++r)
            rows << table->at(r, b).text + "|" + table->at(r, b + 1).text + "|" + table->at(r, b + 2).text;
        QCOMPARE(rows, classRows);

        // Composition: slot 2 shows nothing, slot 3 stays on row 6; texts printed as typed.
        const int s = photo ? 5 : 10;
        QCOMPARE(table->at(4, s).text, QStringLiteral("\t Douglas-fir"));
        QCOMPARE(table->at(4, s + 1).text, QStringLiteral("0%"));
        QCOMPARE(table->at(4, s + 2).text, QStringLiteral("0\""));
        QCOMPARE(table->at(4, s + 3).text, QStringLiteral("Avg. Diameter"));
        for (int c = s; c <= s + 3; ++c)
            QCOMPARE(table->at(5, c).text, QString());
        QCOMPARE(table->at(6, s + 2).text, QStringLiteral("12\""));

        if (!photo) {
            QCOMPARE(table->at(3, 1).text, kind == ParametersVariant::PIInput ? QStringLiteral("Transect Lengths (Feet)")
                                                                               : QStringLiteral("Transect Lengths (ft)"));
            QCOMPARE(table->at(4, 5).text, QStringLiteral("6"));
            QCOMPARE(table->at(7, 1).text, QStringLiteral("3.1\"+"));
            // An empty length box gives an empty cell, not a 0.
            QCOMPARE(table->at(7, 5).text, QString());
            QCOMPARE(table->at(4, 3).align, int(AlignRightCode));
            QCOMPARE(table->at(5, 2).align, int(AlignCentreCode));
        }
        // The lines before and after the table.
        int paragraphsAfter = 0;
        bool seenTable = false;
        for (const auto &block : doc.blocks()) {
            if (block.kind == ReportDocument::Block::Table)
                seenTable = true;
            else if (seenTable && block.kind == ReportDocument::Block::Paragraph)
                ++paragraphsAfter;
        }
        // The planar loading report writes one more line below the table than the other two
        // variants.
        QCOMPARE(paragraphsAfter, kind == ParametersVariant::PILoading ? 2 : 1);
        // The heading is the third block, so two blocks come before it.
        QCOMPARE(doc.blocks().at(2).text, QStringLiteral("Inventory Parameters:"));
    }

    void saveReportFile_data()
    {
        // Only the ending of the last path element decides: ".rtf" in any letter case gives RTF,
        // and everything else, even no suffix at all, gives PDF. Folder names and an earlier
        // ".rtf" inside the name don't count.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rtf");
        QTest::newRow(".rtf") << "report.rtf" << true;
        QTest::newRow(".pdf") << "report.pdf" << false;
        QTest::newRow("no extension") << "report" << false;
        QTest::newRow("capital RTF") << "report.RTF" << true;
        QTest::newRow("mixed case Rtf") << "report.Rtf" << true;
        QTest::newRow(".rtf inside the name") << "a.rtf.pdf" << false;
        QTest::newRow(".RTF before the suffix") << "a.RTF.txt" << false;
        QTest::newRow("rtf without a dot") << "reportrtf" << false;
        QTest::newRow("folder named x.rtf") << "x.rtf/report" << false;
        QTest::newRow("folder named x.rtf, PDF suffix") << "x.rtf/report.pdf" << false;
        QTest::newRow("folder named x.rtf, RTF suffix") << "x.rtf/report.rtf" << true;
    }
    void saveReportFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, rtf);
        Fixture f;
        f.frame.PrepareReportDocument(true);
        f.frame.SetReportPageHeader(PILoadingTitle);
        f.frame.AddReportLine(QStringLiteral("Totals"));
        f.frame.vspView().endDocument();
        // The copy is given text that no real report would produce, so finding it in the saved
        // file proves that RTF is saved by copying this file and not by exporting again.
        writeFile(f.frame.tmpCopyPath(), "{\\rtf1 copy}");
        // The rows that save into a folder named x.rtf need that folder to exist beforehand.
        QDir(f.folder.path()).mkpath(QStringLiteral("x.rtf"));
        const QString path = f.folder.file(name);
        const SaveReportResult result = SaveReportFile(f.folder.state, f.frame.vspView(), path);
        QCOMPARE(result.outcome, SaveReportResult::Saved);
        QCOMPARE(result.asRtf, rtf);
        // Together with the next check this ties the content to the format reported: either the
        // marked copy or a real PDF, never one under the other's flag.
        QCOMPARE(readAll(path).startsWith("{\\rtf1 copy}"), rtf);
        QCOMPARE(readAll(path).startsWith("%PDF"), !rtf);
        QVERIFY(f.folder.dialogs.messages().isEmpty() || f.folder.dialogs.messages() == QStringList{"Printer is not connected"});
    }

    // The filter chosen in the save dialog gives a name its suffix unless the name ends in
    // one of the filters' own (rtf or pdf); the format then follows the final name.
    void reportSavePath_data()
    {
        QTest::addColumn<QString>("typed");
        // Counts the filters from 1, as the pairs in the filter text are ordered; 0 means none was
        // chosen.
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("rtf");
        QTest::newRow("RTF filter, no suffix") << "Reports/area" << 1 << "Reports/area.rtf" << true;
        QTest::newRow("PDF filter, no suffix") << "Reports/area" << 2 << "Reports/area.pdf" << false;
        QTest::newRow("RTF filter, .pdf typed") << "area.pdf" << 1 << "area.pdf" << false;
        QTest::newRow("PDF filter, .rtf typed") << "area.rtf" << 2 << "area.rtf" << true;
        QTest::newRow("PDF filter, .RTF typed") << "area.RTF" << 2 << "area.RTF" << true;
        // A suffix that belongs to neither filter is treated as part of the name, so the new one
        // is added after it.
        QTest::newRow("RTF filter, other suffix") << "area.txt" << 1 << "area.txt.rtf" << true;
        QTest::newRow("RTF filter, dotted name") << "Unit 2.1" << 1 << "Unit 2.1.rtf" << true;
        QTest::newRow("PDF filter, dotted name") << "J.Smith report" << 2 << "J.Smith report.pdf" << false;
        // The dot already typed is used, giving "area.rtf" and not two dots in a row.
        QTest::newRow("RTF filter, trailing dot") << "area." << 1 << "area.rtf" << true;
        QTest::newRow("PDF filter, folder named x.rtf") << "x.rtf/area" << 2 << "x.rtf/area.pdf" << false;
        QTest::newRow("RTF filter, folder named x.pdf") << "x.pdf/area" << 1 << "x.pdf/area.rtf" << true;
        // With no filter the name is left as typed, and having no .rtf ending it is saved as PDF.
        QTest::newRow("no filter chosen") << "area" << 0 << "area" << false;
    }
    void reportSavePath()
    {
        QFETCH(QString, typed);
        QFETCH(int, filterIndex);
        QFETCH(QString, path);
        QFETCH(bool, rtf);
        // Descriptions and patterns alternate between the bars, so index 1 is the RTF pair and
        // index 2 the PDF pair.
        const QString filter = QStringLiteral("WORD Richtext (*.rtf)|*.rtf|Portable Document Format (*.pdf)|*.pdf|");
        QCOMPARE(ReportSavePath(typed, filter, filterIndex), path);
        QCOMPARE(IsRtfReportPath(path), rtf);
    }

    void saveOverExistingFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("removeCopy");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("No leaves it") << int(MsgAnswer::No) << false << int(SaveReportResult::Declined) << QByteArray("previous");
        QTest::newRow("Yes replaces it") << int(MsgAnswer::Yes) << false << int(SaveReportResult::Saved) << QByteArray("{\\rtf1 new}");
        // The answer is Yes, but there is no copy to save from. The old file must still be intact
        // afterwards, so it may not be given up before the new content is known to be available.
        QTest::newRow("failed copy keeps it") << int(MsgAnswer::Yes) << true << int(SaveReportResult::Failed) << QByteArray("previous");
    }
    void saveOverExistingFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, removeCopy);
        QFETCH(int, outcome);
        QFETCH(QByteArray, content);
        Fixture f;
        const QString path = f.folder.file(QStringLiteral("old.rtf"));
        writeFile(path, "previous");
        if (!removeCopy)
            writeFile(f.frame.tmpCopyPath(), "{\\rtf1 new}");
        // The answer has to be waiting before the save, because the question is asked and answered
        // within that one call.
        f.folder.dialogs.queueAnswer(MsgAnswer(answer));
        // No report is prepared here: saving as RTF takes its content from the copy file alone.
        const SaveReportResult result = SaveReportFile(f.folder.state, f.frame.vspView(), path);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(readAll(path), content);
        // One dialog in every case: a failed copy is reported through the outcome and not by a
        // second message.
        QCOMPARE(f.folder.dialogs.shown().size(), 1);
        QCOMPARE(f.folder.dialogs.shown().first().text, path + QStringLiteral(" exists. Do you wish to replace it?"));
        QCOMPARE(f.folder.dialogs.shown().first().icon, MsgIcon::Exclamation);
        QCOMPARE(f.folder.dialogs.shown().first().buttons, MsgButtons::YesNo);
    }
};

// Provides main and runs every test slot. The moc file included after it is needed because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestReportFrame)
#include "test_report_frame.moc"
