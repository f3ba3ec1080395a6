// The input rules of the inventory-parameter block and the species composition.
#include "mainwin/MainWindow.h"
#include "mainwin/InputRules.h"
#include "mainwin/NumericKeyFilter.h"
#include "mainwin/UserEditRule.h"

#include "inventory/AppState.h"
#include "inventory/SpeciesCodes.h"
#include "inventory/SystemHelpers.h"
#include "support/Error.h"
#include "support/StoredNumber.h"
#include "support/VbConversions.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace brn {

namespace {

// The button's caption doubles as the calendar's open or closed state: cmdCalendar_Click compares
// the button's text with this constant, so whatever hides the calendar must also put this caption
// back.
const QString CalendarCaption = QStringLiteral("Calendar...");
const QString CloseCalendarCaption = QStringLiteral("Close Calendar");

// The whole style sheet is replaced on each call, so both branches repeat the bold weight; leaving
// it out of one would make the label lose it on a colour change.
void setLabelColour(QLabel *label, bool red)
{
    label->setStyleSheet(red ? QStringLiteral("color: #ff0000; font-weight: bold;")
                             : QStringLiteral("color: #000000; font-weight: bold;"));
}

}

// Runs once, after the controls exist: it dereferences them straight away, and a second call would
// connect every handler twice and add a second set of filters.
void MainWindow::connectInputRules()
{
    // Boxes that only mark the inventory as needing calculation.
    for (QLineEdit *box : {txtAreaLocation, txtOrg, txtDate, txtInventoryBy, txtAcres[0], txtAcres[1], txtTranLen1,
                           txtTranLen2, txtTranLen3, txtTranLen4, txtLrgeWdyBp1, txtLrgeWdyBp2, txtLrgeWdyBp3})
        connect(box, &QLineEdit::textChanged, this, [this, box] { onTextChangedNeedsCalc(box); });

    // Numeric key rules with their limits and what a box selects as it takes the focus.
    struct Numeric { QLineEdit *box; double limit; int select; };
    const Numeric numerics[] = {
        {txtAcres[0], 99999, -1}, {txtAcres[1], 99999, -1},
        {txtTranLen1, 99, 2}, {txtTranLen2, 99, 2}, {txtTranLen3, 99, -1}, {txtTranLen4, 99, 2},
        {txtLrgeWdyBp1, 99, 3}, {txtLrgeWdyBp2, 99, 3}, {txtLrgeWdyBp3, 99, 3},
    };
    const auto notice = [this](QWidget *source, const QString &message) { showKeyRefusal(source, message); };
    for (const Numeric &n : numerics) {
        (new NumericKeyFilter(n.box, n.limit, this))->setRefusalNotice(notice);
        new FocusSelection(n.box, n.select, this);
    }
    (new NumericKeyFilter(cboNeedles->lineEdit(), 100, this, cboNeedles))->setRefusalNotice(notice);
    new FocusSelection(cboNeedles->lineEdit(), 3, this, cboNeedles);
    for (QLineEdit *box : {txtAreaLocation, txtOrg, txtDate, txtInventoryBy}) {
        new FocusSelection(box, -1, this);
        // One-line boxes: a pasted tab or line break comes in as a blank.
        new UserEditRule(box, [](const QString &, const TextEdit &edit) { return TextBoxEdit(edit); });
    }

    // Slots count from 1, as in the control and field names. The handlers capture slot by value,
    // so each keeps its own number after the loop ends.
    for (int slot = 1; slot <= 3; ++slot) {
        QComboBox *species = speciesBox(slot);
        // The gate reads the species box each time it is called, not once here, so a species
        // chosen later opens the percent and DBH boxes without reconnecting anything.
        auto gate = [species] { return SpeciesGateOpen(species->currentText()); };
        const QString noSpecies = QStringLiteral("You must enter a species first");
        auto *percentKeys = new NumericKeyFilter(percentBox(slot), 100, this);
        percentKeys->setGate(gate, noSpecies);
        percentKeys->setRefusalNotice(notice);
        new FocusSelection(percentBox(slot), 3, this);
        auto *dbhKeys = new NumericKeyFilter(dbhBox(slot), 99, this);
        dbhKeys->setGate(gate, noSpecies);
        dbhKeys->setRefusalNotice(notice);
        new FocusSelection(dbhBox(slot), 2, this);

        // activated reports a user's choice, so filling the list or setting an index in code
        // stores nothing. The blocker below stays in force through onSpeciesChosen as well.
        connect(species, &QComboBox::activated, this, [this, slot, species](int index) {
            // The chosen entry's text stands in the box before the choice is written.
            const QSignalBlocker block(species);
            species->setEditText(species->itemText(index));
            onSpeciesChosen(slot);
        });
        connect(percentBox(slot), &QLineEdit::textChanged, this, [this, slot] { onPercentChanged(slot); });
        connect(dbhBox(slot), &QLineEdit::textChanged, this, [this, slot] { onDbhChanged(slot); });
    }

    connect(cboNeedles, &QComboBox::editTextChanged, this, [this] { onNeedlesChanged(); });
    // Choosing the entry that already stands in the box changes no text, so editTextChanged alone
    // would miss it. When both signals arrive, the second run only repeats the same settings.
    connect(cboNeedles, &QComboBox::activated, this, [this] { onNeedlesChanged(); });
    connect(cboAgeClass, &QComboBox::activated, this, [this](int index) {
        {
            const QSignalBlocker block(cboAgeClass);
            cboAgeClass->setEditText(cboAgeClass->itemText(index));
        }
        onAgeClassChanged();
    });

    connect(cmdCalendar, &QPushButton::clicked, this, [this] { cmdCalendar_Click(); });
    connect(calDate, &QCalendarWidget::clicked, this, [this](QDate date) { calDate_DateClick(date); });
    // activated adds the Enter key and the double click to the plain click. Running the handler
    // twice for one date is harmless, as it writes the same text and hides a hidden calendar.
    connect(calDate, &QCalendarWidget::activated, this, [this](QDate date) { calDate_DateClick(date); });

    // A refusal's message lasts until the user moves on to another control.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // now is null when no widget of the program has the focus, which also ends the hold. Only
        // the hold ends here; the message itself is not cleared.
        if (!keysKeepStatus(now))
            m_statusKeeper = nullptr;
    });

    connect(chk3PlusLens, &QCheckBox::stateChanged, this, [this] { chk3PlusLens_Click(); });
    // clicked, unlike toggled, is not sent when code checks the button, so setting the option from
    // a record does not ask for a new calculation.
    connect(opt431, &QRadioButton::clicked, this, [this] { SetNeedsCalc(m_state); });
    connect(opt888, &QRadioButton::clicked, this, [this] { SetNeedsCalc(m_state); });
}

// The message is shown before the keeper is set, because showing another message ends an earlier
// hold; in the reverse order the new keeper could be lost at once.
void MainWindow::showKeyRefusal(QWidget *keySource, const QString &message)
{
    showStatus(StatusMode::StatusError, message);
    keepStatusFor(keySource);
}

void MainWindow::keepStatusFor(QWidget *keeper)
{
    // The pointer is a QPointer, so it turns null by itself if the keeper is destroyed. An earlier
    // keeper is simply replaced.
    m_statusKeeper = keeper;
}

void MainWindow::letGoOfStatus(QWidget *keeper, bool clear)
{
    // A control can release only its own message. The null test is needed because with no keeper
    // set, a null argument would match and could clear a message that nobody holds.
    if (!keeper || m_statusKeeper != keeper)
        return;   // its message has gone already
    m_statusKeeper = nullptr;
    if (clear)
        showStatus(StatusMode::StatusClear, QString());
}

bool MainWindow::keysKeepStatus(const QWidget *receiver) const
{
    // isAncestorOf is false for the widget itself, hence the separate comparison. The ancestor
    // test covers an editable combo box, whose inner line edit is what receives the keys.
    return m_statusKeeper && receiver && (receiver == m_statusKeeper || m_statusKeeper->isAncestorOf(receiver));
}

void MainWindow::onTextChangedNeedsCalc(QLineEdit *box)
{
    // textChanged also fires for text set by code. Only the location box honours gSuppressChange
    // here; the other boxes mark the inventory even while it is set.
    if (box == txtAreaLocation && m_state.gSuppressChange)
        return;
    SetNeedsCalc(m_state);
}

void MainWindow::onNeedlesChanged()
{
    SetNeedsCalc(m_state);
    // There is no gSuppressChange test, so a value set by code also switches the DBH boxes. A
    // value of 0 disables all three and 2 enables them; their texts stay as they are.
    const bool foliage = BoxNumber(cboNeedles->currentText()) > 0;
    for (int slot = 1; slot <= 3; ++slot)
        dbhBox(slot)->setEnabled(foliage);
}

void MainWindow::onAgeClassChanged()
{
    if (m_state.gSuppressChange)
        return;
    Recordset &area = m_state.gRsInventoryArea;
    // Without a current record nothing is stored, but the inventory is still marked below.
    if (area.isOpen() && !area.eof() && !area.bof()) {
        try {
            area.setValue(QStringLiteral("AgeClassText"), cboAgeClass->currentText());
            area.update();
        } catch (const Error &e) {
            // Dropping the pending edit keeps the failed value from going out with a later update.
            // The box keeps the new choice, and the inventory is marked all the same.
            area.cancelUpdate();
            showStatus(StatusMode::StatusError, QStringLiteral("The age class could not be stored: ") + e.description());
        }
    }
    SetNeedsCalc(m_state);
}

void MainWindow::onSpeciesChosen(int slot)
{
    QComboBox *box = speciesBox(slot);
    const int index = box->currentIndex();
    // An index of -1 means no list entry is selected; it gives code 0 instead of a lookup with an
    // invalid index.
    const int code = index < 0 ? 0 : box->itemData(index).toInt();
    box->setToolTip(SpeciesToolTip(GetBRNSpeciesCode(m_state, threeDigitSpeciesCode(code)), code));
    // The tooltip is set before this test, so it follows the species even while changes are
    // suppressed; the record and the other boxes are left alone.
    if (m_state.gSuppressChange)
        return;

    // Taken before the box is blanked below, so the stored values come from the chosen text and
    // not from the blank.
    const SpeciesSlotValues values = SpeciesChoiceValues(box->currentText(), code);
    if (box->currentText() == QLatin1String(NoSpeciesText)) {
        if (slot == 1)
            box->setToolTip(QString());
        // This runs onPercentChanged, which recomputes the percent left. With 60 and 40 entered,
        // dropping the second species leaves 60 and 0. Zero also skips the check for a missing
        // species.
        percentBox(slot)->setText(QStringLiteral("0"));
        dbhBox(slot)->setText(QStringLiteral("0"));
        const QSignalBlocker block(box);
        box->setEditText(QStringLiteral(" "));
    }
    Recordset &area = m_state.gRsInventoryArea;
    if (area.isOpen() && !area.eof() && !area.bof()) {
        try {
            // Text and code go out in one update so they stay a pair; slot 2 writes Species2Text
            // and Species2.
            area.setValue(QStringLiteral("Species%1Text").arg(slot), values.text);
            area.setValue(QStringLiteral("Species%1").arg(slot), values.code);
            area.update();
        } catch (const Error &e) {
            area.cancelUpdate();
            showStatus(StatusMode::StatusError, QStringLiteral("The species could not be stored: ") + e.description());
        }
    }
    SetNeedsCalc(m_state);
}

void MainWindow::onPercentChanged(int slot)
{
    if (m_state.gSuppressChange)
        return;
    QLineEdit *box = percentBox(slot);
    // Catches text that did not come through the key filter, such as text set by code. Zero is
    // accepted without a species, which lets the reset below pass.
    if (BoxNumber(box->text()) != 0 && !SpeciesGateOpen(speciesBox(slot)->currentText())) {
        showStatus(StatusMode::StatusError, QStringLiteral("You must enter a species first"));
        // Setting the text calls this method again with 0, and that inner call updates the percent
        // left and marks the inventory, so the outer one can return.
        box->setText(QStringLiteral("0"));
        return;
    }
    updatePercentLeft();
    SetNeedsCalc(m_state);
}

void MainWindow::onDbhChanged(int slot)
{
    if (m_state.gSuppressChange)
        return;
    QLineEdit *box = dbhBox(slot);
    if (BoxNumber(box->text()) != 0 && speciesBox(slot)->currentText().isEmpty()) {
        showStatus(StatusMode::StatusError, QStringLiteral("You must enter a species first"));
        // As with the percents, the change to 0 re-enters the method, passes the test and marks
        // the inventory.
        box->setText(QStringLiteral("0"));
        return;
    }
    SetNeedsCalc(m_state);
}

void MainWindow::setPercentLeft(const QString &caption)
{
    // An unchanged caption leaves the status line alone. If 50 replaces 0 in a slot without a
    // species, it is reset to 0, the caption stays the same and the refusal message survives.
    if (lblPercentMixed->text() == caption)
        return;
    lblPercentMixed->setText(caption);
    // The percent-left rule: a message only while more than 100 percent is allocated.
    const bool over = PercentOverAllocated(caption);
    setLabelColour(lblPercentMixed, over);
    // Percents of 60, 30 and 20 make 110 and raise the message; lowering 20 to 10 changes the
    // caption and clears the line, whatever message it then shows.
    if (over)
        showStatus(StatusMode::StatusError, QStringLiteral("Can't allocate more than 100 percent"));
    else
        showStatus(StatusMode::StatusClear, QString());
}

void MainWindow::updatePercentLeft()
{
    setPercentLeft(PercentLeftText(BoxNumber(txtPercent1->text()), BoxNumber(txtPercent2->text()),
                                   BoxNumber(txtPercent3->text())));
    // Repeated here because setPercentLeft returns early on an unchanged caption; this rule
    // therefore decides the final colour.
    setLabelColour(lblPercentMixed, PercentLeftIsRed(lblPercentMixed->text()));
}

void MainWindow::onDateEditingFinished()
{
    const QString text = txtDate->text();
    if (text.trimmed().isEmpty())
        return;   // an empty box means no date
    const std::optional<QDate> date = ParseDateText(text);
    if (!date) {
        showStatus(StatusMode::StatusError, QStringLiteral("Not a valid date"));
        // The rejected text stays in the box for the user to correct.
        return;
    }
    const QString shown = ShownDateText(*date);
    // The new text marks the inventory through textChanged. The comparison spares a date already
    // in the shown form, since setText would move the cursor to the end.
    if (shown != text)
        txtDate->setText(shown);
}

void MainWindow::cmdCalendar_Click()
{
    showStatus(StatusMode::StatusClear, QString());
    // The position is in window coordinates, two pixels under the date box: a box 24 pixels high
    // puts the calendar 26 below its top edge.
    const QPoint below = txtDate->mapTo(this, QPoint(0, txtDate->height() + 2));
    calDate->move(below);
    calDate->raise();
    calDate->show();
    if (cmdCalendar->text() == CalendarCaption) {
        cmdCalendar->setText(CloseCalendarCaption);
        const std::optional<QDate> date = ParseDateText(txtDate->text());
        // An empty or unreadable date opens the calendar on today.
        calDate->setSelectedDate(date ? *date : QDate::currentDate());
        calDate->setFocus();
    } else {
        cmdCalendar->setText(CalendarCaption);
        cmdCalendar->setFocus();
        // The focus moves to the date box before the calendar is hidden, so Qt does not have to
        // pick a successor itself.
        txtDate->setFocus();
        calDate->hide();
    }
}

void MainWindow::calDate_DateClick(const QDate &date)
{
    txtDate->setText(ShownDateText(date));
    // Without this reset the next click on the button would take the closing branch, and the
    // calendar would need a second click to open.
    cmdCalendar->setText(CalendarCaption);
    calDate->hide();
}

}
