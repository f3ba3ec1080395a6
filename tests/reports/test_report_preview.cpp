#include "reports/ReportDocument.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPagesView.h"
#include "reports/ReportPreviewWindow.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QtTest>

using namespace brn;

class TestReportPreview : public QObject {
    Q_OBJECT

    struct Fixture {
        TestProgramFolder folder;
        ReportFrame frame{folder.state};
        Fixture()
        {
            frame.PrepareReportDocument(true);
            frame.SetReportPageHeader(PILoadingTitle);
            frame.AddReportLine(QStringLiteral("Inventory Parameters:"));
            frame.vspView().endDocument();
            folder.dialogs.clearShown();
        }
    };

private slots:
    void saveHiddenForErrorReport_data()
    {
        QTest::addColumn<bool>("allowSave");
        QTest::newRow("report") << true;
        QTest::newRow("import errors") << false;
    }
    void saveHiddenForErrorReport()
    {
        QFETCH(bool, allowSave);
        Fixture f;
        ReportPreviewWindow window(f.folder.state, f.frame.vspView(), allowSave);
        window.show();
        QCOMPARE(window.cmdSave->isVisible(), allowSave);
        QCOMPARE(window.cmdSave->text(), QStringLiteral("Save Report..."));
        QCOMPARE(window.cmdSave->toolTip(), QStringLiteral("Save Report to RTF or PDF format"));
        QVERIFY(window.cmdCancel->isVisible());
        QTest::mouseClick(window.cmdCancel, Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    void cancelledSaveStillCreatesReportsFolder()
    {
        Fixture f;
        ReportPreviewWindow window(f.folder.state, f.frame.vspView(), true);
        f.folder.dialogs.queueFile(QString());
        window.cmdSave_Click();
        QVERIFY(QDir(f.folder.state.folder.reportsFolder()).exists());
        QCOMPARE(f.folder.dialogs.shown().size(), 1);
        const auto &request = f.folder.dialogs.shown().first().request;
        QCOMPARE(f.folder.dialogs.shown().first().text, QStringLiteral("Save Report ..."));
        QCOMPARE(request.filter, QStringLiteral("WORD Richtext (*.rtf)|*.rtf|Portable Document Format (*.pdf)|*.pdf|"));
        QCOMPARE(request.initialFolder, f.folder.state.folder.reportsFolder());
        QVERIFY(request.defaultSuffix.isEmpty());
        QVERIFY(!request.confirmOverwrite);
    }

    void saveWritesPdfOrSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        QTest::newRow("pdf") << "Reports/area" << true;
        QTest::newRow("missing folder") << "Nowhere/deeper/area.pdf" << false;
    }
    void saveWritesPdfOrSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(bool, saved);
        Fixture f;
        ReportPreviewWindow window(f.folder.state, f.frame.vspView(), true);
        const QString path = f.folder.file(name);
        f.folder.dialogs.queueFile(path);
        window.cmdSave_Click();
        QCOMPARE(QFile::exists(path), saved);
        QCOMPARE(f.folder.dialogs.messages().size(), saved ? 0 : 1);
        if (!saved)
            QVERIFY(f.folder.dialogs.lastMessage().startsWith(QStringLiteral("The report could not be saved as ") + path));
    }

    void pagesFillTheWidth()
    {
        Fixture f;
        ReportPagesView view(f.frame.vspView());
        view.setAvailableWidth(1000);
        QVERIFY(view.sizeHint().height() > int(f.frame.vspView().paperHeight * view.scale()));
        QImage image(view.sizeHint(), QImage::Format_RGB32);
        view.render(&image);
        QCOMPARE(image.pixelColor(500, 100), QColor(Qt::white));
    }
};

QTEST_MAIN(TestReportPreview)
#include "test_report_preview.moc"
