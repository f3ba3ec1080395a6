/*
 * Creates a new planar-intercept inventory in the test's folder and builds the comma-separated
 * lines of small import files. The lookup is opened before the inventory is created, and ready
 * keeps the result of that creation for the test to check. The record builders return lines
 * without breaks, and writeFile puts the break between them, so the last line of a file has none.
 */
#include "ImportFixture.h"
#include "inventory/CreateInventory.h"

#include <QDir>
#include <QFile>

ImportFixture::ImportFixture()
{
    openLookup();
    state.gInventoryType = brn::InventoryKind::PlanarIntercept;
    state.gInventoryFile = QDir(path()).filePath(QStringLiteral("Data/Import.ki3"));
    ready = brn::CreateNewInventory(state);
}

QString ImportFixture::writeFile(const QStringList &lines, const QByteArray &lineBreak, const QString &name)
{
    const QString target = file(name);
    QFile out(target);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(lines.join(QString::fromLatin1(lineBreak)).toUtf8());
    return target;
}

QString ImportFixture::lensState() const
{
    return window->texts.value(brn::AreaControl::ThreePlusLens);
}

namespace importfile {

QString header(const QString &flag)
{
    return QStringLiteral("KVL,STD,03.01,") + flag;
}

QString area(const QMap<int, QString> &overrides)
{
    QStringList f = QStringLiteral("1,Deer Creek,North District,06/15/2026,JB and KL,2,50,12.5,6,6,12,50,"
                                   "ABCO,60,10,PSME,40,12,,0,0")
                        .split(u',');
    // Keys are field numbers from 1, so {8, "20"} replaces f[7], the 12.5. A key outside 1 to 21
    // would index past the list.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        f[it.key() - 1] = it.value();
    return f.join(u',');
}

QString plot(const QString &id)
{
    return QStringLiteral("2,%1,10,1,2,3,0.5,0.7,5,3,2,0.3,0.4").arg(id);
}

QString diameters(const QString &plot, const QString &species, const QStringList &dia)
{
    QStringList f{QStringLiteral("3"), plot, species};
    for (int k = 0; k < 20; ++k)
        f << (k < dia.size() ? dia.at(k) : QString());
    return f.join(u',');
}

QString withLengths(const QString &plot, const QString &species, const QStringList &pairs)
{
    QStringList f{QStringLiteral("3"), plot, species};
    for (int k = 0; k < 40; ++k)
        f << (k < pairs.size() ? pairs.at(k) : QString());
    return f.join(u',');
}

}
