#pragma once
#include "inventory/InventoryKind.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace brn {

// The inch mark of every size-class text.
inline const QString InchMark = QStringLiteral("\"");

// Class breaks B1..B3 in inches, as Lrgebrk1..3 of the inventory area hold them (any may be Null).
struct ClassBreaks {
    QVariant b1, b2, b3;
};

// The breaks of the classes an inventory's 3.1+ results are computed for: a planar
// intercept's are those its calculation uses (6, 9 and 20 when the first stored break is
// 0), a photo series's are stored with its book. Every caption over 3.1+ results is made
// from these.
ClassBreaks ResultClassBreaks(InventoryKind kind, const ClassBreaks &stored);

// How many 3.1+ classes breaks B1..B3 (inches) give, 1 to 4: a class ends at each break
// up to the last one that is not 0, and the class above that break is the open one
// (B + 0.1 and "+"); classes past it are not in use. Every caption of the 3.1+ classes
// (reports, charts, graph sheets, the plot grid, the photo panels) counts its classes
// here, so none reads -0" or 0.1"+.
int LargeClassCount(double break1, double break2, double break3);
int LargeClassCount(const ClassBreaks &breaks);

// The 3.1+ classes breaks B1..B3 put in use (as LargeClassCount counts them), each by its
// lower bound ("3.1", "6.1") and its upper bound ("6"); the open class has no upper bound.
// A Null break gives an empty bound.
struct LargeClassBounds {
    QString from;
    QString to;
    bool open = false;
};
QList<LargeClassBounds> LargeClassesInUse(const ClassBreaks &breaks);

// Fine classes 1..3: 0" - .25", .26" - 1", 1.1" - 3".
QString FineClassText(int sizeClass);

// The 3.1+ class texts of the bar legends and the statistics labels, one for each of
// largeClassCount classes (1..4): the classes the breaks put in use, then an empty text
// for each class past the open one.
QStringList LargeClassTexts(const ClassBreaks &breaks, int largeClassCount);

// The 3.1+ class texts of the summary pies, which differ from the bars in the open class:
// four classes in use end in B3+0.1 +" on the tons pie and B3+0.1 "+ on the piece pie;
// two classes end in B1 "+ and eight blanks.
enum class SummaryPie { Tons, Pieces };
QStringList PieClassTexts(const ClassBreaks &breaks, int largeClassCount, SummaryPie pie);

}
