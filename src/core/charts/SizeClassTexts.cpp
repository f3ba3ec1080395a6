/*
 * Turns class breaks in inches into a count of 3.1+ classes, the bounds of each and the captions
 * the charts print. LargeClassesInUse takes its count from LargeClassCount and gives each class
 * its bounds; LargeClassTexts and PieClassTexts format those bounds and then fill up with empty
 * texts to the class count asked for. ResultClassBreaks is a separate first step that settles
 * which breaks a caller should pass in.
 */
#include "charts/SizeClassTexts.h"
#include "calc/PlanarClassBreaks.h"
#include "charts/ChartNumbers.h"

#include <algorithm>

namespace brn {

ClassBreaks ResultClassBreaks(InventoryKind kind, const ClassBreaks &stored)
{
    if (kind != InventoryKind::PlanarIntercept)
        return stored;
    // The planar calculation's own function supplies the breaks, so captions and results cannot
    // drift apart; they are stored as whole numbers.
    const auto used = calc::PlanarClassBreaks(stored.b1, stored.b2, stored.b3);
    return {int(used[0]), int(used[1]), int(used[2])};
}

int LargeClassCount(double break1, double break2, double break3)
{
    // Tested from the last break down, so a 0 between two breaks does not end the count: 6, 9, 0
    // gives 3 classes, 6, 0, 20 gives 4.
    if (break3 != 0)
        return 4;
    if (break2 != 0)
        return 3;
    return break1 != 0 ? 2 : 1;
}

int LargeClassCount(const ClassBreaks &breaks)
{
    // A break without a number counts as 0, that is, as no break.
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

QList<LargeClassBounds> LargeClassesInUse(const ClassBreaks &breaks)
{
    const QVariant bounds[3] = {breaks.b1, breaks.b2, breaks.b3};
    const int inUse = LargeClassCount(breaks);
    QList<LargeClassBounds> classes;
    for (int n = 1; n <= inUse; ++n) {
        // Class n starts just above break n - 1, which sits at index n - 2. Breaks 6, 9, 20 start
        // the classes at 3.1, 6.1, 9.1 and 20.1.
        const QString from = n == 1 ? QStringLiteral("3.1") : NextBoundText(bounds[n - 2]);
        if (n < inUse)
            classes.append({from, BreakText(bounds[n - 1]), false});
        else
            classes.append({from, QString(), true});
    }
    return classes;
}

namespace {

// The texts of the first `inUse` classes in use, the last of them the open one.
QStringList classesInUse(const ClassBreaks &breaks, int inUse)
{
    // When the cut drops classes, the last one kept is written as open: 6, 9, 20 cut to two reads
    // 3.1" - 6", 6.1"+.
    const QList<LargeClassBounds> classes = LargeClassesInUse(breaks).mid(0, std::max(inUse, 1));
    QStringList texts;
    for (qsizetype i = 0; i < classes.size(); ++i)
        texts << (i + 1 == classes.size() ? openEnded(classes[i].from) : ranged(classes[i].from, classes[i].to));
    return texts;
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
    // Four classes in use guarantee that texts[3] exists.
    if (inUse == 4 && pie == SummaryPie::Tons)
        texts[3] = NextBoundText(breaks.b3) + QStringLiteral("+") + InchMark;
    else if (inUse == 2)
        texts[1] = BreakText(breaks.b1) + InchMark + QStringLiteral("+") + QString(8, u' ');
    return padded(texts, largeClassCount);
}

}
