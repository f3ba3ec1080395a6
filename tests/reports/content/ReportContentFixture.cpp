/*
 * Puts a report frame on the calculation fixture and reads back the blocks of the document written
 * into it. A test sets the area fields and the log-lengths box, calls calculated(), has a report
 * written to the frame, then reads tables() and paragraphs().
 */
#include "ReportContentFixture.h"
#include "support/FakeMainWindow.h"

#include <QtTest>

using namespace brn;

// The break points 6, 9 and 20 go both into the window's texts and into the area record, and the
// two must be kept in step. The requery makes the open recordset pick up the changed record.
ReportContentFixture::ReportContentFixture(InventoryKind kind) : CalcFixture(kind), frame(state, &host)
{
    state.reports = &frame;
    FakeMainWindow &w = *folder.window;
    w.texts[AreaControl::AgeClass] = QStringLiteral("Natural");
    w.texts[AreaControl::Needles] = QStringLiteral("50");
    w.texts[AreaControl::LrgeWdyBp1] = QStringLiteral("6");
    w.texts[AreaControl::LrgeWdyBp2] = QStringLiteral("9");
    w.texts[AreaControl::LrgeWdyBp3] = QStringLiteral("20");
    w.texts[AreaControl::ThreePlusLens] = QStringLiteral("0");
    setArea({{"Lrgebrk1", 6}, {"Lrgebrk2", 9}, {"Lrgebrk3", 20}});
    state.gRsInventoryArea.requery();
}

void ReportContentFixture::setAreaFields(const QVariantMap &fields)
{
    setArea(fields);
    state.gRsInventoryArea.requery();
}

void ReportContentFixture::setLogLengths(bool ticked)
{
    folder.window->texts[AreaControl::ThreePlusLens] = ticked ? QStringLiteral("1") : QStringLiteral("0");
}

// Reads the box from the window text, so setLogLengths has to come first. QVERIFY2 returns from
// this method only: after a failure the caller still runs on.
void ReportContentFixture::calculated()
{
    CalcInputs inputs;
    inputs.logLengthsCheckValue = folder.window->texts[AreaControl::ThreePlusLens].toInt();
    inputs.threePlusTransectText = QStringLiteral("50");
    const CalcResult result = calculate(inputs);
    QVERIFY2(result.done(), qPrintable(result.message));
}

QList<const ReportTable *> ReportContentFixture::tables() const
{
    QList<const ReportTable *> found;
    // The cast is needed only because vspView() is not const. The pointers returned do not keep
    // the tables alive.
    for (const ReportDocument::Block &block : const_cast<ReportFrame &>(frame).vspView().blocks())
        if (block.kind == ReportDocument::Block::Table)
            found << block.table.get();
    return found;
}

QStringList ReportContentFixture::paragraphs() const
{
    QStringList found;
    for (const ReportDocument::Block &block : const_cast<ReportFrame &>(frame).vspView().blocks())
        if (block.kind == ReportDocument::Block::Paragraph)
            found << block.text;
    return found;
}

QStringList ReportContentFixture::row(const ReportTable &table, int r)
{
    QStringList cells;
    // Table rows and columns count from 1, so the last index is included.
    for (int c = 1; c <= table.colCount; ++c)
        cells << table.at(r, c).text;
    return cells;
}

QStringList ReportContentFixture::rowTexts(const ReportTable &table)
{
    QStringList rows;
    for (int r = 1; r <= table.rowCount; ++r)
        rows << row(table, r).join(u'|');
    return rows;
}
