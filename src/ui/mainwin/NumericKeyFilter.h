#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace brn {

struct KeyOutcome;

// The key rule of a numeric box: digits only, up to a limit, Backspace always; a paste
// passes only when it is all digits and the text it gives stays within the limit. An
// optional gate refuses every key (Backspace too) while it answers false.
class NumericKeyFilter : public QObject {
    Q_OBJECT
public:
    // keySource is the widget that receives the keys when it is not the box itself (an
    // editable combo box passes its keys on to its line edit).
    NumericKeyFilter(QLineEdit *box, double limit, QObject *parent = nullptr, QWidget *keySource = nullptr);

    void setGate(std::function<bool()> gate, QString closedText = {})
    {
        m_gate = std::move(gate);
        m_gateClosedText = std::move(closedText);
    }
    // Receives a short message for each typed character or paste the box refuses.
    void setRefusalNotice(std::function<void(QWidget *keySource, const QString &message)> notice)
    {
        m_notice = std::move(notice);
    }
    double limit() const { return m_limit; }

    // Applies one typed character (its code) as the rule says; true when it was entered.
    bool typeCharacter(int charCode);
    // Applies a paste of text; true when it was entered.
    bool pasteText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showContextMenu(const QPoint &globalPos);
    bool gateOpen(const QString &typed);
    void tellRefusal(const KeyOutcome &outcome, const QString &typed);

    QLineEdit *m_box;
    QObject *m_source;
    double m_limit;
    std::function<bool()> m_gate;
    QString m_gateClosedText;
    std::function<void(QWidget *, const QString &)> m_notice;
};

// Selects the first count characters of a box (all of them when count < 0) whenever it
// takes the focus.
class FocusSelection : public QObject {
    Q_OBJECT
public:
    FocusSelection(QLineEdit *box, int count, QObject *parent = nullptr, QWidget *focusSource = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_box;
    QObject *m_source;
    int m_count;
};

}
