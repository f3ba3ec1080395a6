/*
 * Turns the program's message and file requests into modal Qt boxes and translates the user's
 * choice back. Opening and saving both go through one routine that reads the request, runs the
 * dialog and, only when the user accepts, writes the chosen path and filter into that same
 * request. Callers can therefore reuse a cancelled request unchanged.
 */
#include "support/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <cstdio>

namespace brn {

MsgAnswer QtDialogs::showMessage(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    QMessageBox box(m_parent);
    // Without a window manager nothing frames the box: an edge of its own keeps its panel,
    // and the buttons on it, apart from a window of the same colour under it.
    box.setStyleSheet(QStringLiteral("QMessageBox { border: 1px solid palette(dark); }"));
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
    QString shown = text;
    // The pair is replaced first; taking lone carriage returns first would make two line breaks of
    // each "\r\n".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    box.setText(shown);
    // For the tests that drive the real program: a box's text cannot be read from outside.
    if (qEnvironmentVariableIsSet("BRN_PRINT_MESSAGES")) {
        // Line breaks become spaces so that each message stays on one output line.
        std::printf("message: %s\n", qPrintable(QString(shown).replace(u'\n', u' ')));
        // Flushed before exec() blocks, or a reader on a pipe might not see the text until the box
        // had been answered.
        std::fflush(stdout);
    }
    switch (icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    // Same buttons and answers as YesNo, but pressing Enter straight away gives No.
    case MsgButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default: return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo ? MsgAnswer::No
                  : buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
}

// Builds Qt's ";;"-separated filter list and reports the entry at the 1-based index through
// selected. With index 2 the second pair is reported; an index outside the list leaves selected as
// it was.
static QString qtFilter(const QString &filter, int index, QString *selected)
{
    QStringList parts;
    const auto pairs = parseDialogFilter(filter);
    for (int i = 0; i < pairs.size(); ++i) {
        QString patterns = pairs[i].second;
        patterns.replace(u';', u' ');
        QString entry = pairs[i].first;
        // Qt takes the patterns from the parentheses, so any the label already has are rebuilt
        // from the pair's second half: "Data (*.dat)" with "*.dat;*.txt" becomes "Data (*.dat
        // *.txt)". Label text after the first parenthesis is dropped.
        if (!entry.contains(u'('))
            entry += QStringLiteral(" (") + patterns + u')';
        else
            entry = entry.left(entry.indexOf(u'(')).trimmed() + QStringLiteral(" (") + patterns + u')';
        parts << entry;
        if (i == index - 1)
            *selected = entry;
    }
    return parts.join(QStringLiteral(";;"));
}

bool QtDialogs::runFileDialog(FileDialogRequest &request, bool save)
{
    QFileDialog dialog(m_parent, request.title, request.initialFolder);
    QString selected;
    dialog.setNameFilter(qtFilter(request.filter, request.filterIndex, &selected));
    // Empty when the index matched no entry; the dialog then keeps its own initial filter.
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // The option is a negative, hence the inverted flag.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.fileName = dialog.selectedFiles().first();
    const qsizetype chosenFilter = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    // Back to the 1-based numbering of the request; when the filter is not found, the old index
    // stays.
    if (chosenFilter >= 0)
        request.filterIndex = int(chosenFilter) + 1;
    return true;
}

bool QtDialogs::openFile(FileDialogRequest &request)
{
    return runFileDialog(request, false);
}

bool QtDialogs::saveFile(FileDialogRequest &request)
{
    return runFileDialog(request, true);
}

}
