#include "reports/ReportTextLayout.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace brn {

namespace {

// Code of a right-aligned or centred cell (the table control's codes).
bool rightAligned(int align) { return align == 5 || align == 8; }
bool centred(int align) { return align == 7; }

QString trimmedFor(const QString &line, int align)
{
    int start = 0, end = int(line.size());
    if (rightAligned(align) || centred(align))
        while (start < end && line[start] == u' ')
            ++start;
    while (end > start && line[end - 1] == u' ')
        --end;
    return line.mid(start, end - start);
}

// A number as the reports print it in their columns and captions: 12.50, -3, 12/30,
// 20.1"+, 0-.25", 50%.
bool looksLikeNumber(const QString &word)
{
    bool digit = false;
    for (const QChar ch : word) {
        if (ch >= u'0' && ch <= u'9')
            digit = true;
        else if (!QStringView(u".,+-/\"%").contains(ch))
            return false;
    }
    return digit;
}

}

bool mayBreakInside(const QString &word, int align)
{
    return !(rightAligned(align) || centred(align)) || !looksLikeNumber(word);
}

QString reportText(const QString &text)
{
    // Most texts need nothing left out: they are kept, not copied.
    const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar ch) {
        return ch.unicode() == u'\t' || (ch.unicode() >= 0x20 && ch.unicode() != 0x7F);
    });
    if (plain)
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += u'\r';
        } else if (ch == u'\t' || (ch >= 0x20 && ch != 0x7F)) {
            out += QChar(ch);
        }
    }
    return out;
}

QString drawnText(const QString &text, int align)
{
    if (!text.contains(u'\r') && !text.contains(u'\t'))
        return trimmedFor(text, align);   // a cell's usual text: no list made
    QStringList lines = text.split(u'\r');
    for (QString &line : lines)
        line = trimmedFor(line.replace(u'\t', QStringLiteral("    ")), align);
    return lines.join(u'\r');
}

QList<Qt::LayoutDirection> lineDirections(const QString &text, const QStringList &lines)
{
    const auto unblanked = [](const QString &line) {
        QString out;
        out.reserve(line.size());
        for (const QChar ch : line)
            if (ch != u' ' && ch != u'\t')
                out += ch;
        return out;
    };
    // The text's characters but blanks, in order, and where each paragraph's end there.
    QString whole;
    QList<qsizetype> ends;
    QList<Qt::LayoutDirection> paragraphDirections;
    for (const QString &paragraph : reportText(text).split(u'\r')) {
        whole += unblanked(paragraph);
        ends << whole.size();
        paragraphDirections << (paragraph.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    }
    // The lines hold a run of those characters: all of them, or, where a row was split over
    // pages, its first or last part (or, over three pages, one between).
    QString drawn;
    for (const QString &line : lines)
        drawn += unblanked(line);
    qsizetype at = 0;
    if (!whole.startsWith(drawn))
        at = whole.endsWith(drawn) ? whole.size() - drawn.size() : std::max<qsizetype>(0, whole.indexOf(drawn));
    // A line takes the direction of the paragraph its first character belongs to; lines
    // never run from one paragraph into the next.
    QList<Qt::LayoutDirection> directions;
    directions.reserve(lines.size());
    qsizetype paragraph = 0;
    for (const QString &line : lines) {
        while (paragraph + 1 < ends.size() && ends[paragraph] <= at)
            ++paragraph;
        directions << paragraphDirections[paragraph];
        at += unblanked(line).size();
    }
    return directions;
}

QFont reportFont(const QString &family, double points, bool bold)
{
    QFont font(family);
    font.setPixelSize(std::max(1, int(std::lround(points * TwipsPerPoint))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double reportLineHeight(double points)
{
    return std::max(1, int(std::lround(points * TwipsPerPoint))) * 1.2;
}

ReportTextMeasure::ReportTextMeasure(const QString &family, double points, bool bold) : m_points(points)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_metrics = std::make_unique<QFontMetricsF>(reportFont(family, points, bold));
}

ReportTextMeasure::~ReportTextMeasure() = default;

double ReportTextMeasure::width(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    const auto known = m_widths.constFind(text);
    if (known != m_widths.constEnd())
        return *known;
    // Without fonts, an average glyph of 0.6 em.
    const double w = m_metrics ? m_metrics->horizontalAdvance(text) : text.size() * 0.6 * m_points * TwipsPerPoint;
    if (m_widths.size() < 100000)
        m_widths.insert(text, w);
    return w;
}

double ReportTextMeasure::lineSpacing() const
{
    // Without fonts, the ascent and descent of the report's font.
    return m_metrics ? m_metrics->height() : 1.164 * m_points * TwipsPerPoint;
}

QStringList ReportTextMeasure::lines(const QString &text, double width, int align, bool breakLongWords) const
{
    QStringList out;
    // A line that is one word too wide for the width is cut where it no longer fits, at
    // the end of a whole character; a line holds at least one.
    auto addLine = [&](const QString &line) {
        if (!breakLongWords || width <= 0 || this->width(line) <= width || !mayBreakInside(line, align)) {
            out << line;
            return;
        }
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
        qsizetype start = 0;
        while (start < line.size()) {
            characters.setPosition(start);
            qsizetype end = characters.toNextBoundary();
            for (qsizetype next = characters.toNextBoundary();
                 next > 0 && this->width(line.mid(start, next - start)) <= width; next = characters.toNextBoundary())
                end = next;
            out << line.mid(start, end - start);
            start = end;
        }
    };
    for (QString paragraph : text.split(u'\r')) {
        paragraph.replace(u'\t', QStringLiteral("    "));
        const QString whole = trimmedFor(paragraph, align);
        if (this->width(whole) <= width || !whole.contains(u' ')) {
            addLine(whole);
            continue;
        }
        // Break points: blanks after the first word (leading blanks indent it).
        int wordStart = 0;
        while (wordStart < paragraph.size() && paragraph[wordStart] == u' ')
            ++wordStart;
        QString line;
        int i = wordStart;
        bool first = true;
        while (i < paragraph.size()) {
            int end = i;
            while (end < paragraph.size() && paragraph[end] != u' ')
                ++end;
            const QString word = paragraph.mid(i, end - i);
            if (first) {
                line = paragraph.left(end);
                first = false;
            } else {
                const QString longer = line + u' ' + word;
                if (this->width(trimmedFor(longer, align)) <= width) {
                    line = longer;
                } else {
                    addLine(trimmedFor(line, align));
                    line = word;
                }
            }
            i = end;
            while (i < paragraph.size() && paragraph[i] == u' ')
                ++i;
        }
        addLine(trimmedFor(line, align));
    }
    return out;
}

const ReportTextMeasure &ReportMeasures::of(double points, bool bold)
{
    const QPair<int, bool> key(int(std::lround(points * TwipsPerPoint)), bold);
    auto &measure = m_measures[key];
    if (!measure)
        measure = std::make_shared<ReportTextMeasure>(m_family, points, bold);
    return *measure;
}

}
