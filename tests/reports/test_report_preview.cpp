/*
 * Drives the report preview window, its Save Report command and the pages view against a one-line
 * report, with fake dialogs standing in for the user. Each test builds its own Fixture, so
 * reports, folders and dialog logs are not shared between tests. A save test queues the file name
 * and any answer first, then clicks, and afterwards reads the logged dialogs and messages and the
 * files on disk. The data functions supply the rows that the test of the same name runs over.
 */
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
        // Has to stay above frame: members are initialised in declaration order, and frame is
        // built from folder.state.
        TestProgramFolder folder;
        ReportFrame frame{folder.state};
        Fixture()
        {
            frame.PrepareReportDocument(true);
            frame.SetReportPageHeader(PILoadingTitle);
            frame.AddReportLine(QStringLiteral("Inventory Parameters:"));
            frame.vspView().endDocument();
            // Drops what the dialogs logged while the report was prepared, so that the tests count
            // from zero; cancelledSaveStillCreatesReportsFolder expects a size of exactly 1.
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
        // An empty file name plays the user's Cancel. The click still has to leave the reports
        // folder on disk, and the dialog must have been asked to open there.
        f.folder.dialogs.queueFile(QString());
        window.cmdSave_Click();
        QVERIFY(QDir(f.folder.state.folder.reportsFolder()).exists());
        QCOMPARE(f.folder.dialogs.shown().size(), 1);
        const auto &request = f.folder.dialogs.shown().first().request;
        QCOMPARE(f.folder.dialogs.shown().first().text, QStringLiteral("Save Report ..."));
        QCOMPARE(request.filter, QStringLiteral("WORD Richtext (*.rtf)|*.rtf|Portable Document Format (*.pdf)|*.pdf|"));
        QCOMPARE(request.initialFolder, f.folder.state.folder.reportsFolder());
        // Neither the suffix nor the overwrite question is left to the dialog;
        // saveFollowsTheChosenFilter and replaceQuestionNamesTheSavedFile check that both are
        // settled after it closes.
        QVERIFY(request.defaultSuffix.isEmpty());
        QVERIFY(!request.confirmOverwrite);
    }

    // A name typed without a suffix takes the chosen filter's, and the file is written in
    // the format its final name says; a save that fails says why.
    void saveFollowsTheChosenFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("savedAs");   // empty: nothing saved
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("RTF filter, no suffix") << "Reports/area" << 1 << "Reports/area.rtf" << QByteArray("{\\rtf1");
        QTest::newRow("PDF filter, no suffix") << "Reports/area" << 2 << "Reports/area.pdf" << QByteArray("%PDF");
        QTest::newRow("RTF filter, .pdf typed") << "Reports/area.pdf" << 1 << "Reports/area.pdf" << QByteArray("%PDF");
        // The dot here belongs to the name: the "1" after it is no report format, so .rtf is still
        // added.
        QTest::newRow("RTF filter, dotted name") << "Reports/Unit 2.1" << 1 << "Reports/Unit 2.1.rtf" << QByteArray("{\\rtf1");
        QTest::newRow("PDF filter, dotted name") << "Reports/J.Smith report" << 2 << "Reports/J.Smith report.pdf"
                                                 << QByteArray("%PDF");
        // The parent folder does not exist, so the write cannot succeed; the empty savedAs sends
        // the test down its failure branch.
        QTest::newRow("missing folder") << "Nowhere/deeper/area.pdf" << 2 << QString() << QByteArray();
    }
    void saveFollowsTheChosenFilter()
    {
        QFETCH(QString, typed);
        QFETCH(int, filterIndex);
        QFETCH(QString, savedAs);
        QFETCH(QByteArray, starts);
        Fixture f;
        QVERIFY(QFile::copy(f.frame.tmpExportPath(), f.frame.tmpCopyPath()));   // as the preview finds it
        ReportPreviewWindow window(f.folder.state, f.frame.vspView(), true);
        f.folder.dialogs.queueFile(f.folder.file(typed), filterIndex);
        window.cmdSave_Click();
        QCOMPARE(f.folder.dialogs.shown().first().request.filterIndex, 1);   // RTF offered first
        if (savedAs.isEmpty()) {
            QCOMPARE(f.folder.dialogs.messages().size(), 1);
            QVERIFY(f.folder.dialogs.lastMessage().startsWith(QStringLiteral("The report could not be saved as ")
                                                              + f.folder.file(typed)));
            return;
        }
        QVERIFY(f.folder.dialogs.messages().isEmpty());
        QFile file(f.folder.file(savedAs));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The first bytes tell the format: a file named .pdf while the RTF filter is chosen must
        // still hold PDF data.
        QVERIFY(file.readAll().startsWith(starts));
        // Where a suffix was added, nothing may be left under the bare name. Where the names are
        // equal, the typed path is the saved file itself and has to exist.
        if (savedAs != typed)
            QVERIFY(!QFile::exists(f.folder.file(typed)));
    }

    // The replace question names the file that would be replaced: the name with the
    // suffix the filter adds, not the name as typed.
    void replaceQuestionNamesTheSavedFile()
    {
        Fixture f;
        QVERIFY(QFile::copy(f.frame.tmpExportPath(), f.frame.tmpCopyPath()));
        QDir().mkpath(f.folder.file(QStringLiteral("Reports")));
        const QString typed = f.folder.file(QStringLiteral("Reports/Unit 2.1"));
        // Both names exist beforehand, so a question about the bare name would be just as
        // possible, and the message has to tell the two apart.
        for (const QString &path : {typed, typed + QStringLiteral(".rtf")}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("before");
        }
        ReportPreviewWindow window(f.folder.state, f.frame.vspView(), true);
        f.folder.dialogs.queueFile(typed, 1);
        f.folder.dialogs.queueAnswer(MsgAnswer::No);
        window.cmdSave_Click();
        // Comparing the whole list also rules out a second message: a No ends the save without a
        // report of failure.
        QCOMPARE(f.folder.dialogs.messages(),
                 QStringList{typed + QStringLiteral(".rtf exists. Do you wish to replace it?")});
        for (const QString &path : {typed, typed + QStringLiteral(".rtf")}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("before"));
        }
    }

    // A read-only file is the user's guard against its being replaced: Save Report leaves
    // it as it is in either format, asks nothing about replacing it and says why it saved
    // nothing, naming the file.
    void readOnlyFileStays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filterIndex");
        QTest::newRow("RTF") << "Reports/kept.rtf" << 1;
        QTest::newRow("PDF") << "Reports/kept.pdf" << 2;
        QTest::newRow("RTF, suffix from the filter") << "Reports/kept" << 1;
    }
    void readOnlyFileStays()
    {
        QFETCH(QString, name);
        QFETCH(int, filterIndex);
        Fixture f;
        QVERIFY(QFile::copy(f.frame.tmpExportPath(), f.frame.tmpCopyPath()));
        QDir().mkpath(f.folder.file(QStringLiteral("Reports")));
        // The file the save will aim at: "Reports/kept" becomes "Reports/kept.rtf", while a name
        // with a dot is used as it stands.
        const QString path = f.folder.file(name + (name.contains(u'.') ? QString() : QStringLiteral(".rtf")));
        {
            // The inner block closes the file, and so flushes it, before the permissions change
            // and the save looks at it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("before");
        }
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(path, readOnly));
        ReportPreviewWindow window(f.folder.state, f.frame.vspView(), true);
        f.folder.dialogs.queueFile(f.folder.file(name), filterIndex);
        f.folder.dialogs.queueAnswer(MsgAnswer::Yes);   // were the user asked, the answer would be Yes
        window.cmdSave_Click();
        // Exactly one message means no replace question came before it, though a Yes was waiting.
        QCOMPARE(f.folder.dialogs.messages().size(), 1);
        QVERIFY2(f.folder.dialogs.lastMessage().startsWith(QStringLiteral("The report could not be saved as ") + path
                                                           + QStringLiteral("\n") + path + QStringLiteral(" is read-only")),
                 qPrintable(f.folder.dialogs.lastMessage()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("before"));
        // permissions() can also report the rights of the current user, the 0x0700 bits; the mask
        // leaves them out, as readOnly does not name them.
        QCOMPARE(QFile::permissions(path) & QFile::Permissions(0x7077), readOnly);   // owner, group, others
        QCOMPARE(QDir(f.folder.file(QStringLiteral("Reports"))).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    }

    void pagesFillTheWidth()
    {
        Fixture f;
        ReportPagesView view(f.frame.vspView());
        view.setAvailableWidth(1000);
        QVERIFY(view.sizeHint().height() > int(f.frame.vspView().paperHeight * view.scale()));
        QImage image(view.sizeHint(), QImage::Format_RGB32);
        view.render(&image);
        // A new QImage has undefined pixels, so the white at mid-width has to come from render().
        QCOMPARE(image.pixelColor(500, 100), QColor(Qt::white));
    }
};

QTEST_MAIN(TestReportPreview)
#include "test_report_preview.moc"
