/*
 * Small helpers for opening documents, raising windows and colouring buttons. The button functions
 * replace the whole style sheet on each call, so the last colour set wins.
 */
#include "support/WindowHelpers.h"
#include "support/ButtonColours.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace brn {

bool OpenWithShell(const QString &pathOrAddress)
{
    // An existing file is tried first, so its name is not interpreted as a web address.
    const QUrl url = QFileInfo::exists(pathOrAddress) ? QUrl::fromLocalFile(pathOrAddress)
                                                      : QUrl::fromUserInput(pathOrAddress);
    return QDesktopServices::openUrl(url);
}

void SetTopMost(QWidget *window)
{
    if (!window)
        return;
    // Read beforehand, because changing a window flag hides the window; one that was hidden stays
    // hidden.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible)
        window->show();
    QCoreApplication::processEvents();
}

static void applyColours(QAbstractButton *button, const ButtonColours &colours)
{
    if (!button)
        return;
    button->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid %2;")
                              .arg(colours.face.name(), colours.edge.name()));
}

void HighlightButton(QAbstractButton *button)
{
    applyColours(button, hoverButtonColours());
}

void UnhighlightButton(QAbstractButton *button)
{
    applyColours(button, normalButtonColours());
}

void FlashButton(QAbstractButton *button, bool endNormal)
{
    applyColours(button, flashButtonColours());
    QElapsedTimer timer;
    timer.start();
    // Holds the caller for about 250 ms while events are handled, so other handlers can run before
    // this returns.
    while (timer.elapsed() <= 250)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    applyColours(button, endNormal ? normalButtonColours() : hoverButtonColours());
}

}
