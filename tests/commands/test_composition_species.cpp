// Every species the 0-3" composition lists of the real main window offer, chosen at 100 %
// for a one-plot inventory over the shipped lookup, is calculated with its own fine-fuel
// coefficients: the loadings read back from the saved file equal a hand computation from
// the values of data/species.csv.
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "mainwin/GridColumns.h"
#include "mainwin/MainWindow.h"
#include "support/TestProgramFolder.h"
#include "validate/ErrorWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace brn;

namespace {

// A species row of the shipped data as the file states it.
struct ShippedSpecies {
    QString text;
    // The file writes true as -1, so any other value counts as not in use.
    bool inUse = false;
    // Index 0 to 2 holds the columns SlashDSqrSizeCls_1 to SlashDSqrSizeCls_3, one for each fine
    // size class.
    double slash[3] = {};
};

// Returns an empty list when the file cannot be opened, which initTestCase turns into a failure.
// Lines are split at every comma, and a line whose field count differs from the header's, such as
// a blank one, is passed over.
QList<ShippedSpecies> shippedSpecies()
{
    QList<ShippedSpecies> rows;
    QFile file(QStringLiteral(BRN_SOURCE_DIR "/data/species.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    const QStringList header = QString::fromUtf8(file.readLine()).trimmed().split(u',');
    // Columns are found by their header name, so their order in the file does not matter. The name
    // must exist, since indexOf gives -1 otherwise.
    const auto column = [&](const char *name) { return header.indexOf(QString::fromLatin1(name)); };
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(u',');
        if (fields.size() != header.size())
            continue;
        ShippedSpecies s;
        s.text = fields[column("SpeciesText")];
        s.inUse = fields[column("Use")].toInt() == -1;
        for (int k = 0; k < 3; ++k)
            s.slash[k] = fields[header.indexOf(QStringLiteral("SlashDSqrSizeCls_%1").arg(k + 1))].toDouble();
        rows << s;
    }
    return rows;
}

// The species a composition list offers at first: those in use, "Rotten" aside.
QStringList offeredTexts(const QList<ShippedSpecies> &rows)
{
    QStringList texts;
    for (const ShippedSpecies &s : rows)
        if (s.inUse && s.text != QLatin1String("Rotten"))
            texts << s.text;
    // The result is compared with the window's list entry by entry, so the order counts as much as
    // the content.
    std::sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return texts;
}

// Lists and closes the error window a calculation shows, as a user would.
struct ErrorWindowCloser {
    QString listed;
    QTimer poll;
    // A modal window runs its own event loop while the calculation waits for it. The timer keeps
    // firing in that loop, which is how the window gets closed from within the same thread.
    ErrorWindowCloser()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (auto *window = qobject_cast<frmError *>(QApplication::activeModalWidget())) {
                // The messages are read before the click, while the window is certain to exist.
                listed += window->messages();
                QTest::mouseClick(window->cmdClose, Qt::LeftButton);
            }
        });
        poll.start(20);
    }
};

// Writes to the first plot through the grid's model, as an edit in the cell would. A failed check
// returns from this helper alone; the calling test runs on but is marked as failed.
void setPlotCell(MainWindow &w, const char *field, const QVariant &value)
{
    const int column = ColumnOfField(PlotGridColumns(), QString::fromLatin1(field));
    QVERIFY2(column >= 0, field);
    QVERIFY2(w.grdPlot->model()->setData(w.grdPlot->model()->index(0, column), value, Qt::EditRole), field);
}

// Particle counts and transect lengths of classes 0-.25", .25-1" and 1-3".
constexpr int Counts[3] = {23, 11, 4};
// The lengths go into the window's boxes and into the expected value alike, so both sides of the
// comparison change together.
constexpr double Lengths[3] = {6, 6, 12};
constexpr double NaturalFactor = 1.13;   // age class "Natural", slope 0

}

class TestCompositionSpecies : public QObject {
    Q_OBJECT
    std::unique_ptr<TestProgramFolder> m_folder;
    // Declared after the folder so that it is destroyed first: the window works on the state that
    // the folder owns.
    std::unique_ptr<MainWindow> m_window;
    QString m_file;

private slots:
    // Builds one window and one plot for all the rows; each row then changes only the species and
    // its share. The state learns of the window before loadWindow runs, and the transect lengths
    // are filled in before the plot is added.
    void initTestCase()
    {
        QVERIFY(!shippedSpecies().isEmpty());
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->state.mainWindow = nullptr;
        m_window = std::make_unique<MainWindow>(m_folder->state);
        MainWindow &w = *m_window;
        m_folder->state.mainWindow = &w;
        w.loadWindow();

        m_file = m_folder->file(QStringLiteral("Data/Species.ki3"));
        m_folder->dialogs.queueFile(m_file);
        w.mnuNew->trigger();
        QCOMPARE(m_folder->state.gInventoryFile, m_file);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Showing the window may already have activated it, so the activation is called directly
        // only when that has not happened.
        if (!w.isActivated())
            w.activate();

        w.txtTranLen1->setText(QString::number(Lengths[0]));
        w.txtTranLen2->setText(QString::number(Lengths[1]));
        w.txtTranLen3->setText(QString::number(Lengths[2]));
        w.txtTranLen4->setText(QStringLiteral("50"));
        QTest::mouseClick(w.cmdAddPlot, Qt::LeftButton);
        QCOMPARE(w.grdPlot->model()->rowCount(), 1);
        setPlotCell(w, "ParticleCount0_25", Counts[0]);
        setPlotCell(w, "ParticleCount25_1", Counts[1]);
        setPlotCell(w, "ParticleCount1_3", Counts[2]);
        // The factor 1.13 in the expected values holds for this age class, so the default is
        // checked rather than assumed.
        QCOMPARE(w.cboAgeClass->currentText(), QStringLiteral("Natural"));
    }

    // The default No answers a save question that closing may raise. The window goes while the
    // folder's state still exists, and the state's pointer to it is cleared afterwards.
    void cleanupTestCase()
    {
        m_folder->dialogs.setDefaultAnswer(MsgAnswer::No);
        m_window.reset();
        m_folder->state.mainWindow = nullptr;
    }

    void listsOfferTheShippedSpecies()
    {
        QStringList offered;
        // Starts at 1 because the first entry of the list is not a species.
        for (int i = 1; i < m_window->cboSpPercent1->count(); ++i)
            offered << m_window->cboSpPercent1->itemText(i);
        QCOMPARE(offered, offeredTexts(shippedSpecies()));
    }

    void speciesAtFullShareUsesItsOwnCoefficients_data()
    {
        QTest::addColumn<QString>("species");
        QTest::addColumn<double>("q1");
        QTest::addColumn<double>("q2");
        QTest::addColumn<double>("q3");
        const QList<ShippedSpecies> rows = shippedSpecies();
        for (const QString &text : offeredTexts(rows))
            for (const ShippedSpecies &s : rows)
                if (s.text == text) {
                    QTest::newRow(qPrintable(text)) << text << s.slash[0] << s.slash[1] << s.slash[2];
                    // Should a text occur in more than one row, the first row supplies the
                    // coefficients, and the species gets a single test row.
                    break;
                }
    }
    void speciesAtFullShareUsesItsOwnCoefficients()
    {
        QFETCH(QString, species);
        QFETCH(double, q1);
        QFETCH(double, q2);
        QFETCH(double, q3);
        MainWindow &w = *m_window;
        const int entry = w.cboSpPercent1->findText(species, Qt::MatchExactly);
        QVERIFY2(entry > 0, qPrintable(species));
        w.cboSpPercent1->setCurrentIndex(entry);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the signal is sent by hand.
        emit w.cboSpPercent1->activated(entry);
        w.txtPercent1->setText(QStringLiteral("100"));
        {
            // The block ends the polling before the save. An empty list means that the calculation
            // raised no error window.
            ErrorWindowCloser closer;
            w.mnuCalc->trigger();
            QCOMPARE(closer.listed, QString());
        }
        QVERIFY(!m_folder->state.gNeedsCalc);
        w.mnuSave->trigger();

        Connection saved;
        // A second, read-only connection reads what the save put into the file, not what the
        // window holds in memory.
        saved.open(m_file, Connection::Access::ReadOnly);
        QCOMPARE(saved.scalar(QStringLiteral("SELECT Species1Text FROM InventoryArea")).toString().trimmed(), species);
        const double q[3] = {q1, q2, q3};
        for (int k = 0; k < 3; ++k) {
            // For the first class this is 23 * 1.13 * q / 6, about 4.3317 times the coefficient;
            // for the third it is 4 * 1.13 * q / 12, about 0.3767 times.
            const double expected = Counts[k] * NaturalFactor * q[k] / Lengths[k];
            const double stored = saved.scalar(QStringLiteral("SELECT TPABrk%1 FROM Plot").arg(k + 1)).toDouble();
            // The tolerance is relative to the expected value, so a coefficient of zero demands a
            // stored loading of exactly zero.
            QVERIFY2(std::abs(stored - expected) <= 1e-12 * expected,
                     qPrintable(QStringLiteral("class %1: %2 t/ac, expected %3 from coefficient %4")
                                    .arg(k + 1).arg(stored, 0, 'g', 12).arg(expected, 0, 'g', 12).arg(q[k])));
        }
    }
};

QTEST_MAIN(TestCompositionSpecies)
#include "test_composition_species.moc"
