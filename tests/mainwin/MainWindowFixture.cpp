/*
 * Builds a main window over a temporary program folder and drives it for tests. The constructor
 * runs the extra SQL, then creates and loads the window; openNewInventory fills the shared
 * folder.state before the window lays itself out from it.
 */
#include "MainWindowFixture.h"

#include "inventory/Connection.h"
#include "inventory/WorkingCopy.h"

#include <QtTest>

MainWindowFixture::MainWindowFixture(const QStringList &extraLookupSql)
{
    if (!extraLookupSql.isEmpty()) {
        brn::Connection lookup;
        lookup.open(folder.state.gLookupDbPath);
        for (const QString &sql : extraLookupSql)
            lookup.exec(sql);
    }
    m_window = std::make_unique<brn::MainWindow>(folder.state);
    m_window->loadWindow();
}

MainWindowFixture::~MainWindowFixture()
{
    // The window goes first, while folder.state still exists; the pointer is cleared afterwards so
    // that it does not dangle.
    m_window.reset();
    folder.state.mainWindow = nullptr;
}

void MainWindowFixture::openNewInventory(brn::InventoryKind kind, const QVariant &mode, double b1, double b2, double b3)
{
    brn::AppState &s = folder.state;
    s.gInventoryType = kind;
    s.gInventoryFile = folder.file(kind == brn::InventoryKind::PlanarIntercept ? QStringLiteral("Data/Test.ki3")
                                                                                : QStringLiteral("Data/Test.ks3"));
    brn::DBOpen(s, true);
    if (kind != brn::InventoryKind::PlanarIntercept) {
        s.gRsInventoryArea.setValue(QStringLiteral("InventoryType"), mode);
        s.gRsInventoryArea.setValue(QStringLiteral("Lrgebrk1"), b1);
        s.gRsInventoryArea.setValue(QStringLiteral("Lrgebrk2"), b2);
        s.gRsInventoryArea.setValue(QStringLiteral("Lrgebrk3"), b3);
        s.gRsInventoryArea.update();
    }
    m_window->setUpForInventoryType();
    m_window->syncGrids();
    // Cleared last, so a test starts with it false whatever the calls above left in it.
    s.gSuppressChange = false;
}

bool MainWindowFixture::showAndActivate()
{
    m_window->show();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return false;
    // Skipped when showing the window already activated it, so activation does not run twice.
    if (!m_window->isActivated())
        m_window->activate();
    return true;
}
