#include "reports/ReportProgressDialog.h"
#include "support/ScreenFit.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace brn {

namespace {
// What a title bar needs beside its title: the window's icon and three buttons.
constexpr int TitleBarRoom = 160;
}

ReportProgressDialog::ReportProgressDialog(const QString &phase, QWidget *parent)
    : QProgressDialog(phase, QStringLiteral("Cancel"), 0, 1000, parent)
{
    KeepWithinScreen(this);
    setWindowTitle(QStringLiteral("Report"));
    setWindowModality(Qt::ApplicationModal);
    setMinimumDuration(0);
    setAutoReset(false);
    setAutoClose(false);
    // Title bars are often bold and wider than the phase the dialog was sized for.
    QFont titleFont = font();
    titleFont.setBold(true);
    setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(shownTitle()) + TitleBarRoom);
}

QString ReportProgressDialog::shownTitle() const
{
    const QString program = QGuiApplication::applicationDisplayName();
    if (program.isEmpty() || windowTitle().contains(program))
        return windowTitle();
    return windowTitle() + QStringLiteral(" \u2014 ") + program;
}

}
