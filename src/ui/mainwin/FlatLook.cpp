/*
 * Installs one application-wide style sheet and turns chosen buttons into flat ones. The sheet and
 * the button code meet only in the flatButton property: MakeFlatButton sets it, and the sheet's
 * QPushButton rules select on it. Hover colours come from a single event filter shared by the
 * buttons that ask for them, not from the sheet. Both the installed mark and the filter hang on
 * qApp, so the application object must exist first.
 */
#include "mainwin/FlatLook.h"
#include "support/WindowHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>

namespace brn {

namespace {

constexpr const char *InstalledProperty = "brnFlatLookInstalled";

// Hover colours for every flat button that asks for them.
class HoverColours : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter keeps no state of its own: the button to recolour is whatever object the
        // event was sent to, so one instance can serve many.
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button && button->isEnabled()) {
            if (event->type() == QEvent::Enter)
                HighlightButton(button);
            else if (event->type() == QEvent::Leave)
                UnhighlightButton(button);
        }
        // False lets the event go on, so the button still does its own enter and leave handling.
        return false;
    }
};

HoverColours *hoverFilter()
{
    // Created on first use and owned by qApp, which deletes it with its other children.
    static HoverColours *filter = new HoverColours(qApp);
    return filter;
}

}

// Rules of equal weight are settled by order, the later one winning: the read-only rule must stay
// below hover and focus, or a read-only box would get its frame back.
const char *FlatLookStyleSheet()
{
    return R"(
QLineEdit, QComboBox {
    border: 1px solid #c4c4c4;
    border-radius: 2px;
    padding: 1px 3px;
    background: #ffffff;
    min-height: 18px;
}
QLineEdit:hover, QComboBox:hover { border-color: #808080; }
QLineEdit:focus, QComboBox:focus, QComboBox:on { border-color: #3a6ea5; }
QLineEdit:disabled, QComboBox:disabled { background: #f0f0f0; color: #8a8a8a; border-color: #dcdcdc; }
QLineEdit[readOnly="true"] { border: none; background: transparent; }
QGroupBox {
    font-weight: bold;
    border: 1px solid #c9ced6;
    border-radius: 4px;
    margin-top: 0.9em;
    padding-top: 4px;
}
QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 8px;
    padding: 0 4px;
    color: #1f3f66;
}
QPushButton[flatButton="true"] {
    background-color: #c0c0ff;
    border: 1px solid #7a7a9a;
    border-radius: 2px;
    padding: 3px 10px;
    min-height: 18px;
}
QPushButton[flatButton="true"]:pressed { background-color: #a8a8f0; }
QPushButton[flatButton="true"]:disabled { background-color: #e2e2ee; color: #8a8a8a; border-color: #c0c0d0; }
)";
}

void ApplyFlatLook(QWidget *form)
{
    Q_UNUSED(form);
    if (!qApp || qApp->property(InstalledProperty).toBool())
        return;
    qApp->setProperty(InstalledProperty, true);
    // Appended, so a sheet the application already has is kept.
    qApp->setStyleSheet(qApp->styleSheet() + QString::fromLatin1(FlatLookStyleSheet()));
}

void MakeFlatButton(QAbstractButton *button, bool hoverColours)
{
    if (!button)
        return;
    button->setProperty("flatButton", true);
    if (hoverColours) {
        button->removeEventFilter(hoverFilter());
        button->installEventFilter(hoverFilter());
    }
}

}
