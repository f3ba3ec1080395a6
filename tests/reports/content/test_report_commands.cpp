// The Reports menu's loading-report and graph-sheet commands around the calculation,
// and the graph sheet's page.
#include "CommandFixture.h"
#include "ReportContentFixture.h"
#include "reports/GraphSheets.h"
#include "reports/LoadingReport.h"
#include "reports/PhotoSeriesReport.h"

#include <QtTest>

using namespace brn;

namespace {

// One test's window, recorded output and frame, with the three commands behind one run() so data
// rows can name them. Member order matters: frame is built from x.state() and the address of host,
// so both must be declared before it.
struct Command {
    CommandFixture x;
    RecordingPreviewHost host;
    ReportFrame frame{x.state(), &host};
    QStringList statuses;

    explicit Command(InventoryKind type, int plots = 2) : x(type, plots) {}

    // Picks the command by its data-row name; a name other than "loading" or "photo" takes the
    // graph branch. Only that branch passes a status callback, so statuses stays empty for the two
    // reports.
    bool run(const QString &which)
    {
        if (which == QLatin1String("loading"))
            return LoadingReportCommand(x.state(), x.w, frame);
        if (which == QLatin1String("photo"))
            return PhotoSeriesReportCommand(x.state(), x.w, frame);
        return GraphSheetCommand(
            x.state(), x.w, [this](const QString &text) { statuses << text; },
            [this](QString *error) {
                PrintGraphSheetPictures(frame, GraphSheetTitle(GraphSheet::Loading), {QImage(10, 10, QImage::Format_RGB32)},
                                        error);
                return true;
            });
    }
    // Reports arrive as previews and graph sheets as prints, so the sum lets one check cover
    // either kind.
    int outputs() const { return int(host.previews.size()) + host.prints; }
};

}

class TestReportCommands : public QObject {
    Q_OBJECT
private slots:
    void calculationFirst_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("type");
        // The kind travels as an int and is cast back to InventoryKind in the test, which spares
        // registering the enum with Qt's meta-type system.
        QTest::newRow("planar-intercept loading") << "loading" << int(InventoryKind::PlanarIntercept);
        QTest::newRow("photo-series loading") << "photo" << int(InventoryKind::PhotoSeries);
        QTest::newRow("loading graphs") << "graphs" << int(InventoryKind::PlanarIntercept);
    }

    // Pending and valid: calculated, then the report or sheet.
    void calculationFirst()
    {
        QFETCH(QString, command);
        QFETCH(int, type);
        Command c{InventoryKind(type)};
        // Without a pending calculation at the start, the cleared flag after run() would prove
        // nothing.
        QVERIFY(c.x.state().gNeedsCalc);
        QVERIFY(c.run(command));
        QVERIFY(!c.x.state().gNeedsCalc);
        QCOMPARE(c.outputs(), 1);
        if (command == QLatin1String("graphs"))
            QCOMPARE(c.statuses, QStringList({"Printing graph", "Printing complete"}));
    }

    // Qt Test finds rows by the test's name plus "_data", so this forwards to the shared rows.
    void calculationFirst_dataErrorsStopIt_data() { calculationFirst_data(); }

    // Pending with data errors: the error list, and neither output nor status text.
    void calculationFirst_dataErrorsStopIt()
    {
        QFETCH(QString, command);
        QFETCH(int, type);
        Command c{InventoryKind(type), 0};   // no plots: an error for either type
        c.x.breakParameterBlock();
        QVERIFY(!c.run(command));
        QCOMPARE(c.outputs(), 0);
        QVERIFY(c.statuses.isEmpty());
        QCOMPARE(c.x.w.errorLists.size(), 1);
        // The command has to stop before a document is begun in the frame, not merely before it is
        // shown.
        QVERIFY(!c.frame.hasDocument());
    }

    void graphSheetPage()
    {
        ReportContentFixture f;
        const QList<QImage> pictures(3, QImage(40, 20, QImage::Format_RGB32));
        QVERIFY(PrintGraphSheetPictures(f.frame, GraphSheetTitle(GraphSheet::Statistical), pictures));
        QCOMPARE(f.host.prints, 1);
        QVERIFY(f.host.previews.isEmpty());
        const ReportDocument &doc = f.frame.vspView();
        QCOMPARE(doc.orientation, 0);
        QCOMPARE(doc.pageCount(), 1);
        // value(0) yields an empty string when the header has no parts, so the check fails instead
        // of indexing out of range. The "\r" pins the title as a whole first line.
        QVERIFY(doc.headerParts(1).value(0).startsWith(QStringLiteral("Kavelry - Statistical Graphs\r")));
        QList<QRectF> placed;
        for (const PagePiece &piece : doc.pages().first().pieces)
            if (piece.kind == PagePiece::Picture)
                placed << piece.rect;
        QCOMPARE(placed.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Sizes are in twips, 1440 to the inch: 7200 by 3888 is 5 by 2.7 inches. The 40 by 20
            // source is stretched to that box, not kept at 2:1.
            QCOMPARE(placed[i].size(), QSizeF(7200, 3888));
            QCOMPARE(placed[i].left(), placed[0].left());
            // Charts stack in one column 200 twips (10 points) apart, so each top lies 3888 + 200
            // = 4088 below the one before.
            if (i > 0)
                QCOMPARE(placed[i].top(), placed[i - 1].bottom() + 200);
        }
    }

    // A page header that leaves no room for a chart is refused with its reason: nothing
    // goes to the printer, and the command does not say that printing is complete.
    void graphSheetWithoutRoomIsRefused()
    {
        Command c{InventoryKind::PlanarIntercept};
        // Six characters repeated 1500 times make a 9000-character site, with blanks where it can
        // wrap.
        c.x.window().texts[AreaControl::AreaLocation] = QStringLiteral("Ridge ").repeated(1500);
        QString why;
        const bool printed = GraphSheetCommand(
                c.x.state(), c.x.w, [&c](const QString &text) { c.statuses << text; },
                [&c](QString *error) {
                    // Returning the printing result, with its reason in error, is what lets the
                    // command see the refusal and hand the reason on through why.
                    return PrintGraphSheetPictures(c.frame, GraphSheetTitle(GraphSheet::Loading),
                                                   QList<QImage>(3, QImage(10, 10, QImage::Format_RGB32)), error);
                },
                &why);
        QVERIFY(!printed);
        QCOMPARE(c.host.prints, 0);
        // The empty text clears "Printing graph" from the status.
        QCOMPARE(c.statuses, QStringList({"Printing graph", ""}));
        QCOMPARE(why, QStringLiteral("The page header leaves no room for the charts on this paper."));
    }

    void graphSheetCharts()
    {
        // List comparison is ordered, so these checks fix the sequence of the charts as well as
        // their names.
        QCOMPARE(GraphSheetCharts(GraphSheet::Loading), QStringList({"chtTotal", "chtFines", "chtLarge"}));
        QCOMPARE(GraphSheetCharts(GraphSheet::PieceCount), QStringList({"chtPC", "chtPlotPC"}));
        QCOMPARE(GraphSheetTitle(GraphSheet::PieceCount), QStringLiteral("Kavelry - Piece Count Graphs"));
    }
};

// Runs under QCoreApplication: QImage works there, but a test that needs widgets or QPixmap would
// need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestReportCommands)
#include "test_report_commands.moc"
