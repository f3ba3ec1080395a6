#pragma once
#include <QDialog>
#include <QImage>
#include <QStringList>

class QAction;
class QLabel;
class QMenuBar;
class QScrollArea;
class QTabWidget;

namespace brn {

struct AppState;

// frmView: the selected photo's scene and data plate at full size or fitted to the window.
// Modal, opened maximized above the other windows; closed after every use.
class PhotoViewer : public QDialog {
    Q_OBJECT
public:
    enum PictureMode { ActualSize = 4, FitWindow = 11 };

    // Each image is read from the first of its candidate paths that holds a file.
    PhotoViewer(const AppState &state, const QStringList &photoPaths, const QStringList &dataPaths,
                QWidget *parent = nullptr);

    void mnuActual_Click();
    void mnuFit_Click();
    void mnuClose_Click();
    void tabView_Switch(int newTab);

    PictureMode pictureMode() const { return m_mode; }
    // The image a pane shows (null when it shows a message instead).
    const QImage &paneImage(int tab) const { return m_panes[tab].image; }

    QMenuBar *menuBar = nullptr;
    QAction *mnuClose = nullptr, *mnuActual = nullptr, *mnuFit = nullptr;
    QTabWidget *tabView = nullptr;
    QLabel *lblNoPic = nullptr;
    QLabel *lblNoData = nullptr;

    int exec() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pane {
        QStringList paths;
        QScrollArea *area = nullptr;   // elePhoto, eleData
        QLabel *picture = nullptr;
        QLabel *message = nullptr;
        QImage image;
    };
    enum { PhotoTab = 0, DataTab = 1 };

    QWidget *buildPane(Pane &pane, QLabel *&message);
    void loadPane(Pane &pane);
    void showPicture(Pane &pane);
    void showMessage(Pane &pane, const QString &text);
    void centreMessage(Pane &pane);

    const AppState &m_state;
    Pane m_panes[2];
    PictureMode m_mode = FitWindow;
    bool m_loaded = false;
};

}
