/*
 * Builds a small inventory that the command tests can calculate and save, and offers ways to spoil
 * it. The constructor fills the fake window and creates the inventory before it adds plots,
 * because addPlot writes through the recordset of the open inventory. m_file is the path that
 * fileWritten looks at, so it has to follow each change of gInventoryFile.
 */
#include "CommandFixture.h"
#include "inventory/CreateInventory.h"

#include <QFileInfo>

using namespace brn;

CommandFixture::CommandFixture(InventoryKind type, int plots)
{
    f.openLookup();
    FakeMainWindow &win = *f.window;
    for (f.state.gRsAgeClass.moveFirst(); !f.state.gRsAgeClass.eof(); f.state.gRsAgeClass.moveNext())
        win.ageClassEntries << f.state.gRsAgeClass.value(QStringLiteral("AgeClassText")).toString();
    win.photoSeriesChoice = QStringLiteral("MB");
    f.state.gInventoryType = type;
    m_file = f.file(type == InventoryKind::PhotoSeries ? QStringLiteral("Data/inv.ks3") : QStringLiteral("Data/inv.ki3"));
    f.state.gInventoryFile = m_file;
    if (!CreateNewInventory(f.state))
        qFatal("the fixture inventory could not be created");
    for (AreaControl c : {AreaControl::TranLen1, AreaControl::TranLen2, AreaControl::TranLen3, AreaControl::TranLen4})
        win.texts[c] = QStringLiteral("50");
    for (int n = 1; n <= plots; ++n)
        addPlot(n);
    // Cleared last, so that a test starts with the flag off whatever the steps above did to it.
    f.state.gSuppressChange = false;
}

// The values grow with the number, so plots differ: plot 2 gets slope 20 and the counts 8, 6 and
// 2. Returns the ID of the stored row, which addPiece takes as plotId.
qint64 CommandFixture::addPlot(int number)
{
    Recordset &plot = f.state.gRsPlot;
    plot.addNew();
    plot.setValue(QStringLiteral("PlotNumber"), number);
    plot.setValue(QStringLiteral("TrnsSlope"), 10 * number);
    plot.setValue(QStringLiteral("ParticleCount0_25"), 4 * number);
    plot.setValue(QStringLiteral("ParticleCount25_1"), 3 * number);
    plot.setValue(QStringLiteral("ParticleCount1_3"), number);
    plot.setValue(QStringLiteral("DuffDepth1"), 1.5);
    plot.setValue(QStringLiteral("HerbTonsPerAcre"), 0.5 * number);
    plot.setValue(QStringLiteral("woodyTonsPerAcre"), 0.25);
    plot.update();
    return plot.value(QStringLiteral("ID")).toLongLong();
}

void CommandFixture::addPiece(qint64 plotId, const QString &species, const QList<double> &diameters,
                              const QList<double> &lengths)
{
    // Slots count from 1: two diameters and one length give the columns PlotID, species, Dia1,
    // Dia2 and Len1, with five question marks to match the five values.
    QStringList names{QStringLiteral("PlotID"), QStringLiteral("species")};
    QVariantList values{plotId, species};
    for (int k = 0; k < diameters.size(); ++k) {
        names << QStringLiteral("Dia%1").arg(k + 1);
        values << diameters[k];
    }
    for (int k = 0; k < lengths.size(); ++k) {
        names << QStringLiteral("Len%1").arg(k + 1);
        values << lengths[k];
    }
    f.state.gConnInventory.exec(QStringLiteral("INSERT INTO Material3Plus (%1) VALUES (%2)")
                                    .arg(names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
                                values);
}

void CommandFixture::breakParameterBlock()
{
    f.window->texts[AreaControl::TranLen2] = QStringLiteral("0");
}

void CommandFixture::makeSavesFail()
{
    f.state.gInventoryFile = f.file(QStringLiteral("no such folder/inv.ki3"));
    m_file = f.state.gInventoryFile;
}

bool CommandFixture::fileWritten() const
{
    return QFileInfo::exists(m_file);
}
