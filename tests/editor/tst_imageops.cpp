// SPDX-License-Identifier: GPL-3.0-or-later
// Crop and blur on the editor document, with the history around them, and
// the names and files the export writes.
#include "testrecords.h"
#include "blurreference.h"
#include "editor/editordocument.h"
#include "core/exportfiles.h"
#include "editor/imageoperations.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds an opaque RGB32 picture of pseudo-random pixels. The fixed seed 42 makes two calls with
// the same size return identical pixels, so a test can compare against a copy it made earlier.
QPixmap noise(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(42);
    for (int y = 0; y < h; ++y) {
        // Format_RGB32 stores one 32-bit QRgb per pixel, so each scan line can be filled in place
        // through this cast. OR-ing 0xff000000 into every value sets the alpha byte, so no pixel
        // is translucent.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = rng.generate() | 0xff000000u;
    }
    return QPixmap::fromImage(img);
}

DrawObject line(int x1, int y1, int x2, int y2)
{
    return TestRecords::line(x1, y1, x2, y2, Qt::red);
}

// Sets the picture before enterImage so the first state is recorded around the new image. The
// tests then expect one history state, one stored image, and objects[0] as the image marker, which
// is why drawn records start at index 1.
void load(EditorDocument& doc, const QPixmap& image)
{
    doc.screenImage = image;
    doc.enterImage();
}

// Adds a record the way a user stroke would. Redo states are dropped first, so the new state
// cannot sit before stale ones. The record is tagged with the image it was drawn on and appended
// before recordState stores the state that includes it.
void draw(EditorDocument& doc, DrawObject r)
{
    doc.truncateRedo();
    r.imageIndex = doc.currentImageIndex();
    doc.objects.append(r);
    doc.recordState();
}

// Converts both sides of a comparison to one format, so a pixmap's native format cannot make equal
// pixels compare unequal.
QImage pixels(const QPixmap& p)
{
    return p.toImage().convertToFormat(QImage::Format_RGB32);
}

// Holds a record's end points and bounds as one value. Together with toString below, QCOMPARE can
// show both sides in full when geometry differs.
struct Points {
    int x1, y1, x2, y2, left, top, right, bottom;
    bool operator==(const Points& o) const
    {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && left == o.left &&
               top == o.top && right == o.right && bottom == o.bottom;
    }
};

Points points(const DrawObject& r)
{
    return {r.x1, r.y1, r.x2, r.y2, r.left, r.top, r.right, r.bottom};
}

char* toString(const Points& p)
{
    return QTest::toString(QStringLiteral("(%1,%2)-(%3,%4) [%5,%6,%7,%8]")
                               .arg(p.x1)
                               .arg(p.y1)
                               .arg(p.x2)
                               .arg(p.y2)
                               .arg(p.left)
                               .arg(p.top)
                               .arg(p.right)
                               .arg(p.bottom));
}

} // namespace

// QtTest runs each private slot as a test function. saveProposals_data supplies the rows for
// saveProposals through the _data naming rule.
class TestImageOps : public QObject {
    Q_OBJECT
private slots:
    void cropKeepsAnnotationsInPlaceAndUndoes();
    void cropCutsAnnotationsForGood();
    void cropAfterUndoDropsTheRedoImage();
    void refusedWithoutImageOrArea();
    void blurChangesPixelsOnly();
    void blurSurvivesStackingChange();
    void appendedPicturesShareAndUndoExactly();
    void saveProposals_data();
    void saveProposals();
    void editorTempNames();
    void pngWhateverTheExtension();
    void unwritableTargetReported();
};

void TestImageOps::cropKeepsAnnotationsInPlaceAndUndoes()
{
    EditorDocument doc;
    const QPixmap original = noise(300, 200);
    load(doc, original);
    draw(doc, line(60, 50, 120, 90));
    draw(doc, line(250, 150, 280, 190)); // outside the crop
    // These positions are saved before the crop so the undo below can be checked against where
    // both lines really were.
    const Points inside = points(doc.objects.at(1));
    const Points outside = points(doc.objects.at(2));

    QVERIFY(ImageOperations(doc).crop(QRect(50, 40, 100, 80)));

    QCOMPARE(doc.screenImage.size(), QSize(100, 80));
    QCOMPARE(pixels(doc.screenImage), pixels(original).copy(50, 40, 100, 80));
    // One stored image from loading and one from the crop. The four history states come from the
    // load, the two lines and the crop, and historyIndex -1 means the newest state is shown.
    QCOMPARE(doc.imageHistory.size(), 2);
    QCOMPARE(doc.history.size(), 4);
    QCOMPARE(doc.historyIndex, -1);
    QVERIFY(doc.canUndo());
    QVERIFY(!doc.canRedo());
    // The line wholly outside is cut away with the picture.
    QCOMPARE(doc.objects.size(), 3);
    // The crop ends with a new image marker, and every record left is tagged with image 1, the
    // cropped picture.
    QCOMPARE(doc.objects.last().kind, DrawObject().KindImageMarker);
    for (const DrawObject& o : doc.objects)
        QCOMPARE(o.imageIndex, 1);
    // Coordinates shift by the crop's top-left corner (50,40): (60,50)-(120,90) becomes
    // (10,10)-(70,50). The line lies wholly inside 50..149 by 40..119, so it gets no clip.
    QCOMPARE(points(doc.objects.at(1)), (Points{10, 10, 70, 50, 10, 10, 70, 50}));
    QVERIFY(doc.objects.at(1).clip.isNull()); // wholly kept: nothing to cut

    // Undo restores the full picture and both lines at their old places, including the one the
    // crop removed.
    doc.undo();
    QCOMPARE(pixels(doc.screenImage), pixels(original));
    QCOMPARE(doc.objects.size(), 3);
    QCOMPARE(points(doc.objects.at(1)), inside);
    QCOMPARE(points(doc.objects.at(2)), outside);
    doc.redo();
    QCOMPARE(doc.screenImage.size(), QSize(100, 80));
    QCOMPARE(doc.objects.size(), 3);
    QCOMPARE(points(doc.objects.at(1)), (Points{10, 10, 70, 50, 10, 10, 70, 50}));
}

void TestImageOps::cropCutsAnnotationsForGood()
{
    EditorDocument doc;
    load(doc, noise(200, 150));
    draw(doc, line(20, 140, 180, 140)); // near the bottom: cropped away
    draw(doc, line(20, 20, 180, 130));  // across the crop's lower edge
    ImageOperations ops(doc);
    // The line at y=140 lies below the crop's 100 rows and is dropped. The crossing line moves by
    // (-10,0) to (10,20)-(170,130) and runs past row 99, so it keeps a clip equal to the whole
    // cropped image.
    QVERIFY(ops.crop(QRect(10, 0, 190, 100)));
    QCOMPARE(doc.objects.size(), 3);
    const DrawObject across = doc.objects.at(1);
    QCOMPARE(points(across), (Points{10, 20, 170, 130, 10, 20, 170, 130}));
    QCOMPARE(across.clip, QRect(0, 0, 190, 100));
    // What was cut stays cut for the pointer too.
    QCOMPARE(across.hitTest(160, 120), -1);
    QCOMPARE(across.hitTest(10, 20), 1);

    // The picture grows again below: the cut parts do not come back, and a
    // second crop cuts further.
    QVERIFY(ops.appendBelow(noise(190, 120)));
    QCOMPARE(doc.screenImage.size(), QSize(190, 220));
    QCOMPARE(doc.objects.size(), 4);
    QCOMPARE(doc.objects.at(1).clip, QRect(0, 0, 190, 100));
    QVERIFY(ops.crop(QRect(5, 10, 100, 200)));
    // The old clip is shifted by (-5,-10) to (-5,-10,190,100), then intersected with the new
    // 100x200 image. That gives x 0..99 and y 0..89, which is (0,0,100,90).
    QCOMPARE(doc.objects.at(1).clip, QRect(0, 0, 100, 90));

    // Moving the record moves what it kept with it.
    DrawObject moved = doc.objects.at(1);
    // The clip moves with the record: here to (3,4), then a right nudge with step 5 takes its x to
    // 8.
    QVERIFY(moved.moveBy(-3, -4, 300, 300));
    QCOMPARE(moved.clip, QRect(3, 4, 100, 90));
    moved.step = 5;
    QVERIFY(moved.nudge(Qt::Key_Right, 300, 300));
    QCOMPARE(moved.clip, QRect(8, 4, 100, 90));

    // Undo brings back each earlier state whole.
    doc.undo();
    doc.undo();
    doc.undo();
    QCOMPARE(doc.screenImage.size(), QSize(200, 150));
    QCOMPARE(doc.objects.size(), 3);
    QVERIFY(doc.objects.at(1).clip.isNull() && doc.objects.at(2).clip.isNull());
}

void TestImageOps::cropAfterUndoDropsTheRedoImage()
{
    EditorDocument doc;
    load(doc, noise(300, 200));
    ImageOperations ops(doc);
    QVERIFY(ops.crop(QRect(0, 0, 200, 100)));
    doc.undo();
    // Cropping after an undo replaces the undone crop instead of adding to it. There are still two
    // images and two states, and the new marker refers to image 1.
    QVERIFY(ops.crop(QRect(10, 10, 50, 60)));
    QCOMPARE(doc.imageHistory.size(), 2);
    QCOMPARE(doc.history.size(), 2);
    QCOMPARE(doc.objects.last().imageIndex, 1);
    QCOMPARE(doc.imageHistory.at(1).size(), QSize(50, 60));
    doc.undo();
    QCOMPARE(doc.screenImage.size(), QSize(300, 200));
    doc.redo();
    QCOMPARE(doc.screenImage.size(), QSize(50, 60));
}

void TestImageOps::refusedWithoutImageOrArea()
{
    // A document that never received an image refuses both operations and records nothing.
    EditorDocument empty;
    QVERIFY(!ImageOperations(empty).crop(QRect(0, 0, 10, 10)));
    QVERIFY(!ImageOperations(empty).blur(QRect(0, 0, 10, 10)));
    QVERIFY(empty.history.isEmpty() && empty.imageHistory.isEmpty());

    EditorDocument doc;
    load(doc, noise(40, 30));
    ImageOperations ops(doc);
    // A zero width or a zero height is refused for crop and blur alike. The only state left is the
    // one made by loading.
    for (const QRect& r : {QRect(5, 5, 0, 10), QRect(5, 5, 10, 0)}) {
        QVERIFY(!ops.crop(r));
        QVERIFY(!ops.blur(r));
    }
    QCOMPARE(doc.history.size(), 1);
    QCOMPARE(doc.imageHistory.size(), 1);
    QCOMPARE(doc.screenImage.size(), QSize(40, 30));
}

void TestImageOps::blurChangesPixelsOnly()
{
    EditorDocument doc;
    const QPixmap original = noise(120, 90);
    load(doc, original);
    draw(doc, line(20, 20, 80, 60));
    const QRect area(10, 15, 70, 50);

    // Blur reports success and keeps the picture's size. Only its pixels change.
    QVERIFY(ImageOperations(doc).blur(area));

    QCOMPARE(doc.screenImage.size(), QSize(120, 90));
    // The expected pixels come from BlurReference applied to the untouched original with the
    // arguments shown. The comparison is exact.
    const QImage want = BlurReference::blur(original.toImage(), area, 10, false)
                            .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(pixels(doc.screenImage), want);
    // The line stays a record of its own, where it was.
    QCOMPARE(doc.objects.size(), 3);
    QCOMPARE(doc.objects.at(1).kind, DrawObject().KindLine);
    QCOMPARE(points(doc.objects.at(1)), (Points{20, 20, 80, 60, 20, 20, 80, 60}));
    QCOMPARE(doc.objects.last().kind, DrawObject().KindImageMarker);
    // Three states: the load, the line and the blur. Undoing the blur removes its marker, leaving
    // two records.
    QCOMPARE(doc.history.size(), 3);

    doc.undo();
    QCOMPARE(pixels(doc.screenImage), pixels(original));
    QCOMPARE(doc.objects.size(), 2);
}

// A record moved above the blur's marker (Ctrl+Up) must not bring the
// unblurred image back on undo and redo.
void TestImageOps::blurSurvivesStackingChange()
{
    EditorDocument doc;
    const QPixmap original = noise(100, 80);
    load(doc, original);
    draw(doc, line(10, 10, 60, 60));
    QVERIFY(ImageOperations(doc).blur(QRect(0, 0, 100, 80)));
    const QImage blurred = pixels(doc.screenImage);
    QVERIFY(blurred != pixels(original));

    // Objects are marker, line, blur marker. Swapping 1 and 2 leaves the blur's marker no longer
    // last.
    doc.objects.swapItemsAt(1, 2); // the line goes on top of the marker
    // The reordering becomes a history state of its own. Undo and redo across it must keep showing
    // the blurred image.
    doc.pushHistory();
    doc.undo();
    QCOMPARE(pixels(doc.screenImage), blurred);
    doc.redo();
    QCOMPARE(pixels(doc.screenImage), blurred);
    // A change made from here keeps the blurred image in the history.
    doc.undo();
    // Undo goes back to the blur state, and a new line there drops the reordering state. The test
    // checks that no further image is stored: still the original and the blurred one.
    draw(doc, line(5, 5, 30, 30));
    QCOMPARE(doc.imageHistory.size(), 2);
    QCOMPARE(pixels(doc.screenImage), blurred);
}

void TestImageOps::appendedPicturesShareAndUndoExactly()
{
    // Pictures of other widths, one with transparency, and a first image
    // with transparency of its own: every state must come back exactly,
    // whichever images share pixels.
    for (const bool translucentFirst : {false, true}) {
        EditorDocument doc;
        QImage first = noise(300, 80).toImage();
        if (translucentFirst) {
            first = first.convertToFormat(QImage::Format_ARGB32);
            first.setPixel(5, 5, qRgba(200, 10, 10, 60));
        }
        load(doc, QPixmap::fromImage(first));
        ImageOperations ops(doc);
        QImage glassy = noise(120, 40).toImage().convertToFormat(QImage::Format_ARGB32);
        glassy.fill(qRgba(0, 0, 255, 100));
        // The five appended pictures have other widths and heights, and one is translucent. The
        // final width is the widest, 420, and the height is the sum of all heights, 330.
        const QList<QPixmap> pictures = {noise(200, 50), noise(420, 60), QPixmap::fromImage(glassy),
                                         noise(420, 30), noise(90, 70)};
        QList<QImage> shown = {pixels(doc.screenImage).copy()};
        for (const QPixmap& picture : pictures) {
            QVERIFY(ops.appendBelow(picture));
            draw(doc, line(1, 1, 20, 20));
            shown << pixels(doc.screenImage).copy();
        }
        // Blur makes an image of its own; the appended ones stay as they were.
        QVERIFY(ops.blur(QRect(0, 0, 100, 100)));
        shown << pixels(doc.screenImage).copy();
        QCOMPARE(shown.last().size(), QSize(420, 80 + 50 + 60 + 40 + 30 + 70));

        // The image just before the blur is the last appended one. Every stored image from the
        // first, or from the second when the first has transparency, reports the same constBits as
        // it, so appends reuse one pixel buffer. The blurred image, last, is excluded.
        const QImage newest = doc.imageHistory.at(doc.imageHistory.size() - 2).toImage();
        for (int i = translucentFirst ? 1 : 0; i < doc.imageHistory.size() - 1; ++i)
            QCOMPARE(doc.imageHistory.at(i).toImage().constBits(), newest.constBits());

        auto expectShown = [&](int state) {
            QCOMPARE(pixels(doc.screenImage), shown.at(state));
        };
        // Each picture came with a line: two undos per picture.
        expectShown(shown.size() - 1);
        doc.undo();
        for (int state = shown.size() - 2; state >= 0; --state) {
            expectShown(state);
            doc.undo();
            if (state > 0)
                doc.undo();
        }
        expectShown(0);
        // Redo mirrors the walk: two redos per picture, and a single one for the final blur state.
        for (int state = 1; state < shown.size(); ++state) {
            doc.redo();
            if (state < shown.size() - 1)
                doc.redo();
            expectShown(state);
        }

        // A new picture after undoing two: the states kept still come back.
        for (int i = 0; i < 5; ++i)
            doc.undo();
        const int kept = 3;
        expectShown(kept);
        QVERIFY(ops.appendBelow(noise(500, 20)));
        const QImage grown = pixels(doc.screenImage).copy();
        // Appending after those undos drops the undone states. The new picture's top-left area
        // still equals the state it grew from, and undo returns to exactly that state.
        QCOMPARE(grown.copy(0, 0, shown.at(kept).width(), shown.at(kept).height()),
                 shown.at(kept));
        doc.undo();
        expectShown(kept);
        doc.redo();
        QCOMPARE(pixels(doc.screenImage), grown);
    }
}

void TestImageOps::saveProposals_data()
{
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<QString>("proposal");
    QList<int> all;
    for (int i = 1; i <= 301; ++i)
        all << i;
    // In these rows the expected name takes the lowest number not present, counting from 1.
    QTest::newRow("empty folder") << QList<int>{} << "screenshot1.png";
    QTest::newRow("1 and 2") << QList<int>{1, 2} << "screenshot3.png";
    QTest::newRow("gap") << QList<int>{1, 3} << "screenshot2.png";
    QTest::newRow("only 2") << QList<int>{2} << "screenshot1.png";
    QTest::newRow("1 to 301") << all << "screenshot301.png";
}

void TestImageOps::saveProposals()
{
    QFETCH(QList<int>, present);
    QFETCH(QString, proposal);
    QTemporaryDir desktop;
    QVERIFY(QDir().mkpath(ExportFiles::saveFolder(desktop.path())));
    // Empty files are enough, since only their names count. They are made in the Zorvane folder of
    // the temporary desktop, where the proposal is expected to point.
    for (int n : present) {
        QFile f(desktop.path() + QStringLiteral("/Zorvane/screenshot%1.png").arg(n));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(ExportFiles::saveProposal(desktop.path()),
             desktop.path() + QStringLiteral("/Zorvane/") + proposal);
}

void TestImageOps::editorTempNames()
{
    QTemporaryDir temp;
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 2));
    const QString base = temp.path() + QStringLiteral("/screenshot_07-03-2026_09-05-02");
    // The name carries the given time as day-month-year and hour-minute-second, separated by
    // dashes. With no folder given, the answer is an empty path.
    QCOMPARE(ExportFiles::editorTempPath(temp.path(), when), base + ".png");
    QCOMPARE(ExportFiles::editorTempPath(QString(), when), QString());

    // Two hand-overs in the same second: the second one gets a suffix.
    QVERIFY(ExportFiles::savePng(noise(4, 4), base + ".png", true));
    // Once the plain name exists, a numeric suffix is added, starting at _2 and rising past each
    // name already taken.
    QCOMPARE(ExportFiles::editorTempPath(temp.path(), when), base + "_2.png");
    QFile(base + "_2.png").open(QIODevice::WriteOnly);
    QCOMPARE(ExportFiles::editorTempPath(temp.path(), when), base + "_3.png");

    // A dangling link planted under the expected name is passed over too.
    const QDateTime later = when.addSecs(1);
    const QString linked = temp.path() + QStringLiteral("/screenshot_07-03-2026_09-05-03.png");
    // The symbolic link points to a path that does not exist, yet its name must still count as
    // taken.
    QVERIFY(QFile::link(temp.path() + "/nowhere", linked));
    QCOMPARE(ExportFiles::editorTempPath(temp.path(), later),
             temp.path() + "/screenshot_07-03-2026_09-05-03_2.png");

    // The picture in the shared temporary folder is its owner's alone.
    const QFileDevice::Permissions mode = QFile::permissions(base + ".png");
    const QFileDevice::Permissions ownerRw = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QCOMPARE(mode & ownerRw, ownerRw);
    QCOMPARE(int(mode & 0x00ff), 0); // nothing for group and others
}

void TestImageOps::pngWhateverTheExtension()
{
    QTemporaryDir dir;
    const QPixmap picture = noise(30, 20);
    // A PNG is written whatever the extension, or with none. The first 8 bytes are the PNG
    // signature, and reading back with an explicit "png" format must give the exact pixels.
    for (const char* name : {"/a.jpg", "/b.png", "/c", "/d.bmp"}) {
        const QString path = dir.path() + name;
        QVERIFY(ExportFiles::savePng(picture, path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        QImage back;
        QVERIFY(back.load(path, "png"));
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), pixels(picture));
    }
}

void TestImageOps::unwritableTargetReported()
{
    QTemporaryDir dir;
    const QString existing = dir.path() + "/kept.png";
    QVERIFY(ExportFiles::savePng(noise(8, 8), existing));
    // The lambda runs at once, so the file's bytes can be held in a const before the failing
    // writes.
    const QByteArray before = [&] {
        QFile f(existing);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    QString error;
    QVERIFY(
        !ExportFiles::savePng(noise(8, 8), dir.path() + "/missing/folder/x.png", false, &error));
    QVERIFY(!error.isEmpty());
    // A folder of the same name cannot be replaced by the picture.
    QVERIFY(QDir(dir.path()).mkdir("taken.png"));
    QVERIFY(!ExportFiles::savePng(noise(8, 8), dir.path() + "/taken.png", false, &error));
    // A null pixmap aimed at the existing file fails too. The final comparison shows none of these
    // failures changed its bytes.
    QVERIFY(!ExportFiles::savePng(QPixmap(), existing, false, &error));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// QTEST_MAIN provides main with a GUI application object, which QPixmap needs. The .moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestImageOps)
#include "tst_imageops.moc"
