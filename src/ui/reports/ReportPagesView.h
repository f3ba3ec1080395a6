#pragma once
#include <QWidget>

namespace brn {

class ReportDocument;

// The pages of a report document one below the other, as wide as the view allows.
class ReportPagesView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPagesView(const ReportDocument &document, QWidget *parent = nullptr);
    void setAvailableWidth(int width);
    double scale() const;             // pixels per twip
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ReportDocument &m_document;
    int m_width = 900;
};

}
