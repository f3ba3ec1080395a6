// The main window in a real X display without a window manager, driven by real input
// (xdotool's keys and clicks through the X server), the way users met these faults:
// nothing here calls a command or clears a flag by hand.
#include "MainWindowFixture.h"

#include "charts/ResultChartView.h"
#include "charts/ResultChartsPanel.h"
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/GridDelegate.h"
#include "mainwin/GridSetup.h"
#include "mainwin/PieceGridController.h"
#include "mainwin/PlotGridController.h"
#include "validate/ErrorWindow.h"
#include "validate/ValidationRules.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QFile>
#include <QScreen>
#include <QSqlDriver>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <optional>
#include <sqlite3.h>

using namespace brn;

namespace {

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

void typeKeys(const QStringList &keys)
{
    for (const QString &key : keys) {
        xdotool({QStringLiteral("key"), key});
        QTest::qWait(30);
    }
    QTest::qWait(100);
}

// A click at a point of the widget, by default its middle.
void clickAt(QWidget *widget, std::optional<QPoint> point = std::nullopt)
{
    const QPoint at = widget->mapToGlobal(point.value_or(widget->rect().center()));
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    QTest::qWait(50);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(150);
}

void clickCell(QTableView *grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    const QPoint at = grid->viewport()->mapToGlobal(grid->visualRect(index).center());
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    QTest::qWait(50);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(150);
}

// Puts text on the X clipboard (mode Clipboard) or the primary selection (Selection), as
// another program would: with xclip when it is installed, else through this program's own.
void setXSelection(const QString &text, QClipboard::Mode mode)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) {
        QGuiApplication::clipboard()->setText(text, mode);
        return;
    }
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"),
                                          mode == QClipboard::Selection ? QStringLiteral("primary")
                                                                        : QStringLiteral("clipboard")});
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    QVERIFY(xclip.waitForFinished(5000));   // its child stays, serving the selection
    QTRY_COMPARE(QGuiApplication::clipboard()->text(mode), text);
}

// Pastes into the focused box or cell editor the way a user does: "ctrl+v", "shift+Insert",
// "middle" (the middle button over it pastes the primary selection) or "menu" (Paste of its
// right-button menu, by the menu's P).
void pasteBy(const QString &way, QWidget *editor)
{
    if (way != QLatin1String("middle") && way != QLatin1String("menu")) {
        typeKeys({way});
        return;
    }
    const QPoint at = editor->mapToGlobal(editor->rect().center());
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    QTest::qWait(50);
    if (way == QLatin1String("middle")) {
        xdotool({QStringLiteral("click"), QStringLiteral("2")});
        QTest::qWait(150);
        return;
    }
    xdotool({QStringLiteral("click"), QStringLiteral("3")});
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    typeKeys({QStringLiteral("p")});
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// A small window of another program's kind that the mouse drags text from (a box of the
// main window starts no drag).
class DragSource : public QLabel {
public:
    DragSource()
    {
        // It takes no focus: an open cell editor stays open while the drag starts here.
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFixedSize(120, 40);
        move(20, 20);
    }

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setText(text());
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }
};

// Drags text with the mouse from the source window and drops it on target.
void dropText(DragSource &source, const QString &text, QWidget *target)
{
    source.setText(text);
    const QPoint start = source.mapToGlobal(source.rect().center());
    const QPoint end = target->mapToGlobal(target->rect().center());
    // One xdotool run for the whole gesture: the drag holds this program in its own loop
    // until the button is let go.
    QStringList gesture{QStringLiteral("mousemove"), QString::number(start.x()), QString::number(start.y()),
                        QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = start + (end - start) * step / 10;
        gesture << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
                << QString::number(at.x()) << QString::number(at.y());
    }
    gesture << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
    QProcess drag;
    drag.start(QStringLiteral("xdotool"), gesture);
    QTRY_COMPARE_WITH_TIMEOUT(drag.state(), QProcess::NotRunning, 10000);
    QTest::qWait(300);
}

// Adds a plot by its button and gives its four piece rows a species, so their cells open.
void addPlotWithSpecies(MainWindowFixture &f)
{
    clickAt(f.window().cmdAddPlot);
    f.state().gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET Species = 'White fir  ', SpeciesCode = 15"));
    f.window().syncGrids();
}

QVariant storedValue(AppState &state, const QString &sql)
{
    return state.gConnInventory.scalar(sql);
}

bool statusIsRed(const MainWindow &w)
{
    return w.lblStatus->styleSheet().contains(QLatin1String("#ff0000"));
}

// What the X server shows of a widget, not what the widget would draw.
QImage onScreen(const QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return widget->screen()->grabWindow(0, at.x(), at.y(), widget->width(), widget->height()).toImage();
}

// Chooses an entry of a composition list as the user's list does.
void choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text, Qt::MatchExactly);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Presses F5 (Calculate) in the main window and returns the error window's messages, which
// it closes with a click on its Close button.
void calculateAndCloseErrors(MainWindow &w, QString &messages)
{
    messages.clear();
    QTimer watcher;
    watcher.setInterval(50);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *window = qobject_cast<frmError *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible() || !messages.isEmpty())
            return;
        messages = window->messages();
        QTimer::singleShot(300, window, [window] { clickAt(window->cmdClose); });
    });
    watcher.start();
    clickAt(w.txtOrg);   // the key goes where the user's focus is: in the main window
    typeKeys({QStringLiteral("F5")});
    QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty() && !QApplication::activeModalWidget(), 10000);
    watcher.stop();
}

// Opens a copy of the built example by File > Open in the shown window.
void openExample(MainWindowFixture &f)
{
    const QString example = f.folder.file(QStringLiteral("Data/Example.ki3"));
    QVERIFY(QFile::copy(TestProgramFolder::builtFile(QStringLiteral("PIExample.ki3")), example));
    QFile(example).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(f.showAndActivate());
    f.folder.dialogs.queueAnswer(MsgAnswer::No);   // "Save Changes?"
    f.folder.dialogs.queueFile(example);
    f.window().mnuOpen->trigger();
    QCOMPARE(f.state().gInventoryFile, example);
}

// Runs a check once, when the calculation writes its first plot result into the open
// inventory (or into one that the save before the calculation may open anew).
class FirstResultWrite {
public:
    FirstResultWrite(const Connection &inventory, std::function<void()> check)
    {
        s_check = std::move(check);
        const QVariant handle = inventory.database().driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_db = *static_cast<sqlite3 *const *>(handle.constData());
        if (m_db)
            install(m_db, nullptr, nullptr);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&FirstResultWrite::install));
    }
    ~FirstResultWrite()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&FirstResultWrite::install));
        if (m_db)
            sqlite3_update_hook(m_db, nullptr, nullptr);
        s_check = {};
    }
    FirstResultWrite(const FirstResultWrite &) = delete;
    FirstResultWrite &operator=(const FirstResultWrite &) = delete;
    bool hooked() const { return m_db != nullptr; }

private:
    static int install(sqlite3 *db, char **, const void *)
    {
        sqlite3_update_hook(db, &FirstResultWrite::written, nullptr);
        return SQLITE_OK;
    }
    static void written(void *, int operation, const char *, const char *table, sqlite3_int64)
    {
        if (operation == SQLITE_UPDATE && qstricmp(table, "Plot") == 0 && s_check) {
            const auto check = std::move(s_check);
            s_check = {};
            check();
        }
    }
    sqlite3 *m_db = nullptr;
    static inline std::function<void()> s_check;
};

}

class TestMainWindowX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real X display (run under xvfb-run with -platform xcb)");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
    }

    void init()
    {
        // An item view told to store or close an editor that it has already let go of.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    }

    // Closing the error window gives the change handlers back even when the main window
    // does not get the focus back (no window manager hands it back).
    void changesWorkAfterTheErrorWindowCloses()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        w.setCalcEnabled(true);
        QString messages;
        calculateAndCloseErrors(w, messages);
        QVERIFY2(messages.contains(ValidationText::NoPlots), qPrintable(messages));

        QVERIFY(!f.state().gSuppressChange);
        choose(w.cboSpPercent1, QStringLiteral("White fir"));
        QCOMPARE(f.state().gConnInventory.scalar(QStringLiteral("select Species1Text from InventoryArea")).toString(),
                 QStringLiteral("White fir"));
    }

    // Decimal percents loaded from a file or an import that make 100: the label and the
    // validation agree that nothing is left to allocate.
    void decimalCompositionPassesValidation_data()
    {
        QTest::addColumn<QStringList>("percents");
        QTest::newRow("33.3 33.3 33.4") << QStringList{"33.3", "33.3", "33.4"};
        QTest::newRow("0.2 0.4 99.4") << QStringList{"0.2", "0.4", "99.4"};
        QTest::newRow("12.7 45.1 42.2") << QStringList{"12.7", "45.1", "42.2"};
    }

    void decimalCompositionPassesValidation()
    {
        QFETCH(QStringList, percents);
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        choose(w.cboSpPercent1, QStringLiteral("White fir"));
        choose(w.cboSpPercent2, QStringLiteral("Douglas-fir"));
        choose(w.cboSpPercent3, QStringLiteral("Ponderosa pine"));
        w.cboNeedles->setEditText(QStringLiteral("10"));
        QLineEdit *boxes[3] = {w.txtPercent1, w.txtPercent2, w.txtPercent3};
        for (int i = 0; i < 3; ++i)
            boxes[i]->setText(percents[i]);
        QVERIFY(f.showAndActivate());
        QCOMPARE(w.lblPercentMixed->text(), QStringLiteral("0"));
        w.setCalcEnabled(true);
        QString messages;
        calculateAndCloseErrors(w, messages);
        QVERIFY2(!messages.contains(ValidationText::CompositionNot100), qPrintable(messages));
        QVERIFY2(!messages.contains(ValidationText::CompositionOver100), qPrintable(messages));
        QVERIFY2(messages.contains(ValidationText::NoPlots), qPrintable(messages));   // the validation ran
    }

    // Percents no box could hold, as a file can bring them: -10, 100 and 10 make 100, and
    // the validation still stops the calculation, which would weigh a species by -10 %.
    void negativePercentStopsTheCalculation()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        choose(w.cboSpPercent1, QStringLiteral("White fir"));
        choose(w.cboSpPercent2, QStringLiteral("Douglas-fir"));
        choose(w.cboSpPercent3, QStringLiteral("Ponderosa pine"));
        w.txtPercent1->setText(QStringLiteral("-10"));
        w.txtPercent2->setText(QStringLiteral("100"));
        w.txtPercent3->setText(QStringLiteral("10"));
        QVERIFY(f.showAndActivate());
        w.setCalcEnabled(true);
        QString messages;
        calculateAndCloseErrors(w, messages);
        QVERIFY2(messages.contains(QStringLiteral("- Species 1 Percent must be from 0 to 100")), qPrintable(messages));
    }

    // A numeric box takes whole numbers: a typed decimal point is refused aloud, and the
    // message stays while the user types on; once the box is left, 42.5 does not stand as
    // 425: the box holds its old value again and says why.
    void refusedKeysAreReported_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("left");         // the box's text once left
        QTest::addColumn<QString>("leftStatus");
        const QStringList acres{"4", "2", "period", "5"};
        const QString point = QStringLiteral("Whole numbers only: \".\" was not entered");
        const QString third = QStringLiteral("At most 99 here: \"9\" was not entered");
        const QString letter = QStringLiteral("Whole numbers only: \"x\" was not entered");
        // The fixture's inventory leaves its boxes empty: that is the old value kept.
        QTest::newRow("acres 42.5") << "txtAcres" << acres << "425" << point << ""
                                    << point + QStringLiteral(", so \"425\" was not stored");
        QTest::newRow("transect over its limit") << "txtTranLen1" << QStringList{"9", "9", "9"} << "99" << third << ""
                                                 << third + QStringLiteral(", so \"99\" was not stored");
        QTest::newRow("a letter in a break") << "txtLrgeWdyBp1" << QStringList{"1", "x", "2"} << "12" << letter << "12"
                                             << letter;
        QTest::newRow("digits only: no message") << "txtTranLen2" << QStringList{"1", "2"} << "12" << "" << "12" << "";
    }

    void refusedKeysAreReported()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, keys);
        QFETCH(QString, text);
        QFETCH(QString, status);
        QFETCH(QString, left);
        QFETCH(QString, leftStatus);
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        auto *edit = w.findChild<QLineEdit *>(box);
        QVERIFY(edit);
        clickAt(edit);
        QTRY_VERIFY(edit->hasFocus());
        typeKeys({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
        typeKeys(keys);
        QCOMPARE(edit->text(), text);
        QCOMPARE(w.lblStatus->text(), status);

        // Moving on to another box ends the entry; typing there clears the message as every
        // key does.
        clickAt(w.txtInventoryBy);
        QTRY_VERIFY(w.txtInventoryBy->hasFocus());
        QCOMPARE(edit->text(), left);
        QCOMPARE(w.lblStatus->text(), leftStatus);
        typeKeys({QStringLiteral("a")});
        QCOMPARE(w.lblStatus->text(), QString());
    }

    // The composition boxes refuse keys until a species is chosen, and now say why.
    void percentWithoutSpeciesIsReported()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        w.cboSpPercent1->setEditText(QString());
        clickAt(w.txtPercent1);
        typeKeys({QStringLiteral("5")});
        QCOMPARE(w.txtPercent1->text(), QStringLiteral("0"));
        QCOMPARE(w.lblStatus->text(), QStringLiteral("You must enter a species first"));
    }

    // A key that a grid cell refuses is said on the status line, in red, and the reason stays
    // while that cell's edit lasts: 12.5 typed into a particle count cannot become 125, nor
    // 42.5 in the slope 42: at the commit the cell keeps its value and says why. Once the
    // edit has ended, the next key clears it.
    void refusedGridKeysAreReportedWhileTheEditLasts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("committed");   // the status once Enter has ended the edit
        const QString notStored = QStringLiteral(", so \"%1\" was not stored");
        const QString point = QStringLiteral("Whole numbers only: \".\" was not entered");
        const QString fifth = QStringLiteral("At most 3 characters here: \"5\" was not entered");
        const QString sixth = QStringLiteral("At most 32767 here: \"6\" was not entered");
        const QString minus = QStringLiteral("Digits and the decimal point only: \"-\" was not entered");
        QTest::newRow("count 12.5") << "ParticleCount0_25" << QStringList{"1", "2", "period", "5"} << 0.0 << point
                                    << point + notStored.arg("125");
        QTest::newRow("slope 42.5") << "TrnsSlope" << QStringList{"4", "2", "period", "5"} << 0.0 << fifth
                                    << fifth + notStored.arg("42.");
        QTest::newRow("a sixth digit of a plot number") << "PlotNumber" << QStringList{"1", "2", "3", "4", "5", "6"}
                                                        << 1.0 << sixth << sixth + notStored.arg("12345");
        QTest::newRow("a minus sign in a duff depth") << "DuffDepth1" << QStringList{"minus", "2"} << 2.0 << minus << minus;
        QTest::newRow("digits only: no message") << "ParticleCount1_3" << QStringList{"1", "2"} << 12.0 << "" << "";
    }
    void refusedGridKeysAreReportedWhileTheEditLasts()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, keys);
        QFETCH(double, stored);
        QFETCH(QString, status);
        QFETCH(QString, committed);
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        clickAt(w.cmdAddPlot);
        clickCell(w.grdPlot, 0, w.plotGrid()->columnOfField(field));
        typeKeys(keys);
        QVERIFY(OpenEditor(w.grdPlot));   // the edit lasts
        QCOMPARE(w.lblStatus->text(), status);
        QVERIFY(status.isEmpty() || statusIsRed(w));

        typeKeys({QStringLiteral("Return")});
        QCOMPARE(storedValue(f.state(), QStringLiteral("SELECT %1 FROM Plot").arg(field)).toDouble(), stored);
        QCOMPARE(w.lblStatus->text(), committed);
        typeKeys({QStringLiteral("7")});   // into the next cell, where Enter moved on
        QCOMPARE(w.lblStatus->text(), QString());
    }

    // A refused diameter stays said while the user moves about the piece grid and tries the
    // same cell again; a good diameter stored there, or editing another cell, clears it.
    void refusedDiameterStaysUntilAGoodOneOrAnotherCell()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        addPlotWithSpecies(f);
        const int dia1 = w.pieceGrid()->columnOfField(QStringLiteral("Dia1"));
        const QString firstDiameter = QStringLiteral("SELECT Dia1 FROM Material3Plus ORDER BY ID LIMIT 1");
        const QString refused = QStringLiteral("You have entered a diameter less than 4 inches");

        clickCell(w.grdMaterial, 0, dia1);
        typeKeys({QStringLiteral("3"), QStringLiteral("Return")});
        QCOMPARE(w.lblStatus->text(), refused);
        QCOMPARE(storedValue(f.state(), firstDiameter).toDouble(), 0.0);

        // Enter moved on to the next diameter: leave it as it was and go back.
        typeKeys({QStringLiteral("Escape"), QStringLiteral("Left")});
        QCOMPARE(w.grdMaterial->currentIndex().column(), dia1);
        QCOMPARE(w.lblStatus->text(), refused);
        typeKeys({QStringLiteral("3")});
        QCOMPARE(w.lblStatus->text(), refused);
        typeKeys({QStringLiteral("BackSpace"), QStringLiteral("5")});
        QCOMPARE(w.lblStatus->text(), refused);
        typeKeys({QStringLiteral("Return")});
        QCOMPARE(storedValue(f.state(), firstDiameter).toDouble(), 5.0);
        QCOMPARE(w.lblStatus->text(), QString());

        // Refused again, then another cell edited.
        typeKeys({QStringLiteral("Escape"), QStringLiteral("Left"), QStringLiteral("2"), QStringLiteral("Return")});
        QCOMPARE(w.lblStatus->text(), refused);
        QCOMPARE(storedValue(f.state(), firstDiameter).toDouble(), 5.0);
        typeKeys({QStringLiteral("6")});   // the next diameter
        QVERIFY(OpenEditor(w.grdMaterial));
        QCOMPARE(w.lblStatus->text(), QString());
    }

    // Ctrl+Tab and Ctrl+Shift+Tab leave a grid for the next and previous control, so the
    // buttons under the grids are reached forward; with a cell open, its text is stored.
    void controlTabLeavesTheGrids()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        clickAt(w.cmdAddPlot);
        clickCell(w.grdPlot, 0, w.plotGrid()->columnOfField(QStringLiteral("TrnsSlope")));
        typeKeys({QStringLiteral("7"), QStringLiteral("ctrl+Tab")});
        QCOMPARE(QApplication::focusWidget(), w.grdMaterial);
        QCOMPARE(storedValue(f.state(), QStringLiteral("SELECT TrnsSlope FROM Plot")).toDouble(), 7.0);
        QCOMPARE(w.tabMain->currentIndex(), 0);

        typeKeys({QStringLiteral("ctrl+Tab")});
        QCOMPARE(QApplication::focusWidget(), w.cmdAddPlot);
        for (QWidget *next : {static_cast<QWidget *>(w.cmdDeletePlot), static_cast<QWidget *>(w.cmdSort),
                              static_cast<QWidget *>(w.cmdCopy), static_cast<QWidget *>(w.cmdAddMaterial),
                              static_cast<QWidget *>(w.cmdDeleteMaterial)}) {
            typeKeys({QStringLiteral("Tab")});
            QCOMPARE(QApplication::focusWidget(), next);
        }

        clickCell(w.grdMaterial, 0, w.pieceGrid()->columnOfField(QStringLiteral("Dia2")));
        typeKeys({QStringLiteral("ctrl+shift+Tab")});
        QCOMPARE(QApplication::focusWidget(), w.grdPlot);
        typeKeys({QStringLiteral("ctrl+shift+Tab")});
        QWidget *before = QApplication::focusWidget();
        QVERIFY(before && before != w.grdPlot && !w.grdPlot->isAncestorOf(before));
        QCOMPARE(w.tabMain->currentIndex(), 0);
    }

    void controlTabFromThePhotoSeriesPlotGrid()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PhotoSeries, QStringLiteral("MB"));
        QVERIFY(f.showAndActivate());
        clickAt(w.cmdAddPlot);
        clickCell(w.grdPlot, 0, w.plotGrid()->columnOfField(QStringLiteral("HerbTonsPerAcre")));
        typeKeys({QStringLiteral("ctrl+Tab")});
        QCOMPARE(QApplication::focusWidget(), w.cmdAddPlot);
        QCOMPARE(w.tabMain->currentIndex(), 0);
    }

    // A paste into an open cell meets the rules its typed keys meet, by every way of pasting:
    // a refused paste is said in red on the status line and the cell keeps its value.
    void pastesMeetTheCellsRules_data()
    {
        QTest::addColumn<bool>("pieceGrid");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("keysBefore");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("way");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("status");
        const QStringList edit{"F2"};
        QTest::newRow("count 12.5, Ctrl+V") << false << "ParticleCount0_25" << edit << "12.5" << "ctrl+v" << 0.0
                                            << "Whole numbers only: \"12.5\" was not entered";
        QTest::newRow("count -3, Shift+Insert") << false << "ParticleCount25_1" << edit << "-3" << "shift+Insert"
                                                << 0.0 << "Whole numbers only: \"-3\" was not entered";
        QTest::newRow("slope -2, middle button") << false << "TrnsSlope" << edit << "-2" << "middle" << 0.0
                                                 << "Digits and the decimal point only: \"-2\" was not entered";
        QTest::newRow("plot number 3.5, Ctrl+V") << false << "PlotNumber" << edit << "3.5" << "ctrl+v" << 1.0
                                                 << "Whole numbers only: \"3.5\" was not entered";
        QTest::newRow("diameter 12.5, Shift+Insert") << true << "Dia1" << edit << "12.5" << "shift+Insert" << 0.0
                                                     << "At most 2 characters here: \"12.5\" was not entered";
        QTest::newRow("diameter 4.5, middle button") << true << "Dia5" << edit << "4.5" << "middle" << 0.0
                                                     << "Whole numbers only: \"4.5\" was not entered";
        QTest::newRow("depth 2.5, Ctrl+V") << false << "DuffDepth1" << edit << "2.5" << "ctrl+v" << 2.5 << "";
        QTest::newRow("count 12, middle button") << false << "ParticleCount1_3" << QStringList{"F2", "BackSpace"}
                                                 << "12" << "middle" << 12.0 << "";
        QTest::newRow("diameter 45, Shift+Insert") << true << "Dia4" << edit << "45" << "shift+Insert" << 45.0 << "";
        QTest::newRow("count 12.5, menu") << false << "ParticleCount0_25" << edit << "12.5" << "menu" << 0.0
                                          << "Whole numbers only: \"12.5\" was not entered";
        QTest::newRow("slope with a line break, menu") << false << "TrnsSlope" << edit << "4\n2" << "menu" << 0.0
                                                       << "Digits and the decimal point only: \"4 2\" was not entered";
        QTest::newRow("plot number 40000, menu") << false << "PlotNumber" << edit << "40000" << "menu" << 1.0
                                                 << "At most 32767 here: \"40000\" was not entered";
        QTest::newRow("diameter -5, menu") << true << "Dia3" << edit << "-5" << "menu" << 0.0
                                           << "Digits and the decimal point only: \"-5\" was not entered";
        QTest::newRow("count 42, menu") << false << "ParticleCount1_3" << edit << "42" << "menu" << 42.0 << "";
    }
    void pastesMeetTheCellsRules()
    {
        QFETCH(bool, pieceGrid);
        QFETCH(QString, field);
        QFETCH(QStringList, keysBefore);
        QFETCH(QString, pasted);
        QFETCH(QString, way);
        QFETCH(double, stored);
        QFETCH(QString, status);
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        addPlotWithSpecies(f);
        QTableView *grid = pieceGrid ? w.grdMaterial : w.grdPlot;
        const int column = pieceGrid ? w.pieceGrid()->columnOfField(field) : w.plotGrid()->columnOfField(field);
        const QString table = pieceGrid ? QStringLiteral("Material3Plus") : QStringLiteral("Plot");

        clickCell(grid, 0, column);
        typeKeys(keysBefore);
        QLineEdit *editor = OpenEditor(grid);
        QVERIFY(editor);
        const QString before = editor->text();
        setXSelection(pasted, way == QLatin1String("middle") ? QClipboard::Selection : QClipboard::Clipboard);
        pasteBy(way, editor);
        QCOMPARE(OpenEditor(grid), editor);
        QCOMPARE(w.lblStatus->text(), status);
        if (!status.isEmpty()) {
            QVERIFY(statusIsRed(w));
            QCOMPARE(editor->text(), before);
        }
        typeKeys({QStringLiteral("Return")});
        QCOMPARE(storedValue(f.state(), QStringLiteral("SELECT %1 FROM %2 ORDER BY ID LIMIT 1").arg(field, table))
                     .toDouble(),
                 stored);
    }

    // A paste into a box of the parameter block meets the box's rule by every way of
    // pasting, as a typed key does: refused and said in red, the box's text as it was; a
    // pasted tab or line break in a one-line text box comes in as a blank.
    void pastesMeetTheBoxesRules_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("start");   // the box's text before (selected as it takes the focus)
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");    // the box's text after
        QTest::addColumn<QString>("status");
        QTest::newRow("acres -3.5e2, menu") << "txtAcres" << "0" << "-3.5e2" << "menu" << "0"
                                            << "Whole numbers only: \"-3.5e2\" was not entered";
        QTest::newRow("acres 421e3, middle button") << "txtAcres" << "0" << "421e3" << "middle" << "0"
                                                    << "Whole numbers only: \"421e3\" was not entered";
        QTest::newRow("transect abc, menu") << "txtTranLen1" << "0" << "abc" << "menu" << "0"
                                            << "Whole numbers only: \"abc\" was not entered";
        QTest::newRow("transect 6x9, middle button") << "txtTranLen2" << "0" << "6x9" << "middle" << "0"
                                                     << "Whole numbers only: \"6x9\" was not entered";
        QTest::newRow("transect 123, Ctrl+V") << "txtTranLen3" << "0" << "123" << "ctrl+v" << "0"
                                              << "At most 99 here: \"123\" was not entered";
        QTest::newRow("foliage 10.5, Shift+Insert") << "cboNeedles" << "0" << "10.5" << "shift+Insert" << "0"
                                                    << "Whole numbers only: \"10.5\" was not entered";
        QTest::newRow("percent -10, menu") << "txtPercent1" << "0" << "-10" << "menu" << "0"
                                           << "Whole numbers only: \"-10\" was not entered";
        QTest::newRow("percent -10, middle button") << "txtPercent2" << "0" << "-10" << "middle" << "0"
                                                    << "Whole numbers only: \"-10\" was not entered";
        QTest::newRow("percent without a species, menu") << "txtPercent3" << "0" << "50" << "menu" << "0"
                                                         << "You must enter a species first";
        QTest::newRow("break with a line break, menu") << "txtLrgeWdyBp1" << "6" << "1\n2" << "menu" << "6"
                                                       << "Whole numbers only: \"1 2\" was not entered";
        QTest::newRow("acres 42, menu") << "txtAcres" << "0" << "42" << "menu" << "42" << "";
        QTest::newRow("percent 60, middle button") << "txtPercent1" << "" << "60" << "middle" << "60" << "";
        QTest::newRow("site name with a tab, menu") << "txtAreaLocation" << "" << "North\tRidge" << "menu"
                                                    << "North Ridge" << "";
        QTest::newRow("crew with a line break, middle button") << "txtInventoryBy" << "" << "Ann\nBo" << "middle"
                                                               << "Ann Bo" << "";
    }
    void pastesMeetTheBoxesRules()
    {
        QFETCH(QString, box);
        QFETCH(QString, start);
        QFETCH(QString, pasted);
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QString, status);
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        choose(w.cboSpPercent1, QStringLiteral("White fir"));
        choose(w.cboSpPercent2, QStringLiteral("Douglas-fir"));
        w.cboSpPercent3->setEditText(QString());   // no species in row 3
        QVERIFY(f.showAndActivate());
        QLineEdit *edit = box == QLatin1String("cboNeedles") ? w.cboNeedles->lineEdit() : w.findChild<QLineEdit *>(box);
        QVERIFY(edit);
        edit->setText(start);
        clickAt(edit);
        QTRY_VERIFY(edit->hasFocus());
        QTRY_COMPARE(edit->selectedText(), start);
        // After the click, which may have made the box's selection the primary one.
        setXSelection(pasted, way == QLatin1String("middle") ? QClipboard::Selection : QClipboard::Clipboard);
        pasteBy(way, edit);
        QCOMPARE(edit->text(), text);
        QCOMPARE(w.lblStatus->text(), status);
        QVERIFY(status.isEmpty() || statusIsRed(w));
    }

    // A drop meets the rule of the box or open cell it lands in, as a paste does.
    void dropsMeetTheRules()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        DragSource source;
        source.show();
        QVERIFY(QTest::qWaitForWindowExposed(&source));
        w.txtAcres[0]->setText(QStringLiteral("7"));
        dropText(source, QStringLiteral("12.5"), w.txtAcres[0]);
        QCOMPARE(w.txtAcres[0]->text(), QStringLiteral("7"));
        QCOMPARE(w.lblStatus->text(), QStringLiteral("Whole numbers only: \"12.5\" was not entered"));

        clickAt(w.cmdAddPlot);
        clickCell(w.grdPlot, 0, w.plotGrid()->columnOfField(QStringLiteral("ParticleCount0_25")));
        typeKeys({QStringLiteral("F2")});
        QPointer<QLineEdit> editor = OpenEditor(w.grdPlot);
        QVERIFY(editor);
        dropText(source, QStringLiteral("-3"), editor);
        QVERIFY(editor);
        QCOMPARE(OpenEditor(w.grdPlot), editor.data());
        QCOMPARE(editor->text(), QStringLiteral("0"));
        QCOMPARE(w.lblStatus->text(), QStringLiteral("Whole numbers only: \"-3\" was not entered"));
        dropText(source, QStringLiteral("5"), editor);
        QVERIFY(editor);
        QVERIFY2(editor->text().contains(u'5'), qPrintable(editor->text()));
    }

    // Enter stores the cell and moves on to the next one, open for typing, and touches no
    // editor the grid has closed (init fails the test on Qt's warning about one).
    void enterMovesOnOnce()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        addPlotWithSpecies(f);
        PlotGridController *plots = w.plotGrid();
        clickCell(w.grdPlot, 0, plots->columnOfField(QStringLiteral("TrnsSlope")));
        typeKeys({QStringLiteral("5"), QStringLiteral("Return"), QStringLiteral("7"), QStringLiteral("Return")});
        QCOMPARE(storedValue(f.state(), QStringLiteral("SELECT TrnsSlope FROM Plot")).toDouble(), 5.0);
        QCOMPARE(storedValue(f.state(), QStringLiteral("SELECT FuelBedDepth1 FROM Plot")).toDouble(), 7.0);
        QCOMPARE(w.grdPlot->currentIndex().column(), plots->columnOfField(QStringLiteral("FuelBedDepth2")));
        QVERIFY(OpenEditor(w.grdPlot));

        PieceGridController *pieces = w.pieceGrid();
        clickCell(w.grdMaterial, 0, pieces->columnOfField(QStringLiteral("Dia1")));
        typeKeys({QStringLiteral("9"), QStringLiteral("Return"), QStringLiteral("8"), QStringLiteral("KP_Enter")});
        const QString first = QStringLiteral("SELECT %1 FROM Material3Plus ORDER BY ID LIMIT 1");
        QCOMPARE(storedValue(f.state(), first.arg(QStringLiteral("Dia1"))).toDouble(), 9.0);
        QCOMPARE(storedValue(f.state(), first.arg(QStringLiteral("Dia2"))).toDouble(), 8.0);
        QCOMPARE(w.grdMaterial->currentIndex().column(), pieces->columnOfField(QStringLiteral("Dia3")));
    }

    // Plot numbers of five digits show whole in their column.
    void fiveDigitPlotNumbersShowWhole()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        AppState &state = f.state();
        for (int number : {10000, 32767, 88888})
            state.gConnInventory.exec(QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (?)"), {number});
        state.gRsPlot.requery();
        w.bindPlotGrid(&state.gRsPlot);
        QVERIFY(f.showAndActivate());
        QTableView *grid = w.grdPlot;
        const int column = w.plotGrid()->columnOfField(QStringLiteral("PlotNumber"));
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex index = grid->model()->index(row, column);
            // The text's room as the style lays out a cell of this size, inside its margins.
            QStyleOptionViewItem option;
            option.initFrom(grid);
            option.font = grid->font();
            option.fontMetrics = QFontMetrics(grid->font());
            option.features = QStyleOptionViewItem::HasDisplay;
            option.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
            option.text = w.plotGrid()->delegate()->cellText(index);
            option.rect = grid->visualRect(index);
            const QRect room = grid->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, grid);
            const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, grid) + 1;
            const int needed = option.fontMetrics.horizontalAdvance(option.text);
            QVERIFY2(needed <= room.width() - 2 * margin,
                     qPrintable(QStringLiteral("%1 needs %2 pixels, has %3 in a column of %4")
                                    .arg(option.text).arg(needed).arg(room.width() - 2 * margin)
                                    .arg(grid->columnWidth(column))));
        }
    }

    // Duplicate Plot shows its copy, the last plot, whole in the grid.
    void duplicatePlotShowsTheCopyWhole()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        AppState &state = f.state();
        {
            Transaction t(state.gConnInventory);
            for (int number = 1; number <= 60; ++number)
                state.gConnInventory.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, TrnsSlope) VALUES (?, ?)"),
                                          {number, number});
            t.commit();
        }
        state.gRsPlot.requery();
        w.bindPlotGrid(&state.gRsPlot);
        QVERIFY(f.showAndActivate());
        QTableView *grid = w.grdPlot;
        clickCell(grid, 2, w.plotGrid()->columnOfField(QStringLiteral("TrnsSlope")));
        clickAt(w.cmdCopy);
        QCOMPARE(grid->currentIndex().row(), 60);
        QCOMPARE(storedValue(state, QStringLiteral("SELECT TrnsSlope FROM Plot WHERE PlotNumber = 61")).toDouble(), 3.0);
        const QRect copy = grid->visualRect(grid->currentIndex());
        QVERIFY2(grid->viewport()->rect().contains(copy),
                 qPrintable(QStringLiteral("row at %1..%2, viewport height %3")
                                .arg(copy.top()).arg(copy.bottom()).arg(grid->viewport()->height())));
    }

    // "Calculating Loading" is on the screen, not only in the label, while the calculation
    // runs: what the X server shows of the status line is taken when the calculation writes
    // its first plot result.
    void calculatingLoadingIsOnScreenWhileTheCalculationRuns()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        openExample(f);
        if (QTest::currentTestFailed())
            return;

        QString shownText;
        QImage shownDuring;
        {
            FirstResultWrite hook(f.state().gConnInventory, [&] {
                shownText = w.lblStatus->text();
                shownDuring = onScreen(w.lblStatus);
            });
            QVERIFY(hook.hooked());
            clickAt(w.txtOrg);
            typeKeys({QStringLiteral("F5")});
        }
        QCOMPARE(shownText, QStringLiteral("Calculating Loading"));
        QVERIFY(!f.state().gNeedsCalc);

        // The same line as the screen shows it at rest, and a different one.
        w.showStatus(StatusMode::StatusInfo, QStringLiteral("Calculating Loading"));
        QTest::qWait(200);
        QCOMPARE(shownDuring, onScreen(w.lblStatus));
        w.showStatus(StatusMode::StatusInfo, QStringLiteral("Inventory OK"));
        QTest::qWait(200);
        QVERIFY(shownDuring != onScreen(w.lblStatus));
    }

    // The result charts of a calculation run from the data-entry tab are on the screen once
    // the Results tab is opened: the totals pie in its slices' colours, not an empty chart.
    void resultChartsAreOnScreenWhenTheResultsTabOpens()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        openExample(f);
        if (QTest::currentTestFailed())
            return;
        clickAt(w.txtOrg);
        typeKeys({QStringLiteral("F5")});
        QTRY_VERIFY(!f.state().gNeedsCalc);
        const ResultChartsPanel *panel = ResultChartsPanel::of(&w);
        QVERIFY(panel);
        ResultChartView *total = panel->view(ResultChart::chtTotal);
        QVERIFY(total && total->pie());
        QVERIFY(!total->isVisible());

        clickAt(w.tabMain->tabBar(), w.tabMain->tabBar()->tabRect(1).center());
        QTRY_VERIFY(total->isVisible());
        QTest::qWait(300);
        const QImage shown = onScreen(total);
        int sliceColoured = 0;
        for (const PieSlice &slice : total->pie()->slices)
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    sliceColoured += shown.pixelColor(x, y) == slice.colour;
        QVERIFY2(sliceColoured > shown.width() * shown.height() / 50, qPrintable(QString::number(sliceColoured)));
    }
};

QTEST_MAIN(TestMainWindowX11)
#include "test_mainwin_x11.moc"
