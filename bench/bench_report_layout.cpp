// Times laying out, exporting and rendering a loading report of many plots; with a path
// argument it also leaves the PDF there for a look.
#include "inventory/AppState.h"
#include "reports/ReportDocument.h"
#include "reports/ReportDocumentPainter.h"
#include "reports/ReportFrame.h"
#include "support/FormatFixed.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace brn;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    AppState state;
    state.useProgramFolder(dir.path());
    ReportFrame frame(state);
    const int plots = 500;

    QElapsedTimer timer;
    timer.start();
    frame.PrepareReportDocument(true);
    frame.SetReportPageHeader(PILoadingTitle);
    frame.AddReportLine(QStringLiteral("Inventory Parameters:"));
    frame.AddReportLine(QStringLiteral(" "));
    ReportDocument &doc = frame.vspView();
    frame.gLargeClassHead[1] = QStringLiteral("3.1\"-");
    frame.gLargeClassTail[1] = QStringLiteral("6\"");
    frame.gLargeClassHead[2] = QStringLiteral("6.1\"-");
    frame.gLargeClassTail[2] = QStringLiteral("9\"");
    frame.gLargeClassHead[3] = QStringLiteral("9.1\"-");
    frame.gLargeClassTail[3] = QStringLiteral("20\"");
    frame.gLargeClassHead[4] = QStringLiteral(" ");
    frame.gLargeClassTail[4] = QStringLiteral("20.1\"+");
    frame.gCurrentPlotTable = PILoadingPlotTable;
    doc.startTable();
    doc.setTableBorder(7);
    doc.setColCount(16);
    doc.setRowCount(plots);
    for (int r = 1; r <= plots; ++r) {
        doc.setCellText(r, 1, QString::number(r));
        for (int c = 2; c <= 16; ++c)
            doc.setCellText(r, c, FormatFixed((r * 37 + c * 11) % 997 / 10.0, 4, 2));
    }
    doc.setCellAlign(CellRange::columns(2, 16), AlignRightCode);
    doc.setCellAlign(CellRange::column(1), AlignCentreCode);
    doc.insertRows(1, 1);
    doc.setColSpan(CellRange::cell(1, 1), 16);
    doc.setCellText(1, 1, QStringLiteral("Fuel Loading and Depth Results"));
    doc.setCellAlign(CellRange::row(1), AlignCentreCode);
    doc.setCellBackColor(CellRange::row(1), reportGrey());
    frame.beginPlotTable();
    doc.endTable();
    frame.endPlotTable();
    frame.AddReportLine(QStringLiteral("Needle loading 1.25 t/ac; diameters in inches (^)"));
    doc.endDocument();
    const qint64 layout = timer.restart();

    const QString pdf = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("bench.pdf"));
    QString error;
    if (!writeReportPdf(doc, pdf, &error)) {
        std::fprintf(stderr, "PDF failed: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 render = timer.elapsed();
    std::printf("%d plots, %d pages: layout and RTF export %lld ms, PDF %lld ms\n", plots, doc.pageCount(),
                static_cast<long long>(layout), static_cast<long long>(render));
    return 0;
}
