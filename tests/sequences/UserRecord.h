#pragma once
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

// What the user typed, chose and answered, kept by the check's own rules: the record the
// inventory file and the reports are held against. Nothing in it is read from the
// program's state, except the key (ID) of a row the user points at.
namespace seq {

enum class Kind { Intercept, Photo };

// One 3.1"+ piece: species as the user sees it, diameter and length (0: none).
struct Piece {
    QString species;
    double dia = 0;
    double len = 0;
    bool operator<(const Piece &o) const;
    bool operator==(const Piece &o) const;
};

struct PlotRecord {
    qint64 id = 0;
    double number = 0;
    QMap<QString, double> values;   // the user's values (NaN: empty)
    QMap<QString, QString> labels;  // photo source labels, by field
    QList<Piece> pieces;
    bool pieceTypedInWindow = false;
    bool imported = false;
    // The plot's values took part in a fault this run is told to pass over (known faults).
    bool passOver = false;
};

// The photo choices the photo dialog wrote and nobody accepted yet, by plot key.
struct PendingChoices {
    QMap<QString, double> values;
    QMap<QString, QString> labels;
};

struct InventoryRecord {
    Kind kind = Kind::Intercept;
    QString mode;          // "SB" or "MB" for photo series
    QString file;
    bool createdByNew = false;
    bool siteKnown = true;
    QString site;
    bool lengthsKnown = true;
    std::array<double, 4> lengths{};   // transect lengths
    std::array<double, 3> breaks{};
    QList<PlotRecord> plots;

    PlotRecord *plot(qint64 id);
    const PlotRecord *plot(qint64 id) const { return const_cast<InventoryRecord *>(this)->plot(id); }
    int indexOf(qint64 id) const;
};

// One photo of the photo database: what a choice of it writes, by group.
struct PhotoValues {
    QString book;
    std::array<double, 3> fine{};
    std::array<double, 4> large{};
    double duff = 0, fuelbed = 0, herb = 0, shrub = 0;
};

// The fields a plot of each kind takes from the user.
const QStringList &PlotFields(Kind kind);
// The photo source label fields in the order of the combined label: fine, 3.1"+, live, depths.
const QStringList &SourceLabelFields();
// What choosing a photo for a group ("fine" with its depths, "large", "live") writes.
QMap<QString, double> ChoiceValues(const PhotoValues &photo, const QString &group, bool multipleBooks);
QStringList ChoiceLabels(const QString &group);
// The combined label and its "*" mark, as the user relies on it: the photo of each group,
// once when all agree, and "*" while a value differs from its chosen photo's. Empty when
// the plot has no accepted photo for some group.
QString ExpectedPhotoLabel(const PlotRecord &plot, const QMap<QString, PhotoValues> &photos, bool multipleBooks);

// A difference between the record and a file or report, named by the check that found it.
struct Finding {
    QString check;
    QString text;
};

// Reads an inventory file into a record, with its own connection.
bool ReadInventoryFile(const QString &path, Kind kind, InventoryRecord &into, QString *error);
// The differences between the file and the record (plots, their values, labels and pieces,
// the area's values); known marks the checks whose faults are passed over.
QList<Finding> CompareFileWithRecord(const QString &path, const InventoryRecord &record,
                                     const QMap<QString, PhotoValues> &photos, const QSet<QString> &known);

bool SameNumber(double a, double b);
QString NumberText(double v);

}
