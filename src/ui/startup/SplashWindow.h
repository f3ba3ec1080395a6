#pragma once
#include <QFrame>

class QLabel;
class QTimer;

namespace brn {

class ForestPicture;

// frmSplash: the first window. It waits four seconds for the start-up dispatch; a key
// starts the dispatch at once and a click leads to the entrance dialog instead. Exactly
// one of the three hands over: the window then hides and deletes itself.
class SplashWindow : public QFrame {
    Q_OBJECT
public:
    static constexpr int WaitMilliseconds = 4000;

    explicit SplashWindow(QWidget *parent = nullptr);
    void setRelease(const QString &text);
    void centreOnScreen();
    bool handedOver() const { return m_handedOver; }

    ForestPicture *Image1 = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblRegMark = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblApp = nullptr;
    QFrame *Label4 = nullptr;
    QLabel *lblNotice = nullptr;
    QTimer *Timer1 = nullptr;

signals:
    void dispatchRequested();   // the timer ran out or a key was pressed
    void entranceRequested();   // the window was clicked

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void handOver(bool toDispatch);
    bool m_handedOver = false;
};

}
