// SPDX-License-Identifier: GPL-3.0-or-later
// Redaction a user can trust: a pixelate box drawn with the mouse over a
// picture whose every pixel is known, sent away through each way out of the
// editor (clipboard, save, upload and its rescue, external editor). The file
// that leaves holds, inside the box, only block averages, and carries no
// other copy of the picture.
#include "app/appcomposition.h"
#include "capture/capturecontroller.h"
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "core/appsettings.h"
#include "editor/editordocument.h"
#include "editor/maineditor.h"
#include "editor/pixelate.h"
#include "editor/screenshot.h"
#include "testenv.h"

#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

namespace {

const QRect box(40, 30, 161, 101);
constexpr int penSize = 7;

// Every pixel a colour of its own (nearly): noise, with dark "text" bars.
QImage knownPicture()
{
    QImage img(240, 160, QImage::Format_RGB32);
    QRandomGenerator random(31);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, (y / 6) % 3 == 0 ? qRgb(x % 7, y % 5, 0) : random.generate());
    return img;
}

// Bounds of the blocks along one side, as the redaction promises them:
// n = side / block pieces of nearly equal length.
QVector<int> pieces(int from, int length, int block)
{
    const int n = std::max(1, length / block);
    QVector<int> bounds;
    for (int i = 0; i <= n; ++i)
        bounds << from + length * i / n;
    return bounds;
}

// What is wrong with the area box of out, redacted from original: "" when
// every pixel is its block's average (blocks of at least 12 x 12) and none
// equals a covered original pixel otherwise, and the outside is untouched.
QString redactionFault(const QImage& out, const QImage& original)
{
    if (out.size() != original.size())
        return QStringLiteral("size %1x%2").arg(out.width()).arg(out.height());
    QSet<QRgb> covered;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            covered.insert(original.pixel(x, y));
    const int block = Pixelate::blockFor(penSize);
    const QVector<int> cols = pieces(box.left(), box.width(), block);
    const QVector<int> rows = pieces(box.top(), box.height(), block);
    for (int r = 0; r + 1 < rows.size(); ++r) {
        for (int c = 0; c + 1 < cols.size(); ++c) {
            const QRect cell(QPoint(cols[c], rows[r]), QPoint(cols[c + 1] - 1, rows[r + 1] - 1));
            if (cell.width() < 12 || cell.height() < 12)
                return QStringLiteral("a block of %1x%2").arg(cell.width()).arg(cell.height());
            double sum[3] = {0, 0, 0};
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const QRgb p = original.pixel(x, y);
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                }
            const double n = double(cell.width()) * cell.height();
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const QRgb p = out.pixel(x, y);
                    const bool average = std::abs(qRed(p) - sum[0] / n) <= 1 &&
                                         std::abs(qGreen(p) - sum[1] / n) <= 1 &&
                                         std::abs(qBlue(p) - sum[2] / n) <= 1;
                    if (!average && covered.contains(p))
                        return QStringLiteral("(%1,%2) keeps an original pixel").arg(x).arg(y);
                    if (!average || p != out.pixel(cell.topLeft()))
                        return QStringLiteral("(%1,%2) is not its block's average").arg(x).arg(y);
                }
            }
        }
    }
    // Two pixels off the box the picture is as it was.
    for (int x = 0; x < out.width(); ++x)
        for (int y : {box.top() - 3, box.bottom() + 3})
            if (out.pixel(x, y) != original.pixel(x, y))
                return QStringLiteral("(%1,%2) outside changed").arg(x).arg(y);
    return {};
}

// The chunk types of a PNG file, in order; empty when it is not one.
QStringList chunkTypes(const QByteArray& png)
{
    QStringList types;
    if (!png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return types;
    int at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        types << QString::fromLatin1(png.mid(at + 4, 4));
        at += 12 + int(length);
    }
    return types;
}

// What is wrong with an exported PNG: more than the one picture, or a
// picture that still shows what the box covers.
QString pngFault(const QByteArray& png, const QImage& original)
{
    const QStringList types = chunkTypes(png);
    if (types.isEmpty() || types.first() != QLatin1String("IHDR") ||
        types.last() != QLatin1String("IEND"))
        return QStringLiteral("not a whole PNG: ") + types.join(QLatin1Char(' '));
    // Only the picture and how to show it: no text, no thumbnails, no
    // metadata or private chunks that could hold another copy.
    const QStringList allowed{"IHDR", "PLTE", "IDAT", "IEND", "sRGB", "gAMA", "pHYs"};
    for (const QString& t : types)
        if (!allowed.contains(t))
            return QStringLiteral("chunk ") + t;
    QImage decoded;
    if (!decoded.loadFromData(png, "png"))
        return QStringLiteral("undecodable");
    return redactionFault(decoded.convertToFormat(QImage::Format_RGB32), original);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stands in for an image editor: keeps a copy of the file it was given.
QString writeEditorScript(const QString& copy)
{
    const QString path = TestEnv::root() + QStringLiteral("/keep-copy.sh");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(
        QStringLiteral("#!/bin/sh\ncp \"$1\" '%1.part' && mv '%1.part' '%1'\n").arg(copy).toUtf8());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace

class TestRedaction : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pixelatedOnEveryWayOut_data();
    void pixelatedOnEveryWayOut();
    void blocksAverageEnoughAndAreOpaque();

private:
    // Drags the box with the pixelate tool; resized: drags a smaller one and
    // then its handle.
    void drawRedaction(Screenshot& window, bool resized);
};

void TestRedaction::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    // Uploads fail at once (nothing listens), which rescues the picture.
    TestEnv::pointEndpointsAt(QStringLiteral("http://127.0.0.1:9/"));
    AppSettings::setValue(Keys::sizeTool, penSize);
}

void TestRedaction::drawRedaction(Screenshot& window, bool resized)
{
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_P);
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("bt_tool_pixelate"))->isChecked());
    MainEditor* canvas = window.editorCanvas();
    QWindow* handle = window.windowHandle();
    const auto drag = [&](const QPoint& from, const QPoint& to,
                          Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mousePress(handle, Qt::LeftButton, mods, canvas->mapTo(&window, from));
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(handle, canvas->mapTo(&window, from + (to - from) * i / 4));
        QTest::mouseRelease(handle, Qt::LeftButton, mods, canvas->mapTo(&window, to));
    };
    const QPoint end = box.bottomRight() + QPoint(1, 1);
    if (resized) {
        // A smaller box first, then its bottom-right handle dragged out
        // with Ctrl held (without, the tool would draw a new box).
        const QPoint corner = box.topLeft() + QPoint(60, 40);
        drag(box.topLeft(), corner);
        drag(corner, end, Qt::ControlModifier);
    } else {
        drag(box.topLeft(), end);
    }
    const DrawObject& r = window.document()->objects.last();
    QCOMPARE(window.document()->objects.size(), 2);
    QCOMPARE(r.kind, r.KindPixelate);
    QCOMPARE(QRect(r.left, r.top, r.width, r.height), box);
}

void TestRedaction::pixelatedOnEveryWayOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("copy") << "copy";
    QTest::newRow("resized, copy") << "resized";
    QTest::newRow("save") << "save";
    QTest::newRow("upload and rescue") << "upload";
    QTest::newRow("external editor") << "editor";
}

void TestRedaction::pixelatedOnEveryWayOut()
{
    QFETCH(QString, way);
    const QImage original = knownPicture();
    const QString source = TestEnv::root() + QStringLiteral("/known.png");
    QVERIFY(original.save(source, "png"));
    const QString handed = TestEnv::root() + QStringLiteral("/handed.png");
    QFile::remove(handed);
    AppSettings::setValue(Keys::externalEditor,
                          way == QLatin1String("editor") ? writeEditorScript(handed) : QString());
    const QString rescued = TestEnv::desktopDir() + QStringLiteral("/Zorvane/screenshot1.png");
    QFile::remove(rescued);

    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(source);
    drawRedaction(window, way == QLatin1String("resized"));
    if (QTest::currentTestFailed())
        return;

    QList<QByteArray> files;
    DialogScript dialogs;
    if (way == QLatin1String("copy") || way == QLatin1String("resized")) {
        window.findChild<QPushButton*>(QStringLiteral("bt_copy"))->click();
        files << TestEnv::clipboardData(QStringLiteral("image/png"));
    } else if (way == QLatin1String("save")) {
        const QString target = TestEnv::root() + QStringLiteral("/saved.png");
        dialogs.answer(target);
        window.findChild<QPushButton*>(QStringLiteral("bt_save"))->click();
        files << readBytes(target);
    } else if (way == QLatin1String("upload")) {
        window.findChild<QPushButton*>(QStringLiteral("bt_upload"))->click();
        // The picture is encoded beside the event loop.
        QVERIFY(TestEnv::waitFor([&] { return !app.uploads()->boxes().isEmpty(); }, 60000));
        files << readBytes(app.uploads()->boxes().at(0)->filePath());
        QVERIFY(TestEnv::waitFor([&] { return QFile::exists(rescued); }, 10000));
        files << readBytes(rescued);
    } else {
        window.findChild<QPushButton*>(QStringLiteral("bt_external_editor"))->click();
        QVERIFY(TestEnv::waitFor([&] { return QFile::exists(handed); }, 10000));
        files << readBytes(handed);
    }
    for (const QByteArray& png : files)
        QVERIFY2(pngFault(png, original).isEmpty(), qPrintable(pngFault(png, original)));
}

void TestRedaction::blocksAverageEnoughAndAreOpaque()
{
    // A box thinner than a block averages over a whole block around it; a
    // one-pixel box never shows the pixel it covers.
    const QImage original = knownPicture();
    for (const QRect& small : {QRect(100, 80, 1, 1), QRect(5, 5, 3, 40), QRect(230, 150, 10, 10)}) {
        const QImage blocks = Pixelate::blocks(original, small, 12);
        QCOMPARE(blocks.size(), small.size());
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x)
                QVERIFY(blocks.pixel(x, y) != original.pixel(small.x() + x, small.y() + y));
    }
    // Over a translucent picture the blocks are opaque all the same: laid
    // over it, nothing of it shows through.
    QImage translucent(60, 60, QImage::Format_ARGB32_Premultiplied);
    translucent.fill(QColor(200, 40, 40, 90));
    const QImage blocks = Pixelate::blocks(translucent, QRect(10, 10, 30, 30), 12);
    QCOMPARE(blocks.pixelColor(5, 5).alpha(), 255);
}

QTEST_MAIN(TestRedaction)
#include "tst_redaction.moc"
