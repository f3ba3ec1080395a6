#include "support/ProgramFolder.h"
#include "support/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brandolin 3"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brandolin 3"));
    QApplication::setApplicationVersion(QStringLiteral(BRN_VERSION_STRING));

    QString error;
    const QString folder = brn::ProgramFolder::resolve(QApplication::applicationDirPath(), &error);
    brn::QtDialogs dialogs;
    if (folder.isEmpty()) {
        dialogs.message(error, brn::MsgButtons::Ok, brn::MsgIcon::Critical);
        return 1;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brandolin 3"));
    window.setCentralWidget(new QLabel(QDir::toNativeSeparators(folder)));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
