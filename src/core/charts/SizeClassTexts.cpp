#include "charts/SizeClassTexts.h"
#include "charts/ChartNumbers.h"
#include "inventory/Recordset.h"

#include <algorithm>

namespace brn {

ClassBreaks ReadClassBreaks(const Recordset &area)
{
    return {area.value(QStringLiteral("Lrgebrk1")), area.value(QStringLiteral("Lrgebrk2")),
            area.value(QStringLiteral("Lrgebrk3"))};
}

int LargeClassCount(double break1, double break2, double break3)
{
    if (break3 != 0)
        return 4;
    if (break2 != 0)
        return 3;
    return break1 != 0 ? 2 : 1;
}

int LargeClassCount(const ClassBreaks &breaks)
{
    auto inches = [](const QVariant &b) { return ChartNumber(b).value_or(0.0); };
    return LargeClassCount(inches(breaks.b1), inches(breaks.b2), inches(breaks.b3));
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

namespace {

// The texts of the classes in use, by their count.
QStringList classesInUse(const ClassBreaks &breaks, int inUse)
{
    const QString first = QStringLiteral("3.1");
    switch (inUse) {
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

// One text for each of `count` classes (at least one): those past the classes in use are empty.
QStringList padded(QStringList texts, int count)
{
    while (texts.size() < std::max(count, 1))
        texts << QString();
    return texts.mid(0, std::max(count, 1));
}

}

QStringList LargeClassTexts(const ClassBreaks &breaks, int largeClassCount)
{
    const int inUse = std::min(LargeClassCount(breaks), std::clamp(largeClassCount, 1, 4));
    return padded(classesInUse(breaks, inUse), largeClassCount);
}

QStringList PieClassTexts(const ClassBreaks &breaks, int largeClassCount, SummaryPie pie)
{
    const int inUse = std::min(LargeClassCount(breaks), std::clamp(largeClassCount, 1, 4));
    QStringList texts = classesInUse(breaks, inUse);
    if (inUse == 4 && pie == SummaryPie::Tons)
        texts[3] = NextBoundText(breaks.b3) + QStringLiteral("+") + InchMark;
    else if (inUse == 2)
        texts[1] = BreakText(breaks.b1) + InchMark + QStringLiteral("+") + QString(8, u' ');
    return padded(texts, largeClassCount);
}

}
