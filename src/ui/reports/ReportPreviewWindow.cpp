/*
 * Shows a report document as scrollable pages in a dialog and lets the user save it to a file. The
 * constructor puts a ReportPagesView inside a scroll area that passes on its viewport width at
 * each resize, so the pages follow the window. Save asks for a name through the application's
 * dialogs, turns it into a path and hands the same document to SaveReportFile. State and document
 * are held by reference and must outlive the window.
 */
#include "reports/ReportPreviewWindow.h"
#include "inventory/AppState.h"
#include "reports/ReportDocument.h"
#include "reports/ReportFileSaving.h"
#include "reports/ReportPagesView.h"
#include "mainwin/FlatLook.h"
#include "support/UserDialogs.h"
#include "support/ScreenFit.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace brn {

namespace {

// Keeps the pages as wide as the scroll area's viewport.
class PagesScrollArea : public QScrollArea {
public:
    explicit PagesScrollArea(ReportPagesView *view) : m_view(view)
    {
        // The scroll area takes ownership of the view here; m_view is only a way to reach it.
        setWidget(view);
        setWidgetResizable(false);
        setAlignment(Qt::AlignHCenter);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // A vertical scroll bar that takes up room makes the viewport narrower than the scroll
        // area, so the pages must fit the viewport's width.
        m_view->setAvailableWidth(viewport()->width());
    }

private:
    ReportPagesView *m_view;
};

QPushButton *flatButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setMinimumSize(93, 24);
    MakeFlatButton(button);
    return button;
}

}

ReportPreviewWindow::ReportPreviewWindow(AppState &state, ReportDocument &document, bool allowSave, QWidget *parent)
    : QDialog(parent), m_state(state), m_document(document)
{
    KeepWithinScreen(this);
    setObjectName(QStringLiteral("sfrmViewRpt"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1065, 680);

    // Neither the view nor the scroll area gets a parent at creation: setWidget adopts the view,
    // and adding the scroll area to the dialog's layout adopts that.
    m_view = new ReportPagesView(document);
    auto *scroll = new PagesScrollArea(m_view);
    scroll->setObjectName(QStringLiteral("vspView"));

    cmdSave = flatButton(QStringLiteral("Save Report..."), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setToolTip(QStringLiteral("Save Report to RTF or PDF format"));
    cmdSave->setVisible(allowSave);
    cmdCancel = flatButton(QStringLiteral("Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    scroll->setFocus();   // the keys page through the report from the start

    connect(cmdSave, &QPushButton::clicked, this, &ReportPreviewWindow::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ReportPreviewWindow::cmdSave_Click()
{
    const QString folder = m_state.folder.reportsFolder();
    QDir().mkpath(folder);
    FileDialogRequest request;
    request.title = QStringLiteral("Save Report ...");
    request.filter = QStringLiteral("WORD Richtext (*.rtf)|*.rtf|Portable Document Format (*.pdf)|*.pdf|");
    request.initialFolder = folder;
    if (!m_state.dialogs->saveFile(request) || request.fileName.isEmpty())
        return;
    // ReportSavePath makes the path from the name, the filter list and the index chosen. That
    // path, not the name as entered, is what gets saved and what a failure message shows.
    const QString path = ReportSavePath(request.fileName, request.filter, request.filterIndex);
    const SaveReportResult result = SaveReportFile(m_state, m_document, path);
    // A save that did not happen is said, with its cause, so nobody relies on a missing file.
    if (result.outcome == SaveReportResult::Failed)
        m_state.dialogs->message(QStringLiteral("The report could not be saved as ") + path + QStringLiteral("\n")
                                         + result.error,
                                 MsgButtons::Ok, MsgIcon::Exclamation);
}

}
