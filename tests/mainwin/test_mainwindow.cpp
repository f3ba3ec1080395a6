#include "MainWindowFixture.h"

#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void loads()
    {
        MainWindowFixture f;
        QVERIFY(f.state().gConnLookup.isOpen());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
