#pragma once
#include "CalcFixture.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPreviewHost.h"

#include <QList>

// Records the previews instead of showing them.
class RecordingPreviewHost : public brn::ReportPreviewHost {
public:
    void showPreview(brn::ReportDocument &, bool allowSave) override { previews << allowSave; }
    QString printerName() const override { return QStringLiteral("Test printer"); }
    bool printDocument(brn::ReportDocument &, const brn::LayOutForPaper &, QString *) override { ++prints; return true; }
    void printerSetupDialog() override {}
    // Long work: every phase reported, and the user's Cancel once `cancelIn` is reported.
    bool reportProgress(const QString &phase, qint64, qint64) override
    {
        phases << phase;
        return phase != cancelIn;
    }
    void endReportWork() override { ++workEnded; }
    QList<bool> previews;
    int prints = 0;
    QString cancelIn;
    QStringList phases;
    int workEnded = 0;
};

// A calculated inventory in a private program folder with the report frame on it.
class ReportContentFixture : public CalcFixture {
public:
    explicit ReportContentFixture(brn::InventoryKind kind = brn::InventoryKind::PlanarIntercept);

    // Changes fields of the area record and reads it again.
    void setAreaFields(const QVariantMap &fields);
    // Ticks or clears the log-lengths box.
    void setLogLengths(bool ticked);
    // Calculates (with the log-lengths box as set) and requires it to complete.
    void calculated();

    // The tables of the document in the order written, and its paragraph texts.
    QList<const brn::ReportTable *> tables() const;
    QStringList paragraphs() const;
    // The row texts of a table, cells joined by "|".
    static QStringList rowTexts(const brn::ReportTable &table);
    static QStringList row(const brn::ReportTable &table, int r);

    RecordingPreviewHost host;
    brn::ReportFrame frame;
};
