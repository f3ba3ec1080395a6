#pragma once
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QFontMetricsF;

namespace brn {

// Twips per point, and the space each side of a table cell's text.
inline constexpr double TwipsPerPoint = 20.0;
inline constexpr double CellPadX = 60;
inline constexpr double CellPadY = 30;
// The width of a table's cell borders: a half-point line.
inline constexpr double CellRuleTwips = 10;

// The font a report draws with: its pixel size is in twips, the painter's unit.
QFont reportFont(const QString &family, double points, bool bold);
// The distance between two lines of text of that size, in twips.
double reportLineHeight(double points);

// Text as a report holds it: every line end (CR LF, CR or LF) one carriage return, and
// other control characters, which no font can draw, left out; tabs stay.
QString reportText(const QString &text);

// A cell's text as drawn when nothing wraps: tabs as four blanks, and on each line the
// blanks the alignment would not show left out (see ReportTextMeasure::lines).
QString drawnText(const QString &text, int align);

// The direction each drawn line of a text is laid out in (the lines ReportTextMeasure::lines
// broke the text into, or a run of them where a row was split over pages): that of its
// paragraph, set by the paragraph's first letter of a strong direction (left to right when
// none has one), so that a paragraph's lines keep one order of their words, however it wraps.
QList<Qt::LayoutDirection> lineDirections(const QString &text, const QStringList &lines);

// Whether a word wider than its cell may break inside it: any word of a text cell (left
// or default alignment: notes, labels) may, and so may a word of a right-aligned or
// centred cell unless it is a number there (digits with their signs, points, slashes,
// inch and percent marks: a value or a class caption), which is never cut.
bool mayBreakInside(const QString &word, int align);

// Measures text as the painter draws it and breaks it into the lines drawn. A line
// breaks at a blank (or a carriage return); a word wider than the width stands alone on
// its line, or, when it may break inside, runs on over as many lines as it needs, cut
// between whole characters (a surrogate pair or a letter with its marks stays together).
class ReportTextMeasure {
public:
    ReportTextMeasure(const QString &family, double points, bool bold);
    ~ReportTextMeasure();
    double width(const QString &text) const;
    // The distance between two lines of the font's own spacing (twips).
    double lineSpacing() const;

    // The lines drawn for a text in the given width (twips). Tabs become four blanks;
    // blanks that the alignment would not show (leading ones of right-aligned lines,
    // both ends of centred lines, trailing ones otherwise) are dropped.
    QStringList lines(const QString &text, double width, int align, bool breakLongWords = true) const;
    // The text's words (a leading indent kept with the first), none broken.
    QStringList words(const QString &text, int align) const { return lines(text, 0, align, false); }

private:
    std::unique_ptr<QFontMetricsF> m_metrics;   // null without a window system: estimated
    double m_points;
    mutable QHash<QString, double> m_widths;
};

// Measures for the fonts of one layout, made once each.
class ReportMeasures {
public:
    explicit ReportMeasures(const QString &family) : m_family(family) {}
    const ReportTextMeasure &of(double points, bool bold);

private:
    QString m_family;
    QHash<QPair<int, bool>, std::shared_ptr<ReportTextMeasure>> m_measures;
};

}
