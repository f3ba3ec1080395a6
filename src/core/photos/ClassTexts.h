#pragma once
#include <QString>
#include <QVariant>

namespace brn {

// The 3.1-inch-plus class breaks of a photo book (inches; 0 leaves the class out).
struct BookBreaks {
    double inches4 = 0;
    double inches5 = 0;
    double inches6 = 0;
};

// Position of the last break that is not 0, 0 to 3: the classes in use less one
// (LargeClassCount).
int BreakCount(const BookBreaks &breaks);

// A break as an upper class bound: a leading blank for a value that is not negative, no
// trailing zeros (6 gives " 6", 0.5 gives " .5").
QString UpperBound(double inches);
// The lower bound of the class after a break: the break plus 0.1 as a plain number ("6.1").
QString LowerBoundAfter(double inches);

// A number with at least one integer digit and exactly two decimals, rounded half away
// from zero on its decimal value (2.5 gives "2.50", 1.005 gives "1.01"). Null gives Null.
QVariant FormatTwoDecimals(const QVariant &value);

// The leading number of a panel text ("N/A" and an empty text read as 0).
double PanelNumber(const QVariant &text);

// True for a text or number that reads wholly as a number below zero.
bool IsNumberBelowZero(const QVariant &value);

}
