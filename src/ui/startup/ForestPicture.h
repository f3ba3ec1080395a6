#pragma once
#include <QWidget>

namespace brn {

// The start-up windows' picture: a stand of conifers over a forest floor with fallen
// logs, drawn to whatever size the widget has.
class ForestPicture : public QWidget {
public:
    explicit ForestPicture(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}
