#pragma once
#include <QString>

class QWidget;
class QAbstractButton;

namespace brn {

// Asks the desktop to open a document or web address; true when it accepted.
bool OpenWithShell(const QString &pathOrAddress);
// Keeps a window above the others without moving it, then lets pending events run once.
void SetTopMost(QWidget *window);

// Flat push-button colours.
void HighlightButton(QAbstractButton *button);
void UnhighlightButton(QAbstractButton *button);
// Flash colours for a quarter second (events keep running), then normal or hover colours.
void FlashButton(QAbstractButton *button, bool endNormal);

}
