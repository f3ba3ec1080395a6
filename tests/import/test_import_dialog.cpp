/*
 * Drives the import dialog, the menu command and the error report preview without a user. Answers
 * to message boxes are queued in the fixture before the call that asks, and the messages shown are
 * read back from it afterwards. Where a modal window blocks the caller, a timer set beforehand
 * finds it and closes it from inside its event loop. The report tests can instead put a recording
 * host behind the ReportFrame, which keeps headers and footers and opens no window.
 */
#include "ImportFixture.h"
#include "import/ImportCommand.h"
#include "import/ImportDialog.h"
#include "import/ImportErrorPreview.h"
#include "import/ImportErrorReport.h"
#include "reports/GraphSheets.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPreviewHost.h"
#include "reports/ReportDocument.h"
#include "reports/ReportPagesView.h"
#include "reports/ReportPreviewWindow.h"
#include "import/ImportStandardFile.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/Recordset.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace brn;
using namespace importfile;

namespace {

// Writes the lines with CR LF between them and none after the last; without lines the file is
// empty. Opening for writing does not create folders, so the caller has to make them first.
void touch(const QString &path, const QStringList &lines = {})
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
}

// Keeps the order of the list, so a comparison also tests the sorting. Blanks around an entry are
// dropped.
QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text().trimmed();
    return texts;
}

// Keeps the page header and footer of each document it would preview.
class HeaderRecordingHost : public ReportPreviewHost {
public:
    // Returns at once, so a test using this host needs no timer to close a window. One entry is
    // added per document, which lets the size of headers count the previews.
    void showPreview(ReportDocument &document, bool) override
    {
        headers << document.headerParts(1);
        footers << document.footerParts(1);
    }
    QString printerName() const override { return QStringLiteral("Office"); }
    bool printDocument(ReportDocument &, const LayOutForPaper &, QString *) override { return true; }
    void printerSetupDialog() override {}
    QList<QStringList> headers, footers;
};

// The name must match the list entry exactly, case included. A failed QVERIFY leaves just this
// helper: the test is marked as failed, but the calling function runs on without a selection.
void choose(ImportDialog &dialog, const QString &name)
{
    const QList<QListWidgetItem *> found = dialog.filKVL->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    dialog.filKVL->setCurrentItem(found.first());
}

}

class TestImportDialog : public QObject {
    Q_OBJECT
private slots:
    void startsInNewImportFolder();
    void listsTextFilesOfChosenFolder();
    void importNeedsAnExistingFile();
    void importRunsAndCloses();
    void cancelTouchesNothing();
    void menuCommandAsksAboutPlots();
    void errorReportShowsWithoutSave();
    void errorReportHeaderNamesTheOpenInventory();
    void refusedErrorReportShowsNoPreview_data();
    void refusedErrorReportShowsNoPreview();
};

void TestImportDialog::startsInNewImportFolder()
{
    ImportFixture f;
    QVERIFY(f.ready);
    const QString import = f.file(QStringLiteral("Import"));
    // Shows that the folder is not there yet, so that finding it after the dialog is constructed
    // proves that the constructor made it.
    QVERIFY(!QFileInfo::exists(import));
    RecordingReport report;
    ImportDialog dialog(f.state, report);
    QVERIFY(QFileInfo(import).isDir());
    QCOMPARE(dialog.currentFolder(), QDir::cleanPath(import));
    QCOMPARE(dialog.filKVL->count(), 0);
    // The label's text as long as no file is chosen; choosing one replaces it with the file's
    // name.
    QCOMPARE(dialog.lblFile->text(), QStringLiteral("FileName"));
    QCOMPARE(dialog.cmdImport->text(), QStringLiteral("Import"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import Planar Intercept"));
}

void TestImportDialog::listsTextFilesOfChosenFolder()
{
    ImportFixture f;
    QVERIFY(f.ready);
    // Creates both Import and Field in one call. The files have to be in place before the dialog
    // is built, as it fills its list for the starting folder then.
    QDir(f.path()).mkpath(QStringLiteral("Import/Field"));
    touch(f.file(QStringLiteral("Import/top.txt")));
    touch(f.file(QStringLiteral("Import/Field/b.txt")));
    touch(f.file(QStringLiteral("Import/Field/a.TXT")));
    touch(f.file(QStringLiteral("Import/Field/c.csv")));
    RecordingReport report;
    ImportDialog dialog(f.state, report);
    QCOMPARE(items(dialog.filKVL), QStringList{"top.txt"});
    // Matches by ending because the entry may carry something ahead of the folder's name.
    const QList<QListWidgetItem *> field = dialog.dirKVL->findItems(QStringLiteral("Field"), Qt::MatchEndsWith);
    QCOMPARE(field.size(), 1);
    // Raises the list's signal directly in place of a double click, so the dialog need not be
    // shown.
    emit dialog.dirKVL->itemActivated(field.first());
    // The extension is matched in any case, c.csv is left out, and a.TXT comes first although
    // b.txt was created earlier. The extra parentheses keep the macro from splitting its arguments
    // at the comma in the braces.
    QCOMPARE(items(dialog.filKVL), (QStringList{"a.TXT", "b.txt"}));
    choose(dialog, QStringLiteral("b.txt"));
    QCOMPARE(dialog.lblFile->text(), QStringLiteral("b.txt"));
}

void TestImportDialog::importNeedsAnExistingFile()
{
    ImportFixture f;
    QVERIFY(f.ready);
    QDir(f.path()).mkpath(QStringLiteral("Import"));
    // The file must exist while the list is filled so that it can be chosen; it is deleted further
    // down to leave an entry without a file.
    touch(f.file(QStringLiteral("Import/gone.txt")));
    RecordingReport report;
    ImportDialog dialog(f.state, report);
    dialog.show();
    dialog.cmdImport_Click();
    QCOMPARE(f.dialogs.lastMessage(), QStringLiteral("Please select a file to scan"));
    QCOMPARE(f.dialogs.shown().last().icon, MsgIcon::Critical);
    choose(dialog, QStringLiteral("gone.txt"));
    QFile::remove(f.file(QStringLiteral("Import/gone.txt")));
    dialog.cmdImport_Click();
    QCOMPARE(f.dialogs.lastMessage(), QStringLiteral("File does not exist, can't import"));
    QVERIFY(dialog.isVisible());
    // Rejected is also the value a dialog starts with, so this shows that it was not accepted.
    // Together with being visible it means the user can choose again.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestImportDialog::importRunsAndCloses()
{
    ImportFixture f;
    QVERIFY(f.ready);
    QDir(f.path()).mkpath(QStringLiteral("Import"));
    touch(f.file(QStringLiteral("Import/field.txt")), {header(), area(), plot("1"), diameters("1", "PSME", {"8"})});
    RecordingReport report;
    ImportDialog dialog(f.state, report);
    dialog.show();
    choose(dialog, QStringLiteral("field.txt"));
    // Has to be queued before the click, because the import asks its question while
    // cmdImport_Click is still running.
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    dialog.cmdImport_Click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(f.state.gRsPlot.recordCount(), 1);
    QCOMPARE(f.state.gRsInventoryArea.value("Notes").toString(),
             QStringLiteral("Imported from file: ") + QDir::cleanPath(f.file(QStringLiteral("Import/field.txt"))));
    // overrideCursor() is null when no override is active, so a wait cursor left behind by the
    // import would be caught here.
    QVERIFY(!QApplication::overrideCursor());
}

void TestImportDialog::cancelTouchesNothing()
{
    ImportFixture f;
    QVERIFY(f.ready);
    RecordingReport report;
    ImportDialog dialog(f.state, report);
    dialog.show();
    // click() runs the connected slots before it returns, so the effects can be tested on the next
    // line.
    dialog.cmdCancel->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(f.dialogs.shown().size(), 0);
    QCOMPARE(f.state.gRsPlot.recordCount(), 0);
}

void TestImportDialog::menuCommandAsksAboutPlots()
{
    ImportFixture f;
    QVERIFY(f.ready);
    f.state.gConnInventory.exec("INSERT INTO Plot (PlotNumber) VALUES (1)");
    // The row was inserted past the open recordset, which needs a requery to take it in.
    f.state.gRsPlot.requery();

    f.dialogs.queueAnswer(MsgAnswer::No);
    RunImportCommand(f.state, nullptr);
    QCOMPARE(f.dialogs.lastMessage(),
             QStringLiteral("You already have plots in this Analysis Area.\rDo you wish to import additional records? "));
    // After No the command ends without touching the piece grid. The count runs on into the second
    // half, where 1 is therefore the work of the second call alone.
    QCOMPARE(f.window->syncs, 0);

    // Yes: the dialog opens; cancelling it still synchronises the piece grid.
    bool dialogShown = false;
    // Must be set before RunImportCommand, which does not return while the dialog is open. The
    // timer fires once the dialog's own event loop runs, and by then it is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<ImportDialog *>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->cmdCancel->click();
        }
    });
    f.dialogs.queueAnswer(MsgAnswer::Yes);
    RunImportCommand(f.state, nullptr);
    QVERIFY(dialogShown);
    QCOMPARE(f.window->syncs, 1);
}

void TestImportDialog::errorReportShowsWithoutSave()
{
    ImportFixture f;
    QVERIFY(f.ready);
    // saveVisible starts as true so that the test cannot pass on a preview that did not come up.
    bool shown = false, saveVisible = true;
    QTimer::singleShot(0, [&] {
        if (auto *preview = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget())) {
            shown = true;
            // Read before close(), because a closed window's buttons are not visible either. A
            // preview without the button counts as not showing it.
            saveVisible = preview->cmdSave && preview->cmdSave->isVisible();
            preview->close();
        }
    });
    ImportErrorPreview preview(f.state, nullptr);
    QStringList lines{QStringLiteral("Error Report for Import File: x.txt, Date: 1/2/26"), QString()};
    // The numbers run from 3 to 302, as the first records after header and area would. That many
    // lines make a long report.
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("Line %1: An invalid record type was detected, only rec types 1,2, or 3 allowed.").arg(i + 3);
    preview.showImportErrorReport(lines.join(u'\r'));
    QVERIFY(shown);
    QVERIFY(!saveVisible);
}

// The error report's page header is its own and names the inventory open now, also when
// the preview window still holds a graph sheet printed from the inventory open before.
void TestImportDialog::errorReportHeaderNamesTheOpenInventory()
{
    ImportFixture f;
    QVERIFY(f.ready);
    HeaderRecordingHost host;
    ReportFrame frame(f.state, &host);
    f.state.reports = &frame;
    f.window->texts[AreaControl::AreaLocation] = QStringLiteral("Old Ridge");
    f.window->texts[AreaControl::Org] = QStringLiteral("Old Organization");
    // Leaves the frame holding a sheet and header of the old inventory. The host gets no preview
    // from this, which is why one header is expected at the end.
    LayOutGraphSheet(frame, GraphSheetTitle(GraphSheet::Statistical), {QImage(40, 20, QImage::Format_RGB32)});

    // A new, empty inventory is open.
    f.window->texts.clear();
    f.window->texts[AreaControl::Date] = QStringLiteral("1/2/2026");
    SaveInventoryArea(f.state);   // the header prints the date the inventory holds
    ImportErrorPreview preview(f.state, nullptr);
    preview.showImportErrorReport(QStringLiteral("Error Report for Import File: x.txt, Date: 1/2/26\r\rLine 3: bad"));
    QCOMPARE(host.headers.size(), 1);
    // The header's parts are joined with a bar and then cut at carriage returns, so each entry is
    // a printed line. Site and organization must end right after their labels and tabs, with
    // nothing of Old Ridge left.
    const QStringList lines = host.headers.first().join(u'|').split(u'\r');
    QCOMPARE(lines.value(0), ImportErrorTitle);
    QCOMPARE(lines.value(1), QStringLiteral("Site:\t\t"));
    QCOMPARE(lines.value(2), QStringLiteral("Organization: \t"));
    QCOMPARE(lines.value(5), QStringLiteral("Date Taken:\t01/02/2026"));
    QCOMPARE(host.footers.first().value(2), QStringLiteral(" Page: 1"));
}

// A page header that leaves no room refuses the error report: its message says so and no
// preview comes, through the preview window's frame or through one of the report's own.
void TestImportDialog::refusedErrorReportShowsNoPreview_data()
{
    QTest::addColumn<bool>("windowFrame");
    QTest::newRow("the preview window's frame") << true;
    QTest::newRow("a frame of its own") << false;
}

void TestImportDialog::refusedErrorReportShowsNoPreview()
{
    QFETCH(bool, windowFrame);
    ImportFixture f;
    QVERIFY(f.ready);
    HeaderRecordingHost host;
    ReportFrame frame(f.state, &host);
    // Without a frame in the state the preview has to lay the report out through one of its own,
    // and the refusal must work the same there.
    f.state.reports = windowFrame ? &frame : nullptr;
    QString site;
    for (int i = 0; i < 10000; ++i)
        site += QChar(u'a' + (i * 7) % 26);   // no blank to break the header's line at
    f.window->texts[AreaControl::AreaLocation] = site;

    int previewWindows = 0;
    // A repeating timer, since no window is expected and the moment one might appear is unknown.
    // If one did, it would be counted and closed instead of blocking the test.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *preview = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget())) {
            ++previewWindows;
            preview->close();
        }
    });
    watch.start(50);
    ImportErrorPreview preview(f.state, nullptr);
    preview.showImportErrorReport(QStringLiteral("Error Report for Import File: x.txt, Date: 1/2/26\r\rLine 3: bad"));
    watch.stop();
    QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("The page header leaves no room for the report on this paper.")});
    QCOMPARE(host.headers.size(), 0);
    // The host sees previews through the window's frame alone; this count covers the row where the
    // report uses its own.
    QCOMPARE(previewWindows, 0);
}

// Unlike the check's test, this one builds widgets and so needs the full QApplication.
QTEST_MAIN(TestImportDialog)
#include "test_import_dialog.moc"
