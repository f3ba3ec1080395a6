/*
 * Builds the toolbar's icons in memory, without any image files of its own. ToolbarIcons asks the
 * style for standard pictures through base, has badged paint a letter on the four inventory ones
 * and has glyph draw one tile from nothing. The results are finished pixmaps in a hash, so a later
 * change of style shows only after another call.
 */
#include "mainwin/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace brn {

namespace {

constexpr int Size = 32;

QPixmap base(QStyle *style, QStyle::StandardPixmap which)
{
    // The style is used unchecked, so it must not be null.
    return style->standardIcon(which).pixmap(Size, Size);
}

// A standard picture with a round badge carrying a letter in the lower right corner.
QIcon badged(QStyle *style, QStyle::StandardPixmap which, const QString &letter, const QColor &colour)
{
    QPixmap pixmap = base(style, which);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The badge runs from 15 to 31 in both directions; the last pixel leaves room for the outer
    // half of the 1.5 wide white rim.
    const QRectF badge(Size - 17, Size - 17, 16, 16);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(colour);
    p.drawEllipse(badge);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

// A picture drawn from scratch: a rounded tile with a glyph.
QIcon glyph(const QString &text, const QColor &colour)
{
    QPixmap pixmap(Size, Size);
    // A new pixmap starts with undefined content, so it is cleared before the corners around the
    // tile are left unpainted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(140));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(3, 3, Size - 6, Size - 6), 5, 5);
    QFont font = p.font();
    font.setBold(true);
    // A single character gets 17 pixels, longer text 12 so that it fits the 26 pixel tile; the
    // sigma counts as one.
    font.setPixelSize(text.size() > 1 ? 12 : 17);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, Size - 6, Size - 6), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

}

QHash<QString, QIcon> ToolbarIcons(QStyle *style)
{
    const QColor intercept(46, 125, 50);
    const QColor photo(21, 101, 192);
    QHash<QString, QIcon> icons;
    icons.insert(QStringLiteral("New Intercept"), badged(style, QStyle::SP_FileIcon, QStringLiteral("I"), intercept));
    icons.insert(QStringLiteral("Open Intercept"), badged(style, QStyle::SP_DirOpenIcon, QStringLiteral("I"), intercept));
    icons.insert(QStringLiteral("New Photo"), badged(style, QStyle::SP_FileIcon, QStringLiteral("P"), photo));
    icons.insert(QStringLiteral("Open Photo"), badged(style, QStyle::SP_DirOpenIcon, QStringLiteral("P"), photo));
    icons.insert(QStringLiteral("Save"), QIcon(base(style, QStyle::SP_DialogSaveButton)));
    icons.insert(QStringLiteral("Validate"), QIcon(base(style, QStyle::SP_DialogApplyButton)));
    icons.insert(QStringLiteral("Calc"), glyph(QStringLiteral("\u03a3"), QColor(230, 126, 34)));
    icons.insert(QStringLiteral("Notes"), QIcon(base(style, QStyle::SP_FileDialogDetailedView)));
    icons.insert(QStringLiteral("Help"), QIcon(base(style, QStyle::SP_DialogHelpButton)));
    icons.insert(QStringLiteral("Exit"), QIcon(base(style, QStyle::SP_DialogCloseButton)));
    icons.insert(QStringLiteral("Props"), QIcon(base(style, QStyle::SP_FileDialogInfoView)));
    icons.insert(QStringLiteral("lt"), QIcon(base(style, QStyle::SP_ArrowLeft)));
    return icons;
}

}
