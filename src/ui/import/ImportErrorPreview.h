#pragma once
#include "import/ImportStandardFile.h"

class QWidget;

namespace brn {

struct AppState;

// Shows the import's error report in the report preview window, without its Save command.
class ImportErrorPreview : public ImportErrorReportView {
public:
    ImportErrorPreview(AppState &state, QWidget *parent) : m_state(state), m_parent(parent) {}
    void showImportErrorReport(const QString &reportText) override;

private:
    AppState &m_state;
    QWidget *m_parent;
};

}
