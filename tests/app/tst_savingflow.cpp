// SPDX-License-Identifier: GPL-3.0-or-later
// Saving as people work, on a desktop with a real tray: Ctrl+S typed with
// real keys writes the picture shown straight to the folder with a notice
// naming the file, Ctrl+Shift+S still asks, and a capture set to go out
// without the editor is copied (read back with xclip), saved and uploaded
// to a zorvane-cloud on loopback (its request log) with no editor shown;
// one set to "editor+save" saves and shows the editor.
#include "app/appcomposition.h"
#include "app/trayicon.h"
#include "appcloud.h"
#include "capture/capturecontroller.h"
#include "cloudserverprocess.h"
#include "core/appsettings.h"
#include "editor/editordocument.h"
#include "editor/screenshot.h"
#include "rootbackground.h"
#include "testenv.h"
#include "trayballoon.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScreen>
#include <QtTest>

namespace {

// Bands and a diagonal: a grab shows where every pixel came from.
QImage desktopPicture(const QSize& size)
{
    // Each pixel's colour comes from its position: at (14, 10) it is rgb(14/7, 10/5, 24) = (2, 2,
    // 24). A grab that is shifted or scaled therefore fails to compare equal.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x / 7) % 256, (y / 5) % 256, (x + y) % 256));
    return image;
}

// The upload requests zorvane-cloud answered with 200.
int uploadsLogged(const CloudServerProcess& server)
{
    // Only uploads that the server answered with 200 are counted; failed attempts are not.
    return server.requestCount(QStringLiteral("/api/upload.php"), 200);
}

bool editorShown(AppComposition& app)
{
    // existingEditor can be null when no editor was ever created, and the && short-circuit keeps
    // isVisible from being called on it.
    return app.existingEditor() && app.existingEditor()->isVisible();
}

} // namespace

// One cloud server serves every test function. init gives each function, and each data row, a
// fresh save folder, so file counts always start at zero.
class TestSavingFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AppCloud::prepareProgram();
        // Started once for the whole test. If it fails, the server's error text becomes the
        // failure message.
        QVERIFY2(AppCloud::start(server), qPrintable(server.error()));
        screen = QGuiApplication::primaryScreen()->geometry().size();
        // The root window shows desktopPicture at the screen's own size, so a full-screen capture
        // must equal it pixel for pixel.
        TestEnv::setRootBackground(desktopPicture(screen));
    }

    void init()
    {
        // The counter makes folders saved-1, saved-2 and so on. init runs before every data row,
        // so rows never see each other's files.
        folder = TestEnv::root() + QStringLiteral("/saved-") + QString::number(++count);
        AppSettings::setValue(Keys::saveFolder, folder);
        // On a 1920x1080 screen the first quick save is shot-1920x1080-1.png and the next is
        // shot-1920x1080-2.png.
        AppSettings::setValue(Keys::fileNamePattern, QStringLiteral("shot-{w}x{h}-{n}"));
        AppSettings::setValue(Keys::imageFormat, QStringLiteral("png"));
        AppSettings::setValue(Keys::quickSave, true);
        AppSettings::setValue(Keys::closeAfterSave, false);
        AppSettings::setValue(Keys::afterCapture, QStringLiteral("editor"));
        AppSettings::setValue(Keys::includePointer, false);
        // Hides any notice left over from a previous function, so TrayBalloon::shows can match
        // only a notice from this one.
        if (QWidget* old = TrayBalloon::shown())
            old->hide();
    }

    void quickSaveWithRealKeys()
    {
        AppComposition app;
        QVERIFY(TestEnv::waitFor(
            [&] { return app.tray()->systemTrayIcon()->geometry().width() > 0; }, 30000));
        QSignalSpy captured(app.capture(), &CaptureController::pictureCaptured);
        app.capture()->clickCapture();
        // The signal may already have fired during clickCapture, before wait() could catch it, so
        // the count is checked first.
        QVERIFY(captured.count() > 0 || captured.wait(30000));
        const QImage picture = rgb(captured.first().first().value<QPixmap>().toImage());
        QCOMPARE(picture.size(), screen);
        Screenshot* editor = app.existingEditor();
        QVERIFY(editor);
        // xdotool sends keys to the focused window, so Ctrl+S must wait until the editor is
        // active.
        QVERIFY(TestEnv::waitFor([&] { return QApplication::activeWindow() == editor; }, 30000));

        TestEnv::runServingEvents(QStringLiteral("xdotool"), {"key", "ctrl+s"});
        const QString name = QStringLiteral("shot-%1x%2-").arg(screen.width()).arg(screen.height());
        const QString first = folder + "/" + name + "1.png";
        QVERIFY(TestEnv::waitFor([&] { return QFileInfo::exists(first); }, 30000));
        QCOMPARE(rgb(QImage(first)), picture);
        QVERIFY(TestEnv::waitFor([&] { return TrayBalloon::shows("Saved to " + first); }, 30000));
        // The editor stays as asked, and a second Ctrl+S takes the next name.
        QVERIFY(editor->isVisible());
        TestEnv::runServingEvents(QStringLiteral("xdotool"), {"key", "ctrl+s"});
        const QString second = folder + "/" + name + "2.png";
        QVERIFY(TestEnv::waitFor([&] { return QFileInfo::exists(second); }, 30000));
        QCOMPARE(rgb(QImage(second)), picture);

        // Ctrl+Shift+S asks, proposing the next name.
        {
            DialogScript dialogs;
            TestEnv::runServingEvents(QStringLiteral("xdotool"), {"key", "ctrl+shift+s"});
            QVERIFY(TestEnv::waitFor([&] { return !dialogs.asked().isEmpty(); }, 30000));
            QCOMPARE(dialogs.asked().first().kind, DialogRequest::SaveFile);
            // Two files exist, so the proposed name already carries the next number, 3.
            QCOMPARE(dialogs.asked().first().initial, folder + "/" + name + "3.png");
        }

        // Closing after a save, when chosen.
        AppSettings::setValue(Keys::closeAfterSave, true);
        // The save dialog above may have taken focus, so the editor must be active again before
        // the next key press.
        QVERIFY(TestEnv::waitFor([&] { return QApplication::activeWindow() == editor; }, 30000));
        TestEnv::runServingEvents(QStringLiteral("xdotool"), {"key", "ctrl+s"});
        QVERIFY(TestEnv::waitFor([&] { return !editor->isVisible(); }, 30000));
        QCOMPARE(rgb(QImage(folder + "/" + name + "3.png")), picture);
        // Hidden files are listed too, so any leftover temporary file would make this more than
        // three.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    void quickSaveFailuresNameTheFolder()
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        QPixmap shot(60, 40);
        shot.fill(Qt::yellow);
        window.showCapture(shot);

        // A folder nobody may write to.
        AppSettings::setValue(Keys::saveFolder, QStringLiteral("/proc/1"));
        DialogScript dialogs;
        QVERIFY(QMetaObject::invokeMethod(&window, "clickSave"));
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked().first().icon, QMessageBox::Warning);
        QVERIFY2(dialogs.asked().first().text.contains("/proc/1"),
                 qPrintable(dialogs.asked().first().text));
        QVERIFY(window.isVisible());
        // A failed save keeps the editor open and the picture loaded.
        QVERIFY(!window.document()->screenImage.isNull());

        // A name without {n} that is taken: told, the file kept.
        AppSettings::setValue(Keys::saveFolder, folder);
        // Without {n}, a second save would reuse the same name, and the taken file must not be
        // overwritten.
        AppSettings::setValue(Keys::fileNamePattern, QStringLiteral("report"));
        QVERIFY(QDir().mkpath(folder));
        QFile taken(folder + "/report.png");
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("kept");
        taken.close();
        dialogs.clear();
        QVERIFY(QMetaObject::invokeMethod(&window, "clickSave"));
        QCOMPARE(dialogs.asked().size(), 1);
        QVERIFY2(dialogs.asked().first().text.contains(folder) &&
                     dialogs.asked().first().text.contains("report.png"),
                 qPrintable(dialogs.asked().first().text));
        QVERIFY(taken.open(QIODevice::ReadOnly));
        // The file still holds "kept", so nothing was written over it.
        QCOMPARE(taken.readAll(), QByteArray("kept"));
    }

    // What each documented setting does, spelled out rather than derived
    // from the setting's own reader.
    void afterCaptureActions_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<bool>("copies");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<bool>("asksToUpload");
        QTest::addColumn<bool>("consent");
        QTest::addColumn<bool>("editor");
        QTest::newRow("copy") << "copy" << true << false << false << true << false;
        QTest::newRow("save") << "save" << false << true << false << true << false;
        QTest::newRow("upload") << "upload" << false << false << true << true << false;
        QTest::newRow("copy+save") << "copy+save" << true << true << false << true << false;
        QTest::newRow("copy+save+upload")
            << "copy+save+upload" << true << true << true << true << false;
        QTest::newRow("upload declined")
            << "save+upload" << false << true << true << false << false;
        QTest::newRow("editor+save") << "editor+save" << false << true << false << true << true;
    }

    void afterCaptureActions()
    {
        QFETCH(QString, actions);
        QFETCH(bool, copies);
        QFETCH(bool, saves);
        QFETCH(bool, asksToUpload);
        QFETCH(bool, consent);
        QFETCH(bool, editor);
        AppSettings::setValue(Keys::afterCapture, actions);
        // A new installation asks before anything leaves the machine.
        AppSettings::setValue(Keys::askBeforeUpload, true);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // The clipboard is set through the X server, so this waits for the marker before
        // capturing; the marker later shows that nothing was copied.
        QVERIFY(TestEnv::waitFor([] { return TestEnv::clipboardText() == QLatin1String("before"); },
                                 30000));
        // The server's log grows across rows, so only the change from this count is checked.
        const int uploadsBefore = uploadsLogged(server);

        AppComposition app;
        DialogScript dialogs;
        // Set before the capture, so the question is answered as soon as it is asked.
        dialogs.answer(consent ? QMessageBox::Yes : QMessageBox::No);
        QSignalSpy captured(app.capture(), &CaptureController::pictureCaptured);
        app.capture()->clickCapture();
        QVERIFY(captured.count() > 0 || captured.wait(30000));
        const QImage picture = rgb(captured.first().first().value<QPixmap>().toImage());
        QCOMPARE(picture.size(), screen);

        const bool uploads = asksToUpload && consent;
        if (uploads) {
            // After an upload the clipboard holds the link, which replaces any copied image, so
            // the image check applies only when nothing was uploaded.
            const QString prefix = server.baseUrl() + QStringLiteral("f/");
            QVERIFY(TestEnv::waitFor([&] { return TestEnv::clipboardText().startsWith(prefix); },
                                     60000));
            QVERIFY(TestEnv::waitFor([&] { return uploadsLogged(server) == uploadsBefore + 1; },
                                     30000));
        } else if (copies) {
            QVERIFY(TestEnv::waitFor(
                [&] {
                    // The copied picture is read back as PNG data from the clipboard and compared
                    // pixel for pixel with the capture.
                    return rgb(QImage::fromData(TestEnv::clipboardData(QStringLiteral("image/png")),
                                                "PNG")) == picture;
                },
                30000));
        }
        if (asksToUpload) {
            QCOMPARE(dialogs.asked().size(), 1);
            QCOMPARE(dialogs.asked().first().kind, DialogRequest::Message);
            QVERIFY2(dialogs.asked().first().icon == QMessageBox::Question,
                     qPrintable(dialogs.asked().first().text));
        } else {
            QCOMPARE(dialogs.asked().size(), 0);
        }
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        if (saves) {
            QCOMPARE(files.size(), 1);
            QCOMPARE(rgb(QImage(folder + "/" + files.first())), picture);
            QVERIFY(TestEnv::waitFor(
                [&] { return TrayBalloon::shows("Saved to " + folder + "/" + files.first()); },
                30000));
        } else {
            QCOMPARE(files.size(), 0);
        }
        if (!uploads) {
            // Gives a late upload half a second to show up before the log is checked for no
            // change.
            QTest::qWait(500);
            QCOMPARE(uploadsLogged(server), uploadsBefore);
            // When nothing was copied or uploaded, the marker text must still be on the clipboard.
            if (!copies)
                QCOMPARE(TestEnv::clipboardText(), QStringLiteral("before"));
        }
        // Only rows whose actions include "editor" may leave the editor visible.
        QCOMPARE(editorShown(app), editor);
    }

private:
    // Started in initTestCase and shared by every test function.
    CloudServerProcess server;
    QSize screen;
    QString folder;
    // Only ever increases, so each folder name is used once per run.
    int count = 0;
};

QTEST_MAIN(TestSavingFlow)
#include "tst_savingflow.moc"
