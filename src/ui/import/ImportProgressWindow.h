#pragma once
#include "import/StandardFileWrite.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace brn {

// How an import's write goes: the windows repaint at once (an answered question leaves no
// trace), and once the write has taken a moment a bar shows how far it is. No Cancel: the
// write is one transaction that runs to its end. User input waits until the import ends.
class ImportProgressWindow : public ImportProgress {
public:
    explicit ImportProgressWindow(QWidget *parent);
    ~ImportProgressWindow() override;
    ImportProgressWindow(const ImportProgressWindow &) = delete;
    ImportProgressWindow &operator=(const ImportProgressWindow &) = delete;

    void writing(qint64 done, qint64 total) override;
    void stopped() override;

    static inline const QString Label = QStringLiteral("Adding the plots and pieces of the import file...");

private:
    QWidget *m_parent;
    std::unique_ptr<QProgressDialog> m_bar;
    QElapsedTimer m_started;
    QElapsedTimer m_shown;
};

}
