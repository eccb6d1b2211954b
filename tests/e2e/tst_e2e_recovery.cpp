// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing lost in a crash. A region is captured and drawn on with every
// kind of annotation, cropped and given an added region;
// the program is killed with SIGKILL and started again: the editor is back
// with the picture, whose copy is the very picture copied before the kill,
// and undo starts there. A damaged recovery file does not stop the start
// and is moved aside. Each way a picture leaves (save, copy, upload, a
// close of an untouched capture, quit) takes its recovery file along.
#include "desktoppattern.h"
#include "e2esession.h"
#include "editor/projectfile.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

namespace {

unsigned mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

QString recoveryFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Zorvane/recovery");
}

// Everything the recovery folder holds, half-written copies included.
QStringList recoveryFiles()
{
    return QDir(recoveryFolder())
        .entryList({QStringLiteral("*.zorvane"), QStringLiteral("*.part")}, QDir::Files);
}

// The copies written whole. A .part is complete a moment before it takes
// its final name, so reading one would race with that rename.
QStringList finishedRecoveryFiles()
{
    return QDir(recoveryFolder()).entryList({QStringLiteral("*.zorvane")}, QDir::Files);
}

// The one recovery file, once what it holds passes holds().
bool waitForRecoveryWhere(const std::function<bool(const ProjectFile::Content&)>& holds,
                          const char* what)
{
    QStringList files;
    QString seen;
    const bool found = TestEnv::waitFor([&] {
        files = finishedRecoveryFiles();
        ProjectFile::Content content;
        if (files.size() != 1 ||
            ProjectFile::read(recoveryFolder() + QLatin1Char('/') + files.first(), &content,
                              nullptr) != ProjectFile::Failure::None)
            return false;
        seen = QStringLiteral("%1 annotations on %2x%3")
                   .arg(content.annotations.size())
                   .arg(content.base.width())
                   .arg(content.base.height());
        return holds(content);
    });
    if (!found)
        qWarning() << "waited for" << what << "- recovery files:" << files << "last:" << seen;
    return found;
}

// The one recovery file, once it holds a picture with n annotations.
bool waitForRecoveryWith(int n)
{
    return waitForRecoveryWhere(
        [n](const ProjectFile::Content& c) { return c.annotations.size() == n; }, "annotations");
}

bool waitForNoRecovery()
{
    return TestEnv::waitFor([] { return recoveryFiles().isEmpty(); });
}

} // namespace

class Recovery : public QObject {
    Q_OBJECT

    std::unique_ptr<E2eSession> s;

    // Without a cloud server: uploads go to a closed port.
    bool start()
    {
        s = std::make_unique<E2eSession>();
        s->writeSettings();
        return s->startApp();
    }

    // A region captured into the editor; canvas is where the picture shows.
    AppWindow capture(const QRect& region, QPoint* canvas = nullptr)
    {
        return s->captureRegionWithPrint(region, DesktopPattern::part(region), canvas);
    }

private slots:
    void init()
    {
        // Each case starts from nothing left behind by another.
        QDir(recoveryFolder()).removeRecursively();
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
    }

    void cleanup()
    {
        if (QTest::currentTestFailed() && s)
            s->saveArtifacts();
        s.reset();
    }

    void killedEditorComesBackWithTheSameExport()
    {
        QVERIFY(start());
        QPoint canvas;
        const QRect region(300, 250, 500, 350);
        const AppWindow editor = capture(region, &canvas);
        QVERIFY(!editor.isNull());
        // The untouched capture is kept from the start.
        QVERIFY(waitForRecoveryWith(0));

        // Arrow, line, rectangle, a blur (into the picture), a redaction
        // box, ellipse, pen, highlighter, step, text.
        const auto drawWith = [&](const QString& key, QPoint from, QPoint to) {
            s->key(key);
            s->drag(canvas + from, canvas + to);
        };
        drawWith(QStringLiteral("2"), {20, 20}, {120, 90});
        drawWith(QStringLiteral("3"), {140, 20}, {260, 100});
        drawWith(QStringLiteral("4"), {280, 20}, {380, 110});
        drawWith(QStringLiteral("6"), {390, 30}, {470, 120});
        drawWith(QStringLiteral("p"), {30, 240}, {130, 320});
        drawWith(QStringLiteral("e"), {20, 130}, {140, 220});
        drawWith(QStringLiteral("f"), {160, 140}, {260, 210});
        drawWith(QStringLiteral("h"), {150, 260}, {400, 270});
        s->key(QStringLiteral("n"));
        s->click(canvas + QPoint(300, 170));
        s->key(QStringLiteral("5"));
        s->click(canvas + QPoint(340, 150));
        s->type(QStringLiteral("kept"));
        s->key(QStringLiteral("Escape"));
        QVERIFY(waitForRecoveryWith(9));

        // A crop that keeps most of it, then a region added below.
        const QRect kept(10, 10, 480, 300);
        s->key(QStringLiteral("1"));
        s->drag(canvas + kept.topLeft(),
                canvas + kept.topLeft() + QPoint(kept.width(), kept.height()));
        QVERIFY(waitForRecoveryWhere(
            [](const ProjectFile::Content& c) {
                return c.annotations.size() == 9 && c.base.height() < 350;
            },
            "the crop"));
        const int croppedHeight = [] {
            ProjectFile::Content c;
            ProjectFile::read(recoveryFolder() + QLatin1Char('/') +
                                  finishedRecoveryFiles().value(0),
                              &c, nullptr);
            return c.base.height();
        }();
        // Copied as it is now, the cropped picture is the one a restart
        // brings back below.
        s->key(QStringLiteral("ctrl+c"));
        QVERIFY(waitForNoRecovery());
        const QImage cropped = s->waitForClipboardPicture();
        QVERIFY(!cropped.isNull());
        s->moveMouse(QPoint(1500, 900));
        s->key(QStringLiteral("7"));
        QVERIFY(!s->waitForWindow(QStringLiteral("SelectRegion")).isNull());
        s->drag(QPoint(100, 100), QPoint(600, 300));
        const AppWindow back = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(!back.isNull());
        QVERIFY(s->waitForActive(back));
        QVERIFY(waitForRecoveryWhere(
            [&](const ProjectFile::Content& c) {
                return c.annotations.size() == 9 && c.base.height() > croppedHeight + 150;
            },
            "the added region"));

        // What the user had: copied. The copy takes the file along.
        s->key(QStringLiteral("ctrl+c"));
        QVERIFY(waitForNoRecovery());
        // Undone, the picture differs from what was copied: its file comes
        // back; redone, it is the copied one again and the file goes.
        QVERIFY(s->waitForActive(back));
        s->key(QStringLiteral("ctrl+z"));
        QVERIFY(waitForRecoveryWhere(
            [&](const ProjectFile::Content& c) { return c.base.height() == croppedHeight; },
            "the undone region"));
        s->key(QStringLiteral("ctrl+y"));
        QVERIFY(waitForNoRecovery());
        s->key(QStringLiteral("ctrl+z"));
        QVERIFY(waitForRecoveryWhere(
            [&](const ProjectFile::Content& c) {
                return c.annotations.size() == 9 && c.base.height() == croppedHeight;
            },
            "the undone region again"));

        s->app().kill();
        QVERIFY(s->waitForAppExit(10000));
        QCOMPARE(s->app().exitStatus(), QProcess::CrashExit);

        QVERIFY(s->startApp());
        const AppWindow restored = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(!restored.isNull());
        QVERIFY(s->waitForActive(restored));
        // Undo starts at the recovered picture: nothing older to go back to.
        s->key(QStringLiteral("ctrl+z"));
        s->key(QStringLiteral("ctrl+c"));
        const QImage after = s->waitForClipboardPicture();
        QCOMPARE(after.size(), cropped.size());
        QCOMPARE(after, cropped);
        QVERIFY(waitForNoRecovery());
    }

    void damagedFileIsMovedAsideAndTheProgramStarts()
    {
        QVERIFY(QDir().mkpath(recoveryFolder()));
        QFile damaged(recoveryFolder() + QStringLiteral("/editor-broken.zorvane"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("PK\x03\x04 not a whole archive");
        damaged.close();

        QVERIFY(start());
        QVERIFY(TestEnv::waitFor([] {
            return QFile::exists(recoveryFolder() +
                                 QStringLiteral("/damaged/editor-broken.zorvane"));
        }));
        QVERIFY(recoveryFiles().isEmpty());
        // A capture works as ever.
        QVERIFY(!capture(QRect(400, 300, 200, 150)).isNull());
        QVERIFY(waitForRecoveryWith(0));
    }

    void leavingPictureTakesItsFileAlong_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("save") << QStringLiteral("save");
        QTest::newRow("copy") << QStringLiteral("copy");
        QTest::newRow("upload") << QStringLiteral("upload");
        QTest::newRow("quit") << QStringLiteral("quit");
    }

    void leavingPictureTakesItsFileAlong()
    {
        QFETCH(QString, way);
        QVERIFY(start());
        QPoint canvas;
        const AppWindow editor = capture(QRect(400, 300, 300, 200), &canvas);
        QVERIFY(!editor.isNull());
        // Closing asks nothing for an untouched picture.
        if (way != QLatin1String("close") && way != QLatin1String("quit")) {
            s->key(QStringLiteral("3"));
            s->drag(canvas + QPoint(20, 20), canvas + QPoint(200, 150));
            QVERIFY(waitForRecoveryWith(1));
        } else {
            QVERIFY(waitForRecoveryWith(0));
        }
        QCOMPARE(mode(recoveryFolder()), 0700u);
        QCOMPARE(mode(recoveryFolder() + QLatin1Char('/') + finishedRecoveryFiles().value(0)),
                 0600u);

        if (way == QLatin1String("save")) {
            QVERIFY(s->saveAs(QDir::homePath() + QStringLiteral("/saved/out.png")));
        } else if (way == QLatin1String("copy")) {
            s->key(QStringLiteral("ctrl+c"));
            QVERIFY(!s->waitForClipboardPicture().isNull());
        } else if (way == QLatin1String("upload")) {
            s->key(QStringLiteral("ctrl+space"));
        } else if (way == QLatin1String("close")) {
            // The frame's close button, as a user closes it.
            s->click(E2eSession::frameGeometry(editor).topRight() + QPoint(-11, 8));
            QVERIFY(s->waitForWindowGone(editor));
        } else {
            QVERIFY(s->chooseFromTrayMenu({QStringLiteral("q")}));
            QVERIFY(s->waitForAppExit(15000));
            QCOMPARE(s->app().exitCode(), 0);
        }
        QVERIFY(waitForNoRecovery());
    }
};

QTEST_MAIN(Recovery)
#include "tst_e2e_recovery.moc"
