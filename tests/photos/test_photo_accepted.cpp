#include "PhotoFixture.h"
#include "charts/ResultChartSet.h"
#include "charts/ResultChartsContent.h"
#include "mainwin/PlotRows.h"
#include "photos/AcceptedPlotValues.h"
#include "photos/PendingPhotoChoices.h"
#include "photos/PhotoBrowser.h"
#include "photos/PhotoQueries.h"
#include "support/FakeMainWindow.h"

#include <QtTest>

using namespace brn;

Q_DECLARE_METATYPE(brn::MsgAnswer)

namespace {

// The photo dialog as the main window's commands meet it, over a browser without widgets.
class BrowserDialog : public PhotoChoiceDialog {
public:
    explicit BrowserDialog(AppState &state) : browser(state) {}
    const PhotoBrowser &choices() const override { return browser; }
    PhotoBrowser &choices() override { return browser; }
    bool acceptChoices() override { return browser.accept(); }
    bool cancelChoices() override
    {
        browser.cancel();
        return true;
    }
    PhotoBrowser browser;
};

// Book B with two photos told apart by their values; plot 1 stands under P1 for all values
// (P1 accepted), plot 2 is new. The photo dialog is loaded and shown again on plot 1 with
// nothing chosen.
struct AcceptedFixture {
    AcceptedFixture() : f(), dialog(f.state)
    {
        f.setArea({{"InventoryType", "SB"}, {"BookLabel", "B"}});
        f.addBook(QStringLiteral("B"), 6, 9, 20);
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"), {{"TonsPerAcreBreak1", 0.3}, {"AverageFuelbedDepth", 2.4}});
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P2"),
                   {{"TonsPerAcreBreak1", 0.4}, {"AverageFuelbedDepth", 3.5}, {"HerbTonsPerAcre", 2},
                    {"TonsPerAcreBreak4", 1.8}});
        f.addPlot();
        f.addPlot();
        f.folder.window->photoDialog = &dialog;
        plotOne();
        choose(QStringLiteral("P1"));
        if (!browser().accept())
            qFatal("P1 was not accepted");
        f.state.gNeedsCalc = false;
        plotOne();
    }

    PhotoBrowser &browser() { return dialog.browser; }

    // The dialog shown again on plot 1.
    void plotOne()
    {
        f.state.gRsPlot.moveFirst();
        browser().beginChoices();
        if (!browser().SetForm())
            qFatal("the dialog did not set up");
    }

    // "Select Photos for All Values" from this photo of book B, on the current plot.
    void choose(const QString &photo)
    {
        Recordset &photos = browser().rsPhotoTmp;
        for (photos.moveFirst(); !photos.eof(); photos.moveNext())
            if (photos.value(QStringLiteral("PhotoLabel")).toString() == photo)
                break;
        browser().selectAll();
    }

    // A value typed into a cell of the current plot's row, as the plot grid stores it.
    void type(const QString &field, double value)
    {
        f.state.gRsPlot.setValue(field, value);
        f.state.gRsPlot.update();
        PlotValueTyped(f.state, field);
    }

    QVariant plotField(int plotNumber, const QString &field) const
    {
        return f.state.gConnInventory.scalar(QStringLiteral("SELECT %1 FROM Plot WHERE PlotNumber = ?").arg(field),
                                             {plotNumber});
    }

    PhotoFixture f;
    BrowserDialog dialog;
};

}

// What a plot holds as accepted while the photo dialog holds choices nobody accepted yet.
class TestPhotoAccepted : public QObject {
    Q_OBJECT
private slots:
    // A value typed while the dialog is shown is the user's: neither the dialog's Cancel nor
    // No to the question of a save takes it back, and no question counts it as a choice.
    void typedValueIsTheUsers_data()
    {
        QTest::addColumn<bool>("chosen");         // P2 chosen for all values before the typing
        QTest::addColumn<double>("typed");        // into the fuel-bed depth
        QTest::addColumn<QString>("settle");      // the dialog's Cancel, or the answer to a save's question
        QTest::addColumn<QStringList>("pending"); // the plots the question names
        QTest::addColumn<double>("fine");         // plot 1's first class once settled
        QTest::addColumn<QString>("photoLabel");
        QTest::newRow("nothing chosen, Cancel") << false << 5.5 << "Cancel" << QStringList{} << 0.3 << "P1*";
        QTest::newRow("nothing chosen, saved") << false << 5.5 << "save" << QStringList{} << 0.3 << "P1*";
        QTest::newRow("P2 chosen, Cancel") << true << 5.5 << "Cancel" << QStringList{"1"} << 0.3 << "P1*";
        QTest::newRow("P2 chosen, No") << true << 5.5 << "No" << QStringList{"1"} << 0.3 << "P1*";
        QTest::newRow("P2 chosen, Yes") << true << 5.5 << "Yes" << QStringList{"1"} << 0.4 << "P2*";
        // The value the dialog wrote, typed again, is the user's all the same.
        QTest::newRow("P2 chosen, its own depth typed, No") << true << 3.5 << "No" << QStringList{"1"} << 0.3 << "P1*";
        QTest::newRow("P1's own depth typed, saved") << false << 2.4 << "save" << QStringList{} << 0.3 << "P1";
    }
    void typedValueIsTheUsers()
    {
        QFETCH(bool, chosen);
        QFETCH(double, typed);
        QFETCH(QString, settle);
        QFETCH(QStringList, pending);
        QFETCH(double, fine);
        QFETCH(QString, photoLabel);
        AcceptedFixture a;
        if (chosen)
            a.choose(QStringLiteral("P2"));
        a.type(QStringLiteral("FuelBedDepthAvg"), typed);
        QCOMPARE(a.browser().plotsWithPendingChoices(), pending);

        if (settle == QLatin1String("Cancel")) {
            a.browser().cancel();
        } else {
            if (settle != QLatin1String("save"))
                a.f.dialogs.queueAnswer(settle == QLatin1String("Yes") ? MsgAnswer::Yes : MsgAnswer::No);
            QVERIFY(SettlePhotoChoices(a.f.state, PhotoChoiceStep::Saving));
            QCOMPARE(a.f.dialogs.messages().size(), pending.isEmpty() ? 0 : 1);
            QCOMPARE(a.f.dialogs.pendingAnswers(), 0);
        }
        QCOMPARE(a.plotField(1, QStringLiteral("FuelBedDepthAvg")).toDouble(), typed);
        QCOMPARE(a.plotField(1, QStringLiteral("TPABrk1")).toDouble(), fine);
        QCOMPARE(a.plotField(1, QStringLiteral("PhotoLabel")).toString(), photoLabel);
        QVERIFY(a.browser().plotsWithPendingChoices().isEmpty());
    }

    // Duplicate Plot copies the plot as accepted: a choice waiting in the dialog stays with
    // its own plot, for its own Accept or Cancel.
    void duplicateCopiesThePlotAsAccepted()
    {
        AcceptedFixture a;
        a.choose(QStringLiteral("P2"));
        a.type(QStringLiteral("HerbTonsPerAcre"), 7.5);
        const Recordset::Row source = AcceptedPlotValues(a.f.state, a.f.state.gRsPlot);
        AppendPlot(a.f.state);
        CopyPlotValues(a.f.state.gRsPlot, source);

        QCOMPARE(a.browser().plotsWithPendingChoices(), QStringList{"1"});
        const QStringList fields{"TPABrk1", "TPABrk4", "FuelBedDepthAvg", "HerbTonsPerAcre", "PhotoLabel",
                                 "TPA1PhotoLabel", "tpa4photolabel", "herbphotolabel", "Duffavgphotolabel"};
        auto plot = [&a, &fields](int number) {
            QStringList values;
            for (const QString &field : fields)
                values << a.plotField(number, field).toString();
            return values.join(u' ');
        };
        const QString accepted = QStringLiteral("0.3 1 2.4 7.5 P1* P1 P1 P1 P1");
        QCOMPARE(plot(3), accepted);
        a.browser().cancel();
        QCOMPARE(plot(1), accepted);
        QCOMPARE(plot(3), accepted);
    }

    // Accepted while another plot is current (a save's Yes, with plot 2 selected in the main
    // window): the labels go to the plot the choices were made for, and plot 2, never chosen
    // for, keeps its own.
    void acceptLabelsThePlotChosenFor()
    {
        AcceptedFixture a;
        a.choose(QStringLiteral("P2"));
        const QString labels = QStringLiteral("BookLabel || '|' || PhotoLabel");
        const QString plotTwoBefore = a.plotField(2, labels).toString();
        a.f.state.gRsPlot.setPosition(1);
        QVERIFY(a.browser().accept());
        QCOMPARE(a.plotField(1, labels).toString(), QStringLiteral("B|P2"));
        QCOMPARE(a.plotField(2, labels).toString(), plotTwoBefore);
    }

    // Set up again for plot 2 and chosen for there, while plot 1's choice waits; plot 1 is
    // current again when a save's Yes accepts: both plots take the labels of their choices.
    void acceptLabelsEveryPlotChosenFor()
    {
        AcceptedFixture a;
        a.choose(QStringLiteral("P2"));
        a.f.state.gRsPlot.setPosition(1);
        QVERIFY(a.browser().SetForm());
        a.choose(QStringLiteral("P1"));
        a.f.state.gRsPlot.setPosition(0);
        QVERIFY(a.browser().accept());
        const QString labels = QStringLiteral("BookLabel || '|' || PhotoLabel");
        QCOMPARE(a.plotField(1, labels).toString(), QStringLiteral("B|P2"));
        QCOMPARE(a.plotField(2, labels).toString(), QStringLiteral("B|P1"));
    }

    // Accept after Delete Plot took every plot, the one chosen for too: nothing is written
    // and nothing waits; the dialog may go, and says why.
    void acceptAfterEveryPlotIsDeleted()
    {
        AcceptedFixture a;
        a.choose(QStringLiteral("P2"));
        a.f.dialogs.setDefaultAnswer(MsgAnswer::Yes);
        QVERIFY(DeleteCurrentPlot(a.f.state));
        QVERIFY(DeleteCurrentPlot(a.f.state));
        QCOMPARE(a.f.state.gRsPlot.recordCount(), 0);
        a.f.dialogs.clearShown();

        QVERIFY(a.browser().accept());
        QCOMPARE(a.f.dialogs.messages(), QStringList{"There is no plot to choose photos for. Add a plot first."});
        QVERIFY(a.browser().plotsWithPendingChoices().isEmpty());
    }

    // The result charts draw each plot's accepted values beside the results, which were
    // calculated from them; Accept makes the choices the plot's own.
    void chartsDrawTheAcceptedValues_data()
    {
        QTest::addColumn<int>("chartSet");
        QTest::addColumn<double>("accepted");   // the plot's first bar, P1's
        QTest::addColumn<double>("chosen");     // P2's
        QTest::newRow("0 to 3 inch") << int(ChartsFines) << 0.3 << 0.4;
        QTest::newRow("3.1 inch plus") << int(ChartsLarge) << 1.0 << 1.8;
        QTest::newRow("live") << int(ChartsLive) << 1.0 << 2.0;
    }
    void chartsDrawTheAcceptedValues()
    {
        QFETCH(int, chartSet);
        QFETCH(double, accepted);
        QFETCH(double, chosen);
        AcceptedFixture a;
        auto firstBar = [&a, chartSet] {
            const ResultChartsContent content = ResultChartSetContent(a.f.state, {}, chartSet, 1, 10);
            const std::optional<BarChartContent> &chart = chartSet == ChartsFines ? content.chtFines
                                                        : chartSet == ChartsLarge ? content.chtLarge
                                                                                  : content.chtLive;
            return chart ? chart->series.value(0).values.value(0).value_or(-1) : -2;
        };
        a.choose(QStringLiteral("P2"));
        QCOMPARE(firstBar(), accepted);
        a.f.dialogs.queueAnswer(MsgAnswer::No);
        QVERIFY(SettlePhotoChoices(a.f.state, PhotoChoiceStep::Showing));
        QCOMPARE(firstBar(), accepted);

        a.plotOne();
        a.choose(QStringLiteral("P2"));
        QVERIFY(a.browser().accept());
        QCOMPARE(firstBar(), chosen);
    }

    // A typed value marks the plot ("*" after its photo label) exactly while one of its
    // accepted values differs from its chosen photos', however often it is typed.
    void typedMarkFollowsTheValues_data()
    {
        QTest::addColumn<int>("plot");
        QTest::addColumn<bool>("chosen");        // P2 waits in the dialog meanwhile
        QTest::addColumn<QVariantList>("typed"); // into 0-.25", in turn
        QTest::addColumn<QString>("photoLabel");
        QTest::newRow("typed over") << 1 << false << QVariantList{0.9} << "P1*";
        QTest::newRow("typed over, then back") << 1 << false << QVariantList{0.9, 0.3} << "P1";
        QTest::newRow("P2 waits, typed over") << 1 << true << QVariantList{0.9} << "P1*";
        QTest::newRow("P2 waits, typed over, then back") << 1 << true << QVariantList{0.9, 0.3} << "P1";
        QTest::newRow("P2 waits, its own value typed") << 1 << true << QVariantList{0.4} << "P1*";
        QTest::newRow("no photo chosen") << 2 << false << QVariantList{0.3} << " *";
    }
    void typedMarkFollowsTheValues()
    {
        QFETCH(int, plot);
        QFETCH(bool, chosen);
        QFETCH(QVariantList, typed);
        QFETCH(QString, photoLabel);
        AcceptedFixture a;
        a.f.state.gRsPlot.setPosition(plot - 1);
        if (chosen)
            a.choose(QStringLiteral("P2"));
        for (const QVariant &value : typed) {
            a.type(QStringLiteral("TPABrk1"), value.toDouble());
            QCOMPARE(a.plotField(plot, QStringLiteral("bookused")).toInt(), 0);
        }
        QCOMPARE(a.plotField(plot, QStringLiteral("PhotoLabel")).toString(), photoLabel);
        // Put back, the plot's other values are P1's again and the mark stays right.
        a.browser().cancel();
        QCOMPARE(a.plotField(plot, QStringLiteral("PhotoLabel")).toString(), photoLabel);
        QCOMPARE(a.plotField(plot, QStringLiteral("TPABrk1")).toDouble(), typed.last().toDouble());
    }
};

QTEST_MAIN(TestPhotoAccepted)
#include "test_photo_accepted.moc"
