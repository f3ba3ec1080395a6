/*
 * Tests how the picture of a selected photo is searched for in the photo folder and the local
 * folder, shown in the preview and offered to the viewer. Each test builds its own PreviewFixture,
 * places image files or sets the session, and mostly calls sync, which runs SyncBrowse on the
 * current record. The outcome is then read from the session (paths, source, folder choice) and
 * from FakeSurface, which stands in for the window. Images are filled with one colour, so a single
 * pixel tells which file was loaded.
 */
#include "PhotoFixture.h"
#include "photos/PhotoImages.h"
#include "photos/PhotoPreview.h"
#include "photos/PhotoPrograms.h"
#include "photos/PhotoQueries.h"

#include "support/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QtTest>

#include <sys/stat.h>

using namespace brn;

namespace {

// Records what the preview shows.
class FakeSurface : public PreviewSurface {
public:
    // Starts ticked, so a test gets pictures unless it switches the preview off itself.
    bool ticked = true;
    QImage picture;
    QString label;
    bool labelShown = false;
    int panelRefreshes = 0;
    int warnings = 0;
    // Replies to the photo folder question, used up from the front. Once the list is empty the
    // reply is ChoiceSearchLocal, so a test that queues none cannot be held in endless retries.
    QList<PhotoDirChoice> answers;

    bool previewTicked() const override { return ticked; }
    void clearPicture() override { picture = QImage(); }
    void setPicture(const QImage &image) override { picture = image; }
    void showLabel(const QString &text) override
    {
        label = text;
        labelShown = true;
    }
    // The last text stays in label, so a check that the label is visible has to look at
    // labelShown.
    void hideLabel() override { labelShown = false; }
    void setBusy(bool) override {}
    void yield() override {}
    PhotoDirChoice askAboutPhotoFolder() override
    {
        ++warnings;
        return answers.isEmpty() ? PhotoDirChoice::ChoiceSearchLocal : answers.takeFirst();
    }
    void refreshPanel() override { ++panelRefreshes; }
};

// The folders are created first because QImage::save does not make them. PNG is lossless, so the
// pixel read back equals the colour written. A failed QVERIFY here returns from this helper only;
// the calling test goes on, though it is recorded as failed.
void writeImage(const QString &path, const QColor &colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

// A photo list on one photo of book B whose scene file is "P1.png".
struct PreviewFixture {
    // Leaves the selection on P1. P2 is there for the tests that move on to another photo or past
    // the end of the list.
    PreviewFixture()
    {
        f.addBook(QStringLiteral("B"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P2"));
        OpenPhotosOfBookByLabel(photos, f.state.gConnPhoto, QStringLiteral("B"));
        photos.moveFirst();
    }
    // Reads gPhotoDir at each call, so a test that changes the folder gets paths in the new one.
    // No separator is added before "B/", so gPhotoDir must end with one; localImage adds its own.
    QString photoDirImage(const QString &file = QStringLiteral("P1.png")) const
    {
        return f.state.gPhotoDir + QStringLiteral("B/") + file;
    }
    QString localImage(const QString &file = QStringLiteral("P1.png")) const
    {
        return f.state.folder.photoImagesFolder() + QStringLiteral("/B/") + file;
    }
    void sync() { SyncBrowse(f.state, session, photos, surface); }

    // Members are destroyed in reverse order, so the recordset goes before the fixture whose
    // connection it was opened on. Keep f first.
    PhotoFixture f;
    PhotoSession session;
    Recordset photos;
    FakeSurface surface;
};

}

class TestPhotoImages : public QObject {
    Q_OBJECT
private slots:
    // The photo folder's image is red and the local one blue. In the "both" row only the colour
    // and the source show which folder was tried first.
    void previewLooksInThePhotoFolderFirst_data()
    {
        QTest::addColumn<bool>("inPhotoDir");
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("source");
        QTest::addColumn<QColor>("shown");   // invalid: no picture
        QTest::newRow("both") << true << true << int(PhotoSource::PhotoFoundInPhotoDir) << QColor(Qt::red);
        QTest::newRow("photo folder only") << true << false << int(PhotoSource::PhotoFoundInPhotoDir) << QColor(Qt::red);
        QTest::newRow("local only") << false << true << int(PhotoSource::PhotoFoundLocal) << QColor(Qt::blue);
        QTest::newRow("nowhere") << false << false << int(PhotoSource::PhotoNotFound) << QColor();
    }
    void previewLooksInThePhotoFolderFirst()
    {
        QFETCH(bool, inPhotoDir);
        QFETCH(bool, local);
        QFETCH(int, source);
        QFETCH(QColor, shown);
        PreviewFixture p;
        if (inPhotoDir)
            writeImage(p.photoDirImage(), Qt::red);
        if (local)
            writeImage(p.localImage(), Qt::blue);
        p.sync();
        QCOMPARE(int(p.session.gPhotoSource), source);
        QCOMPARE(p.surface.picture.isNull(), !shown.isValid());
        if (shown.isValid()) {
            QCOMPARE(p.surface.picture.pixelColor(0, 0), shown);
            QVERIFY(!p.surface.labelShown);
        } else {
            QVERIFY(p.surface.labelShown);
            QCOMPARE(p.surface.label, NoPictureText());
        }
        QCOMPARE(p.surface.warnings, 0);
        QCOMPARE(p.surface.panelRefreshes, 1);
        // Both paths are recorded whatever the outcome, even when the first place already had the
        // picture. The message for the user is built from them, with bare carriage returns between
        // its lines.
        QCOMPARE(p.session.gPhotoPathDefault, p.photoDirImage());
        QCOMPARE(p.session.gPhotoPathLocal, p.localImage());
        QCOMPARE(SearchedPathsMessage(p.session),
                 QStringLiteral("The picture could not be found in the following locations: \r\r   ") + p.photoDirImage()
                     + QStringLiteral("\r   ") + p.localImage()
                     + QStringLiteral("\r\rIf these are not correct use Vistorb to set the correct locations."));
    }

    void unreachablePhotoFolderAsksUntilSearchLocal()
    {
        PreviewFixture p;
        // This folder is never created up front, which is what makes it unreachable and brings up
        // the question.
        p.f.state.gPhotoDir = p.f.folder.file(QStringLiteral("cd-not-inserted/photoimages/"));
        writeImage(p.localImage(), Qt::blue);
        writeImage(p.localImage(QStringLiteral("P2.png")), Qt::green);
        // Two retries and a final "search local" make three questions, hence the three warnings
        // below.
        p.surface.answers = {PhotoDirChoice::ChoiceRetry, PhotoDirChoice::ChoiceRetry, PhotoDirChoice::ChoiceSearchLocal};
        p.sync();
        QCOMPARE(p.surface.warnings, 3);
        QCOMPARE(int(p.session.gPhotoDirChoice), int(PhotoDirChoice::ChoiceSearchLocal));
        QCOMPARE(int(p.session.gPhotoSource), int(PhotoSource::PhotoFoundLocal));
        QCOMPARE(p.surface.picture.pixelColor(0, 0), QColor(Qt::blue));

        // The answer holds for the rest of the session, even once the folder is back.
        writeImage(p.photoDirImage(QStringLiteral("P2.png")), Qt::red);
        // Writing the red image has just created the missing folder. Green for P2 therefore proves
        // that the earlier answer, and not the state of the folder, decides where to look.
        p.photos.moveNext();
        p.sync();
        QCOMPARE(p.surface.warnings, 3);
        QCOMPARE(p.surface.picture.pixelColor(0, 0), QColor(Qt::green));
    }

    void managePhotoSeriesRereadsTheFolderSetting()
    {
        PreviewFixture p;
        p.f.state.gPhotoDir = p.f.folder.file(QStringLiteral("cd-not-inserted/photoimages/"));
        const QString reachable = p.f.folder.file(QStringLiteral("cd/photoimages/"));
        writeImage(reachable + QStringLiteral("B/P1.png"), Qt::red);
        // The setting names the reachable folder while gPhotoDir still holds the missing one, so
        // the picture can be found there only if the setting is read again. Just one answer is
        // queued, and the count of one warning shows that the user is not asked a second time.
        p.f.state.settings->set(QStringLiteral("PhotoDir"), reachable);
        p.surface.answers = {PhotoDirChoice::ChoiceManagePhotos};
        p.sync();
        // The tool is not on this platform: the user is told, the setting is read again.
        QCOMPARE(p.f.dialogs.messages(),
                 QStringList{CompanionProgramMissingMessage(QStringLiteral("photo-management program"),
                                                            PhotoManagementToolPath(p.f.state.folder))});
        QCOMPARE(p.f.state.gPhotoDir, reachable);
        QCOMPARE(p.surface.warnings, 1);
        QCOMPARE(int(p.session.gPhotoSource), int(PhotoSource::PhotoFoundInPhotoDir));
        QCOMPARE(p.session.gPhotoPathDefault, reachable + QStringLiteral("B/P1.png"));
    }

    // The second sync finds the same photo selected and leaves the panel alone, so the count stays
    // at 1. PreviewTicked has to get past that check, otherwise ticking the box would show nothing
    // until another photo is selected.
    void samePhotoIsHandledOnce()
    {
        PreviewFixture p;
        p.sync();
        p.sync();
        QCOMPARE(p.surface.panelRefreshes, 1);
        // Ticking the box previews the photo again.
        PreviewTicked(p.f.state, p.session, p.photos, p.surface);
        QCOMPARE(p.surface.panelRefreshes, 2);
    }

    void untickedPreviewFollowsTheSelectionWithoutImages()
    {
        PreviewFixture p;
        writeImage(p.localImage(), Qt::blue);
        // Set beforehand as a marker: a local image exists, so any search would change this to
        // PhotoFoundLocal. The paths must still follow the selection, because other code can use
        // them without a preview.
        p.session.gPhotoSource = PhotoSource::PhotoNotFound;
        p.surface.ticked = false;
        p.sync();
        QVERIFY(p.surface.picture.isNull());
        QCOMPARE(int(p.session.gPhotoSource), int(PhotoSource::PhotoNotFound));
        QCOMPARE(p.session.gPhotoPathLocal, p.localImage());
        QCOMPARE(p.surface.panelRefreshes, 1);

        p.surface.ticked = true;
        PreviewTicked(p.f.state, p.session, p.photos, p.surface);
        QCOMPARE(p.surface.picture.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(int(p.session.gPhotoSource), int(PhotoSource::PhotoFoundLocal));
    }

    // A file that exists but cannot be decoded gets a different text from a missing one, and the
    // failure must not keep the panel from being refreshed for the new photo.
    void unreadableImageStillRefreshesThePanel()
    {
        PreviewFixture p;
        QDir().mkpath(QFileInfo(p.localImage()).absolutePath());
        QFile bad(p.localImage());
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        p.sync();
        QVERIFY(p.surface.picture.isNull());
        QVERIFY(p.surface.labelShown);
        QCOMPARE(p.surface.label, CannotLoadDataText());
        QCOMPARE(p.surface.panelRefreshes, 1);
    }

    void noSelectedPhotoOnlyTellsSo()
    {
        PreviewFixture p;
        p.photos.moveLast();
        // Moving on from the last record leaves no current photo, which is the case under test.
        p.photos.moveNext();
        p.sync();
        QCOMPARE(p.f.dialogs.messages(),
                 QStringList{"Can't find this photo in current selection. Please select all books."});
        QCOMPARE(p.surface.panelRefreshes, 0);
    }

    // The place where the preview found the picture comes first and the other follows as a
    // fallback; "not found" starts locally. After ChoiceSearchLocal the photo folder is dropped
    // altogether, even if the source still names it.
    void viewerLooksWhereThePreviewFound_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("order");   // "dir" or "local"
        QTest::newRow("found locally") << int(PhotoSource::PhotoFoundLocal) << int(PhotoDirChoice::ChoiceNone)
                                       << QStringList{"local", "dir"};
        QTest::newRow("not found") << int(PhotoSource::PhotoNotFound) << int(PhotoDirChoice::ChoiceNone)
                                   << QStringList{"local", "dir"};
        QTest::newRow("found in the photo folder") << int(PhotoSource::PhotoFoundInPhotoDir)
                                                   << int(PhotoDirChoice::ChoiceNone) << QStringList{"dir", "local"};
        QTest::newRow("search local only") << int(PhotoSource::PhotoFoundInPhotoDir)
                                           << int(PhotoDirChoice::ChoiceSearchLocal) << QStringList{"local"};
    }
    // The session is set by hand and no image is written, so the list holds candidate paths
    // whether or not the files exist. P1_data.png also shows that the file name comes from the
    // argument and not from the selected photo.
    void viewerLooksWhereThePreviewFound()
    {
        QFETCH(int, source);
        QFETCH(int, choice);
        QFETCH(QStringList, order);
        PreviewFixture p;
        p.session.gPhotoSource = PhotoSource(source);
        p.session.gPhotoDirChoice = PhotoDirChoice(choice);
        QStringList expected;
        for (const QString &where : order)
            expected << (where == QLatin1String("dir") ? p.photoDirImage(QStringLiteral("P1_data.png"))
                                                       : p.localImage(QStringLiteral("P1_data.png")));
        QCOMPARE(ViewerImageCandidates(p.f.state, p.session, QStringLiteral("B"), QStringLiteral("P1_data.png")),
                 expected);
    }

    void imagesComeOnlyFromInsideTheirFolders_data()
    {
        QTest::addColumn<bool>("photoFolder");   // the image is looked for in the photo folder, else locally
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("file");       // "<outside>" stands for the absolute path of the outside image
        QTest::addColumn<QString>("placed");     // what stands at folder/B/P.png: image, link-in, link-out, fifo, folder, none
        QTest::addColumn<bool>("shown");
        QTest::newRow("plain image") << false << "B" << "P.png" << "image" << true;
        // Links as such are allowed; what counts is where they lead.
        QTest::newRow("link inside the folder") << false << "B" << "P.png" << "link-in" << true;
        QTest::newRow("../ in the book label") << false << "../outside" << "P.png" << "none" << false;
        QTest::newRow("../ in the file name") << false << "B" << "../../outside/P.png" << "none" << false;
        QTest::newRow("absolute file name") << false << "B" << "<outside>" << "none" << false;
        QTest::newRow("link out of the folder") << false << "B" << "P.png" << "link-out" << false;
        // Here the folder B itself is the link and P.png within it is an ordinary file, so a check
        // of the file alone would miss it.
        QTest::newRow("book folder linked out") << false << "B" << "P.png" << "book-out" << false;
        QTest::newRow("FIFO") << false << "B" << "P.png" << "fifo" << false;
        QTest::newRow("folder") << false << "B" << "P.png" << "folder" << false;
        QTest::newRow("photo folder: plain image") << true << "B" << "P.png" << "image" << true;
        // With the photo folder at cd/photoimages/, the book ".." leads to cd/P.png. That image
        // really exists, so the row fails if the name is followed.
        QTest::newRow("photo folder: ../ in the book label") << true << ".." << "P.png" << "none" << false;
        QTest::newRow("photo folder: link out") << true << "B" << "P.png" << "link-out" << false;
    }
    void imagesComeOnlyFromInsideTheirFolders()
    {
        QFETCH(bool, photoFolder);
        QFETCH(QString, book);
        QFETCH(QString, file);
        QFETCH(QString, placed);
        QFETCH(bool, shown);
        PreviewFixture p;
        p.f.state.gPhotoDir = p.f.folder.file(QStringLiteral("cd/photoimages/"));
        QDir().mkpath(p.f.state.gPhotoDir);
        const QString folder = photoFolder ? p.f.state.gPhotoDir : p.f.state.folder.photoImagesFolder() + u'/';
        // Images outside both folders that a name could reach: beside the local folder and
        // beside the photo folder.
        const QString outside = p.f.folder.file(QStringLiteral("outside/P.png"));
        // Green marks the images that must never appear. They have to exist, or the rows with
        // "../" would pass merely because nothing was there.
        writeImage(outside, Qt::green);
        writeImage(p.f.folder.file(QStringLiteral("cd/P.png")), Qt::green);
        if (file == QLatin1String("<outside>"))
            file = outside;

        const QString target = folder + QStringLiteral("B/P.png");
        QDir().mkpath(folder + QStringLiteral("B"));
        if (placed == QLatin1String("image")) {
            writeImage(target, Qt::red);
        } else if (placed == QLatin1String("link-in")) {
            writeImage(folder + QStringLiteral("B/real.png"), Qt::red);
            QVERIFY(QFile::link(folder + QStringLiteral("B/real.png"), target));
        } else if (placed == QLatin1String("link-out")) {
            QVERIFY(QFile::link(outside, target));
        } else if (placed == QLatin1String("book-out")) {
            // A link cannot replace an existing folder, so B is removed first. Afterwards B/P.png
            // resolves to outside/P.png.
            QVERIFY(QDir(folder + QStringLiteral("B")).removeRecursively());
            QVERIFY(QFile::link(QFileInfo(outside).absolutePath(), folder + QStringLiteral("B")));
        } else if (placed == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        } else if (placed == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(target));
        }

        // The fixture has already added book B, so only other labels need a new book record.
        if (book != QLatin1String("B"))
            p.f.addBook(book);
        // Both picture fields get the same name, so the row holds whichever of the two the preview
        // reads.
        p.f.addPhoto(book, QStringLiteral("X"), {{"PhotoPic", file}, {"DataPic", file}});
        OpenPhotosOfBookByLabel(p.photos, p.f.state.gConnPhoto, book);
        p.photos.moveFirst();
        // Book B also holds P1 and P2, so X has to be selected explicitly before the sync.
        QVERIFY(p.photos.find(QStringLiteral("PhotoLabel"), QStringLiteral("X")));
        p.sync();
        QCOMPARE(!p.surface.picture.isNull(), shown);
        if (shown)
            QCOMPARE(p.surface.picture.pixelColor(0, 0), QColor(Qt::red));
        else
            QCOMPARE(p.surface.label, NoPictureText());
        // The viewer takes no place outside the folders either.
        for (const QString &candidate : ViewerImageCandidates(p.f.state, p.session, book, file))
            QVERIFY2(!QFileInfo::exists(candidate) || QFileInfo(candidate).canonicalFilePath().startsWith(
                         QFileInfo(folder).canonicalFilePath() + u'/'),
                     qPrintable(candidate));
    }

    // Opening a FIFO for reading normally blocks until a writer appears, and here none ever does.
    // ReadPicture must throw instead of waiting; the limit of 5000 ms leaves ample room for a slow
    // machine.
    void pictureReadNeverWaitsOnAFifo()
    {
        PreviewFixture p;
        const QString fifo = p.f.folder.file(QStringLiteral("pipe.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(Error, ReadPicture(fifo));
        QVERIFY(clock.elapsed() < 5000);
    }

    // A separator is added only where it is missing: "/media/cd/photoimages" gets one before "B",
    // while "photoimages/" does not end up with two. Without it the book label would run into the
    // folder name, as in "photoimagesB".
    void photoFolderWithoutItsSeparatorStillNamesTheFolder()
    {
        QCOMPARE(PhotoFolderImagePath(QStringLiteral("/media/cd/photoimages"), QStringLiteral("B"), QStringLiteral("x.png")),
                 QStringLiteral("/media/cd/photoimages/B/x.png"));
        QCOMPARE(PhotoFolderImagePath(QStringLiteral("photoimages/"), QStringLiteral("B"), QStringLiteral("x.png")),
                 QStringLiteral("photoimages/B/x.png"));
    }
};

// The GUI-less main starts a QCoreApplication, which is enough because QImage needs no window
// system. The .moc include has to follow the class, since Q_OBJECT is used in a source file here.
QTEST_GUILESS_MAIN(TestPhotoImages)
#include "test_photo_images.moc"
