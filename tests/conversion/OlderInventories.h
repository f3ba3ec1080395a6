#pragma once
#include <QList>
#include <QString>
#include <QVariant>

namespace brn { class Connection; }

// Inventory files as earlier releases wrote them, built afresh by the tests. The older
// tables differ from the current ones in columns (fewer, extra, other cases of names)
// and in their keys.
namespace olderinventories {

// A version-2 inventory, its plot IDs not a key. Plots in stored order (old ID,
// PlotNumber, ParticleCount1_3): (7, 1, 5), (3, 2, 2), (12, 3, Null). Pieces, by old plot ID:
//   7: "Doug-fir" with diameters 3.9, 12; "Doug-fir  " with 1, 4, -2
//   3: "Ponderosa pine" with 20; "" and Null species with 2 (dropped)
//  12: "  " with 2.5; "Whitebark" with 10
//  99: "Doug-fir" with 2 (no such plot)
void writeVersion2(const QString &path, const QVariant &version = 2.3);

// An earlier version-3 inventory (3.3) whose tables lack some current columns and
// carry a ChangedDate column the current ones do not have. Plots (key ID, PlotNumber),
// stored by key: (2, 2), (5, 1). Pieces: 5: "Douglas-fir  " 3.9; 2: "  " 8;
// 9: "Douglas-fir" (no such plot); 2: "" (dropped).
void writeEarlierVersion3(const QString &path);

// Older inventories of many plots with every kind of row the conversion meets, made the
// same way on every call: version-2 plot IDs shared, missing, fractional or out of order;
// pieces of no plot, without a species, with padded species texts, small, negative and
// missing diameters; version-3.3 keys with gaps.
void writeManyVersion2(const QString &path, int plots);
void writeManyEarlierVersion3(const QString &path, int plots);

// Gives two lookup species old version-2 texts: 202 was "Doug-fir", 122 "Ponderosa Pine".
void giveLookupOldTexts(const QString &lookupPath);

QByteArray bytes(const QString &path);
// All rows of a query, each as a list of values (Null as an invalid QVariant).
QList<QVariantList> rows(const brn::Connection &db, const QString &sql, const QVariantList &binds = {});
QList<QVariantList> rows(const QString &path, const QString &sql, const QVariantList &binds = {});
// The same rows as texts for readable comparisons: values joined by " | ", texts in
// single quotes, numbers plain (5, 3.9), Null as "Null".
QStringList rowTexts(const QString &path, const QString &sql, const QVariantList &binds = {});
QString valueText(const QVariant &value);
// Every row of every table of a database, each value with its storage type, as one text.
QString contentText(const QString &path);

}
