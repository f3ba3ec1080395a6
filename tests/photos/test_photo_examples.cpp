/*
 * Checks the "Demo" book of photo3.mdb against its image files and its own totals, and the
 * inventory PSExample.kS3 against that book. The first test walks the book's photos, loads both
 * pictures of each and adds up the size classes. The second walks the inventory's plots, looks up
 * the photos they name and recomputes the stored loads and depths from them. Each test opens its
 * own connections, so the two can run in either order.
 */
#include "inventory/Connection.h"
#include "photos/PhotoImages.h"
#include "support/TestProgramFolder.h"
#include "support/VbConversions.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <cmath>

using namespace brn;

namespace {

// Gives the first record keyed by field name and ignores later ones. An empty map means that no
// record matched, which is how the tests notice a missing book or photo. Map keys are
// case-sensitive, unlike field lookups on a QSqlQuery.
QVariantMap row(const Connection &db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery query = db.exec(sql, binds);
    QVariantMap values;
    if (query.next())
        for (int i = 0; i < query.record().count(); ++i)
            values.insert(query.record().fieldName(i), query.value(i));
    return values;
}

double number(const QVariantMap &values, const QString &field)
{
    return vb::toDouble(values.value(field));
}

}

// The demonstration book and the example photo-series inventory of the program folder.
class TestPhotoExamples : public QObject {
    Q_OBJECT
private slots:
    void demoBookIsLabelledAndComplete()
    {
        Connection photoDb;
        photoDb.open(TestProgramFolder::builtFile(QStringLiteral("photo3.mdb")));
        const QVariantMap book = row(photoDb, QStringLiteral("SELECT * FROM Books WHERE BookLabel = 'Demo'"));
        QVERIFY(!book.isEmpty());
        QVERIFY(book.value("BookDescription").toString().contains(QStringLiteral("not a published photo series")));
        QVERIFY(book.value("active").toInt() != 0);

        QSqlQuery photos = photoDb.exec(QStringLiteral("SELECT * FROM Photos WHERE BookLabel = 'Demo'"));
        const QDir images(TestProgramFolder::builtFile(QStringLiteral("PhotoImages/Demo")));
        int count = 0;
        while (photos.next()) {
            ++count;
            const QString label = photos.value("PhotoLabel").toString();
            for (const char *file : {"PhotoPic", "DataPic"})
                QVERIFY2(!ReadPicture(images.filePath(photos.value(file).toString())).isNull(), qPrintable(label));
            // The recorded totals agree with the classes, not-available values aside.
            double fine = 0, large = 0;
            // Classes 1 to 3 add to fine, 4 to 7 to large. A negative value counts as 0, so fine
            // classes of 0.2, -1 and 0.5 give 0.7.
            for (int k = 1; k <= 7; ++k)
                (k <= 3 ? fine : large) += std::max(0.0, photos.value(QStringLiteral("TonsPerAcreBreak%1").arg(k)).toDouble());
            QVERIFY2(std::abs(photos.value("Oto3FL").toDouble() - fine) < 1e-9, qPrintable(label));
            QVERIFY2(std::abs(photos.value("TotalFL").toDouble() - fine - large) < 1e-9, qPrintable(label));
        }
        // Without a minimum count, an empty query result would skip the loop and pass.
        QVERIFY(count >= 4);
    }

    void examplePlotsCarryTheirSourcePhotos()
    {
        Connection example;
        example.open(TestProgramFolder::builtFile(QStringLiteral("PSExample.kS3")));
        Connection photoDb;
        photoDb.open(TestProgramFolder::builtFile(QStringLiteral("photo3.mdb")));
        const QVariantMap area = row(example, QStringLiteral("SELECT * FROM InventoryArea"));
        QCOMPARE(area.value("InventoryType").toString(), QStringLiteral("SB"));
        QCOMPARE(area.value("BookLabel").toString(), QStringLiteral("Demo"));
        const QVariantMap book = row(photoDb, QStringLiteral("SELECT * FROM Books WHERE BookLabel = 'Demo'"));
        // The inventory's large breaks start at the book's fourth one: Lrgebrk1 must equal
        // BreakInches4, and Lrgebrk3 must equal BreakInches6.
        for (int b = 1; b <= 3; ++b)
            QCOMPARE(number(area, QStringLiteral("Lrgebrk%1").arg(b)), number(book, QStringLiteral("BreakInches%1").arg(b + 3)));

        auto photo = [&](const QVariant &label) {
            return row(photoDb, QStringLiteral("SELECT * FROM Photos WHERE BookLabel = 'Demo' AND PhotoLabel = ?"), {label});
        };
        // Plot values are stored with two decimals and without negatives: 0.126 becomes 0.13, and
        // -1 becomes 0.
        auto panel = [](double value) { return value < 0 ? 0.0 : std::round(value * 100) / 100; };
        QSqlQuery plots = example.exec(QStringLiteral("SELECT * FROM Plot ORDER BY PlotNumber"));
        int count = 0;
        while (plots.next()) {
            ++count;
            const QString plot = plots.value("PlotNumber").toString();
            // A plot can take its fine classes, large classes, live fuels and depths from four
            // different photos, so each group is compared with the photo its own label column
            // names.
            const QVariantMap fine = photo(plots.value("TPA1PhotoLabel"));
            const QVariantMap large = photo(plots.value("tpa4photolabel"));
            const QVariantMap live = photo(plots.value("herbphotolabel"));
            const QVariantMap depths = photo(plots.value("Duffavgphotolabel"));
            QVERIFY2(!fine.isEmpty() && !large.isEmpty() && !live.isEmpty() && !depths.isEmpty(), qPrintable(plot));
            for (int k = 1; k <= 3; ++k)
                QCOMPARE(plots.value(QStringLiteral("TPABrk%1").arg(k)).toDouble(),
                         panel(number(fine, QStringLiteral("TonsPerAcreBreak%1").arg(k))));
            // Unlike the fine classes, these are compared unrounded: 1.234 in the photo must be
            // 1.234 in the plot.
            for (int k = 4; k <= 7; ++k)
                QCOMPARE(plots.value(QStringLiteral("TPABrk%1").arg(k)).toDouble(),
                         std::max(0.0, number(large, QStringLiteral("TonsPerAcreBreak%1").arg(k))));
            QCOMPARE(plots.value("HerbTonsPerAcre").toDouble(), panel(number(live, "HerbTonsPerAcre")));
            QCOMPARE(plots.value("woodyTonsPerAcre").toDouble(), panel(number(live, "woodyTonsPerAcre")));
            QCOMPARE(plots.value("DuffDepthAvg").toDouble(), panel(number(depths, "AverageDuffDepth")));
            QCOMPARE(plots.value("FuelBedDepthAvg").toDouble(), panel(number(depths, "AverageFuelbedDepth")));
            QCOMPARE(plots.value("BookLabel").toString(), QStringLiteral("Demo"));
            QVERIFY2(!plots.value("PhotoLabel").toString().trimmed().isEmpty(), qPrintable(plot));
        }
        QVERIFY(count >= 3);
    }
};

QTEST_GUILESS_MAIN(TestPhotoExamples)
#include "test_photo_examples.moc"
