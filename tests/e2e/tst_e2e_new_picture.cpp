// SPDX-License-Identifier: GPL-3.0-or-later
// A new picture while the editor holds unsaved work: a region is captured
// and drawn on, then Ctrl+Print, "zorvane open PICTURE" or "zorvane open
// PROJECT" brings another picture. The editor shows exactly the new one
// (its copy is the file's pixels, nothing stacked below the old picture),
// the earlier picture is in the history with its annotation editable, and
// the recovery copy follows the picture on the screen.
#include "core/capturehistory.h"
#include "desktoppattern.h"
#include "e2escenario.h"
#include "editor/editordocument.h"
#include "editor/projectfile.h"
#include "testenv.h"

#include <QDir>
#include <QtTest>

namespace {

QString recoveryFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Zorvane/recovery");
}

// What the one finished recovery copy holds: its picture's size and its
// number of annotations; an invalid size when there is not exactly one.
QPair<QSize, int> recovered()
{
    const QStringList files =
        QDir(recoveryFolder()).entryList({QStringLiteral("*.zorvane")}, QDir::Files);
    ProjectFile::Content content;
    if (files.size() != 1 || ProjectFile::read(recoveryFolder() + QLatin1Char('/') + files.first(),
                                               &content, nullptr) != ProjectFile::Failure::None)
        return {QSize(), 0};
    return {content.base.size(), int(content.annotations.size())};
}

} // namespace

class NewPicture : public E2eScenario {
    Q_OBJECT

    // Runs "zorvane open path" beside the running program.
    bool openWithCommand(const QString& path)
    {
        int status = -1;
        E2eSession::run(TestEnv::binDir() + QStringLiteral("/zorvane"),
                        {QStringLiteral("open"), path}, &status);
        return status == 0;
    }

private slots:
    void init()
    {
        // Nothing of another case: a picture recovered at the start would
        // be in the editor already.
        QDir(recoveryFolder()).removeRecursively();
        QDir(CaptureHistory::folder()).removeRecursively();
        E2eScenario::init();
    }

    void newPictureKeepsTheEditedOne_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("full-screen capture") << QStringLiteral("capture");
        QTest::newRow("open a picture") << QStringLiteral("picture");
        QTest::newRow("open a project") << QStringLiteral("project");
    }

    void newPictureKeepsTheEditedOne()
    {
        QFETCH(QString, way);
        const QSize screen(1920, 1080);
        DesktopPattern::showOnRoot(DesktopPattern::make(screen));
        s->moveMouse(QPoint(1500, 900));

        s->key(QStringLiteral("Print"));
        QVERIFY(!s->waitForWindow(QStringLiteral("SelectRegion")).isNull());
        const QRect region(300, 250, 500, 350);
        s->drag(region.topLeft(), region.bottomRight());
        const AppWindow editor = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(!editor.isNull());
        QVERIFY(s->waitForActive(editor));
        QPoint canvas;
        QVERIFY(TestEnv::waitFor([&] {
            canvas = E2eSession::findImage(s->grabDisplay(), editor.geometry,
                                           DesktopPattern::part(region));
            return !canvas.isNull();
        }));
        s->key(QStringLiteral("3"));
        s->drag(canvas + QPoint(40, 40), canvas + QPoint(300, 200));

        // A picture unlike any part of the desktop, for the files.
        QImage picture = DesktopPattern::part(QRect(900, 500, 320, 240));
        picture.invertPixels();
        const QString folder = QDir::homePath() + QStringLiteral("/pictures");
        QVERIFY(QDir().mkpath(folder));

        QImage expected;
        if (way == QLatin1String("capture")) {
            s->moveMouse(QPoint(1500, 900));
            s->key(QStringLiteral("ctrl+Print"));
            // The whole screen: the editor as wide as it is let be.
            const AppWindow shown = s->waitForWindow([](const AppWindow& w) {
                return w.name == QLatin1String("Zorvane") && w.geometry.width() > 1000;
            });
            QVERIFY(!shown.isNull());
            QVERIFY(s->waitForActive(shown));
        } else {
            expected = picture;
            QString path = folder + QStringLiteral("/opened.png");
            QVERIFY(picture.save(path, "PNG"));
            if (way == QLatin1String("project")) {
                EditorDocument document;
                ProjectFile::Content content;
                content.base = QPixmap::fromImage(picture);
                ProjectFile::restore(document, content);
                path = folder + QStringLiteral("/opened.zorvane");
                QString error;
                QVERIFY2(ProjectFile::save(document, path, &error), qPrintable(error));
            }
            QVERIFY(openWithCommand(path));
            QVERIFY(TestEnv::waitFor(
                [&] {
                    const AppWindow shown = s->waitForWindow(QStringLiteral("Zorvane"), 1000);
                    return !shown.isNull() &&
                           !E2eSession::findImage(s->grabDisplay(), shown.geometry, picture)
                                .isNull();
                },
                15000));
            QVERIFY(s->waitForActive(s->waitForWindow(QStringLiteral("Zorvane"))));
        }

        // The earlier picture, kept unsaved with its line, opens editable.
        const QVector<CaptureHistory::Record> records = CaptureHistory::load();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().destinations, QStringList{QStringLiteral("kept")});
        QCOMPARE(records.first().size, region.size());
        ProjectFile::Content kept;
        QString error;
        QCOMPARE(ProjectFile::read(records.first().projectPath(), &kept, &error),
                 ProjectFile::Failure::None);
        QCOMPARE(kept.base.size(), region.size());
        QCOMPARE(kept.annotations.size(), 1);
        const DrawObject& line = kept.annotations.first();
        QCOMPARE(line.kind, line.KindLine);

        // The recovery copy is the new picture's (until it is copied below);
        // an opened project is on disk already and needs none.
        if (way == QLatin1String("project")) {
            QVERIFY(TestEnv::waitFor([] {
                return QDir(recoveryFolder())
                    .entryList({QStringLiteral("*.zorvane")}, QDir::Files)
                    .isEmpty();
            }));
        } else {
            const QSize size = way == QLatin1String("capture") ? screen : picture.size();
            QPair<QSize, int> last;
            const bool followed = TestEnv::waitFor([&] {
                last = recovered();
                return last == qMakePair(size, 0);
            });
            QVERIFY2(followed, qPrintable(QStringLiteral("recovery copy: %1x%2, %3 annotations")
                                              .arg(last.first.width())
                                              .arg(last.first.height())
                                              .arg(last.second)));
        }

        s->key(QStringLiteral("ctrl+c"));
        const QImage copied = s->waitForClipboardPicture();
        QVERIFY(!copied.isNull());
        if (way == QLatin1String("capture")) {
            QCOMPARE(copied.size(), screen);
            // Away from the pointer: the desktop as it is.
            const QRect sample(100, 150, 400, 300);
            QCOMPARE(copied.copy(sample), DesktopPattern::part(sample));
        } else {
            if (copied != expected) {
                E2eSession::keepPicture(QStringLiteral("copied"), copied);
                E2eSession::keepPicture(QStringLiteral("expected"), expected);
            }
            QCOMPARE(copied.size(), expected.size());
            QCOMPARE(copied, expected);
        }
    }
};

QTEST_MAIN(NewPicture)
#include "tst_e2e_new_picture.moc"
