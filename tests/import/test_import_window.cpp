#include "../mainwin/MainWindowFixture.h"
#include "import/ImportDialog.h"
#include "mainwin/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

using namespace brn;

// The File menu's Import on the real main window: the file imported, the parameter
// block filled from it and the piece grid on the pieces of the current plot.
class TestImportWindow : public QObject {
    Q_OBJECT
private slots:
    void importThroughTheMenu();
};

void TestImportWindow::importThroughTheMenu()
{
    MainWindowFixture f;
    f.openNewInventory(InventoryKind::PlanarIntercept);
    MainWindow &w = f.window();
    QVERIFY(w.mnuImport->isEnabled());

    QDir(f.folder.path()).mkpath(QStringLiteral("Import"));
    QFile::copy(QStringLiteral(BRN_SOURCE_DIR "/data/examples/StandardImport.txt"),
                f.folder.file(QStringLiteral("Import/StandardImport.txt")));
    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ImportDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogShown = true;
        dialog->filKVL->setCurrentRow(0);
        dialog->cmdImport_Click();
    });
    f.folder.dialogs.queueAnswer(MsgAnswer::Yes);   // add the checked records
    w.mnuImport->trigger();

    QVERIFY(dialogShown);
    QCOMPARE(f.folder.dialogs.messages(),
             QStringList{QStringLiteral("Records checked and ready for import.\rDo you wish to add them? ")});
    QCOMPARE(w.txtAreaLocation->text(), QStringLiteral("Deer Creek Unit 4"));
    QCOMPARE(w.txtTranLen4->text(), QStringLiteral("50"));
    QCOMPARE(w.cboSpPercent1->currentText(), QStringLiteral("Douglas-fir"));
    QCOMPARE(w.cboSpPercent1->toolTip(), QStringLiteral("Species Code: PSME"));
    QCOMPARE(w.chk3PlusLens->checkState(), Qt::Checked);
    QCOMPARE(f.state().gRsPlot.recordCount(), 3);
    QVERIFY(f.state().gNeedsCalc);
    QVERIFY(w.mnuCalc->isEnabled());
    QVERIFY(!f.state().gSuppressChange);
    // The piece grid shows the two piece rows of plot 1, the current plot.
    QVERIFY(f.state().gRsMaterial3Plus.isOpen());
    QCOMPARE(f.state().gRsMaterial3Plus.recordCount(), 2);
}

QTEST_MAIN(TestImportWindow)
#include "test_import_window.moc"
