#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace brn {

class Recordset;

// The inch mark of every size-class text.
inline const QString InchMark = QStringLiteral("\"");

// The class breaks Lrgebrk1..3 of the inventory area, as stored (any may be Null).
struct ClassBreaks {
    QVariant b1, b2, b3;
};
ClassBreaks ReadClassBreaks(const Recordset &area);

// Fine classes 1..3: 0" - .25", .26" - 1", 1.1" - 3".
QString FineClassText(int sizeClass);

// The 3.1+ class texts of the bar legends and the statistics labels, one per class in
// use (largeClassCount 2..4; any other count gives the single class 3.1"+).
QStringList LargeClassTexts(const ClassBreaks &breaks, int largeClassCount);

// The 3.1+ class texts of the summary pies, which differ from the bars in the open class:
// four classes end in B3+0.1 +" on the tons pie and B3+0.1 "+ on the piece pie; two
// classes end in B1 "+ and eight blanks.
enum class SummaryPie { Tons, Pieces };
QStringList PieClassTexts(const ClassBreaks &breaks, int largeClassCount, SummaryPie pie);

}
