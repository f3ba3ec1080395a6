#include "charts/SizeClassTexts.h"
#include "charts/ChartNumbers.h"
#include "inventory/Recordset.h"

namespace brn {

ClassBreaks ReadClassBreaks(const Recordset &area)
{
    return {area.value(QStringLiteral("Lrgebrk1")), area.value(QStringLiteral("Lrgebrk2")),
            area.value(QStringLiteral("Lrgebrk3"))};
}

QString FineClassText(int sizeClass)
{
    switch (sizeClass) {
    case 1: return QStringLiteral("0") + InchMark + QStringLiteral(" - .25") + InchMark;
    case 2: return QStringLiteral(".26") + InchMark + QStringLiteral(" - 1") + InchMark;
    case 3: return QStringLiteral("1.1") + InchMark + QStringLiteral(" - 3") + InchMark;
    default: return {};
    }
}

namespace {

QString ranged(const QString &from, const QString &to)
{
    return from + InchMark + QStringLiteral(" - ") + to + InchMark;
}

QString openEnded(const QString &from)
{
    return from + InchMark + QStringLiteral("+");
}

}

QStringList LargeClassTexts(const ClassBreaks &breaks, int largeClassCount)
{
    const QString first = QStringLiteral("3.1");
    switch (largeClassCount) {
    case 4:
        return {ranged(first, BreakText(breaks.b1)), ranged(NextBoundText(breaks.b1), BreakText(breaks.b2)),
                ranged(NextBoundText(breaks.b2), BreakText(breaks.b3)), openEnded(NextBoundText(breaks.b3))};
    case 3:
        return {ranged(first, BreakText(breaks.b1)), ranged(NextBoundText(breaks.b1), BreakText(breaks.b2)),
                openEnded(NextBoundText(breaks.b2))};
    case 2:
        return {ranged(first, BreakText(breaks.b1)), openEnded(NextBoundText(breaks.b1))};
    default:
        return {openEnded(first)};
    }
}

QStringList PieClassTexts(const ClassBreaks &breaks, int largeClassCount, SummaryPie pie)
{
    QStringList texts = LargeClassTexts(breaks, largeClassCount);
    if (largeClassCount == 4 && pie == SummaryPie::Tons)
        texts[3] = NextBoundText(breaks.b3) + QStringLiteral("+") + InchMark;
    else if (largeClassCount == 2)
        texts[1] = BreakText(breaks.b1) + InchMark + QStringLiteral("+") + QString(8, u' ');
    return texts;
}

}
