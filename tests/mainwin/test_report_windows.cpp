// The windows of a report as the user meets them: the progress of a long report and the
// preview it ends in.
#include "reports/QtReportPreviewHost.h"
#include "reports/ReportDocument.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPreviewWindow.h"
#include "support/ModalWindows.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

using namespace brn;

class TestReportWindows : public QObject {
    Q_OBJECT
private slots:
    // Room for the title as a window manager shows it ("Report — Brandolin 3", often
    // bold) beside an icon and three buttons as tall as the title bar.
    void progressShowsItsWholeTitle()
    {
        QApplication::setApplicationDisplayName(QStringLiteral("Brandolin 3"));
        TestProgramFolder folder;
        QWidget main;
        QtReportPreviewHost host(folder.state, &main);
        QVERIFY(host.reportProgress(QStringLiteral("Laying out the report"), 1, 100));
        QTest::qWait(1100);   // the progress shows once the work has taken a second
        QVERIFY(host.reportProgress(QStringLiteral("Laying out the report"), 2, 100));
        auto *progress = shownWindow<QProgressDialog>();
        QVERIFY(progress);
        QCOMPARE(progress->windowTitle(), QStringLiteral("Report"));
        QFont bold = progress->font();
        bold.setBold(true);
        const QFontMetrics title(bold);
        const int barButton = title.height() + 10;
        const int needed = title.horizontalAdvance(QStringLiteral("Report \u2014 Brandolin 3")) + 4 * barButton;
        QVERIFY2(progress->width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(progress->width()).arg(needed)));
        host.endReportWork();
        QVERIFY(!shownWindow<QProgressDialog>());
    }

    // The preview opens with the keys on its pages: Page Down pages through the report.
    void previewTakesTheKeysOnItsPages_data()
    {
        QTest::addColumn<bool>("allowSave");
        QTest::newRow("report") << true;
        QTest::newRow("import errors") << false;
    }
    void previewTakesTheKeysOnItsPages()
    {
        QFETCH(bool, allowSave);
        TestProgramFolder folder;
        ReportFrame frame{folder.state};
        frame.PrepareReportDocument(true);
        frame.SetReportPageHeader(PILoadingTitle);
        for (int line = 1; line <= 200; ++line)
            frame.AddReportLine(QStringLiteral("Line %1").arg(line));
        frame.vspView().endDocument();
        QVERIFY(frame.vspView().pageCount() > 2);

        ReportPreviewWindow window(folder.state, frame.vspView(), allowSave);
        window.resize(900, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *pages = window.findChild<QScrollArea *>(QStringLiteral("vspView"));
        QVERIFY(pages);
        QCOMPARE(QApplication::focusWidget(), pages);
        QCOMPARE(pages->verticalScrollBar()->value(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QVERIFY(pages->verticalScrollBar()->value() > 0);
    }

    // Shown maximised where nothing maximises it (an X display without a window manager,
    // smaller than the preview's own size), the preview is bounded to the screen.
    void maximisedPreviewStaysOnTheScreen()
    {
        TestProgramFolder folder;
        ReportFrame frame{folder.state};
        frame.PrepareReportDocument(true);
        frame.AddReportLine(QStringLiteral("Line"));
        frame.vspView().endDocument();
        ReportPreviewWindow window(folder.state, frame.vspView(), true);
        window.setWindowState(Qt::WindowMaximized);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect screen = window.screen()->availableGeometry();
        QTRY_VERIFY2_WITH_TIMEOUT(screen.contains(window.frameGeometry()),
                                  qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                 .arg(window.frameGeometry().x()).arg(window.frameGeometry().y())
                                                 .arg(window.frameGeometry().width()).arg(window.frameGeometry().height())
                                                 .arg(screen.width()).arg(screen.height())),
                                  10000);
    }
};

QTEST_MAIN(TestReportWindows)
#include "test_report_windows.moc"
