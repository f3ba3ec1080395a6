/*
 * Plays written steps such as "plot 2 DuffDepth1 1.5" on the real main window and keeps, beside
 * the program, a record of what its files should then hold. A step presses the window's own
 * controls, with a timer and the m_dialogs object answering whatever the command opens, and the
 * same change is then made in m_record. Photo choices wait in m_pending until they are accepted or
 * cancelled, and m_saved remembers the last state a file was seen to match. After the change,
 * checkFile compares the file with these records, and a report shown during the step is compared
 * with them as well. The play function asks for one step at a time and ends at the first step with
 * findings; randomStep can supply steps that suit the present state.
 */
#include "SequenceRun.h"
#include "PlainSqlite.h"
#include "ReportNumbers.h"
#include "StoredInventory.h"
#include "support/TestProgramFolder.h"

#include "import/ImportDialog.h"
#include "inventory/AppState.h"
#include "mainwin/GridColumns.h"
#include "mainwin/GridDelegate.h"
#include "mainwin/GridSetup.h"
#include "mainwin/MainWindow.h"
#include "mainwin/PlotGridController.h"
#include "photos/CreatePhotoSeriesDialog.h"
#include "photos/PhotoBrowseDialog.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPreviewHost.h"
#include "reports/ReportPreviewWindow.h"
#include "validate/ErrorWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <cmath>

namespace seq {

using brn::MsgAnswer;

// Reports laid out but not shown: the check reads the document.
class RecordingPreview : public brn::ReportPreviewHost {
public:
    // The text is read during the call, so nothing here refers to the document once the caller is
    // finished with it.
    void showPreview(brn::ReportDocument &document, bool) override
    {
        ++previews;
        shown = ReadReportText(document);
    }
    QString printerName() const override { return QStringLiteral("Sequence printer"); }
    // Reports success without printing, so a print command goes on as if the paper had come out.
    bool printDocument(brn::ReportDocument &, const brn::LayOutForPaper &, QString *) override { return true; }
    void printerSetupDialog() override {}
    // playStep compares this count before and after a command to learn whether the command showed
    // a report at all.
    int previews = 0;
    ReportText shown;   // the last report, as its document held it when shown
};

namespace {

// Matched as the beginning of the question, because the rest of its text varies with the plot.
const QString PhotoQuestionHead = QStringLiteral("The photo dialog holds choices for plot");
// The import window's list is searched for these names exactly, so they must equal the names
// writeImportFiles gives its files.
const QStringList ImportFiles{QStringLiteral("StandardImport.txt"), QStringLiteral("TwoPlots.txt"),
                              QStringLiteral("BadRecord.txt")};

// The small Standard files the import offers besides the shipped example.
void writeImportFiles(const QString &folder)
{
    // The folder has to exist first: neither QFile::copy nor opening a file for writing creates
    // one.
    QDir().mkpath(folder);
    QFile::copy(QStringLiteral(BRN_SOURCE_DIR "/data/examples/StandardImport.txt"), folder + QStringLiteral("/StandardImport.txt"));
    // Both texts end their header with 0, which recordImport takes to mean piece records that list
    // diameters without lengths.
    const QPair<const char *, const char *> files[] = {
        {"TwoPlots.txt",
         "KVL,STD,03.01,0\r\n"
         "1,Pine Hollow,Upper District,07/02/2026,A. Moss,3,40,12,8,8,16,60,PSME,70,12,ABCO,30,10,,0,0\r\n"
         "2,1,5,2,1.5,1,0.5,0.7,9,4,2,0.2,0.3\r\n"
         "3,1,ABCO,7.5,5,,,,,,,,,,,,,,,,,\r\n"
         "2,2,12,3,2,2.5,1.1,0.9,6,3,1,0.4,0.6\r\n"
         "3,2,PSME,9,12.5,,,,,,,,,,,,,,,,,\r\n"},
        {"BadRecord.txt",
         "KVL,STD,03.01,0\r\n"
         "1,Dry Gulch,Upper District,07/02/2026,A. Moss,9,40,12,8,8,16,60,PSME,70,12,ABCO,30,10,,0,0\r\n"
         "2,1,5,2,1.5,1,0.5,0.7,9,4,2,0.2,0.3\r\n"},
    };
    for (const auto &[name, text] : files) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        // Opened without the Text flag so that the "\r\n" in the texts reaches the disk unchanged;
        // text mode on Windows would turn it into "\r\r\n".
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
}

// Reads the photo values straight from the database, apart from the program's own reading of them,
// so they can serve as the expected values of a choice. The row indexes below follow the order of
// the SELECT list, so the two must change together.
QMap<QString, PhotoValues> readPhotos(const QString &photoDb)
{
    QMap<QString, PhotoValues> photos;
    PlainSqlite db(photoDb);
    for (const QVariantList &row : db.rows(QStringLiteral(
             "SELECT PhotoLabel, BookLabel, TonsPerAcreBreak1, TonsPerAcreBreak2, TonsPerAcreBreak3, TonsPerAcreBreak4,"
             " TonsPerAcreBreak5, TonsPerAcreBreak6, TonsPerAcreBreak7, AverageDuffDepth, AverageFuelbedDepth,"
             " HerbTonsPerAcre, woodyTonsPerAcre FROM Photos"))) {
        PhotoValues p;
        p.book = row[1].toString();
        // Classes 1 to 3 are in columns 2 to 4 and go to the fine group; classes 4 to 7 are in
        // columns 5 to 8 and go to the large one.
        for (int k = 0; k < 3; ++k)
            p.fine[k] = row[2 + k].toDouble();
        for (int k = 0; k < 4; ++k)
            p.large[k] = row[5 + k].toDouble();
        p.duff = row[9].toDouble();
        p.fuelbed = row[10].toDouble();
        p.herb = row[11].toDouble();
        p.shrub = row[12].toDouble();
        // The label is the key under which a "choose" step finds its photo; if a label came twice,
        // the later row would replace the earlier one.
        photos[row[0].toString()] = p;
    }
    return photos;
}

// Maps a species code to the name the piece grid uses. Codes are trimmed and put in upper case
// here, and recordImport does the same to the code it looks up, so "psme " in a file would still
// find PSME.
QMap<QString, QString> readSpeciesCodes(const QString &lookupDb)
{
    QMap<QString, QString> codes;
    PlainSqlite db(lookupDb);
    for (const QVariantList &row : db.rows(QStringLiteral("SELECT BRNSpecies, SpeciesText FROM Species WHERE Use <> 0")))
        codes[row[0].toString().trimmed().toUpper()] = row[1].toString().trimmed();
    return codes;
}

// The step's words and its answers ("@yn"); blanks inside a word are written '_'.
struct Words {
    QStringList words;
    QString answers;
    // Gives an empty string past the end, so a step with missing words can be read without
    // checking its length. In "area site North_Ridge", at(2) is "North Ridge".
    QString at(int i) const { return i < words.size() ? QString(words[i]).replace(u'_', u' ') : QString(); }
};

// Takes a step apart at its blanks: "del 3 @yn" gives the words "del" and "3" and the answers
// "yn". The answers may stand anywhere in the step, and a second word with "@" would replace the
// first.
Words splitStep(const QString &step)
{
    Words w;
    for (const QString &word : step.split(u' ', Qt::SkipEmptyParts)) {
        if (word.startsWith(u'@'))
            w.answers = word.mid(1);
        else
            w.words << word;
    }
    return w;
}

// Recognises the messages with which the photo dialog turns down an Accept. After one of them the
// choices stay pending, so the record must not take them over.
bool isRefusal(const QString &text)
{
    return text.startsWith(QLatin1String("Please Select")) || text.startsWith(QLatin1String("Warning - Selected photo"));
}

}

struct SequenceRun::Effects {
    bool stop = false;              // the user stopped the command at a question
    bool saveChangesAsked = false;
    // The command was told to save the present inventory before leaving it, so that file can be
    // checked as after a save.
    bool saveChangesYes = false;
    QList<Finding> programErrors;   // failures the program reported
};

SequenceRun::SequenceRun(const QSet<QString> &known, bool verbose) : m_known(known), m_verbose(verbose)
{
    setUpWindow();
}

// The order matters. The timer goes first, because its handler uses the windows being taken down,
// and the pointers in the program state are cleared before or right after the objects they name
// are destroyed. The folder goes last, since the frame and the window were built on the state it
// owns.
SequenceRun::~SequenceRun()
{
    m_poll.reset();
    if (m_folder)
        m_folder->state.reports = nullptr;
    m_frame.reset();
    if (m_window) {
        m_window->hide();
        m_window.reset();
    }
    if (m_folder)
        m_folder->state.mainWindow = nullptr;
    // Objects given to deleteLater are destroyed now, while the state they may still use exists,
    // and not at some later event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_folder.reset();
}

// Builds the program as its start-up would: files first, then the window on top of them, then the
// report frame with the recording preview behind it.
void SequenceRun::setUpWindow()
{
    m_folder = std::make_unique<TestProgramFolder>();
    brn::AppState &state = m_folder->state;
    // Set before a window exists, so that questions go to the prepared answers and not to a
    // message box that would wait for a user.
    state.dialogs = &m_dialogs;
    // The examples as the start-up copies them into the data folder.
    QFile::copy(TestProgramFolder::builtFile(QStringLiteral("PIExample.ki3")), examplePath(QStringLiteral("pi-example")));
    QFile::copy(TestProgramFolder::builtFile(QStringLiteral("PSExample.kS3")), examplePath(QStringLiteral("ps-example")));
    // QFile::copy carries the source's permissions over, so a read-only source would give an
    // example that no step could save.
    for (const char *name : {"pi-example", "ps-example"})
        QFile(examplePath(QString::fromLatin1(name))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    writeImportFiles(m_folder->file(QStringLiteral("Import")));
    // Both tables are read once and kept for the whole run; the expected values of later steps
    // come from them.
    m_photos = readPhotos(state.folder.photoDbPath());
    m_speciesOfCode = readSpeciesCodes(state.gLookupDbPath);

    m_window = std::make_unique<brn::MainWindow>(state);
    // The state knows the window before loadWindow runs, so code reached from there can already
    // find it.
    state.mainWindow = m_window.get();
    m_window->loadWindow();
    // The host is made before the frame, which is given a plain pointer to it.
    m_host = std::make_unique<RecordingPreview>();
    m_frame = std::make_unique<brn::ReportFrame>(state, m_host.get());
    state.reports = m_frame.get();

    // The modal windows a command opens are answered as the step says, or closed.
    m_poll = std::make_unique<QTimer>();
    // A modal window keeps the command's call from returning, but its own event loop still
    // delivers timer events, so this handler runs inside the blocked command and can close the
    // window. One tick deals with the window on top; a further one underneath is met by a later
    // tick.
    QObject::connect(m_poll.get(), &QTimer::timeout, [this] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The known windows are tried before the general QDialog case at the end, which would
        // otherwise reject them without giving the step's answer.
        if (auto *errors = qobject_cast<brn::frmError *>(modal)) {
            ++m_errorWindows;
            errors->cmdClose->click();
        } else if (auto *preview = qobject_cast<brn::ReportPreviewWindow *>(modal)) {
            preview->reject();
        } else if (auto *import = qobject_cast<brn::ImportDialog *>(modal)) {
            import->setFolder(m_folder->file(QStringLiteral("Import")));
            const QList<QListWidgetItem *> items = import->filKVL->findItems(m_importName, Qt::MatchExactly);
            // A name that is not in the list cancels the import, so the step ends without adding
            // anything instead of waiting.
            if (items.isEmpty()) {
                import->cmdCancel->click();
                return;
            }
            import->filKVL->setCurrentItem(items.first());
            import->cmdImport->click();
        } else if (auto *create = qobject_cast<brn::CreatePhotoSeriesDialog *>(modal)) {
            // m_newBook is set by startInventory before it triggers the command, as the answer is
            // needed while that call is still running.
            if (m_newBook == QLatin1String("mb"))
                create->optMultiBook->click();
            else
                create->optSingleBook->click();
            create->cmdOK->click();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            // The class name is kept so that playStep can report it, and rejecting the window lets
            // the blocked command return.
            m_unexpected << QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
    });
    // The short interval keeps the wait at a modal window small, which adds up over long runs.
    m_poll->start(5);
}

// Names other than "pi-example" give the photo example, so a caller has to pass one of the two
// known names.
QString SequenceRun::examplePath(const QString &name) const
{
    return m_folder->file(name == QLatin1String("pi-example") ? QStringLiteral("Data/PIExample.ki3")
                                                               : QStringLiteral("Data/PSExample.ks3"));
}

// Raises the counter at each call, so a run does not get the same path twice: Seq1.ki3, then
// perhaps Seq2.ks3. It gives a name and creates no file.
QString SequenceRun::newFilePath(Kind kind)
{
    return m_folder->file(QStringLiteral("Data/Seq%1.%2").arg(++m_fileCounter).arg(kind == Kind::Intercept ? "ki3" : "ks3"));
}

// Makes the window active for Qt without a real click, which typed keys and focus need. Its
// activate() is repeated here once it has been activated; the first activation belongs to the
// "new" and "open" steps in playStep.
void SequenceRun::activateMainWindow()
{
    QApplication::setActiveWindow(m_window.get());
    if (m_window->isActivated())
        m_window->activate();
}

// Looks among the open windows instead of keeping a pointer, so a dialog the program has hidden or
// destroyed counts as closed and gives null.
brn::PhotoBrowseDialog *SequenceRun::photoDialog() const
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<brn::PhotoBrowseDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Zero also stands for a grid without a model. Callers test for it before they take a row number
// modulo the count.
int SequenceRun::plotRowCount() const
{
    return m_window->grdPlot->model() ? m_window->grdPlot->model()->rowCount() : 0;
}

// The value in column 0 is the plot's key, equal to PlotRecord::id. Row positions change with
// sorting, adding and deleting, so the record is matched by this key. The row must exist.
qint64 SequenceRun::rowKey(int row) const
{
    QAbstractItemModel *plots = m_window->grdPlot->model();
    return plots->index(row, 0).data(Qt::EditRole).toLongLong();
}

// The number is wrapped to the rows present, so a step stays playable whatever the grid holds:
// with 3 rows, row 7 selects row 1. False means there was no row to select.
bool SequenceRun::selectPlotRow(int row)
{
    const int rows = plotRowCount();
    if (rows == 0)
        return false;
    QTableView *grid = m_window->grdPlot;
    const int column = m_window->plotGrid()->columnOfField(QStringLiteral("PlotNumber"));
    grid->setCurrentIndex(grid->model()->index(row % rows, column));
    return true;
}

// Enters text as a user would, through the cell's editor and its key events, so the program's own
// checks and handlers run. If no editor opens, the cell is left alone without a report; the caller
// still records the value, so the lack can show when the file is compared.
void SequenceRun::typeIntoCell(QTableView *grid, int row, int column, const QString &text)
{
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QLineEdit *editor = brn::OpenEditor(grid);
    if (!editor)
        return;
    // Selecting the old text makes the first key replace it, so the new value is not appended to
    // the old.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Return may leave the editor open; a value still in it would not have reached the model, so
    // it is committed here.
    if (brn::OpenEditor(grid))
        brn::CommitOpenEditor(grid);
}

// Returns true when the box holds exactly the given text afterwards, and the caller changes the
// record on true alone.
bool SequenceRun::typeIntoBox(const QString &box, const QString &text)
{
    brn::MainWindow &w = *m_window;
    QLineEdit *edit = box == QLatin1String("site") ? w.txtAreaLocation
                    : box == QLatin1String("len1") ? w.txtTranLen1
                    : box == QLatin1String("len2") ? w.txtTranLen2
                    : box == QLatin1String("len3") ? w.txtTranLen3
                    : box == QLatin1String("len4") ? w.txtTranLen4
                                                   : nullptr;
    // isVisibleTo asks whether the box would show along with the window, so a box hidden by the
    // program is refused as a user could not reach it.
    if (!edit || !edit->isVisibleTo(&w) || !edit->isEnabled() || edit->isReadOnly())
        return false;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    // Compared after Return, so a text the program refused, cut short or rewrote counts as not
    // entered.
    return edit->text() == text;
}

// Catches error windows that are not modal, which the timer does not see. Pending events run first
// so that a window about to appear is met too. Other windows stay, as the photo dialog has to
// remain open from one step to the next.
void SequenceRun::closeStrayWindows()
{
    QCoreApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (auto *errors = qobject_cast<brn::frmError *>(w)) {
            ++m_errorWindows;
            errors->cmdClose->click();
        }
    }
}

// Moves the pending choices into the record, as pressing Accept puts them in the plots. Values and
// labels absent from the choices keep what the plot had, and a key whose plot is no longer in the
// record is passed over.
void SequenceRun::acceptPending()
{
    if (!m_record)
        return;
    if (!m_pending.isEmpty())
        ++m_counts[QStringLiteral("photo choices accepted")];
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        if (PlotRecord *plot = m_record->plot(it.key())) {
            for (auto v = it->values.begin(); v != it->values.end(); ++v)
                plot->values[v.key()] = v.value();
            for (auto l = it->labels.begin(); l != it->labels.end(); ++l)
                plot->labels[l.key()] = l.value();
        }
    m_pending.clear();
    m_opened.clear();
}

// The record was not touched when the choices were made, so dropping them is enough to return to
// the last accepted values.
void SequenceRun::cancelPending()
{
    m_pending.clear();
    m_opened.clear();
}

// Turns the questions a command asked, in their order, into their effect on the record. It changes
// state itself: an answer about photo choices accepts or drops them at once, so it has to run
// before the record is compared with a file.
SequenceRun::Effects SequenceRun::readQuestions()
{
    Effects effects;
    const QList<AnsweringDialogs::Asked> &asked = m_dialogs.asked();
    for (int i = 0; i < asked.size(); ++i) {
        const AnsweringDialogs::Asked &a = asked[i];
        if (a.text == QLatin1String("Save Changes?")) {
            effects.saveChangesAsked = true;
            effects.saveChangesYes = a.answer == MsgAnswer::Yes;
            // Once set, stop stays set: a later question answered otherwise cannot bring the
            // command back.
            effects.stop = effects.stop || a.answer == MsgAnswer::Cancel;
        } else if (a.text.startsWith(PhotoQuestionHead)) {
            if (a.answer == MsgAnswer::Cancel) {
                // Cancel leaves the choices pending, since the dialog keeps them when the command
                // is given up.
                effects.stop = true;
            } else if (a.answer == MsgAnswer::Yes) {
                // Accepted as the dialog's Accept does, unless the dialog refused them.
                if (i + 1 < asked.size() && isRefusal(asked[i + 1].text))
                    effects.stop = true;
                else
                    acceptPending();
            } else {
                // No lets the command go on without the choices.
                cancelPending();
            }
        } else if (a.icon == brn::MsgIcon::Critical) {
            // Messages with other icons are ordinary notices or warnings and make no finding.
            effects.programErrors << Finding{QStringLiteral("program-error"), a.text};
        }
    }
    return effects;
}

// Decides whether the file on disk is acceptable. After a save that went through, mustHoldRecord
// is true and the file has to equal the record as it is now. Otherwise it may also equal the last
// saved state, because edits not yet saved are normal.
QList<Finding> SequenceRun::checkFile(bool mustHoldRecord)
{
    if (!m_record)
        return {};
    // The file holds what was last saved, or everything entered now once a save ran.
    if (!m_saved && !QFile::exists(m_record->file)) {
        // A new inventory has no file until its first save, so its absence matters only when this
        // step should have written one.
        if (!mustHoldRecord)
            return {};
        return {{QStringLiteral("file-plots"), QStringLiteral("no file was written at %1").arg(m_record->file)}};
    }
    // The present record is tried first even without a save command, since a calculation or report
    // may save on its own. If the file matches, this state becomes the new m_saved.
    const QList<Finding> now = CompareFileWithRecord(m_record->file, *m_record, m_photos, m_known);
    if (now.isEmpty()) {
        if (mustHoldRecord)
            ++m_counts[QStringLiteral("saves held")];
        m_saved = m_record;
        return {};
    }
    // Without an earlier state to fall back on, the differences stand.
    if (mustHoldRecord || !m_saved)
        return now;
    // Suppose a duff depth was changed from 1 to 2 and not saved: the comparison above fails, this
    // one with 1 succeeds, and the step has no finding. If both fail, the differences from the
    // present record are the ones returned.
    const QList<Finding> before = CompareFileWithRecord(m_saved->file, *m_saved, m_photos, m_known);
    if (before.isEmpty() && m_saved->file == m_record->file)
        return {};
    return now;
}

// Creates or opens an inventory and then starts a fresh record for it. The old inventory is
// settled first, with its questions and a possible save. False means that the old record stays,
// either because the command was stopped, which is no finding, or because something was added to
// found.
bool SequenceRun::startInventory(const QString &what, const QString &answers, QList<Finding> &found)
{
    // "new pi", "new ps-sb", "new ps-mb", "open pi-example", "open ps-example", "open same".
    const Words w = splitStep(what);
    const bool create = w.at(0) == QLatin1String("new");
    const QString which = w.at(1);
    Kind kind = Kind::Intercept;
    QString path;
    if (create) {
        kind = which == QLatin1String("pi") ? Kind::Intercept : Kind::Photo;
        path = newFilePath(kind);
        m_newBook = which == QLatin1String("ps-mb") ? QStringLiteral("mb") : QStringLiteral("sb");
    } else if (which == QLatin1String("same")) {
        if (!m_record || !QFile::exists(m_record->file))
            return false;   // a file never saved is not there to open
        kind = m_record->kind;
        path = m_record->file;
    } else {
        kind = which == QLatin1String("pi-example") ? Kind::Intercept : Kind::Photo;
        path = examplePath(which);
    }
    // The answers and the file choice have to be in place before the trigger, which does not
    // return until the command has used them.
    m_dialogs.beginStep(answers);
    m_dialogs.chooseFile(path);
    m_errorWindows = 0;
    brn::MainWindow &window = *m_window;
    QAction *action = create ? (kind == Kind::Intercept ? window.mnuNew : window.mnuNewPhoto)
                             : (kind == Kind::Intercept ? window.mnuOpen : window.mnuOpenPhoto);
    action->trigger();
    closeStrayWindows();
    Effects effects = readQuestions();
    found << effects.programErrors;
    // Calculating before the save, a validation that lists errors stops the command.
    const bool stopped = effects.stop || (effects.saveChangesYes && m_errorWindows > 0);
    // m_record still describes the old inventory here, so its file can be checked before the
    // record is replaced below.
    if (m_record && effects.saveChangesYes && !stopped) {
        found << checkFile(true);
        if (!found.isEmpty())
            return false;
    }
    // If no file was asked for, the command ended before it reached that point and the window kept
    // what it had.
    if (stopped || m_dialogs.filesOffered().isEmpty())
        return false;
    // A path was offered and nothing stopped the command, so the window must now hold that path.
    if (m_folder->state.gInventoryFile != path) {
        found << Finding{QStringLiteral("program-error"),
                         QStringLiteral("%1 did not open %2 (the window holds %3)").arg(what, path, m_folder->state.gInventoryFile)};
        return false;
    }
    // An opened inventory is what its file holds; a new one is the template's, with the class
    // breaks its kind starts with: 6, 9 and 20 for planar intercept, the book's for one
    // photo book, none for several. Its file is written by the first save.
    InventoryRecord record;
    QString error;
    // For a new inventory the template is read in place of the file, which does not exist yet.
    if (!ReadInventoryFile(create ? m_folder->state.folder.templatePath() : path, kind, record, &error)) {
        found << Finding{QStringLiteral("file-readable"), QStringLiteral("%1: %2").arg(path, error)};
        return false;
    }
    // Replaces whatever path came with the reading: for a new inventory that was the template, and
    // later checks must look at the chosen file.
    record.file = path;
    record.createdByNew = create;
    if (create) {
        if (kind == Kind::Intercept) {
            record.breaks = {6, 9, 20};
        } else if (m_newBook == QLatin1String("mb")) {
            record.mode = QStringLiteral("MB");
            record.breaks = {0, 0, 0};
        } else {
            record.mode = QStringLiteral("SB");
            PlainSqlite photos(m_folder->state.folder.photoDbPath());
            const QList<QVariantList> book = photos.rows(
                QStringLiteral("SELECT BreakInches4, BreakInches5, BreakInches6 FROM Books WHERE BookLabel = 'Demo'"));
            // If the book is not found, the breaks stay as the template gave them.
            for (int i = 0; i < 3 && !book.isEmpty(); ++i)
                record.breaks[i] = book[0][i].toDouble();
        }
    }
    m_record = record;
    // A new inventory has no saved state to fall back on, while an opened one starts out equal to
    // its file, so later edits may differ from that state until a save.
    if (create)
        m_saved.reset();
    else
        m_saved = record;
    // Plot keys can occur again in another inventory, so choices left over from the old one could
    // land on the wrong plot.
    m_pending.clear();
    m_opened.clear();
    return true;
}

// The name has to be set before the trigger, because the timer picks the file in the import window
// while the trigger is still running.
bool SequenceRun::importFile(const QString &name, const QString &answers)
{
    m_importName = name;
    m_dialogs.beginStep(answers);
    m_window->mnuImport->trigger();
    closeStrayWindows();
    recordImport(name, m_dialogs.asked());
    return true;
}

// Repeats the import on the record by reading the same text file independently of the program. The
// answers decide first whether anything was added and whether the area data was taken over.
void SequenceRun::recordImport(const QString &name, const QList<AnsweringDialogs::Asked> &asked)
{
    // added becomes true only through a Yes to the final question, so a file rejected earlier,
    // before that question, leaves the record alone.
    bool declined = false, added = false, replaceAsked = false, replace = false;
    for (const AnsweringDialogs::Asked &a : asked) {
        if (a.text.startsWith(QLatin1String("You already have plots")))
            declined = declined || a.answer != MsgAnswer::Yes;
        else if (a.text.startsWith(QLatin1String("Records checked and ready for import")))
            added = a.answer == MsgAnswer::Yes;
        else if (a.text.startsWith(QLatin1String("The analysis area in the import file differs"))) {
            replaceAsked = true;
            replace = a.answer == MsgAnswer::Yes;
            declined = declined || a.answer == MsgAnswer::Cancel;
        }
    }
    if (declined || !added || !m_record)
        return;   // a declined import adds nothing
    ++m_counts[QStringLiteral("imports added")];
    QFile file(m_folder->file(QStringLiteral("Import/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    // A fourth header field of 1 means that piece records hold pairs of diameter and length;
    // otherwise they hold diameters alone.
    const bool lengths = lines.value(0).split(u',').value(3).trimmed() == QLatin1String("1");
    // Counts fields from 1, so num(f, 2) reads f[1]. A blank or missing field gives 0, and the C
    // locale keeps the point as decimal sign whatever the system uses.
    auto num = [](const QStringList &f, int k) { return QLocale::c().toDouble(f.value(k - 1).trimmed()); };
    // The new plots' keys, in the order they were added.
    QList<qint64> newKeys;
    // The program has already added its plots, so grid keys the record lacks are the imported
    // ones. This has to be worked out before the loop below appends to the record.
    for (int r = 0; r < plotRowCount(); ++r)
        if (m_record->indexOf(rowKey(r)) < 0)
            newKeys << rowKey(r);
    // The grid may show the rows in another order, so the keys are sorted; they are then dealt out
    // to the plot records in file order.
    std::sort(newKeys.begin(), newKeys.end());
    // Holds the plots of this file alone, so a piece goes to the imported plot even when an older
    // plot has the same number.
    QMap<double, qint64> plotOfNumber;
    int nextKey = 0;
    for (const QString &line : lines.mid(1)) {
        const QStringList f = line.split(u',');
        const int type = f.value(0).toInt();
        // With the question asked and answered No, the record keeps its own site and lengths. If
        // it was not asked, the file's values are taken.
        if (type == 1 && (replace || !replaceAsked)) {
            m_record->site = f.value(1).trimmed();
            // Fields 9 to 12 are the four lengths; TwoPlots.txt gives 8, 8, 16 and 60.
            for (int i = 0; i < 4; ++i)
                m_record->lengths[i] = num(f, 9 + i);
        } else if (type == 2) {
            PlotRecord plot;
            // The key is -1 when the grid shows fewer new rows than the file has plot records.
            plot.id = nextKey < newKeys.size() ? newKeys[nextKey++] : -1;
            plot.number = num(f, 2);
            plot.imported = true;
            const QStringList &fields = PlotFields(Kind::Intercept);
            // Fields 3 to 11 go to the first nine names of PlotFields, so this depends on the
            // order of that list. The first plot of TwoPlots.txt gives 5, 2, 1.5, 1, 0.5, 0.7, 9,
            // 4 and 2, and its fields 12 and 13 give 0.2 and 0.3 below.
            for (int i = 0; i < 9; ++i)
                plot.values[fields[i]] = num(f, 3 + i);
            plot.values[QStringLiteral("HerbTonsPerAcre")] = num(f, 12);
            plot.values[QStringLiteral("woodyTonsPerAcre")] = num(f, 13);
            // When a number occurs twice in the file, its pieces go to the first plot that has it.
            if (!plotOfNumber.contains(plot.number))
                plotOfNumber[plot.number] = plot.id;
            m_record->plots << plot;
        } else if (type == 3) {
            // Looked up again for each line, because appending to plots can move the records in
            // memory. The default -2 differs from the -1 of a plot without a row, so pieces with
            // an unknown plot number are skipped.
            PlotRecord *plot = m_record->plot(plotOfNumber.value(num(f, 2), -2));
            if (!plot)
                continue;
            const QString species = m_speciesOfCode.value(f.value(2).trimmed().toUpper());
            for (int k = 1; k <= 20; ++k) {
                // Without lengths, piece k is field k + 3: "3,1,ABCO,7.5,5" gives diameters 7.5
                // and 5 for k = 1 and 2. With lengths, piece 1 uses fields 4 and 5, piece 2 fields
                // 6 and 7, and so on.
                double dia = num(f, lengths ? 2 * k + 2 : k + 3);
                if (dia <= 0)
                    continue;
                // A diameter above 0 but below 4 is recorded as 4, so 3.2 becomes 4, while blanks
                // and zeros have already been skipped.
                dia = std::max(dia, 4.0);
                plot->pieces << Piece{species, dia, lengths ? num(f, 2 * k + 3) : 0};
            }
        }
    }
}

// Performs one step on the window and makes the same change in the record. Most commands then meet
// at the common end, which closes windows, reads the questions and checks the file; "new", "open"
// and "saveas" do this themselves. An early return without findings means that the step did not
// apply to the present state, for instance a piece in a photo inventory.
QList<Finding> SequenceRun::playStep(const QString &step)
{
    QList<Finding> found;
    const Words w = splitStep(step);
    const QString command = w.at(0);
    brn::MainWindow &window = *m_window;
    m_errorWindows = 0;
    m_unexpected.clear();

    if (command == QLatin1String("new") || command == QLatin1String("open")) {
        // The window is shown once the first inventory is open, and waiting for it to become
        // active lets later steps type into it.
        const bool first = !m_record;
        startInventory(w.words.mid(0, 2).join(u' '), w.answers, found);
        if (first && m_record) {
            window.show();
            window.activateWindow();
            (void)QTest::qWaitForWindowActive(&window);
            if (!window.isActivated())
                window.activate();
        }
        // Not checked when something is already wrong, so the first cause is reported by itself.
        // The file need not hold the record, as a command stopped at a question leaves unsaved
        // edits in place.
        if (found.isEmpty())
            found << checkFile(false);
        return found;
    }
    if (!m_record)
        return found;   // nothing open: the other commands do nothing here
    const bool intercept = m_record->kind == Kind::Intercept;
    m_dialogs.beginStep(w.answers);
    // Set by the commands that save, and withdrawn at the end if the user stopped them.
    bool mustHold = false;
    std::optional<ReportKind> report;
    const int reportsBefore = m_host->previews;

    if (command == QLatin1String("plot")) {
        const QString field = w.at(2);
        if (!PlotFields(m_record->kind).contains(field) || plotRowCount() == 0)
            return found;
        activateMainWindow();
        const int row = w.at(1).toInt() % plotRowCount();
        // The key is taken before typing so that the record is found by plot and not by a row
        // position that could have changed.
        const qint64 key = rowKey(row);
        const int column = window.plotGrid()->columnOfField(field);
        // A column that is not shown cannot be typed into, so the step does nothing.
        if (column < 0 || window.grdPlot->isColumnHidden(column))
            return found;
        typeIntoCell(window.grdPlot, row, column, w.at(3));
        if (PlotRecord *plot = m_record->plot(key)) {
            plot->values[field] = QLocale::c().toDouble(w.at(3));
            if (m_pending.contains(key))
                m_pending[key].values.remove(field);   // typed over the dialog's value: the user's
            // Values typed while a plot's photo choices are open are set apart when this finding
            // is already known, so the run can go on to look for others.
            if (m_opened.contains(key) && m_known.contains(QStringLiteral("photo-cancel-typed")))
                plot->passOver = true;
        }
    } else if (command == QLatin1String("piece")) {
        if (!intercept || !selectPlotRow(w.at(1).toInt()))
            return found;
        activateMainWindow();
        const qint64 key = rowKey(window.grdPlot->currentIndex().row());
        // The new piece is taken to be the last row of the grid, and the columns are found by
        // field name, not by position.
        window.cmdAddMaterial->click();
        QTableView *pieces = window.grdMaterial;
        const int last = pieces->model()->rowCount() - 1;
        if (last < 0)
            return found;
        const brn::GridColumns columns = brn::PieceGridColumns();
        const QModelIndex cell = pieces->model()->index(last, brn::ColumnOfField(columns, QStringLiteral("Species")));
        pieces->setCurrentIndex(cell);
        auto *delegate = qobject_cast<brn::GridDelegate *>(pieces->itemDelegate());
        const QList<QTreeWidgetItem *> items = window.lstSpecies->findItems(w.at(2), Qt::MatchExactly);
        if (!delegate || items.isEmpty())
            return found;
        // Stands for pressing the button in the cell, which opens the species list. The list must
        // be visible before an item can be clicked.
        emit delegate->buttonClicked(cell);
        if (!window.lstSpecies->isVisible())
            return found;
        // The item is scrolled into view first, since its rectangle gives a usable place to click
        // only when it lies inside the visible part.
        window.lstSpecies->scrollToItem(items.first());
        QTest::mouseClick(window.lstSpecies->viewport(), Qt::LeftButton, {},
                          window.lstSpecies->visualItemRect(items.first()).center());
        typeIntoCell(pieces, last, brn::ColumnOfField(columns, QStringLiteral("Dia1")), w.at(3));
        const int lenColumn = brn::ColumnOfField(columns, QStringLiteral("Len1"));
        // Where the length column is hidden there is nothing to type, and the piece is recorded
        // with length 0.
        const bool lengths = !pieces->isColumnHidden(lenColumn);
        if (lengths)
            typeIntoCell(pieces, last, lenColumn, w.at(4));
        if (PlotRecord *plot = m_record->plot(key)) {
            plot->pieces << Piece{w.at(2), QLocale::c().toDouble(w.at(3)), lengths ? QLocale::c().toDouble(w.at(4)) : 0};
            plot->pieceTypedInWindow = true;
        }
    } else if (command == QLatin1String("area")) {
        const QString box = w.at(1);
        if (!intercept && box != QLatin1String("site"))
            return found;
        activateMainWindow();
        // True is possible only for "site" and "len1" to "len4", so the last character below is a
        // digit from 1 to 4: len3 fills lengths[2].
        if (typeIntoBox(box, w.at(2))) {
            if (box == QLatin1String("site"))
                m_record->site = w.at(2);
            else
                m_record->lengths[box.right(1).toInt() - 1] = QLocale::c().toDouble(w.at(2));
        }
    } else if (command == QLatin1String("add")) {
        activateMainWindow();
        double largest = 0;
        // A new plot is expected to be numbered one above the largest: 1, 2 and 5 give 6, and an
        // empty inventory gives 1. A number that is not a number counts as 0, as it would spoil
        // the comparison.
        for (const PlotRecord &p : m_record->plots)
            largest = std::max(largest, std::isnan(p.number) ? 0 : p.number);
        // The new row is recognised by a key that was not there before, because it need not be the
        // last row. If nothing was added, the record stays as it is.
        QSet<qint64> before;
        for (int r = 0; r < plotRowCount(); ++r)
            before << rowKey(r);
        window.cmdAddPlot->click();
        for (int r = 0; r < plotRowCount(); ++r)
            if (!before.contains(rowKey(r))) {
                PlotRecord plot;
                plot.id = rowKey(r);
                plot.number = largest + 1;
                for (const QString &field : PlotFields(m_record->kind))
                    plot.values[field] = 0;
                m_record->plots << plot;
            }
    } else if (command == QLatin1String("dup")) {
        if (!selectPlotRow(w.at(1).toInt()))
            return found;
        activateMainWindow();
        const qint64 source = rowKey(window.grdPlot->currentIndex().row());
        // Read before the click, as the answers to the command's questions can empty both
        // collections.
        const bool pendingOnSource = m_pending.contains(source) || m_opened.contains(source);
        QSet<qint64> before;
        for (int r = 0; r < plotRowCount(); ++r)
            before << rowKey(r);
        window.cmdCopy->click();
        // The questions are applied before the copy is made: a Yes first puts the pending choices
        // into the source plot, and the copy then has them too.
        const Effects effects = readQuestions();
        found << effects.programErrors;
        double largest = 0;
        for (const PlotRecord &p : m_record->plots)
            largest = std::max(largest, std::isnan(p.number) ? 0 : p.number);
        for (int r = 0; r < plotRowCount(); ++r)
            if (!before.contains(rowKey(r))) {
                const PlotRecord *from = m_record->plot(source);
                // A duplication stopped at its question is not expected to add a plot, so none is
                // recorded.
                if (!from || effects.stop)
                    continue;
                // The copy holds the values as last accepted, no pieces.
                PlotRecord copy = *from;
                copy.id = rowKey(r);
                copy.number = largest + 1;
                copy.pieces.clear();
                copy.imported = false;
                copy.pieceTypedInWindow = false;
                if (pendingOnSource && m_known.contains(QStringLiteral("duplicate-pending")))
                    copy.passOver = true;
                m_record->plots << copy;
            }
    } else if (command == QLatin1String("del")) {
        if (!selectPlotRow(w.at(1).toInt()))
            return found;
        activateMainWindow();
        // Taken before the deletion, after which the current row is a different plot or none.
        const qint64 key = rowKey(window.grdPlot->currentIndex().row());
        window.cmdDeletePlot->click();
        bool yes = false;
        // The record loses the plot only after a Yes. If the question was not asked, nothing is
        // taken as deleted.
        for (const AnsweringDialogs::Asked &a : m_dialogs.asked())
            if (a.text.contains(QLatin1String("Do you wish to delete these plot records?")))
                yes = a.answer == MsgAnswer::Yes;
        if (yes) {
            m_record->plots.removeAt(m_record->indexOf(key));
            // Choices waiting for the deleted plot go with it.
            m_pending.remove(key);
            m_opened.remove(key);
        }
    } else if (command == QLatin1String("sort")) {
        // The record needs no change, since its plots are matched by key and not by row.
        activateMainWindow();
        window.cmdSort->click();
    } else if (command == QLatin1String("import")) {
        if (!intercept)
            return found;
        activateMainWindow();
        importFile(w.at(1), w.answers);
    } else if (command == QLatin1String("photo")) {
        if (intercept || !selectPlotRow(w.at(1).toInt()))
            return found;
        activateMainWindow();
        window.showPhotoDialogHandler();
        // The plot counts as opened only if the dialog did appear.
        if (photoDialog())
            m_opened << rowKey(window.grdPlot->currentIndex().row());
    } else if (command == QLatin1String("choose")) {
        brn::PhotoBrowseDialog *dialog = photoDialog();
        if (intercept || !dialog || window.grdPlot->currentIndex().row() < 0)
            return found;
        // A click in the dialog activates it: it is set up for the plot now current.
        QApplication::setActiveWindow(dialog);
        // The dialog's set-up is called directly, so the step does not depend on an activation
        // event arriving. From here on the choices belong to the plot that is current in the main
        // window.
        dialog->formActivate();
        const qint64 key = rowKey(window.grdPlot->currentIndex().row());
        m_opened << key;
        const QString label = w.at(1), group = w.at(2);
        if (!m_photos.contains(label))
            return found;
        // When several books are offered, the photo's book is chosen first, because the grid lists
        // the photos of the chosen book. The click handler is called directly after the index is
        // set.
        if (dialog->cboBook->isVisible()) {
            const int book = dialog->cboBook->findText(m_photos[label].book, Qt::MatchContains);
            if (book < 0)
                return found;
            dialog->cboBook->setCurrentIndex(book);
            dialog->cboBook_Click(book);
        }
        QAbstractItemModel *photos = dialog->grdPhoto->model();
        // The label is in column 2 of the photo grid. The row stays -1 when the grid has no model
        // or does not show the photo.
        int row = -1;
        for (int r = 0; photos && r < photos->rowCount(); ++r)
            if (photos->index(r, 2).data().toString() == label)
                row = r;
        if (row < 0)
            return found;
        dialog->grdPhoto->setCurrentIndex(photos->index(row, 2));
        QPushButton *button = group == QLatin1String("all")    ? dialog->cmdSelectAll
                            : group == QLatin1String("fine")   ? dialog->cmdSelect0to3
                            : group == QLatin1String("large")  ? dialog->cmdSelect3Plus
                                                               : dialog->cmdSelectLive;
        // A group the dialog does not offer at present leaves the choices as they were.
        if (!button->isEnabled())
            return found;
        button->click();
        const bool several = m_record->mode == QLatin1String("MB");
        // Choices add up until they are accepted: D01 for "all" and then D02 for "fine" gives the
        // fine values of D02 and leaves the large and live ones of D01.
        PendingChoices &pending = m_pending[key];
        const QStringList groups = group == QLatin1String("all") ? QStringList{"fine", "large", "live"} : QStringList{group};
        for (const QString &g : groups) {
            // What a choice fills in depends on whether the inventory allows several books, so the
            // mode is passed along.
            const QMap<QString, double> values = ChoiceValues(m_photos[label], g, several);
            for (auto it = values.begin(); it != values.end(); ++it)
                pending.values[it.key()] = it.value();
            for (const QString &field : ChoiceLabels(g))
                pending.labels[field] = label;
        }
    } else if (command == QLatin1String("accept") || command == QLatin1String("cancel")) {
        brn::PhotoBrowseDialog *dialog = photoDialog();
        if (intercept || !dialog)
            return found;
        // The click activates the dialog, which sets itself up for the plot now current.
        QApplication::setActiveWindow(dialog);
        if (window.grdPlot->currentIndex().row() >= 0)
            m_opened << rowKey(window.grdPlot->currentIndex().row());
        if (command == QLatin1String("accept")) {
            dialog->cmdAccept->click();
            bool refused = false;
            // A refused Accept leaves the choices pending, just as they stay in the dialog.
            for (const AnsweringDialogs::Asked &a : m_dialogs.asked())
                refused = refused || isRefusal(a.text);
            if (!refused)
                acceptPending();
        } else {
            dialog->cmdClose->click();
            cancelPending();
        }
    } else if (command == QLatin1String("calc")) {
        activateMainWindow();
        window.mnuCalc->trigger();
    } else if (command == QLatin1String("results")) {
        activateMainWindow();
        // Shows the second tab and returns to the first, so that later steps find the grids in
        // view. Events run in between to let the work started by the switch take place.
        window.tabMain->setCurrentIndex(1);
        QCoreApplication::processEvents();
        window.tabMain->setCurrentIndex(0);
    } else if (command == QLatin1String("save")) {
        activateMainWindow();
        window.mnuSave->trigger();
        // A completed save obliges the file to equal the record; the end of the method lifts this
        // if the user cancelled at a question.
        mustHold = true;
    } else if (command == QLatin1String("saveas")) {
        activateMainWindow();
        const QString path = newFilePath(m_record->kind);
        m_dialogs.chooseFile(path);
        window.mnuSaveAs->trigger();
        closeStrayWindows();
        const Effects effects = readQuestions();
        found << effects.programErrors;
        // newFilePath gives an unused name, so the presence of the file shows that the save took
        // place. Without it the inventory keeps its former file.
        if (!effects.stop && QFile::exists(path)) {
            m_record->file = path;   // the inventory is now this file
            mustHold = true;
        }
        found << checkFile(mustHold);
        return found;
    } else if (command == QLatin1String("report")) {
        activateMainWindow();
        const QString which = w.at(1);
        // A report that does not fit the kind of inventory is not triggered, and report stays
        // empty.
        if (which == QLatin1String("loading") && intercept) {
            window.mnuLoadingText->trigger();
            report = ReportKind::InterceptLoading;
        } else if (which == QLatin1String("input") && intercept) {
            window.mnuInputs->trigger();
            report = ReportKind::InterceptInput;
        } else if (which == QLatin1String("photo") && !intercept) {
            window.mnuPhoto->trigger();
            report = ReportKind::PhotoLoading;
        }
    }
    closeStrayWindows();
    if (m_verbose && (m_errorWindows > 0 || report))
        QTextStream(stdout) << "    error windows: " << m_errorWindows << ", reports shown: " << m_host->previews - reportsBefore
                            << '\n';
    // Must come before checkFile, since an accepted photo question changes the record that the
    // file is compared with.
    const Effects effects = readQuestions();
    found << effects.programErrors;
    // A stopped command may not have reached its save, so the file may still hold the earlier
    // state.
    if (effects.stop)
        mustHold = false;
    for (const QString &stray : m_unexpected)
        found << Finding{QStringLiteral("program-error"), QStringLiteral("an unexpected window: ") + stray};
    found << checkFile(mustHold);
    // A report may end at a question or at validation errors without being shown. The preview
    // count tells this apart, so an older report left in the host is not checked again.
    if (report && m_host->previews > reportsBefore) {
        const ReportText &text = m_host->shown;
        // A report is of the inventory as the file holds it after its calculation.
        found << CheckReport(*report, text, *m_record, m_known);
        found << checkReportNumbers(*report, text);
        ++m_counts[QStringLiteral("reports read")];
        if (m_verbose)
            QTextStream(stdout) << text.dump() << '\n';
    }
    return found;
}

// Gathers the sources and leaves the comparison to CheckReportNumbers. The sources hold pointers
// to the local objects below, so they are valid only during this call.
QList<Finding> SequenceRun::checkReportNumbers(ReportKind kind, const ReportText &text)
{
    // The report was printed from the working copy, right after the command's save (and
    // calculation): the input-data report's inputs are the saved file's, a loading report's
    // results the working copy's and a fresh calculation's of the saved file.
    ReportSources sources;
    sources.record = &*m_record;
    sources.photos = &m_photos;
    StoredInventory printedFrom, calculated;
    QString error;
    const bool input = kind == ReportKind::InterceptInput;
    const QString printedPath = input ? m_record->file : m_folder->state.gWorkDbPath;
    sources.sourceName = input ? QStringLiteral("the saved file") : QStringLiteral("the working copy");
    // If the source cannot be read the numbers cannot be compared, and this is a finding of its
    // own.
    if (!ReadStoredInventory(printedPath, printedFrom, &error))
        return {{QStringLiteral("report-numbers"), QStringLiteral("%1 cannot be read: %2").arg(sources.sourceName, error)}};
    sources.printedFrom = &printedFrom;
    if (!input) {
        // The calculation uses a separate file, so the working copy the report came from is not
        // changed by the check.
        if (!CalculateSavedCopy(m_record->file, m_record->kind, m_folder->state.gLookupDbPath,
                                m_folder->file(QStringLiteral("FreshCalculation.db")), calculated, &error))
            return {{QStringLiteral("report-numbers"),
                     QStringLiteral("the report was printed, but the calculation of a copy of the saved file %1 does not "
                                    "finish: %2").arg(m_record->file, error)}};
        sources.calculated = &calculated;
    }
    ++m_counts[QStringLiteral("report numbers compared")];
    return CheckReportNumbers(kind, text, sources, m_known);
}

// Asks next for the steps one at a time and passes this run along, so the choice can depend on
// what is open now. An empty string ends the run.
RunOutcome SequenceRun::play(const std::function<QString(int, SequenceRun &)> &next)
{
    RunOutcome outcome;
    for (int i = 0;; ++i) {
        const QString step = next(i, *this);
        if (step.isEmpty())
            break;
        // Added before it is played, so a failing step is the last in the list. failedStep counts
        // from 0, while the printed number starts at 1.
        outcome.steps << step;
        if (m_verbose)
            QTextStream(stdout) << "  step " << i + 1 << ": " << step << '\n';
        QElapsedTimer stepClock;
        stepClock.start();
        const QList<Finding> found = playStep(step);
        if (m_verbose)
            QTextStream(stdout) << "    (" << stepClock.elapsed() << " ms)\n";
        // A carriage return would send the cursor back over the printed line, so it is replaced by
        // a blank; long questions are cut at 160 characters.
        if (m_verbose)
            for (const AnsweringDialogs::Asked &a : m_dialogs.asked())
                QTextStream(stdout) << "    asked: " << QString(a.text).replace(u'\r', u' ').left(160) << " -> "
                                    << int(a.answer) << '\n';
        if (!found.isEmpty()) {
            outcome.failed = true;
            outcome.failedStep = i;
            outcome.findings = found;
            // Later steps would build on a state already known to be wrong.
            break;
        }
    }
    return outcome;
}

// A run has to begin with an inventory, because playStep ignores other commands until one is open.
// The five starts are equally likely, and the bound must equal the length of the list.
QString SequenceRun::randomFirstStep(QRandomGenerator &random)
{
    static const char *const starts[] = {"open pi-example", "open ps-example", "new pi", "new ps-sb", "new ps-mb"};
    return QString::fromLatin1(starts[random.bounded(5)]);
}

// Draws a step that suits the present state: the list of choices depends on the kind of inventory
// and on whether the photo dialog is open, and the weights make common work more frequent than
// changes of inventory.
QString SequenceRun::randomStep(QRandomGenerator &random) const
{
    auto pick = [&random](const QStringList &list) { return list.at(int(random.bounded(int(list.size())))); };
    // Makes three answers, such as " @yny". Of the ten values drawn, 0 to 4 give y, 5 to 7 give n,
    // and 8 and 9 give c, so half are yes and a fifth cancel.
    auto answers = [&random] {
        QString a;
        for (int i = 0; i < 3; ++i) {
            const int r = int(random.bounded(10));
            a += r < 5 ? u'y' : r < 8 ? u'n' : u'c';
        }
        return QStringLiteral(" @") + a;
    };
    // Without a record the choices are those for planar intercept.
    const bool intercept = !m_record || m_record->kind == Kind::Intercept;
    const bool dialogOpen = photoDialog() != nullptr;
    // May exceed the rows present, since playStep wraps it to their number.
    const int row = int(random.bounded(8));
    struct Choice {
        int weight;
        // Called for the drawn choice alone, so the others use up no random numbers. The functions
        // refer to local variables and must not outlive this call.
        std::function<QString()> make;
    };
    QList<Choice> choices{
        {18, [&] {
             static const QMap<QString, QStringList> values{
                 {"TrnsSlope", {"0", "15", "40"}},        {"FuelBedDepth1", {"2", "5", "12"}},
                 {"FuelBedDepth2", {"3", "7"}},           {"FuelBedDepth3", {"1", "4"}},
                 {"DuffDepth1", {"0.5", "1.5", "2"}},     {"DuffDepth2", {"0.8", "3"}},
                 {"ParticleCount0_25", {"0", "12", "45"}}, {"ParticleCount25_1", {"3", "20"}},
                 {"ParticleCount1_3", {"1", "6"}},        {"HerbTonsPerAcre", {"0.1", "0.35", "1.2"}},
                 {"TPABrk1", {"0.2", "0.3", "0.75"}},     {"TPABrk2", {"0.9", "1.5"}},
                 {"TPABrk3", {"1.4", "2.25"}},            {"TPABrk4", {"1.2", "2.4", "3.3"}},
                 {"TPABrk5", {"0.8", "1.75"}},            {"TPABrk6", {"1.5", "0.5"}},
                 {"TPABrk7", {"0", "1.1"}},               {"DuffDepthAvg", {"0.8", "1.25", "2.6"}},
                 {"FuelBedDepthAvg", {"1.6", "2.4", "5.5"}}};
             // A field in this list needs an entry in the table above: for one without values,
             // pick would be given an empty list and have nothing to return.
             QStringList fields = PlotFields(intercept ? Kind::Intercept : Kind::Photo);
             fields.removeAll(QStringLiteral("woodyTonsPerAcre"));   // no column shows it
             const QString field = pick(fields);
             return QStringLiteral("plot %1 %2 %3").arg(row).arg(field, pick(values.value(field)));
         }},
        {4, [&] { return QStringLiteral("area site %1").arg(pick({"North_Ridge", "Elk_Flat_2", "Unit_9"})); }},
        {plotRowCount() == 0 ? 25 : 5, [&] { return QStringLiteral("add"); }},
        {3, [&] { return QStringLiteral("dup %1").arg(row) + answers(); }},
        {2, [&] { return QStringLiteral("del %1").arg(row) + answers(); }},
        {2, [&] { return QStringLiteral("sort"); }},
        {3, [&] { return QStringLiteral("calc") + answers(); }},
        {1, [&] { return QStringLiteral("results") + answers(); }},
        {5, [&] { return QStringLiteral("save") + answers(); }},
        {2, [&] { return QStringLiteral("saveas") + answers(); }},
        {1, [&] { return QStringLiteral("new pi") + answers(); }},
        {1, [&] { return QStringLiteral("new ps-sb") + answers(); }},
        {1, [&] { return QStringLiteral("new ps-mb") + answers(); }},
        {1, [&] { return QStringLiteral("open pi-example") + answers(); }},
        {1, [&] { return QStringLiteral("open ps-example") + answers(); }},
        {1, [&] { return QStringLiteral("open same") + answers(); }},
    };
    if (intercept) {
        // Blanks in the species names are written as '_' so that a name stays one word of the
        // step.
        choices << Choice{6, [&] {
            return QStringLiteral("piece %1 %2 %3 %4")
                .arg(row)
                .arg(pick({"Douglas-fir", "Ponderosa_pine", "White_fir", "Rotten"}), pick({"4", "6", "9", "14", "22"}),
                     pick({"5", "12", "30"}));
        }};
        choices << Choice{3, [&] { return QStringLiteral("area len%1 %2").arg(1 + random.bounded(4)).arg(pick({"6", "10", "12", "50"})); }};
        choices << Choice{4, [&] { return QStringLiteral("import %1").arg(pick(ImportFiles)) + answers(); }};
        choices << Choice{3, [&] { return QStringLiteral("report loading") + answers(); }};
        choices << Choice{2, [&] { return QStringLiteral("report input") + answers(); }};
    } else {
        // Once the dialog is open, choosing and accepting become more likely than opening it for
        // another plot.
        choices << Choice{dialogOpen ? 2 : 10, [&] { return QStringLiteral("photo %1").arg(row); }};
        if (dialogOpen) {
            choices << Choice{14, [&] {
                // "all" stands twice in the list, so it is drawn in two of five cases.
                return QStringLiteral("choose %1 %2").arg(pick({"D01", "D02", "D03", "D04", "D05", "D06"}),
                                                          pick({"all", "all", "fine", "large", "live"}));
            }};
            choices << Choice{7, [&] { return QStringLiteral("accept") + answers(); }};
            choices << Choice{3, [&] { return QStringLiteral("cancel"); }};
        }
        choices << Choice{3, [&] { return QStringLiteral("report photo") + answers(); }};
    }
    int total = 0;
    for (const Choice &c : choices)
        total += c.weight;
    // A draw walks through the list and subtracts weights. With 20, the first choice (18) is
    // passed and leaves 2, which is below the 4 of the second, so the site is changed.
    int r = int(random.bounded(total));
    for (const Choice &c : choices) {
        if (r < c.weight)
            return c.make();
        r -= c.weight;
    }
    // The draw is below the sum of the weights, so the loop has already returned; this line gives
    // the function a value on the remaining path.
    return QStringLiteral("save");
}

}
