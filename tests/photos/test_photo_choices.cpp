/*
 * Exercises the choice of photos as sources for a plot's loadings, from setting up the photo list
 * to accepting, resetting or cancelling. Apart from the check of label joining, each test builds
 * its own PhotoFixture, fills it with books, photos and plots, and only then makes a PhotoBrowser
 * on the fixture's state and calls SetForm. Choices act on the photo where rsPhotoTmp stands and
 * on the plot where gRsPlot stands, so tests move these two before choosing. Results are read back
 * from the stored plot, the browser's captions and rows, and the messages the fixture's dialogs
 * recorded.
 */
#include "PhotoFixture.h"
#include "calc/PhotoSeriesTotals.h"
#include "photos/PhotoBrowser.h"
#include "photos/PhotoDataPanel.h"
#include "photos/PhotoQueries.h"
#include "support/FakeMainWindow.h"
#include "support/VbConversions.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace brn;

namespace {

// Compared with the recorded messages character for character, so a change of wording in the
// browser has to be made here too.
const QString NoPhoto = QStringLiteral("Can't find this photo in current selection. Please select all books.");
const QString Inch = QStringLiteral("\"");
// The panel's size class labels and the total of 0 to 3 start with these eight spaces, and the
// comparisons include them.
const QString Indent(8, u' ');

// Gives the photo list as book/photo keys in list order, so one comparison checks both the content
// and the sorting. A photo without a book label shows as "/X".
QStringList listed(const Recordset &photos)
{
    QStringList keys;
    // Rows are read by number instead of stepping with moveNext, because callers go on to check
    // which photo is current right after calling this.
    for (int p = 0; p < photos.recordCount(); ++p)
        keys << PhotoKey(photos.rowAt(p).at(photos.fieldIndex(QStringLiteral("BookLabel"))),
                         photos.rowAt(p).at(photos.fieldIndex(QStringLiteral("PhotoLabel"))));
    return keys;
}

// The marker for no current photo contains no slash, so it can't be mistaken for a key such as
// "B/P1".
QString currentKey(const PhotoBrowser &browser)
{
    if (!browser.hasCurrentPhoto())
        return QStringLiteral("<none>");
    return PhotoKey(browser.rsPhotoTmp.value(QStringLiteral("BookLabel")),
                    browser.rsPhotoTmp.value(QStringLiteral("PhotoLabel")));
}

// Moves the photo list to the photo with this key.
void select(PhotoBrowser &browser, const QString &key)
{
    // A reference, so that moving it moves the browser's own list, which is where SetLoadings
    // takes the photo from.
    Recordset &photos = browser.rsPhotoTmp;
    // Returning from inside the loop leaves the list on the matching photo. Nothing here refreshes
    // the panel.
    for (photos.moveFirst(); !photos.eof(); photos.moveNext())
        if (currentKey(browser) == key)
            return;
    // QFAIL marks the test as failed but returns only from this helper. The calling test runs on
    // with the list past its end, so later failures in the same run may just follow from this one.
    QFAIL(qPrintable(QStringLiteral("no photo ") + key + QStringLiteral(" in the list")));
}

}

// Qt Test runs a slot once for each row made by the slot of the same name ending in "_data", and
// QFETCH reads that row's columns by name and type. A renamed column or slot must therefore be
// renamed in both places.
class TestPhotoChoices : public QObject {
    Q_OBJECT
private slots:
    // The breaks are the upper bounds of the size classes above 3 inches, with 0 for one not used.
    // A class starts 0.1 above the break before it, the first at 3.1, and the last class is open,
    // so breaks 6 and 9 give 3.1 to 6, 6.1 to 9 and 9.1 +.
    void panelRowsFollowTheBookBreaks_data()
    {
        QTest::addColumn<QVariantList>("breaks");
        QTest::addColumn<QStringList>("classLabels");
        QTest::addColumn<QStringList>("classValues");
        const QString to = Inch + QStringLiteral(" to ");
        const QString end = Inch + QStringLiteral(":  ");
        const QString plus = Inch + QStringLiteral(" + :");
        // The label of a lone class ends in a plus sign and two spaces, unlike the " + :" that
        // closes a list of several classes.
        QTest::newRow("no break") << QVariantList{0, 0, 0} << QStringList{Indent + QStringLiteral("3.1") + Inch + QStringLiteral("+  :")}
                                  << QStringList{"4.40"};
        QTest::newRow("one break") << QVariantList{6, 0, 0}
                                   << QStringList{Indent + "3.1" + to + " 6" + end, Indent + "6.1" + plus}
                                   << QStringList{"4.40", "5.50"};
        QTest::newRow("two breaks") << QVariantList{6, 9, 0}
                                    << QStringList{Indent + "3.1" + to + " 6" + end, Indent + "6.1" + to + " 9" + end,
                                                   Indent + "9.1" + plus}
                                    << QStringList{"4.40", "5.50", "6.60"};
        QTest::newRow("three breaks") << QVariantList{6, 9, 20}
                                      << QStringList{Indent + "3.1" + to + " 6" + end, Indent + "6.1" + to + " 9" + end,
                                                     Indent + "9.1" + to + " 20" + end, Indent + "20.1" + plus}
                                      << QStringList{"4.40", "5.50", "6.60", "7.70"};
        // A 0 still counts as a break when a later one is set: two breaks make three classes, and
        // the second starts at 0 + 0.1 = 0.1. Counting up to the first 0 would give a single class
        // here.
        QTest::newRow("0 ahead of a break") << QVariantList{0, 9, 0}
                                            << QStringList{Indent + "3.1" + to + " 0" + end, Indent + "0.1" + to + " 9" + end,
                                                           Indent + "9.1" + plus}
                                            << QStringList{"4.40", "5.50", "6.60"};
    }
    void panelRowsFollowTheBookBreaks()
    {
        QFETCH(QVariantList, breaks);
        QFETCH(QStringList, classLabels);
        QFETCH(QStringList, classValues);
        PhotoFixture f;
        f.addBook(QStringLiteral("B"), breaks[0].toDouble(), breaks[1].toDouble(), breaks[2].toDouble());
        // All four classes get a value whatever the breaks are, so the number of rows shown can
        // come only from the book and not from gaps in the photo's data.
        f.addPhoto(QStringLiteral("B"), QStringLiteral("1"),
                   {{"TonsPerAcreBreak4", 4.4}, {"TonsPerAcreBreak5", 5.5}, {"TonsPerAcreBreak6", 6.6},
                    {"TonsPerAcreBreak7", 7.7}, {"Oto3FL", 4.25}, {"TotalFL", 12.5}});
        f.addPlot();
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());

        const QVector<PanelRow> &rows = browser.panelRows();
        // There is one class more than there are breaks, so this is the break count that psBreaks
        // must report.
        const int n = int(classLabels.size()) - 1;
        // Without breaks the panel has 14 rows: ten general ones, one class and three totals. Each
        // break inserts a row, so three breaks give 17 and push the totals from rows 11 to 13 down
        // to rows 14 to 16.
        QCOMPARE(rows.size(), 14 + n);
        QCOMPARE(browser.psBreaks(), n);
        for (int k = 0; k <= n; ++k) {
            QCOMPARE(rows[10 + k].label, classLabels[k]);
            QCOMPARE(rows[10 + k].value.toString(), classValues[k]);
        }
        QCOMPARE(rows[11 + n].label, Indent + QStringLiteral("Total 0") + Inch + QStringLiteral(" to 3") + Inch + QStringLiteral(": "));
        QCOMPARE(rows[11 + n].value.toString(), QStringLiteral("4.25"));
        QCOMPARE(rows[12 + n].value.toString(), QStringLiteral("8.25"));   // recorded total less the fine total
        QCOMPARE(rows[13 + n].value.toString(), QStringLiteral("12.50"));
    }

    // Covers the rows ahead of the size classes: a negative number shows as N/A whatever its size,
    // here -1 and -0.5, while a recorded 0 shows as 0.00 and missing text as one space.
    void panelListsRecordedValuesAndNotAvailable()
    {
        PhotoFixture f;
        f.addBook(QStringLiteral("B"));
        // 1.005 has no exact binary form and is stored slightly below that value, so rounding the
        // bare double would give 1.00. The panel has to show 1.01, and 0.125 has to round up to
        // 0.13.
        f.addPhoto(QStringLiteral("B"), QStringLiteral("1"),
                   {{"AverageDuffDepth", 1.005}, {"AverageFuelbedDepth", 2.5}, {"VegType", "Lodgepole"},
                    {"Activity", QVariant()}, {"HerbTonsPerAcre", -1}, {"woodyTonsPerAcre", 0.125},
                    {"TonsPerAcreBreak1", 0}, {"TonsPerAcreBreak2", -0.5}, {"TonsPerAcreBreak3", 1234.567}});
        f.addPlot();
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        QStringList values;
        // Row 10 is the first size class, so the loop stops before it. Row 6 carries no value,
        // which is why the expected list has an empty text between the shrub loading and the first
        // fine class.
        for (int r = 0; r <= 9; ++r)
            values << vb::toText(browser.panelRows()[r].value);
        QCOMPARE(values, (QStringList{"1.01", "2.50", "Lodgepole", " ", "N/A", "0.13", "", "0.00", "N/A", "1234.57"}));
        QCOMPARE(browser.panelRows()[3].label, QStringLiteral("Activity Type:     "));
        QCOMPARE(browser.panelRows()[7].label, Indent + u'0' + Inch + QStringLiteral(" to .25") + Inch + u':');
    }

    // The middle total isn't recorded in the photo but worked out as total less fine total, 12.5 -
    // 4.25 = 8.25. It can be shown only when both are known, otherwise a -1 would enter the
    // subtraction as if it were a loading.
    void largeTotalNotAvailableWithEitherTotal_data()
    {
        QTest::addColumn<QVariant>("fine");
        QTest::addColumn<QVariant>("total");
        QTest::addColumn<QStringList>("shown");   // "Total 0 to 3", "Total 3+", "Total"
        QTest::newRow("both recorded") << QVariant(4.25) << QVariant(12.5) << QStringList{"4.25", "8.25", "12.50"};
        QTest::newRow("fine total not available") << QVariant(-1) << QVariant(12.5) << QStringList{"N/A", "N/A", "12.50"};
        QTest::newRow("total not available") << QVariant(4.25) << QVariant(-1) << QStringList{"4.25", "N/A", "N/A"};
        // -3 stands beside -1 to show that the sign decides, not one particular marker value.
        QTest::newRow("neither available") << QVariant(-3) << QVariant(-1) << QStringList{"N/A", "N/A", "N/A"};
        // A missing fine total is not the same as one not available: it shows as empty text, and
        // so does the total worked out from it.
        QTest::newRow("fine total missing") << QVariant() << QVariant(12.5) << QStringList{"", "", "12.50"};
    }
    void largeTotalNotAvailableWithEitherTotal()
    {
        QFETCH(QVariant, fine);
        QFETCH(QVariant, total);
        QFETCH(QStringList, shown);
        PhotoFixture f;
        f.addBook(QStringLiteral("B"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("1"), {{"Oto3FL", fine}, {"TotalFL", total}});
        f.addPlot();
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        const QVector<PanelRow> &rows = browser.panelRows();
        // The book has no breaks, so the three totals sit at rows 11 to 13.
        QCOMPARE(rows.size(), 14);
        QCOMPARE((QStringList{vb::toText(rows[11].value), vb::toText(rows[12].value), vb::toText(rows[13].value)}), shown);
    }

    // With several books the classes above 3 inches go into the plot as one sum in the first
    // class, 1.5 + 2 + 0 + 0.25 = 3.75, and the other three become 0. With a single book each
    // class keeps its own value.
    void largeClassesFollowTheBookMode_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QVariantList>("classes");
        QTest::addColumn<QList<double>>("expected");
        const QVariantList photo{1.5, 2, 0, 0.25};
        QTest::newRow("several books: one sum") << QVariant("MB") << photo << QList<double>{3.75, 0, 0, 0};
        // A missing mode counts as several books. The comparison with "MB" is by exact case, so
        // "mb" two rows below is stored by class.
        QTest::newRow("missing mode: several") << QVariant() << photo << QList<double>{3.75, 0, 0, 0};
        QTest::newRow("single book: by class") << QVariant("SB") << photo << QList<double>{1.5, 2, 0, 0.25};
        QTest::newRow("lower-case mb: by class") << QVariant("mb") << photo << QList<double>{1.5, 2, 0, 0.25};
        QTest::newRow("not available is no loading") << QVariant("SB") << QVariantList{1.5, -1, 0, 0.25}
                                                     << QList<double>{1.5, 0, 0, 0.25};
        // The -1 must add nothing: 1.5 + 0 + 0 + 0.25 = 1.75. Summing the recorded numbers as they
        // stand would give 0.75.
        QTest::newRow("not available leaves the sum") << QVariant("MB") << QVariantList{1.5, -1, 0, 0.25}
                                                      << QList<double>{1.75, 0, 0, 0};
        QTest::newRow("missing class is 0") << QVariant("SB") << QVariantList{1.5, 2, QVariant(), 0.25}
                                            << QList<double>{1.5, 2, 0, 0.25};
        // The large classes are stored as recorded, unlike the fine loadings, which are stored as
        // the panel shows them.
        QTest::newRow("unrounded") << QVariant("SB") << QVariantList{1.2345, 0, 0, 0}
                                   << QList<double>{1.2345, 0, 0, 0};
    }
    void largeClassesFollowTheBookMode()
    {
        QFETCH(QVariant, mode);
        QFETCH(QVariantList, classes);
        QFETCH(QList<double>, expected);
        PhotoFixture f;
        f.setArea({{"InventoryType", mode}, {"BookLabel", "B"}});
        f.addBook(QStringLiteral("B"), 6, 9, 20);
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"),
                   {{"TonsPerAcreBreak4", classes[0]}, {"TonsPerAcreBreak5", classes[1]},
                    {"TonsPerAcreBreak6", classes[2]}, {"TonsPerAcreBreak7", classes[3]}});
        f.addPlot();
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        // Ties the depths to the 0 to 3 inch choice, so the large choice that follows must leave
        // them alone. The empty depths caption checked below depends on this.
        browser.chooseDepthsWith(SourceGroup::Fine);
        browser.SetLoadings(LoadingSelector::SelectLarge);
        // The plot's fields are numbered by class, 4 to 7, while the expected list starts at 0.
        for (int k = 4; k <= 7; ++k)
            QCOMPARE(f.stored(QStringLiteral("TPABrk%1").arg(k)).toDouble(), expected[k - 4]);
        QCOMPARE(f.stored(QStringLiteral("tpa4booklabel")).toString(), QStringLiteral("B"));
        QCOMPARE(f.stored(QStringLiteral("tpa4photolabel")).toString(), QStringLiteral("P1"));
        QCOMPARE(browser.sourceCaption(SourceGroup::Large), QStringLiteral("B/P1"));
        QVERIFY(browser.sourceCaption(SourceGroup::Depths).isEmpty());
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    // Duff and fuel bed depths have no choice of their own. They are copied along with whichever
    // of the two groups the option names, and a choice of the other group must not touch them.
    void depthsComeWithTheChosenGroup_data()
    {
        QTest::addColumn<bool>("withLarge");
        QTest::newRow("with 0 to 3 inch") << false;
        QTest::newRow("with 3.1 inch plus") << true;
    }
    void depthsComeWithTheChosenGroup()
    {
        QFETCH(bool, withLarge);
        PhotoFixture f;
        f.addBook(QStringLiteral("B"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"),
                   {{"TonsPerAcreBreak1", 0.2}, {"TonsPerAcreBreak2", 1.235}, {"TonsPerAcreBreak3", 3},
                    {"AverageDuffDepth", 0.8}, {"AverageFuelbedDepth", -2}});
        // Both depths differ from those of P1, so the stored number tells which photo it was
        // copied from.
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P2"), {{"AverageDuffDepth", 4}, {"AverageFuelbedDepth", 5}});
        f.addPlot();
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        // The plot has no source for either group yet, so at this point the call only sets the
        // option and copies nothing.
        browser.chooseDepthsWith(withLarge ? SourceGroup::Large : SourceGroup::Fine);

        select(browser, QStringLiteral("B/P1"));
        browser.SetLoadings(LoadingSelector::SelectFine);
        QCOMPARE(f.stored("TPABrk1").toDouble(), 0.2);
        QCOMPARE(f.stored("TPABrk2").toDouble(), 1.24);   // as the panel shows it
        QCOMPARE(f.stored("TPABrk3").toDouble(), 3.0);
        QCOMPARE(f.stored("TPA1PhotoLabel").toString(), QStringLiteral("P1"));
        // The fine choice has just been made. With the depths tied to the large group, neither the
        // values nor their source label may have changed from those of the new plot.
        if (withLarge) {
            QCOMPARE(f.stored("DuffDepthAvg").toDouble(), 0.0);
            QVERIFY(f.stored("Duffavgphotolabel").isNull());
            QVERIFY(browser.sourceCaption(SourceGroup::Depths).isEmpty());
        } else {
            QCOMPARE(f.stored("DuffDepthAvg").toDouble(), 0.8);
            QCOMPARE(f.stored("FuelBedDepthAvg").toDouble(), 0.0);   // not available
            QCOMPARE(f.stored("Duffavgphotolabel").toString(), QStringLiteral("P1"));
            QCOMPARE(browser.sourceCaption(SourceGroup::Depths), QStringLiteral("B/P1"));
        }

        // The large choice comes from the other photo. Depths tied to it now change to P2's 4,
        // otherwise P1's 0.8 from the first choice has to survive.
        select(browser, QStringLiteral("B/P2"));
        browser.SetLoadings(LoadingSelector::SelectLarge);
        QCOMPARE(f.stored("DuffDepthAvg").toDouble(), withLarge ? 4.0 : 0.8);
        QCOMPARE(browser.sourceCaption(SourceGroup::Depths), withLarge ? QStringLiteral("B/P2") : QStringLiteral("B/P1"));
    }

    // A loading that is not available is stored as 0 and not as its negative marker, which would
    // otherwise count against the plot's other loadings in a sum.
    void liveLoadingsNotAvailableGiveZero()
    {
        PhotoFixture f;
        f.addBook(QStringLiteral("B"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"), {{"HerbTonsPerAcre", -1}, {"woodyTonsPerAcre", 0.456}});
        // The plot starts with a 7, so finding 0 afterwards proves that the choice wrote it and
        // didn't just skip the value.
        f.addPlot({{"HerbTonsPerAcre", 7}});
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        browser.SetLoadings(LoadingSelector::SelectLive);
        QCOMPARE(f.stored("HerbTonsPerAcre").toDouble(), 0.0);
        QCOMPARE(f.stored("woodyTonsPerAcre").toDouble(), 0.46);
        QCOMPARE(f.stored("HerbBookLabel").toString(), QStringLiteral("B"));
        QCOMPARE(f.stored("herbphotolabel").toString(), QStringLiteral("P1"));
        // The selectors hold formatted text of their own, so they must be brought up to date by
        // the choice as well as the stored plot.
        QCOMPARE(browser.selectors().herb, QStringLiteral("0.00"));
        QCOMPARE(browser.selectors().shrub, QStringLiteral("0.46"));
    }

    void choicesCopyThePhotoTheyLabel()
    {
        // The panel of a photo read earlier must not lend its values to another photo.
        PhotoFixture f;
        f.addBook(QStringLiteral("B"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"), {{"TonsPerAcreBreak1", 1.1}});
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P2"), {{"TonsPerAcreBreak1", 2.2}});
        f.addPlot();
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        QCOMPARE(currentKey(browser), QStringLiteral("B/P1"));
        browser.rsPhotoTmp.moveNext();   // no panel refresh
        // The list now stands on P2 while the panel still shows P1. Label and value must come from
        // the same record, the one the list stands on, or the plot would name P2 with P1's 1.1.
        browser.SetLoadings(LoadingSelector::SelectFine);
        QCOMPARE(f.stored("TPA1PhotoLabel").toString(), QStringLiteral("P2"));
        QCOMPARE(f.stored("TPABrk1").toDouble(), 2.2);
    }

    // Without a current photo a choice only reports the fact: no value, no label and no request
    // for a new calculation.
    void noSelectedPhotoWritesNothing()
    {
        PhotoFixture f;
        f.addBook(QStringLiteral("B"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"));
        // SetForm looks for the plot's fine photo in the list. This label matches none, which
        // leaves the list without a current photo.
        f.addPlot({{"TPA1PhotoLabel", "elsewhere"}});
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        QVERIFY(!browser.hasCurrentPhoto());
        browser.selectAll();
        // selectAll makes three choices, fine, large and live, and each reports for itself. The
        // depths are not a fourth because they come along with one of the first two.
        QCOMPARE(f.dialogs.messages(), (QStringList{NoPhoto, NoPhoto, NoPhoto}));
        QCOMPARE(f.stored("TPABrk1").toDouble(), 0.0);
        QVERIFY(f.stored("tpa4booklabel").isNull());
        QVERIFY(!f.state.gNeedsCalc);
    }

    // accept wants a source for each of the four groups, and one photo behind the depths and
    // either the fine or the large group. A row that breaks a rule expects the plot's earlier
    // labels, " " and "P0*", to stay.
    void acceptChecksTheChoicesAndCombinesTheLabels_data()
    {
        QTest::addColumn<QStringList>("sources");   // book/photo of 0-3", 3.1"+, depths, live
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("bookLabel");
        QTest::addColumn<QString>("photoLabel");
        const QString none;
        QTest::newRow("one photo") << QStringList{"B/P1", "B/P1", "B/P1", "B/P1"} << none << "B" << "P1";
        // The labels are joined in the order fine, large, live, depths, which differs from the
        // order of the sources column: P1, P2, P2, P1 here. Books and photos are joined
        // separately, so four equal book labels shrink to "B" while the photos stay listed.
        QTest::newRow("two photos of one book") << QStringList{"B/P1", "B/P2", "B/P1", "B/P2"} << none << "B"
                                                << "P1/P2/P2/P1";
        QTest::newRow("two books") << QStringList{"B1/P1", "B2/P2", "B1/P1", "B1/P1"} << none << "B1/B2/B1/B1"
                                   << "P1/P2/P1/P1";
        QTest::newRow("no 0 to 3 inch photo") << QStringList{"", "B/P1", "B/P1", "B/P1"}
                                              << "Please Select 0 to 3 inch photo" << " " << "P0*";
        QTest::newRow("no 3.1 inch plus photo") << QStringList{"B/P1", "", "B/P1", "B/P1"}
                                                << "Please Select 3 inch plus photo" << " " << "P0*";
        // A missing depth source is expected to give the same message as a missing 3 inch plus
        // photo.
        QTest::newRow("no depth photo") << QStringList{"B/P1", "B/P1", "", "B/P1"}
                                        << "Please Select 3 inch plus photo" << " " << "P0*";
        // Live labels of a plot not yet chosen for are single spaces rather than missing, so " / "
        // has to count as no photo.
        QTest::newRow("no live photo") << QStringList{"B/P1", "B/P1", "B/P1", " / "} << "Please Select live photo"
                                       << " " << "P0*";
        // P3 is behind neither the fine nor the large loadings. The carriage return is part of the
        // message and is compared too.
        QTest::newRow("depths from a third photo")
            << QStringList{"B/P1", "B/P2", "B/P3", "B/P1"}
            << "Warning - Selected photo for Duff and Fuel Bed Depths should \rbe the same as the 0 to 3 inch or 3 plus photo"
            << " " << "P0*";
    }
    void acceptChecksTheChoicesAndCombinesTheLabels()
    {
        QFETCH(QStringList, sources);
        QFETCH(QString, message);
        QFETCH(QString, bookLabel);
        QFETCH(QString, photoLabel);
        PhotoFixture f;
        f.setArea({{"InventoryType", "MB"}});
        f.addBook(QStringLiteral("B"));
        // Rows follow the order of the sources column, each with the book field first and the
        // photo field second, so index g serves both tables.
        const char *fields[4][2] = {{"tpa1booklabel", "TPA1PhotoLabel"}, {"tpa4booklabel", "tpa4photolabel"},
                                    {"Duffavgbooklabel", "Duffavgphotolabel"}, {"HerbBookLabel", "herbphotolabel"}};
        // The plot holds what its photos give (every value 1; with several books the four
        // 3.1"+ classes in the first), so nothing marks it as typed over.
        QVariantMap plot{{"PhotoLabel", "P0*"}};
        for (const char *field : PhotoBrowser::SavedValueFields)
            plot.insert(QString::fromLatin1(field), 1);
        // Has to follow the loop above, since insert replaces the 1 put there. The four large
        // classes of 1 add up to 4 in the first class, and the other three are set to 0 next.
        plot.insert(QStringLiteral("TPABrk4"), 4);
        for (const char *field : {"TPABrk5", "TPABrk6", "TPABrk7"})
            plot.insert(QString::fromLatin1(field), 0);
        QStringList added;
        for (int g = 0; g < 4; ++g)
            if (!sources[g].isEmpty()) {
                // A photo named for several groups is added once, and the blank live pair names no
                // photo at all.
                if (!added.contains(sources[g]) && sources[g] != QLatin1String(" / ")) {
                    f.addPhoto(sources[g].section(u'/', 0, 0), sources[g].section(u'/', 1));
                    added << sources[g];
                }
                // Writes the source labels straight into the plot instead of choosing photos, so
                // that accept meets combinations a normal run of choices would hardly leave. For
                // an empty source the fields are left out of the plot.
                plot.insert(QString::fromLatin1(fields[g][0]), sources[g].section(u'/', 0, 0));
                plot.insert(QString::fromLatin1(fields[g][1]), sources[g].section(u'/', 1));
            }
        f.addPlot(plot);
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        // Drops anything shown during set-up, so the list checked below holds only what accept
        // itself said.
        f.dialogs.clearShown();

        const bool accepted = browser.accept();
        QCOMPARE(accepted, message.isEmpty());
        QCOMPARE(f.dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused accept must not ask for a new calculation, nor commit the main window's grid,
        // as the last check of this test shows.
        QCOMPARE(f.state.gNeedsCalc, accepted);
        QCOMPARE(f.stored("BookLabel").toString(), bookLabel);
        QCOMPARE(f.stored("PhotoLabel").toString(), photoLabel);
        QCOMPARE(f.folder.window->gridCommits, accepted ? 1 : 0);
    }

    // A plot whose values were typed over its photos' (the "*" after its label) keeps the
    // mark through a choice for another group, and loses it once every value is a photo's.
    void typedOverMarkStaysWhileValuesDifferFromThePhotos_data()
    {
        // Fields typed over after the first accept. P1 holds 1 in each value, so 9.99 or 7.77
        // can't be mistaken for a photo's own.
        QTest::addColumn<QVariantMap>("typed");
        QTest::addColumn<QString>("group");       // chosen anew: live from P2, or fine from P1
        QTest::addColumn<bool>("photoRemoved");   // P1 left the photo database meanwhile
        QTest::addColumn<QString>("photoLabel");
        const QVariantMap none;
        const QVariantMap fine{{"TPABrk1", 9.99}};
        const QVariantMap live{{"HerbTonsPerAcre", 7.77}};
        QTest::newRow("nothing typed, live chosen") << none << "live" << false << "P1/P1/P2/P1";
        QTest::newRow("fine typed, live chosen") << fine << "live" << false << "P1/P1/P2/P1*";
        // Choosing the fine group again replaces the typed 9.99 with P1's value. All four sources
        // are P1 once more, so the label shrinks to "P1" and the mark goes.
        QTest::newRow("fine typed, fine chosen again") << fine << "fine" << false << "P1";
        QTest::newRow("live typed, live chosen") << live << "live" << false << "P1/P1/P2/P1";
        // With P1 deleted there is no photo left to compare the fine values with. The mark has to
        // stay if the plot had it, and the next row expects that none appears if it had not.
        QTest::newRow("fine typed, its photo gone") << fine << "live" << true << "P1/P1/P2/P1*";
        QTest::newRow("nothing typed, its photo gone") << none << "live" << true << "P1/P1/P2/P1";
    }
    void typedOverMarkStaysWhileValuesDifferFromThePhotos()
    {
        QFETCH(QVariantMap, typed);
        QFETCH(QString, group);
        QFETCH(bool, photoRemoved);
        QFETCH(QString, photoLabel);
        PhotoFixture f;
        f.setArea({{"InventoryType", "MB"}});
        f.addBook(QStringLiteral("B"));
        // The row ID is kept because the photo may be deleted later, after the first round of
        // choices has copied from it.
        const qint64 p1 = f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P2"), {{"HerbTonsPerAcre", 2}, {"woodyTonsPerAcre", 2}});
        f.addPlot();
        PhotoBrowser browser(f.state);
        // First round: everything comes from P1 and is accepted, which gives the plot a settled
        // state to type over.
        browser.beginChoices();
        QVERIFY(browser.SetForm());
        select(browser, QStringLiteral("B/P1"));
        browser.selectAll();
        QVERIFY(browser.accept());
        QCOMPARE(f.stored("PhotoLabel").toString(), QStringLiteral("P1"));
        if (!typed.isEmpty()) {
            for (auto it = typed.begin(); it != typed.end(); ++it)
                f.state.gRsPlot.setValue(it.key(), it.value());
            // Sets the marked label together with the typed values, as a plot holds them after
            // hand editing. The mark is what accept has to judge in the second round.
            f.state.gRsPlot.setValue(QStringLiteral("PhotoLabel"), QStringLiteral("P1*"));
            f.state.gRsPlot.update();
        }
        if (photoRemoved)
            f.state.gConnPhoto.exec(QStringLiteral("DELETE FROM Photos WHERE ID = ?"), {p1});

        // Second round: a new beginChoices, so that what was accepted above is the starting point
        // and not part of the choices to settle.
        browser.beginChoices();
        QVERIFY(browser.SetForm());
        const bool live = group == QLatin1String("live");
        select(browser, live ? QStringLiteral("B/P2") : QStringLiteral("B/P1"));
        browser.SetLoadings(live ? LoadingSelector::SelectLive : LoadingSelector::SelectFine);
        QVERIFY(browser.accept());
        QCOMPARE(f.stored("PhotoLabel").toString(), photoLabel);
        // The typed values stay unless their own group was chosen again.
        QCOMPARE(f.stored("TPABrk1").toDouble(), typed.contains(QStringLiteral("TPABrk1")) && live ? 9.99 : 1.0);
        // A live choice takes P2's 2 even over a typed 7.77. After a fine choice the live value
        // stays what it was, typed or P1's 1.
        QCOMPARE(f.stored("HerbTonsPerAcre").toDouble(), live ? 2.0 : typed.value(QStringLiteral("HerbTonsPerAcre"), 1).toDouble());
    }

    // Four equal labels give one label, and a result with nothing in it becomes a single space
    // instead of empty text.
    void combinedLabelOfMissingAndEmptyLabels_data()
    {
        QTest::addColumn<QVariantList>("labels");
        QTest::addColumn<QString>("combined");
        QTest::newRow("all missing") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()} << " ";
        QTest::newRow("all empty") << QVariantList{"", "", "", ""} << " ";
        // A missing label and an empty one don't count as equal, so these four are joined by their
        // three slashes instead of shrinking to a space.
        QTest::newRow("missing and empty are joined") << QVariantList{QVariant(), "", "", ""} << "///";
        QTest::newRow("one missing") << QVariantList{"B", "B", QVariant(), "B"} << "B/B//B";
    }
    void combinedLabelOfMissingAndEmptyLabels()
    {
        QFETCH(QVariantList, labels);
        QFETCH(QString, combined);
        QCOMPARE(CombinedSourceLabel({labels[0], labels[1], labels[2], labels[3]}), combined);
    }

    // Reset returns the plot to its set-up state, not to zeros alone: the source labels go with
    // the values, and a pending calculation is dropped.
    void resetPutsTheSetUpPlotBack()
    {
        PhotoFixture f;
        f.addBook(QStringLiteral("B"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"), {{"TonsPerAcreBreak1", 3}});
        f.addPlot();
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        browser.selectAll();
        QCOMPARE(f.stored("TPABrk1").toDouble(), 3.0);
        QCOMPARE(f.stored("tpa1booklabel").toString(), QStringLiteral("B"));

        browser.ReSetLoadings();
        for (const char *field : PhotoBrowser::SavedValueFields)
            QCOMPARE(f.stored(QString::fromLatin1(field)).toDouble(), 0.0);
        // These four are blank with a space in a new plot, while the other source labels are
        // missing. Later checks tell the two apart, so reset has to restore each in its own form.
        for (const char *field : {"BookLabel", "PhotoLabel", "HerbBookLabel", "herbphotolabel"})
            QCOMPARE(f.stored(QString::fromLatin1(field)).toString(), QStringLiteral(" "));
        // No source label outlives the values it stood for.
        for (const char *field : {"tpa1booklabel", "TPA1PhotoLabel", "tpa4booklabel", "tpa4photolabel",
                                  "Duffavgbooklabel", "Duffavgphotolabel"})
            QVERIFY2(f.stored(QString::fromLatin1(field)).isNull(), field);
        // The captions must follow the labels at once, without another SetForm. The live labels
        // are single spaces now and still have to give an empty caption.
        for (SourceGroup group : {SourceGroup::Fine, SourceGroup::Large, SourceGroup::Depths, SourceGroup::Live})
            QVERIFY(browser.sourceCaption(group).isEmpty());
        QVERIFY(!f.state.gNeedsCalc);
    }

    // Cancel has to restore what stood before the dialog, including earlier choices and hand
    // edits, on each plot changed since then. Putting back zeros would pass only for the new plot.
    void cancelPutsThePlotsBackAsShown_data()
    {
        QTest::addColumn<QVariantMap>("plot");   // the plot's fields before the dialog is shown
        QTest::addColumn<bool>("secondPlot");    // choices are made on a second plot too
        QTest::addColumn<bool>("calculated");    // a calculation runs on the choices before Cancel
        // Values such as 7.5 differ from P1's, and the label carries the mark, so the earlier
        // state can't be rebuilt by copying P1 again. It must have been kept.
        const QVariantMap chosenBefore{{"TPABrk1", 7.5}, {"TPABrk4", 2}, {"DuffDepthAvg", 1.25},
                                       {"tpa1booklabel", "B"}, {"TPA1PhotoLabel", "P1"}, {"tpa4booklabel", "B"},
                                       {"tpa4photolabel", "P1"}, {"Duffavgbooklabel", "B"}, {"Duffavgphotolabel", "P1"},
                                       {"HerbBookLabel", "B"}, {"herbphotolabel", "P1"}, {"BookLabel", "B"},
                                       {"PhotoLabel", "P1*"}};
        QTest::newRow("new plot") << QVariantMap{} << false << false;
        QTest::newRow("earlier choices, edited by hand") << chosenBefore << false << false;
        QTest::newRow("choices on two plots") << chosenBefore << true << false;
        QTest::newRow("calculated meanwhile") << QVariantMap{} << false << true;
    }
    void cancelPutsThePlotsBackAsShown()
    {
        QFETCH(QVariantMap, plot);
        QFETCH(bool, secondPlot);
        QFETCH(bool, calculated);
        PhotoFixture f;
        f.setArea({{"InventoryType", "SB"}, {"BookLabel", "B"}});
        f.addBook(QStringLiteral("B"), 6, 9, 20);
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P2"), {{"TonsPerAcreBreak1", 3}, {"HerbTonsPerAcre", 2}});
        f.addPlot(plot);
        f.addPlot(plot);
        const QString everyField = QStringLiteral("SELECT * FROM Plot ORDER BY ID");
        // Runs a fresh query each time, so it sees what is stored and not what gRsPlot holds.
        // Taking every column of both plots also catches a change to a field the dialog should not
        // touch. Values are compared as text, in which a null reads as empty.
        auto rows = [&f, &everyField] {
            QStringList all;
            QSqlQuery q = f.state.gConnInventory.exec(everyField);
            while (q.next())
                for (int c = 0; c < q.record().count(); ++c)
                    all << q.record().fieldName(c) + u'=' + q.value(c).toString();
            return all;
        };
        const QStringList before = rows();
        // Clears the flag after the plots are added, so its value at the end depends only on the
        // choices and on cancel.
        f.state.gNeedsCalc = false;

        PhotoBrowser browser(f.state);
        // Opens the round of choices that cancel undoes. It comes once, ahead of SetForm, and
        // isn't repeated when the dialog sets up again for plot 2, so both plots belong to the
        // same round.
        browser.beginChoices();
        f.state.gRsPlot.moveFirst();
        QVERIFY(browser.SetForm());
        select(browser, QStringLiteral("B/P2"));
        browser.selectAll();
        if (secondPlot) {
            // The user picks plot 2 in the main window and comes back: the dialog sets up again.
            f.state.gRsPlot.moveLast();
            QVERIFY(browser.SetForm());
            select(browser, QStringLiteral("B/P2"));
            browser.SetLoadings(LoadingSelector::SelectLive);
        }
        // Makes sure the choices did change the stored plots. Without it, the comparison after
        // cancel would also pass if nothing had been written.
        QVERIFY(rows() != before);
        if (calculated) {
            f.folder.openLookup();
            QVERIFY(CalcPhotoSeriesTotals(f.state).done());
            // Reads the plots again after the calculation, then returns to the first one, so that
            // cancel works from current rows.
            f.state.gRsPlot.requery();
            f.state.gRsPlot.moveFirst();
        }

        browser.cancel();
        if (calculated) {
            // The totals stay those of the choices until the next calculation, which is pending.
            QVERIFY(f.state.gNeedsCalc);
            // Totals calculated from the cancelled choices are still stored, so the rows can't
            // equal those from before, and the comparisons below don't apply.
            return;
        }
        QCOMPARE(rows(), before);
        QVERIFY(!f.state.gNeedsCalc);
        // A second Cancel has nothing more to put back.
        browser.cancel();
        QCOMPARE(rows(), before);
    }

    // What a save or calculation counts as a choice still to settle: values or source labels
    // chosen since the dialog was shown, neither accepted, cancelled nor reset.
    void pendingChoicesAreThoseNotSettled_data()
    {
        // Words for the loop in the test to carry out in order. "plot 2" stands for a move in the
        // main window followed by a new set-up.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("pending");   // plot numbers
        QTest::newRow("nothing chosen") << QStringList{} << QStringList{};
        QTest::newRow("all values chosen") << QStringList{"all"} << QStringList{"1"};
        QTest::newRow("chosen, then reset") << QStringList{"all", "reset"} << QStringList{};
        // Moving to another plot settles nothing: plot 1 stays pending while a choice is made on
        // plot 2.
        QTest::newRow("chosen on two plots") << QStringList{"all", "plot 2", "live"} << QStringList{"1", "2"};
        // With the fine loadings alone accept finds no large or live source and refuses, so the
        // choice must stay pending. Treating the call itself as settling would lose it.
        QTest::newRow("only the fine loadings, accept refused") << QStringList{"fine", "accept"} << QStringList{"1"};
        QTest::newRow("accepted") << QStringList{"all", "accept"} << QStringList{};
        QTest::newRow("cancelled") << QStringList{"all", "plot 2", "live", "cancel"} << QStringList{};
    }
    void pendingChoicesAreThoseNotSettled()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, pending);
        PhotoFixture f;
        f.setArea({{"InventoryType", "SB"}, {"BookLabel", "B"}});
        f.addBook(QStringLiteral("B"), 6, 9, 20);
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"));
        f.addPlot();
        f.addPlot();
        PhotoBrowser browser(f.state);
        browser.beginChoices();
        // Adding plots may leave the position elsewhere, and the expected numbers count on the
        // first steps acting on plot 1.
        f.state.gRsPlot.moveFirst();
        QVERIFY(browser.SetForm());
        select(browser, QStringLiteral("B/P1"));
        for (const QString &step : steps) {
            if (step == QLatin1String("all"))
                browser.selectAll();
            else if (step == QLatin1String("fine"))
                browser.SetLoadings(LoadingSelector::SelectFine);
            else if (step == QLatin1String("live"))
                browser.SetLoadings(LoadingSelector::SelectLive);
            else if (step == QLatin1String("reset"))
                browser.ReSetLoadings();
            else if (step == QLatin1String("accept"))
                browser.accept();
            else if (step == QLatin1String("cancel"))
                browser.cancel();
            else if (step == QLatin1String("plot 2")) {
                // Setting up again may move the photo list, so the photo is selected once more
                // before the next step.
                f.state.gRsPlot.moveLast();
                QVERIFY(browser.SetForm());
                select(browser, QStringLiteral("B/P1"));
            }
        }
        QCOMPARE(browser.plotsWithPendingChoices(), pending);
    }

    // One accept settles the whole round: it must label plot 1 although plot 2 is current, and
    // must leave alone a plot that was only shown.
    void acceptLabelsEveryPlotChosenFor()
    {
        PhotoFixture f;
        f.setArea({{"InventoryType", "SB"}, {"BookLabel", "B"}});
        f.addBook(QStringLiteral("B"), 6, 9, 20);
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"));
        f.addPlot();
        f.addPlot();
        // A label no choice here could produce, so any write to the third plot would be noticed.
        f.addPlot({{"PhotoLabel", "X*"}});
        PhotoBrowser browser(f.state);
        browser.beginChoices();
        f.state.gRsPlot.moveFirst();
        QVERIFY(browser.SetForm());
        browser.selectAll();
        f.state.gRsPlot.moveLast();   // only looked at
        QVERIFY(browser.SetForm());
        // Positions count from 0, so this is the second plot.
        f.state.gRsPlot.setPosition(1);
        QVERIFY(browser.SetForm());
        browser.selectAll();
        QVERIFY(browser.accept());
        // Reads the stored labels instead of the current row, since accept has to write to plots
        // other than the current one.
        QSqlQuery q = f.state.gConnInventory.exec(QStringLiteral("SELECT PhotoLabel FROM Plot ORDER BY PlotNumber"));
        QStringList labels;
        while (q.next())
            labels << q.value(0).toString();
        QCOMPARE(labels, (QStringList{"P1", "P1", "X*"}));
        QVERIFY(f.state.gNeedsCalc);
    }

    // Only an exact "SB" gives the single book form. Lower case and a missing mode give the list
    // of several books.
    void setUpOffersTheBooksOfTheInventory_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("photos");
        // Book Z is added as not active, so it gets no entry, yet its photo Z/9 is in the first
        // list below. The entries are ordered by label although B was added before A, and "All
        // Books" takes index 0.
        const QStringList severalEntries{"All Books", "A, about A", "B, about B"};
        const QStringList labelled{"A/1", "B/1", "B/2", "Z/9"};
        QTest::newRow("single book") << QVariant("SB") << "Photo Series - Single Book: B" << QStringList()
                                     << QStringList{"B/1", "B/2"};
        QTest::newRow("several books") << QVariant("MB") << "Photo Series - Multiple Book" << severalEntries
                                       << labelled;
        QTest::newRow("lower-case sb") << QVariant("sb") << "Photo Series - Multiple Book" << severalEntries
                                       << labelled;
        QTest::newRow("missing mode") << QVariant() << "Photo Series - Multiple Book" << severalEntries << labelled;
    }
    void setUpOffersTheBooksOfTheInventory()
    {
        QFETCH(QVariant, mode);
        QFETCH(QString, caption);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, photos);
        PhotoFixture f;
        f.setArea({{"InventoryType", mode}, {"BookLabel", "B"}});
        f.addBook(QStringLiteral("B"), 0, 0, 0, true, QStringLiteral("about B"));
        f.addBook(QStringLiteral("Z"), 0, 0, 0, false);
        f.addBook(QStringLiteral("A"), 0, 0, 0, true, QStringLiteral("about A"));
        // Deliberately out of order, so sorted and stored order can be told apart. "/X" gets a
        // null book label, which keeps it out of the first list of several books.
        for (const QString key : {"B/2", "A/1", "B/1", "/X", "Z/9"})
            f.addPhoto(key.section(u'/', 0, 0).isEmpty() ? QVariant() : QVariant(key.section(u'/', 0, 0)),
                       key.section(u'/', 1));
        f.addPlot();
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        QCOMPARE(browser.caption(), caption);
        QCOMPARE(browser.singleBook(), entries.isEmpty());
        QCOMPARE(browser.bookEntries(), entries);
        QCOMPARE(listed(browser.rsPhotoTmp), photos);
        QCOMPARE(currentKey(browser), photos.first());

        if (!browser.singleBook()) {
            // "All Books" is wider than the list set up at first: it adds the photo without a book
            // label and isn't sorted.
            browser.chooseBook(0);   // every photo in stored order
            QCOMPARE(listed(browser.rsPhotoTmp), (QStringList{"B/2", "A/1", "B/1", "/X", "Z/9"}));
            // Index 2 is "B, about B". Its photos come in stored order, 2 before 1, while the
            // single book form lists 1 first.
            browser.chooseBook(2);
            QCOMPARE(listed(browser.rsPhotoTmp), (QStringList{"B/2", "B/1"}));
        }
    }

    // Two photos carry the label 2, and the plot names no book for it. The list is ordered by
    // book, so the first match is A/2 although B/2 was stored earlier.
    void setUpStartsAtThePlotsFinePhoto_data()
    {
        QTest::addColumn<QVariant>("finePhoto");
        QTest::addColumn<QString>("current");
        QTest::newRow("none recorded") << QVariant() << "A/1";
        QTest::newRow("first book by label") << QVariant("2") << "A/2";
        // A label that matches nothing leaves the list without a current photo instead of falling
        // back to the first one, and does so without a message.
        QTest::newRow("not in the list") << QVariant("9") << "<none>";
    }
    void setUpStartsAtThePlotsFinePhoto()
    {
        QFETCH(QVariant, finePhoto);
        QFETCH(QString, current);
        PhotoFixture f;
        f.setArea({{"InventoryType", "MB"}});
        f.addBook(QStringLiteral("A"));
        f.addBook(QStringLiteral("B"));
        for (const QString key : {"B/2", "A/1", "A/2"})
            f.addPhoto(key.section(u'/', 0, 0), key.section(u'/', 1));
        f.addPlot({{"TPA1PhotoLabel", finePhoto}});
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        QCOMPARE(currentKey(browser), current);
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    // A photo in the database isn't enough to open the dialog. The single book must be active, and
    // with several books at least one must be.
    void setUpWithNothingToShowCloses_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("book not installed") << "SB" << "The book: B is not installed.\rNot able to display a photo series list";
        QTest::newRow("no active book") << "MB" << "No books loaded, unable to display the photo series list\r"
                                                   "Check for loaded books via the Manage Photo Series menu";
    }
    void setUpWithNothingToShowCloses()
    {
        QFETCH(QString, mode);
        QFETCH(QString, message);
        PhotoFixture f;
        f.setArea({{"InventoryType", mode}, {"BookLabel", "B"}});
        // The last argument makes the book inactive, so the first row fails on the inventory's own
        // book and the second finds no active book at all.
        f.addBook(QStringLiteral("B"), 0, 0, 0, false);
        f.addPhoto(QStringLiteral("C"), QStringLiteral("1"));
        f.addPlot();
        PhotoBrowser browser(f.state);
        // SetForm reports failure by its result, and has by then shown one message and asked the
        // main window to close the photo window.
        QVERIFY(!browser.SetForm());
        QCOMPARE(f.folder.window->photoWindowCloses, 1);
        QCOMPARE(f.dialogs.messages(), QStringList{message});
    }

    // Blank labels are treated by group. Single spaces in the fine labels show as " / ", while the
    // live labels, left as single spaces by reset, give no caption. Empty live labels do show, as
    // a bare slash.
    void sourceCaptionsOfANewPlot_data()
    {
        QTest::addColumn<QVariantMap>("labels");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("as Add Plot writes it") << QVariantMap() << QStringList{"", "", "", ""};
        QTest::newRow("empty live labels") << QVariantMap{{"HerbBookLabel", ""}, {"herbphotolabel", ""}}
                                           << QStringList{"", "", "", "/"};
        QTest::newRow("blank fine labels") << QVariantMap{{"tpa1booklabel", " "}, {"TPA1PhotoLabel", " "}}
                                           << QStringList{" / ", "", "", ""};
    }
    void sourceCaptionsOfANewPlot()
    {
        QFETCH(QVariantMap, labels);
        QFETCH(QStringList, captions);
        PhotoFixture f;
        f.addBook(QStringLiteral("B"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("1"));
        f.addPlot(labels);
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        QCOMPARE((QStringList{browser.sourceCaption(SourceGroup::Fine), browser.sourceCaption(SourceGroup::Large),
                              browser.sourceCaption(SourceGroup::Depths), browser.sourceCaption(SourceGroup::Live)}),
                 captions);
    }

    // There is one sort direction for all columns, and it turns with each click, so a click on
    // another column starts in whatever direction is next.
    void headerClicksAlternateOneDirection()
    {
        PhotoFixture f;
        f.setArea({{"InventoryType", "MB"}});
        f.addBook(QStringLiteral("B"));
        f.addBook(QStringLiteral("E"));   // no photos
        f.addPhoto(QStringLiteral("B"), QStringLiteral("1"), {{"GroupLabel", "g2"}});
        f.addPhoto(QStringLiteral("B"), QStringLiteral("3"), {{"GroupLabel", "g1"}});
        f.addPhoto(QStringLiteral("B"), QStringLiteral("2"), {{"GroupLabel", "g3"}});
        f.addPlot();
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        browser.sortByColumn(1);
        QCOMPARE(browser.sortDirection(), QStringLiteral("ASC"));
        // Ascending group labels g1, g2, g3 belong to photos 3, 1 and 2.
        QCOMPARE(listed(browser.rsPhotoTmp), (QStringList{"B/3", "B/1", "B/2"}));
        browser.sortByColumn(2);
        // The second click is descending although it is the first on this column, which gives 3,
        // 2, 1.
        QCOMPARE(listed(browser.rsPhotoTmp), (QStringList{"B/3", "B/2", "B/1"}));

        browser.chooseBook(2);   // "E": an empty list only turns the direction
        browser.sortByColumn(2);
        QCOMPARE(browser.sortDirection(), QStringLiteral("ASC"));
        browser.chooseBook(1);
        // The click on the empty list turned the direction to ascending, so this one is descending
        // again. Had that click not counted, the order here would be 1, 2, 3.
        browser.sortByColumn(2);
        QCOMPARE(listed(browser.rsPhotoTmp), (QStringList{"B/3", "B/2", "B/1"}));
    }

    // A click on the header of the column the list is ordered by keeps the list's order:
    // the list and the click order labels alike, as text without case.
    void headerClickOnTheListsOwnOrderKeepsIt_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("column");
        QTest::newRow("one book, photo labels") << QStringLiteral("SB") << 2;
        QTest::newRow("several books, book labels") << QStringLiteral("MB") << 0;
    }
    void headerClickOnTheListsOwnOrderKeepsIt()
    {
        QFETCH(QString, mode);
        QFETCH(int, column);
        PhotoFixture f;
        f.setArea({{"InventoryType", mode}, {"BookLabel", "B"}});
        // Labels that sort differently under other rules: as numbers 2 would come before 10, "02"
        // would equal 2 and "1e1" would equal 10, and with case "C2" would come before "b3".
        const QStringList labels{"10", "2", "1", "1A", "b3", "C2", "02", "1e1"};
        for (const QString &label : labels) {
            f.addBook(label);
            // With a single book the labels vary by photo within B. With several books each label
            // is also its own book, so the order by book label is tested with the same list.
            f.addPhoto(mode == QLatin1String("SB") ? QStringLiteral("B") : label, label);
        }
        f.addBook(QStringLiteral("B"));
        f.addPlot();
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        QStringList ordered;
        for (const QString &label : {"02", "1", "10", "1A", "1e1", "2", "b3", "C2"})
            ordered << (mode == QLatin1String("SB") ? QStringLiteral("B/") : label + u'/') + label;
        // Checked before the click as well, otherwise a click that happened to sort properly could
        // hide a differently ordered list.
        QCOMPARE(listed(browser.rsPhotoTmp), ordered);
        browser.sortByColumn(column);
        QCOMPARE(browser.sortDirection(), QStringLiteral("ASC"));
        QCOMPARE(listed(browser.rsPhotoTmp), ordered);
    }

    void showPhotoLooksTheSourceUp()
    {
        PhotoFixture f;
        f.setArea({{"InventoryType", "MB"}});
        f.addBook(QStringLiteral("A"));
        f.addBook(QStringLiteral("B"));
        f.addPhoto(QStringLiteral("A"), QStringLiteral("1"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("1"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("2"));
        f.addPlot({{"tpa1booklabel", "B"}, {"TPA1PhotoLabel", "2"}, {"tpa4booklabel", "A"}, {"tpa4photolabel", "1"},
                   {"HerbBookLabel", "B"}, {"herbphotolabel", "7"}});
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        // SetForm has already gone to the plot's fine photo B/2. Stepping back to A/1 makes
        // FindSource do the moving.
        browser.rsPhotoTmp.moveFirst();

        QVERIFY(browser.FindSource(SourceGroup::Fine));
        QCOMPARE(currentKey(browser), QStringLiteral("B/2"));
        QVERIFY(!browser.FindSource(SourceGroup::Depths));   // no caption: nothing happens
        QVERIFY(f.dialogs.messages().isEmpty());
        // No photo B/7 is stored. The search reports it by its key and has to leave the list where
        // it was, on B/2.
        QVERIFY(!browser.FindSource(SourceGroup::Live));
        QCOMPARE(f.dialogs.messages(), QStringList{"Unable to locate: B/7"});
        QCOMPARE(currentKey(browser), QStringLiteral("B/2"));

        browser.chooseBook(2);   // only book B listed
        // Photo A/1 exists, so the source counts as found, but the list now holds only book B. The
        // result is true with no current photo in the list.
        QVERIFY(browser.FindSource(SourceGroup::Large));
        QCOMPARE(currentKey(browser), QStringLiteral("<none>"));
    }

    // Switching the option acts at once when the group it names has a source: the list goes to
    // that photo and its depths are copied. Without a source nothing but the option changes.
    void depthOptionTakesTheDepthsOfItsSource()
    {
        PhotoFixture f;
        f.addBook(QStringLiteral("Book"));
        f.addPhoto(QStringLiteral("Book"), QStringLiteral("P1"), {{"AverageDuffDepth", 1}});
        f.addPhoto(QStringLiteral("Book"), QStringLiteral("P2"), {{"AverageDuffDepth", 2}});
        // Only the large group has a source, so the two calls below meet one case each. P2's depth
        // of 2 differs from that of P1, where the list starts.
        f.addPlot({{"tpa4booklabel", "Book"}, {"tpa4photolabel", "P2"}});
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        QCOMPARE(currentKey(browser), QStringLiteral("Book/P1"));
        browser.chooseDepthsWith(SourceGroup::Fine);   // no 0 to 3 inch source: the option only
        QCOMPARE(f.stored("DuffDepthAvg").toDouble(), 0.0);
        QCOMPARE(currentKey(browser), QStringLiteral("Book/P1"));

        browser.chooseDepthsWith(SourceGroup::Large);
        QCOMPARE(currentKey(browser), QStringLiteral("Book/P2"));
        QCOMPARE(f.stored("DuffDepthAvg").toDouble(), 2.0);
        QCOMPARE(browser.sourceCaption(SourceGroup::Depths), QStringLiteral("Book/P2"));
        QCOMPARE(browser.depthsWith(), SourceGroup::Large);
    }

    // Tests the captions beside the plot's loadings, which follow the book's breaks only for a
    // single book. With several books the first class holds the sum, so it alone is shown and the
    // book's breaks are ignored.
    void frameShowsTheClassesOfTheBook_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QVariantList>("breaks");
        QTest::addColumn<QStringList>("captions");   // classes 4 to 7; empty = hidden
        const QString plus = Inch + QStringLiteral(" +");
        QTest::newRow("single book, three breaks")
            << "SB" << QVariantList{6, 9, 20}
            << QStringList{"3.1" + Inch + "- 6" + Inch, "6.1" + Inch + "- 9" + Inch, "9.1" + Inch + "- 20" + Inch, "20.1" + plus};
        QTest::newRow("single book, one break") << "SB" << QVariantList{6, 0, 0}
                                                << QStringList{"3.1" + Inch + "- 6" + Inch, "6.1" + plus, "", ""};
        QTest::newRow("single book, no break") << "SB" << QVariantList{0, 0, 0}
                                               << QStringList{"3.1" + Inch + "+", "", "", ""};
        QTest::newRow("several books") << "MB" << QVariantList{6, 9, 20}
                                       << QStringList{"3.1" + Inch + "+", "", "", ""};
    }
    void frameShowsTheClassesOfTheBook()
    {
        QFETCH(QString, mode);
        QFETCH(QVariantList, breaks);
        QFETCH(QStringList, captions);
        PhotoFixture f;
        f.setArea({{"InventoryType", mode}, {"BookLabel", "B"}});
        f.addBook(QStringLiteral("B"), breaks[0].toDouble(), breaks[1].toDouble(), breaks[2].toDouble());
        f.addPhoto(QStringLiteral("B"), QStringLiteral("1"));
        // The four loadings equal their class numbers, so a value shown beside the wrong class is
        // noticed. The missing duff depth has to show as empty text, not as 0.00.
        f.addPlot({{"PlotNumber", 12}, {"TPABrk4", 4}, {"TPABrk5", 5}, {"TPABrk6", 6}, {"TPABrk7", 7},
                   {"DuffDepthAvg", QVariant()}});
        PhotoBrowser browser(f.state);
        QVERIFY(browser.SetForm());
        // A reference to the browser's own view, so the checks at the end see what the later
        // SetSelectors call changes.
        const SelectorsView &view = browser.selectors();
        QCOMPARE(view.plotCaption, QStringLiteral("Plot: 12"));
        QCOMPARE(view.duff, QString());
        // Caption, load and visibility are indexed by class number, 4 to 7. Texts of hidden
        // classes are not checked, since they may be left from before.
        for (int k = 4; k <= 7; ++k) {
            const bool shown = !captions[k - 4].isEmpty();
            QCOMPARE(view.classVisible[k], shown);
            QCOMPARE(view.loadVisible[k], shown);
            if (shown) {
                QCOMPARE(view.classCaption[k], captions[k - 4]);
                QCOMPARE(view.load[k], QStringLiteral("%1.00").arg(k));
            }
        }
        // A break count the frame does not know leaves the class as it was.
        browser.SetSelectors(4);
        QCOMPARE(view.classCaption[4], captions[0]);
        // In the row with three breaks class 5 was visible until now, so the call has to hide it
        // even though the count matches none of the known layouts.
        QVERIFY(!view.classVisible[5]);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed, but no widget can be created
// either. The include below brings in the moc output that a Q_OBJECT class defined in a source
// file needs.
QTEST_GUILESS_MAIN(TestPhotoChoices)
#include "test_photo_choices.moc"
