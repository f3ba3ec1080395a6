/*
 * Collects the pieces of a header or footer by part and joins them only when asked for a page, so
 * one object serves pages with different numbers.
 */
#include "reports/PageHeaderText.h"

namespace brn {

PageHeaderText &PageHeaderText::add(Part part, const QString &text)
{
    m_parts[part].append({text, false});
    return *this;
}

PageHeaderText &PageHeaderText::addPageNumber(Part part)
{
    m_parts[part].append({QString(), true});
    return *this;
}

bool PageHeaderText::isEmpty() const
{
    // A page number counts as content although its piece has no text.
    for (const QList<Piece> &part : m_parts)
        for (const Piece &piece : part)
            if (piece.pageNumber || !piece.text.isEmpty())
                return false;
    return true;
}

QStringList PageHeaderText::parts(int pageNumber) const
{
    return parts([](const QString &text) { return text; }, QString::number(pageNumber));
}

QStringList PageHeaderText::parts(const std::function<QString(const QString &)> &text, const QString &number) const
{
    QStringList out;
    for (const QList<Piece> &part : m_parts) {
        QString joined;
        for (const Piece &piece : part)
            joined += piece.pageNumber ? number : text(piece.text);
        out << joined;
    }
    // Only empty parts at the end go, so the others keep their places: an empty left part before a
    // filled centre stays as an empty entry. At least one entry is left.
    while (out.size() > 1 && out.last().isEmpty())
        out.removeLast();
    return out;
}

}
