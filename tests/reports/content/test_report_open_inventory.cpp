// Every report prints the open inventory's parameters, after New and Open of either kind in
// any order: its parameter block and page header are those the same inventory prints once
// saved and opened again, and nothing of the inventory open before is left in the window.
#include "CommandFixture.h"
#include "ReportContentFixture.h"
#include "mainwin/CommandsFile.h"
#include "support/TestProgramFolder.h"

#include <QFile>
#include <QtTest>

using namespace brn;

namespace {

// What every report of the open inventory prints before its own tables: the page header,
// then the parameter block's rows, cells joined by "|"; and the composition lists' tips.
QStringList printedParameters(CommandFixture &x)
{
    const bool photo = x.state().gInventoryType == InventoryKind::PhotoSeries;
    const QList<ParametersVariant> variants = photo ? QList<ParametersVariant>{ParametersVariant::PSLoading}
                                                    : QList<ParametersVariant>{ParametersVariant::PILoading,
                                                                               ParametersVariant::PIInput};
    QStringList lines;
    for (ParametersVariant variant : variants) {
        RecordingPreviewHost host;
        ReportFrame frame(x.state(), &host);
        frame.WriteParametersBlock(variant);
        lines << frame.vspView().headerParts(1).join(u'|');
        for (const ReportDocument::Block &block : frame.vspView().blocks())
            if (block.kind == ReportDocument::Block::Table) {
                lines << ReportContentFixture::rowTexts(*block.table);
                break;
            }
    }
    for (AreaControl slot : {AreaControl::SpPercent1, AreaControl::SpPercent2, AreaControl::SpPercent3})
        lines << x.window().tips.value(slot);
    return lines;
}

// The class-break rows of a photo-series parameter block: its first three columns.
QStringList photoBreakRows(const QStringList &printed)
{
    QStringList rows;
    for (int r = 4; r <= 6; ++r)
        rows << printed.value(r).section(u'|', 0, 2);
    return rows;
}

}

class TestReportOpenInventory : public QObject {
    Q_OBJECT

    // One command on the fixture: "open PI" and "open PS" open a copy of that example,
    // "new PI" a new planar-intercept inventory, "new PS" a new photo-series one of several
    // books (no class breaks), "new PS 10" one of a single book whose only break is 10 in.
    static void run(CommandFixture &x, const QString &command, int n)
    {
        x.w.activated = false;   // no "Save Changes?"
        const bool photo = command.endsWith(QLatin1String("PS")) || command.contains(QLatin1String("PS "));
        const InventoryKind kind = photo ? InventoryKind::PhotoSeries : InventoryKind::PlanarIntercept;
        const QString path = x.f.file(QStringLiteral("Data/step%1.%2").arg(n).arg(photo ? "ks3" : "ki3"));
        if (command.startsWith(QLatin1String("open"))) {
            QVERIFY(QFile::copy(TestProgramFolder::builtFile(photo ? "PSExample.kS3" : "PIExample.ki3"), path));
            QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            x.f.dialogs.queueFile(path);
            QVERIFY(OpenInventoryCommand(x.state(), x.w, kind));
        } else {
            x.window().photoSeriesChoice = command.endsWith(QLatin1String("10")) ? QStringLiteral("Demo") : QStringLiteral("MB");
            x.window().photoSeriesBreaks[0] = 10;
            x.window().photoSeriesBreaks[1] = x.window().photoSeriesBreaks[2] = 0;
            x.f.dialogs.queueFile(path);
            QVERIFY(NewInventoryCommand(x.state(), x.w, kind));
        }
        QCOMPARE(x.state().gInventoryType, kind);
    }

private slots:
    void parametersAreTheOpenInventorys_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("photoBreaks");   // a photo-series block's break rows, when one is open
        const QStringList oneClass{"3.1\"+||", "||", "||"};
        const QStringList examples{"3.1\"|-|6\"", "6.1\"|-|9\"", "9.1\"|-|20\""};
        QTest::newRow("PS example, New PS of several books") << QStringList{"open PS", "new PS"} << oneClass;
        QTest::newRow("PI example, New PS of several books") << QStringList{"open PI", "new PS"} << oneClass;
        QTest::newRow("PS example, New PS of one book") << QStringList{"open PS", "new PS 10"}
                                                        << QStringList{"3.1\"|-|10\"", "10.1\"+||", "||"};
        QTest::newRow("PS example, New PI") << QStringList{"open PS", "new PI"} << QStringList();
        QTest::newRow("PI example, Open PS example") << QStringList{"open PI", "open PS"} << examples;
        QTest::newRow("New PS, Open PI example") << QStringList{"new PS 10", "open PI"} << QStringList();
        QTest::newRow("New PS, Open PS example, New PS") << QStringList{"new PS 10", "open PS", "new PS"} << oneClass;
        QTest::newRow("New PI, New PS, New PI") << QStringList{"new PI", "new PS", "new PI"} << QStringList();
    }

    void parametersAreTheOpenInventorys()
    {
        QFETCH(QStringList, commands);
        QFETCH(QStringList, photoBreaks);
        CommandFixture x;
        for (int n = 0; n < commands.size(); ++n)
            run(x, commands[n], n);
        const QStringList printed = printedParameters(x);
        if (!photoBreaks.isEmpty())
            QCOMPARE(photoBreakRows(printed), photoBreaks);

        // The same inventory saved and opened again, in a window that shows nothing yet.
        QVERIFY(SaveCommand(x.state()));
        x.window().texts.clear();
        x.window().tips.clear();
        x.f.dialogs.queueFile(x.state().gInventoryFile);
        QVERIFY(OpenInventoryCommand(x.state(), x.w, x.state().gInventoryType));
        QCOMPARE(printed, printedParameters(x));
    }
};

QTEST_GUILESS_MAIN(TestReportOpenInventory)
#include "test_report_open_inventory.moc"
