// Builds the demonstration photo data of the program folder.
//   brn_photodemo apply PHOTO_DB SCRIPT.sql          adds the demonstration book
//   brn_photodemo images PHOTO_DB BOOK OUTDIR        draws its scene and data-plate images
//   brn_photodemo example TARGET TEMPLATE PHOTO_DB SCRIPT.sql
//                                                    the example photo-series inventory
// The images are drawn placeholders that say so; no real photograph is shipped.
#include "inventory/Connection.h"
#include "inventory/DatabaseBuilder.h"
#include "inventory/Recordset.h"
#include "photos/PhotoDataPanel.h"
#include "photos/PhotoQueries.h"
#include "photos/PhotoSeriesExample.h"
#include "support/Error.h"
#include "support/VbConversions.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cstdio>

namespace {

using brn::vb::toDouble;
using brn::vb::toText;

// Negative values become 0, so a negative loading adds no shapes and cannot reduce a sum of
// several fields.
double field(const brn::Recordset &photo, const char *name)
{
    return std::max(0.0, toDouble(photo.value(QString::fromLatin1(name))));
}

// The font, pen and brush set here stay changed in the painter, so a caller that draws afterwards
// must set its own.
void drawBanner(QPainter &p, const QRect &area, const QString &text)
{
    QFont font = p.font();
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    const QRect box(area.left() + 10, area.bottom() - 34, area.width() - 20, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRoundedRect(box, 5, 5);
    // Text is drawn with the pen, so the NoPen used for the borderless box has to be replaced
    // first.
    p.setPen(QColor(120, 30, 20));
    p.drawText(box, Qt::AlignCenter, text);
}

// A forest floor whose fuel follows the photo's recorded loadings.
QImage drawScene(const brn::Recordset &photo)
{
    const QSize size(640, 427);
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Seeding from the photo's ID makes a repeated run draw the same scene; ID 3 gives seed 23757.
    // Each shape takes its numbers from this one sequence, so an added or removed random call
    // changes everything drawn after it.
    QRandomGenerator random(quint32(toDouble(photo.value(QStringLiteral("ID"))) * 7919));

    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(120, 170, 220));
    sky.setColorAt(1, QColor(205, 225, 240));
    p.fillRect(0, 0, size.width(), 200, sky);
    QPainterPath hills;
    // The ridge has a point every 40 pixels at heights 150 to 189. The outline closes at 220,
    // below the top of the ground at 195, and the ground is painted afterwards to cover that lower
    // edge.
    hills.moveTo(0, 190);
    for (int x = 0; x <= size.width(); x += 40)
        hills.lineTo(x, 150 + random.bounded(40));
    hills.lineTo(size.width(), 220);
    hills.lineTo(0, 220);
    p.fillPath(hills, QColor(110, 140, 120));
    QLinearGradient ground(0, 190, 0, size.height());
    ground.setColorAt(0, QColor(150, 130, 90));
    ground.setColorAt(1, QColor(110, 85, 55));
    p.fillRect(0, 195, size.width(), size.height() - 195, ground);

    // Standing trees.
    for (int t = 0; t < 7; ++t) {
        // Trees stand 90 pixels apart with a shift of 0 to 29, so they spread over the width
        // without lining up evenly. The crown is filled after the trunk and hides its upper part.
        const int x = 30 + t * 90 + random.bounded(30);
        const int w = 10 + random.bounded(12);
        p.fillRect(x, 60, w, 200, QColor(90, 60, 40));
        QPainterPath crown;
        crown.moveTo(x + w / 2, 10 + random.bounded(30));
        crown.lineTo(x - 35, 190);
        crown.lineTo(x + w + 35, 190);
        crown.closeSubpath();
        p.fillPath(crown, QColor(45, 95 + random.bounded(30), 55));
    }
    // Herbs and shrubs.
    const int live = int((field(photo, "HerbTonsPerAcre") + field(photo, "woodyTonsPerAcre")) * 40);
    // The count is 40 per unit of the two loadings together, cut to a whole number: 0.5 and 0.25
    // give 30 ellipses. With both at zero the loop does not run.
    for (int s = 0; s < live; ++s) {
        p.setBrush(QColor(70, 130 + random.bounded(60), 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(random.bounded(size.width()), 230 + random.bounded(180)), 8 + random.bounded(10),
                      5 + random.bounded(6));
    }
    // Fine fuels: twigs and branches.
    const int fine = int(field(photo, "Oto3FL") * 35);
    // 35 strokes per unit, so a value of 2 draws 70. Each is a short line whose end lies up to 25
    // pixels sideways and 8 pixels up or down from its start.
    for (int f = 0; f < fine; ++f) {
        const QPointF a(random.bounded(size.width()), 215 + random.bounded(200));
        const QPointF b = a + QPointF(random.bounded(50) - 25, random.bounded(16) - 8);
        p.setPen(QPen(QColor(80 + random.bounded(40), 60, 35), 1 + random.bounded(3)));
        p.drawLine(a, b);
    }
    // Logs of 3.1 inches and more.
    double large = 0;
    // Each class is clamped by field before it is added, so a negative one does not cancel the
    // others.
    for (int k = 4; k <= 7; ++k)
        large += field(photo, qPrintable(QStringLiteral("TonsPerAcreBreak%1").arg(k)));
    // Adding 0.5 rounds to the nearest count, unlike the truncated counts above: 3 gives 4.5 and
    // so 5 logs, while 0.3 gives 0.45 and none.
    const int logs = int(large * 1.5 + 0.5);
    for (int l = 0; l < logs; ++l) {
        // translate and rotate add to the current transform. Without save and restore each log
        // would be placed relative to the one before, and the banner would be shifted and tilted
        // too.
        p.save();
        p.translate(random.bounded(size.width()), 240 + random.bounded(160));
        p.rotate(random.bounded(40) - 20);
        const int length = 80 + random.bounded(120);
        const int thick = 8 + random.bounded(14);
        p.setPen(QPen(QColor(70, 45, 25), 1));
        p.setBrush(QColor(140, 100, 60));
        // The rectangle is centred on the origin, so the log turns about its own middle. A corner
        // radius of half the thickness rounds its ends.
        p.drawRoundedRect(QRect(-length / 2, -thick / 2, length, thick), thick / 2, thick / 2);
        p.restore();
    }
    // Drawn last so that no log or twig covers the notice that this is not a photograph.
    drawBanner(p, image.rect(),
               QStringLiteral("%1 %2 - drawn placeholder, not a photograph")
                   .arg(toText(photo.value(QStringLiteral("BookLabel"))), toText(photo.value(QStringLiteral("PhotoLabel")))));
    return image;
}

// The data plate: the photo's recorded values as the data panel lists them.
QImage drawDataPlate(const brn::Recordset &photo, const brn::Connection &photoDb)
{
    // The photo is read from the recordset's current row, and the breaks are those of that photo's
    // own book.
    const QVector<brn::PanelRow> rows =
        brn::PhotoDataRows(photo, brn::ReadBookBreaks(photoDb, photo.value(QStringLiteral("BookLabel"))));
    const int rowHeight = 22;
    // The height follows the row count: 10 rows give 330 pixels. The rows start at 84, which
    // leaves 26 pixels below the last one for the frame and margin.
    const QSize size(520, 110 + rowHeight * int(rows.size()));
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(250, 248, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    // The right and bottom edges move in by 7 rather than 6 because QPainter draws a rectangle's
    // outline one pixel beyond its width and height.
    p.drawRect(image.rect().adjusted(6, 6, -7, -7));

    QFont title = p.font();
    title.setPixelSize(22);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(30, 50, 90));
    p.drawText(QRect(20, 18, size.width() - 40, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Photo %1 %2").arg(toText(photo.value(QStringLiteral("BookLabel"))),
                                                toText(photo.value(QStringLiteral("PhotoLabel")))));
    // Each font is copied from the painter's current one, so the bold of the title, and later the
    // italic of this note, must be switched off explicitly.
    QFont note = p.font();
    note.setPixelSize(12);
    note.setBold(false);
    note.setItalic(true);
    p.setFont(note);
    p.setPen(QColor(120, 30, 20));
    p.drawText(QRect(20, 50, size.width() - 40, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Demonstration data plate: illustrative values only"));

    QFont body = p.font();
    body.setFamily(QStringLiteral("DejaVu Sans Mono"));
    body.setPixelSize(14);
    body.setItalic(false);
    p.setFont(body);
    int y = 84;
    // Even rows get a shaded band, filled before the text so that it does not cover it.
    for (int r = 0; r < rows.size(); ++r, y += rowHeight) {
        if (r % 2 == 0)
            p.fillRect(QRect(16, y, size.width() - 32, rowHeight), QColor(236, 232, 220));
        p.setPen(QColor(30, 30, 30));
        p.drawText(QRect(24, y, 330, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, rows[r].label);
        p.drawText(QRect(340, y, size.width() - 370, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                   toText(rows[r].value));
    }
    return image;
}

// Writes two PNG files per photo of the book. A failure throws and stops the run, leaving the
// images already written in place.
void drawImages(const QString &photoDbPath, const QString &book, const QString &outDir)
{
    brn::Connection photoDb;
    photoDb.open(photoDbPath);
    if (!QDir().mkpath(outDir))
        throw brn::Error(brn::ErrorNumber::PathFileAccess, QStringLiteral("Cannot create %1").arg(outDir));
    brn::Recordset photos;
    brn::OpenPhotosOfBook(photos, photoDb, book);
    // An unknown book is reported as an error instead of ending successfully with no images.
    if (photos.recordCount() == 0)
        throw brn::Error(brn::ErrorNumber::ItemNotFound, QStringLiteral("No photos of the book %1").arg(book));
    // The recordset is both the loop cursor and the argument of the drawing functions, which read
    // its current row. They must not move it, or photos would be skipped or repeated.
    for (photos.moveFirst(); !photos.eof(); photos.moveNext()) {
        const QDir dir(outDir);
        const QString scene = dir.filePath(toText(photos.value(QStringLiteral("PhotoPic"))));
        const QString plate = dir.filePath(toText(photos.value(QStringLiteral("DataPic"))));
        // The format is fixed to PNG whatever extension the recorded file name has. If the scene
        // cannot be saved, the plate is not drawn.
        if (!drawScene(photos).save(scene, "PNG") || !drawDataPlate(photos, photoDb).save(plate, "PNG"))
            throw brn::Error(brn::ErrorNumber::PathFileAccess, QStringLiteral("Cannot write the images in %1").arg(outDir));
    }
}

}

// Exit codes are 0 for success, 1 for a brn::Error and 2 for wrong usage. The argument counts
// include the command word, so "apply" with its two paths makes 3.
int main(int argc, char **argv)
{
    // Drawing text needs a font database, which needs a GUI application; no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen when this object is constructed, so the environment variable
    // has to be set before it.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 3 && args[0] == QLatin1String("apply")) {
            brn::Connection db;
            db.open(args[1]);
            db.execScript(brn::readTextFile(args[2]));
        } else if (args.size() == 4 && args[0] == QLatin1String("images")) {
            drawImages(args[1], args[2], args[3]);
        } else if (args.size() == 5 && args[0] == QLatin1String("example")) {
            brn::BuildPhotoSeriesExample(args[1], args[2], args[3], args[4]);
        } else {
            std::fprintf(stderr, "usage: brn_photodemo apply PHOTO_DB SCRIPT | images PHOTO_DB BOOK OUTDIR"
                                 " | example TARGET TEMPLATE PHOTO_DB SCRIPT\n");
            return 2;
        }
    } catch (const brn::Error &e) {
        std::fprintf(stderr, "brn_photodemo: %s\n", qPrintable(e.errorLine()));
        return 1;
    }
    return 0;
}
