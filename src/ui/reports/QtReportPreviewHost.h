#pragma once
#include "reports/ReportPreviewHost.h"

class QWidget;

namespace brn {

struct AppState;

// The window-system side of the report frame: the modal preview window and the printer.
class QtReportPreviewHost : public ReportPreviewHost {
public:
    QtReportPreviewHost(AppState &state, QWidget *parent = nullptr);
    void showPreview(ReportDocument &document, bool allowSave) override;
    QString printerName() const override;
    bool printDocument(const ReportDocument &document, QString *error) override;
    void printerSetupDialog() override;

private:
    AppState &m_state;
    QWidget *m_parent;
};

}
