#pragma once
#include <QDialog>

class QPushButton;
class QScrollArea;
class QLabel;

namespace brn {

struct AppState;
class ReportDocument;
class ReportPagesView;

// The preview window: the pages of the ended report document, the Save command
// ("Save Report...", hidden for the import's error report) and Close.
class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    ReportPreviewWindow(AppState &state, ReportDocument &document, bool allowSave, QWidget *parent = nullptr);

    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
    ReportPagesView *pagesView() const { return m_view; }

public slots:
    void cmdSave_Click();

private:
    AppState &m_state;
    ReportDocument &m_document;
    ReportPagesView *m_view = nullptr;
};

}
