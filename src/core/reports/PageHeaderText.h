#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace brn {

// The text of a page header or footer, kept as its three parts (left, centre and right),
// each a run of texts and page numbers. A text prints as it stands: a bar or "%d" in a
// value typed into the main window is neither the end of a part nor the page number.
class PageHeaderText {
public:
    enum Part { Left, Centre, Right };

    // Texts hold lines joined by a carriage return.
    PageHeaderText &add(Part part, const QString &text);
    PageHeaderText &addPageNumber(Part part);
    bool isEmpty() const;

    // The parts as page `pageNumber` shows them, up to the last one that holds anything.
    QStringList parts(int pageNumber) const;
    // The parts with every text as `text` gives it and every page number as `number`.
    QStringList parts(const std::function<QString(const QString &)> &text, const QString &number) const;

private:
    struct Piece {
        QString text;
        bool pageNumber = false;
    };
    QList<Piece> m_parts[3];
};

}
