#include "../mainwin/MainWindowFixture.h"
#include "charts/ResultChartView.h"
#include "charts/ResultChartsPanel.h"
#include "inventory/Connection.h"
#include "inventory/CreateInventory.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/GridSetup.h"
#include "mainwin/MainWindow.h"
#include "photos/CreatePhotoSeriesDialog.h"
#include "photos/PhotoBrowseDialog.h"
#include "reports/ReportPreviewWindow.h"
#include "startup/EntranceDialog.h"
#include "support/ModalWindows.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace brn;

Q_DECLARE_METATYPE(brn::MsgAnswer)

namespace {

PhotoBrowseDialog *shownPhotoDialog()
{
    return shownWindow<PhotoBrowseDialog>();
}

// A single-book inventory on the demonstration book with one new plot, in the real window.
struct PhotoWindowFixture {
    PhotoWindowFixture()
    {
        f.openNewInventory(InventoryKind::PhotoSeries, QStringLiteral("SB"), 6, 9, 20);
        f.state().gRsInventoryArea.setValue(QStringLiteral("BookLabel"), QStringLiteral("Demo"));
        f.state().gRsInventoryArea.update();
        f.window().cmdAddPlot->click();
        f.state().gNeedsCalc = false;
        f.window().setCalcEnabled(false);
    }
    mutable MainWindowFixture f;
};

// Moves the photo list to the photo of this label; false when the list has none.
bool choosePhoto(PhotoBrowseDialog &dialog, const QString &label)
{
    QAbstractItemModel *photos = dialog.grdPhoto->model();
    for (int row = 0; row < photos->rowCount(); ++row)
        if (photos->index(row, 2).data().toString() == label) {
            dialog.grdPhoto->setCurrentIndex(photos->index(row, 2));
            return true;
        }
    return false;
}

// Plot 1 as the inventory file holds it: its finest loading and its photo labels.
QString plotOneInFile(const QString &path)
{
    Connection file;
    file.open(path, Connection::Access::ReadOnly);
    QSqlQuery q = file.exec(QStringLiteral("SELECT TPABrk1, PhotoLabel, TPA1PhotoLabel, tpa4photolabel, herbphotolabel,"
                                           " Duffavgphotolabel FROM Plot WHERE PlotNumber = 1"));
    if (!q.next())
        return QStringLiteral("no plot 1");
    QStringList fields;
    for (int c = 0; c < 6; ++c)
        fields << q.value(c).toString();
    return fields.join(u' ');
}

// Rows of each command with each answer to the pending-choice question.
void addCommandAnswerRows(std::initializer_list<const char *> commands)
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<MsgAnswer>("answer");
    for (const char *command : commands)
        for (auto [answer, name] : {std::pair{MsgAnswer::Yes, "Yes"}, {MsgAnswer::No, "No"}, {MsgAnswer::Cancel, "Cancel"}})
            QTest::addRow("%s, %s", command, name) << QString::fromLatin1(command) << answer;
}

// Opens the photo dialog on the current plot and chooses the photo of this label for all
// values; the dialog, or nullptr when it did not open or has no such photo.
PhotoBrowseDialog *chooseForAllValues(MainWindow &window, const QString &label)
{
    window.showPhotoDialogHandler();
    PhotoBrowseDialog *dialog = shownPhotoDialog();
    if (!dialog || !choosePhoto(*dialog, label))
        return nullptr;
    dialog->cmdSelectAll->click();
    return dialog;
}

// Types text into a plot's cell of the main window's grid and presses Return.
void typeIntoPlotCell(MainWindow &window, int row, const char *field, const QString &text)
{
    QApplication::setActiveWindow(&window);
    QTableView *grid = window.grdPlot;
    const int column = qobject_cast<GridColumnProxy *>(grid->model())->columnOfField(QString::fromLatin1(field));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit *editor = OpenEditor(grid);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// These fields of a plot as the inventory file holds it, joined by blanks.
QString plotInFile(const QString &path, int plotNumber, const QString &fields)
{
    Connection file;
    file.open(path, Connection::Access::ReadOnly);
    QSqlQuery q = file.exec(QStringLiteral("SELECT %1 FROM Plot WHERE PlotNumber = ?").arg(fields), {plotNumber});
    if (!q.next())
        return QStringLiteral("no plot %1").arg(plotNumber);
    QStringList values;
    for (int c = 0; c < q.record().count(); ++c)
        values << q.value(c).toString();
    return values.join(u' ');
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

// The photo dialogs in the main window.
class TestPhotoMainWindow : public QObject {
    Q_OBJECT
private slots:
    void doubleClickOnAPlotChoosesItsPhotos()
    {
        PhotoWindowFixture p;
        MainWindow &window = p.f.window();
        QVERIFY(p.f.showAndActivate());
        QTableView *grid = window.grdPlot;
        const QRect cell = grid->visualRect(grid->model()->index(0, grid->model()->columnCount() - 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        PhotoBrowseDialog *dialog = shownPhotoDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Photo Series - Single Book: Demo"));
        QCOMPARE(dialog->lblPlot->text(), QStringLiteral("Plot: 1"));

        dialog->cmdSelectAll->click();
        dialog->cmdAccept->click();
        QVERIFY(!dialog->isVisible());
        QVERIFY(p.f.state().gNeedsCalc);
        QVERIFY(window.calcEnabled());
        QCOMPARE(p.f.state().gRsPlot.value(QStringLiteral("PhotoLabel")).toString(), QStringLiteral("D01"));
        QVERIFY(p.f.state().gRsPlot.value(QStringLiteral("TPABrk1")).toDouble() > 0);
    }

    void cancelPutsThePlotBackInTheWindow_data()
    {
        QTest::addColumn<bool>("calculateMeanwhile");
        QTest::newRow("cancel after choosing") << false;
        QTest::newRow("cancel after a calculation stopped for the choices") << true;
    }
    void cancelPutsThePlotBackInTheWindow()
    {
        QFETCH(bool, calculateMeanwhile);
        PhotoWindowFixture p;
        MainWindow &window = p.f.window();
        AppState &state = p.f.state();
        QVERIFY(p.f.showAndActivate());
        QTableView *grid = window.grdPlot;
        auto cellText = [grid](const char *field) {
            const int column = qobject_cast<GridColumnProxy *>(grid->model())->columnOfField(QString::fromLatin1(field));
            return grid->model()->index(0, column).data(Qt::DisplayRole).toString();
        };
        const QString photoBefore = state.gRsPlot.value(QStringLiteral("PhotoLabel")).toString();
        const QString loadingBefore = cellText("TPABrk1");
        if (calculateMeanwhile) {
            state.gNeedsCalc = true;   // an earlier edit left the calculation pending
            window.setCalcEnabled(true);
        }

        const QRect cell = grid->visualRect(grid->model()->index(0, grid->model()->columnCount() - 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        PhotoBrowseDialog *dialog = shownPhotoDialog();
        QVERIFY(dialog);
        dialog->cmdSelectAll->click();
        QVERIFY(cellText("TPABrk1") != loadingBefore);   // the grid shows the choice at once
        if (calculateMeanwhile) {
            QApplication::setActiveWindow(&window);
            QTest::qWait(20);
            QVERIFY(window.mnuCalc->isEnabled());
            p.f.folder.dialogs.queueAnswer(MsgAnswer::Cancel);   // to accepting the choices first
            window.mnuCalc->trigger();
            QVERIFY(state.gNeedsCalc);   // nothing calculated on choices not accepted
            dialog = shownPhotoDialog();
            QVERIFY(dialog);
            QApplication::setActiveWindow(dialog);
        }
        QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);

        QVERIFY(!shownPhotoDialog());
        QCOMPARE(cellText("TPABrk1"), loadingBefore);
        QCOMPARE(state.gRsPlot.value(QStringLiteral("PhotoLabel")).toString(), photoBefore);
        QCOMPARE(state.gConnInventory.scalar(QStringLiteral("SELECT TPABrk1 FROM Plot")).toDouble(), 0.0);
        // Results drawn from the choices are no longer current: Calculate says so.
        QCOMPARE(state.gNeedsCalc, calculateMeanwhile);
        QCOMPARE(window.calcEnabled(), calculateMeanwhile);
    }

    // A command that saves or calculates while the photo dialog holds a choice not accepted
    // asks first: Yes accepts it, No cancels it (the plot goes back), Cancel stops with
    // nothing saved or calculated and the dialog as it was.
    void pendingPhotoChoiceIsSettledBeforeStoring_data()
    {
        addCommandAnswerRows({"toolbar Calculate", "toolbar Save", "File > Save", "File > Save As", "Results tab", "Exit"});
    }
    void pendingPhotoChoiceIsSettledBeforeStoring()
    {
        QFETCH(QString, command);
        QFETCH(MsgAnswer, answer);
        PhotoWindowFixture p;
        MainWindow &window = p.f.window();
        AppState &state = p.f.state();
        ScriptedDialogs &dialogs = p.f.folder.dialogs;
        QVERIFY(p.f.showAndActivate());
        const QString inventoryFile = state.gInventoryFile;
        // D02 is accepted for plot 1 and saved.
        PhotoBrowseDialog *dialog = chooseForAllValues(window, QStringLiteral("D02"));
        QVERIFY(dialog);
        dialog->cmdAccept->click();
        window.mnuSave->trigger();
        const QString d02 = QStringLiteral("0.2 D02 D02 D02 D02 D02");
        const QString d05 = QStringLiteral("0.4 D05 D05 D05 D05 D05");
        QCOMPARE(plotOneInFile(inventoryFile), d02);
        QVERIFY(state.gNeedsCalc);
        // The dialog shown again, nothing chosen yet: saving asks nothing.
        QApplication::setActiveWindow(&window);
        window.showPhotoDialogHandler();
        dialog = shownPhotoDialog();
        QVERIFY(dialog);
        window.mnuSave->trigger();
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(shownPhotoDialog(), dialog);
        const QByteArray savedBefore = fileBytes(inventoryFile);
        // D05 is chosen, not accepted.
        QVERIFY(choosePhoto(*dialog, QStringLiteral("D05")));
        dialog->cmdSelectAll->click();
        QCOMPARE(state.gRsPlot.value(QStringLiteral("TPABrk1")).toDouble(), 0.4);
        QApplication::setActiveWindow(&window);
        dialogs.clearShown();

        const bool exit = command == QLatin1String("Exit");
        const bool saveAs = command == QLatin1String("File > Save As");
        const QString savedAs = p.f.folder.file(QStringLiteral("Data/Copy.ks3"));
        const bool calculates = command == QLatin1String("toolbar Calculate") || command == QLatin1String("Results tab");
        if (exit)
            dialogs.queueAnswer(MsgAnswer::Yes);   // "Save Changes?"
        if (saveAs)
            dialogs.queueFile(savedAs);
        dialogs.queueAnswer(answer);
        if (command == QLatin1String("toolbar Calculate"))
            window.barButton(QStringLiteral("Calc"))->trigger();
        else if (command == QLatin1String("toolbar Save"))
            window.barButton(QStringLiteral("Save"))->trigger();
        else if (command == QLatin1String("File > Save"))
            window.mnuSave->trigger();
        else if (saveAs)
            window.mnuSaveAs->trigger();
        else if (command == QLatin1String("Results tab"))
            window.tabMain->setCurrentIndex(1);
        else
            window.mnuExit->trigger();

        // What the file holds: the choice as accepted, the plot put back, or nothing new.
        const bool accepted = answer == MsgAnswer::Yes;
        QCOMPARE(plotOneInFile(saveAs && answer != MsgAnswer::Cancel ? savedAs : inventoryFile), accepted ? d05 : d02);
        if (answer == MsgAnswer::Cancel) {
            QVERIFY(fileBytes(inventoryFile) == savedBefore);
            QVERIFY(!QFile::exists(savedAs));
        }
        QCOMPARE(dialogs.pendingAnswers(), 0);
        const ScriptedDialogs::Shown &asked = dialogs.shown().last();
        QCOMPARE(asked.buttons, MsgButtons::YesNoCancel);
        QVERIFY2(asked.text.startsWith(QStringLiteral("The photo dialog holds choices for plot 1 that are not accepted yet.")),
                 qPrintable(asked.text));
        QVERIFY(asked.text.contains(calculates ? QStringLiteral("Accept them before calculating?")
                                               : QStringLiteral("Accept them before saving?")));
        QCOMPARE(dialogs.messages().size(), exit ? 2 : 1);   // nothing else went wrong

        if (answer == MsgAnswer::Cancel) {
            // Nothing calculated; the choice still waits in the dialog.
            QVERIFY(state.gNeedsCalc);
            QCOMPARE(shownPhotoDialog(), dialog);
            QCOMPARE(state.gRsPlot.value(QStringLiteral("TPABrk1")).toDouble(), 0.4);
            QCOMPARE(window.tabMain->currentIndex(), 0);
            QVERIFY(window.isVisible());
            // Its own Cancel still puts the plot back.
            QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);
            QVERIFY(!shownPhotoDialog());
            QCOMPARE(state.gRsPlot.value(QStringLiteral("TPABrk1")).toDouble(), 0.2);
            return;
        }
        QVERIFY(!shownPhotoDialog());   // closed as by its own Accept or Cancel
        if (exit) {
            QVERIFY(!window.isVisible());
            return;
        }
        QCOMPARE(state.gRsPlot.value(QStringLiteral("PhotoLabel")).toString(), accepted ? QStringLiteral("D05") : QStringLiteral("D02"));
        QCOMPARE(state.gNeedsCalc, !calculates);
        if (calculates) {
            // Calculated from the values stored: D02's fine loadings are 0.2 + 0.9 + 1.4, D05's 0.4 + 1.6 + 2.6.
            QCOMPARE(state.gRsPlot.value(QStringLiteral("TotTPA0to3")).toDouble(), accepted ? 4.6 : 2.5);
        }
    }

    // With the results calculated, a choice made in the photo dialog offers Calculate, and a
    // command that shows plots or results settles it first: Yes accepts and calculates, No
    // puts the plot back beside the results it belongs to, Cancel shows nothing.
    void pendingPhotoChoiceIsSettledBeforeShowing_data()
    {
        addCommandAnswerRows({"Photo Series Loading", "Results tab"});
    }
    void pendingPhotoChoiceIsSettledBeforeShowing()
    {
        QFETCH(QString, command);
        QFETCH(MsgAnswer, answer);
        PhotoWindowFixture p;
        MainWindow &window = p.f.window();
        AppState &state = p.f.state();
        ScriptedDialogs &dialogs = p.f.folder.dialogs;
        QVERIFY(p.f.showAndActivate());
        // D02 accepted for plot 1 and calculated: D02's fine loadings are 0.2 + 0.9 + 1.4.
        PhotoBrowseDialog *dialog = chooseForAllValues(window, QStringLiteral("D02"));
        QVERIFY(dialog);
        dialog->cmdAccept->click();
        window.barButton(QStringLiteral("Calc"))->trigger();
        QVERIFY(!state.gNeedsCalc);
        QVERIFY(!window.calcEnabled());
        const auto fineTotal = [&state] { return state.gRsPlot.value(QStringLiteral("TotTPA0to3")).toDouble(); };
        QCOMPARE(fineTotal(), 2.5);

        // D05 chosen, not accepted: the grid shows it, the results do not, Calculate is offered.
        QApplication::setActiveWindow(&window);
        dialog = chooseForAllValues(window, QStringLiteral("D05"));
        QVERIFY(dialog);
        QCOMPARE(state.gRsPlot.value(QStringLiteral("TPABrk1")).toDouble(), 0.4);
        QVERIFY(!state.gNeedsCalc);
        QVERIFY(window.calcEnabled());
        QApplication::setActiveWindow(&window);
        dialogs.clearShown();
        dialogs.queueAnswer(answer);

        int previews = 0;
        if (command == QLatin1String("Results tab")) {
            window.tabMain->setCurrentIndex(1);
        } else {
            QVERIFY(window.mnuPhoto->isEnabled());
            // The preview is closed as soon as it shows; the poll ends with the command.
            auto done = std::make_shared<bool>(false);
            auto poll = std::make_shared<std::function<void()>>();
            *poll = [&previews, done, poll] {
                if (auto *preview = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget())) {
                    ++previews;
                    preview->reject();
                } else if (!*done) {
                    QTimer::singleShot(10, *poll);
                }
            };
            QTimer::singleShot(0, *poll);
            window.mnuPhoto->trigger();
            *done = true;
        }

        QCOMPARE(dialogs.pendingAnswers(), 0);
        QVERIFY(!dialogs.shown().isEmpty());
        const ScriptedDialogs::Shown &asked = dialogs.shown().first();
        QCOMPARE(asked.buttons, MsgButtons::YesNoCancel);
        QVERIFY2(asked.text.startsWith(QStringLiteral("The photo dialog holds choices for plot 1 that are not accepted yet.")),
                 qPrintable(asked.text));
        QVERIFY(asked.text.contains(QStringLiteral("Accept them before showing the results?")));
        // Nothing else went wrong; a report tells that no printer is installed here.
        QStringList others = dialogs.messages().mid(1);
        others.removeAll(QStringLiteral("Printer is not connected"));
        QVERIFY2(others.isEmpty(), qPrintable(others.join(u'|')));
        const bool shown = command == QLatin1String("Results tab") ? window.tabMain->currentIndex() == 1 : previews == 1;
        if (answer == MsgAnswer::Cancel) {
            QVERIFY(!shown);
            QCOMPARE(shownPhotoDialog(), dialog);
            QCOMPARE(state.gRsPlot.value(QStringLiteral("TPABrk1")).toDouble(), 0.4);
            QCOMPARE(fineTotal(), 2.5);
            QVERIFY(window.calcEnabled());
            QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);   // its own Cancel: nothing left to settle
            QVERIFY(!window.calcEnabled());
            return;
        }
        QVERIFY(shown);
        QVERIFY(!shownPhotoDialog());
        const bool accepted = answer == MsgAnswer::Yes;
        QCOMPARE(state.gRsPlot.value(QStringLiteral("PhotoLabel")).toString(), accepted ? QStringLiteral("D05") : QStringLiteral("D02"));
        QCOMPARE(state.gRsPlot.value(QStringLiteral("TPABrk1")).toDouble(), accepted ? 0.4 : 0.2);
        // The results are those of the values shown: D05's fine loadings are 0.4 + 1.6 + 2.6.
        QCOMPARE(fineTotal(), accepted ? 4.6 : 2.5);
        QVERIFY(!state.gNeedsCalc);
        QVERIFY(!window.calcEnabled());
    }

    // A value typed into the plot grid while the photo dialog is shown is the user's: a save
    // asks about the dialog's own choices only, and neither No nor the dialog's Cancel
    // takes the typed value back.
    void typedValueBesideTheDialogIsSaved_data()
    {
        QTest::addColumn<bool>("chosen");     // D05 chosen for all values, not accepted
        QTest::addColumn<QString>("settle");  // "save" (Ctrl+S, No when asked) or the dialog's "Cancel"
        QTest::addColumn<QString>("typed");   // the depth typed; empty: the one the cell shows
        QTest::newRow("nothing chosen, saved") << false << "save" << "5.5";
        QTest::newRow("nothing chosen, dialog's Cancel") << false << "Cancel" << "5.5";
        QTest::newRow("D05 chosen, saved, No") << true << "save" << "5.5";
        QTest::newRow("D05 chosen, dialog's Cancel") << true << "Cancel" << "5.5";
        QTest::newRow("D05 chosen, its own depth typed, dialog's Cancel") << true << "Cancel" << "";
    }
    void typedValueBesideTheDialogIsSaved()
    {
        QFETCH(bool, chosen);
        QFETCH(QString, settle);
        QFETCH(QString, typed);
        PhotoWindowFixture p;
        MainWindow &window = p.f.window();
        AppState &state = p.f.state();
        ScriptedDialogs &dialogs = p.f.folder.dialogs;
        QVERIFY(p.f.showAndActivate());
        PhotoBrowseDialog *dialog = chooseForAllValues(window, QStringLiteral("D02"));
        QVERIFY(dialog);
        dialog->cmdAccept->click();
        QApplication::setActiveWindow(&window);
        window.showPhotoDialogHandler();
        dialog = shownPhotoDialog();
        QVERIFY(dialog);
        if (chosen) {
            QVERIFY(choosePhoto(*dialog, QStringLiteral("D05")));
            dialog->cmdSelectAll->click();
        }
        if (typed.isEmpty())
            typed = state.gRsPlot.value(QStringLiteral("FuelBedDepthAvg")).toString();
        typeIntoPlotCell(window, 0, "FuelBedDepthAvg", typed);
        QCOMPARE(state.gRsPlot.value(QStringLiteral("FuelBedDepthAvg")).toString(), typed);
        QCOMPARE(state.gRsPlot.value(QStringLiteral("PhotoLabel")).toString(), QStringLiteral("D02*"));
        dialogs.clearShown();

        if (settle == QLatin1String("save")) {
            if (chosen)
                dialogs.queueAnswer(MsgAnswer::No);
            window.mnuSave->trigger();
            QCOMPARE(dialogs.pendingAnswers(), 0);
            QCOMPARE(dialogs.messages().size(), chosen ? 1 : 0);
            if (chosen)
                QVERIFY(dialogs.messages().first().startsWith(
                        QStringLiteral("The photo dialog holds choices for plot 1 that are not accepted yet.")));
            QCOMPARE(shownPhotoDialog() != nullptr, !chosen);
        } else {
            QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);
            QVERIFY(dialogs.messages().isEmpty());
            window.mnuSave->trigger();
        }
        QVERIFY(dialogs.messages().size() <= 1);
        // D02's values and labels, the typed depth and its mark.
        QCOMPARE(plotInFile(state.gInventoryFile, 1, QStringLiteral("TPABrk1, DuffDepthAvg, FuelBedDepthAvg, PhotoLabel,"
                                                                    " TPA1PhotoLabel, Duffavgphotolabel")),
                 QStringLiteral("0.2 0.8 %1 D02* D02 D02").arg(typed));
    }

    // The mark of a typed value ("*" after the photo label) follows the values: typed over
    // D02's own, it shows; typed back, it goes, in the window and in the file.
    void typedMarkFollowsTheValues()
    {
        PhotoWindowFixture p;
        MainWindow &window = p.f.window();
        AppState &state = p.f.state();
        QVERIFY(p.f.showAndActivate());
        PhotoBrowseDialog *dialog = chooseForAllValues(window, QStringLiteral("D02"));
        QVERIFY(dialog);
        dialog->cmdAccept->click();
        typeIntoPlotCell(window, 0, "TPABrk1", QStringLiteral("0.9"));
        QCOMPARE(state.gRsPlot.value(QStringLiteral("PhotoLabel")).toString(), QStringLiteral("D02*"));
        typeIntoPlotCell(window, 0, "TPABrk1", QStringLiteral("0.2"));
        QCOMPARE(state.gRsPlot.value(QStringLiteral("PhotoLabel")).toString(), QStringLiteral("D02"));
        window.mnuSave->trigger();
        QCOMPARE(plotInFile(state.gInventoryFile, 1, QStringLiteral("TPABrk1, PhotoLabel")), QStringLiteral("0.2 D02"));
    }

    // Duplicate Plot copies the plot as last accepted: a choice waiting in the photo dialog
    // stays with its own plot, and the question names that plot alone.
    void duplicateCopiesThePlotAsAccepted()
    {
        PhotoWindowFixture p;
        MainWindow &window = p.f.window();
        AppState &state = p.f.state();
        ScriptedDialogs &dialogs = p.f.folder.dialogs;
        QVERIFY(p.f.showAndActivate());
        PhotoBrowseDialog *dialog = chooseForAllValues(window, QStringLiteral("D02"));
        QVERIFY(dialog);
        dialog->cmdAccept->click();
        QApplication::setActiveWindow(&window);
        QVERIFY(chooseForAllValues(window, QStringLiteral("D05")));
        QApplication::setActiveWindow(&window);
        window.cmdCopy->click();
        QCOMPARE(state.gRsPlot.recordCount(), 2);
        QCOMPARE(state.gRsPlot.value(QStringLiteral("PlotNumber")).toInt(), 2);
        QCOMPARE(state.gRsPlot.value(QStringLiteral("TPABrk1")).toDouble(), 0.2);
        QCOMPARE(state.gRsPlot.value(QStringLiteral("PhotoLabel")).toString(), QStringLiteral("D02"));

        dialogs.clearShown();
        dialogs.queueAnswer(MsgAnswer::No);
        window.mnuSave->trigger();
        QCOMPARE(dialogs.pendingAnswers(), 0);
        QVERIFY(dialogs.messages().value(0).startsWith(
                QStringLiteral("The photo dialog holds choices for plot 1 that are not accepted yet.")));
        const QString fields = QStringLiteral("TPABrk1, TPABrk4, HerbTonsPerAcre, FuelBedDepthAvg, PhotoLabel, BookLabel,"
                                              " TPA1PhotoLabel, tpa4photolabel, herbphotolabel, Duffavgphotolabel");
        const QString d02 = plotInFile(state.gInventoryFile, 1, fields);
        QVERIFY2(d02.startsWith(QStringLiteral("0.2 1.2 ")) && d02.endsWith(QStringLiteral(" D02 Demo D02 D02 D02 D02")),
                 qPrintable(d02));
        QCOMPARE(plotInFile(state.gInventoryFile, 2, fields), d02);
    }

    // With the results shown, a choice made in the photo dialog reaches no chart: paging
    // draws the plots as accepted, beside the results calculated from them.
    void chartsDrawThePlotsAsAccepted()
    {
        PhotoWindowFixture p;
        MainWindow &window = p.f.window();
        AppState &state = p.f.state();
        QVERIFY(p.f.showAndActivate());
        PhotoBrowseDialog *dialog = chooseForAllValues(window, QStringLiteral("D02"));
        QVERIFY(dialog);
        dialog->cmdAccept->click();
        QApplication::setActiveWindow(&window);
        for (int copies = 0; copies < 10; ++copies)
            window.cmdCopy->click();   // a second page of plots
        QCOMPARE(state.gRsPlot.recordCount(), 11);
        window.barButton(QStringLiteral("Calc"))->trigger();
        QVERIFY(!state.gNeedsCalc);
        window.tabMain->setCurrentIndex(1);
        QCOMPARE(window.tabMain->currentIndex(), 1);
        ResultChartsPanel *charts = ResultChartsPanel::of(&window);
        QVERIFY(charts);
        auto firstFineBar = [charts] {
            const auto &bars = charts->view(ResultChart::chtFines)->bars();
            return bars ? bars->series.value(0).values.value(0).value_or(-1) : -2;
        };
        QCOMPARE(firstFineBar(), 0.2);

        state.gRsPlot.moveFirst();
        QApplication::setActiveWindow(&window);
        QVERIFY(chooseForAllValues(window, QStringLiteral("D05")));
        QCOMPARE(state.gRsPlot.value(QStringLiteral("TPABrk1")).toDouble(), 0.4);
        window.cmdNextPlot[0]->click();
        window.cmdPrevPlot[0]->click();
        QCOMPARE(firstFineBar(), 0.2);
        ScriptedDialogs &dialogs = p.f.folder.dialogs;
        QVERIFY(dialogs.messages().isEmpty());
        // Print Loading Graphs asks first; after No the sheet takes the charts of the plot as
        // it holds it.
        QApplication::setActiveWindow(&window);
        dialogs.queueAnswer(MsgAnswer::No);
        window.mnuGraphsLoading->trigger();
        QCOMPARE(dialogs.pendingAnswers(), 0);
        QVERIFY2(dialogs.messages().value(0).startsWith(
                         QStringLiteral("The photo dialog holds choices for plot 1 that are not accepted yet.")),
                 qPrintable(dialogs.messages().join(u'|')));
        QCOMPARE(state.gRsPlot.value(QStringLiteral("TPABrk1")).toDouble(), 0.2);
        QCOMPARE(firstFineBar(), 0.2);
    }

    void cancelledNewPhotoSeriesKeepsTheOpenInventory()
    {
        MainWindowFixture f;
        AppState &state = f.state();
        QVERIFY(f.showAndActivate());
        state.gInventoryType = InventoryKind::PlanarIntercept;
        state.gInventoryFile = f.folder.file(QStringLiteral("Data/First.ki3"));
        QVERIFY(CreateNewInventory(state));
        f.window().cmdAddPlot->click();
        QCOMPARE(state.gRsPlot.recordCount(), 1);
        const QString caption = f.window().windowTitle();
        const QString fileType = f.window().lblFileType->text();

        f.folder.dialogs.queueAnswer(MsgAnswer::No);   // "Save Changes?"
        f.folder.dialogs.queueFile(f.folder.file(QStringLiteral("Data/Second.ks3")));
        whenModalShows<CreatePhotoSeriesDialog>([](CreatePhotoSeriesDialog *create) { create->cmdCancel->click(); });
        f.window().mnuNewPhoto->trigger();

        QCOMPARE(int(state.gInventoryType), int(InventoryKind::PlanarIntercept));
        QCOMPARE(state.gInventoryFile, f.folder.file(QStringLiteral("Data/First.ki3")));
        QVERIFY(state.gConnInventory.isOpen());
        QCOMPARE(state.gRsPlot.recordCount(), 1);   // the unsaved plot is still there
        QCOMPARE(f.window().windowTitle(), caption);
        QCOMPARE(f.window().lblFileType->text(), fileType);
        // The user can choose again what to do.
        EntranceDialog *entrance = shownWindow<EntranceDialog>();
        QVERIFY(entrance);
        entrance->hide();
        entrance->deleteLater();
    }

    void creatingAnInventoryClosesThePhotoDialog()
    {
        PhotoWindowFixture p;
        MainWindow &window = p.f.window();
        QVERIFY(p.f.showAndActivate());
        window.showPhotoDialogHandler();
        QPointer<PhotoBrowseDialog> dialog = shownPhotoDialog();
        QVERIFY(dialog);

        p.f.state().gInventoryFile = p.f.folder.file(QStringLiteral("Data/Second.ks3"));
        whenModalShows<CreatePhotoSeriesDialog>([](CreatePhotoSeriesDialog *create) {
            create->optSingleBook->click();
            create->cmdOK->click();
        });
        QVERIFY(CreateNewInventory(p.f.state()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        QCOMPARE(p.f.state().gRsInventoryArea.value(QStringLiteral("InventoryType")).toString(), QStringLiteral("SB"));
        QCOMPARE(p.f.state().gRsInventoryArea.value(QStringLiteral("BookLabel")).toString(), QStringLiteral("Demo"));
        QCOMPARE(p.f.state().gLargeClassCount, 4);
    }
};

QTEST_MAIN(TestPhotoMainWindow)
#include "test_photo_mainwindow.moc"
