// SPDX-License-Identifier: GPL-3.0-or-later
// The upload box on its own against a loopback recorder: its form, the exact
// bytes it sends, progress, cancel, the fade-out and dragging.
#include "core/appsettings.h"
#include "httprecorder.h"
#include "cloud/uploadprogress.h"
#include "uploadtestutil.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QtTest>

using namespace UploadTest;

// The settings written once in initTestCase fix every query value that wireFormat expects.
class TestUploadProgress : public QObject {
    Q_OBJECT
private:
    HttpRecorder* recorder = nullptr;

    // An 8x6 PNG built in memory, used both as file content and to test recognition by content.
    static QByteArray pngBytes()
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    static QString tempDir() { return QDir::tempPath(); }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("203"));
        recorder = new HttpRecorder(this);
        TestEnv::pointEndpointsAt(recorder->baseUrl());
        // The values hold an upper-case language and characters that must be percent-encoded:
        // braces, plus, space, ampersand and equals.
        AppSettings::setValue(Keys::language, QStringLiteral("EN"));
        AppSettings::setValue(Keys::uuid, QStringLiteral("{0b1c-2d}"));
        AppSettings::setValue(Keys::token, QStringLiteral("t+k n&x=1"));
        AppSettings::setValue(Keys::userId, QStringLiteral("7"));
    }

    void init()
    {
        recorder->clear();
        recorder->setResponse({});
    }

    // Each row gives a child's object name, its geometry inside the box, its text and its style
    // sheet.
    void form_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        QTest::newRow("status") << "label_upload_progress" << QRect(8, 5, 251, 31)
                                << "Uploading file..."
                                << "color: #fff;";
        QTest::newRow("bar") << "progressBar" << QRect(7, 42, 201, 23) << ""
                             << "color: #fff;";
        QTest::newRow("hide") << "bt_close" << QRect(274, 4, 20, 20) << "_"
                              << "color: #fff;\nborder: 1px solid grey;";
        QTest::newRow("icon") << "label_done_icon" << QRect(20, 23, 35, 35) << ""
                              << "";
        QTest::newRow("done") << "label_done_text" << QRect(63, 20, 211, 45)
                              << "Done! Link copied to clipboard!"
                              << "color: #fff;";
        QTest::newRow("cancel") << "bt_cancel" << QRect(213, 42, 81, 23) << "Cancel"
                                << "color: #fff;\nborder: 1px solid grey;";
    }

    // Text is compared only for labels and buttons; the progress bar's empty text is never read.
    void form()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, style);
        UploadProgress dialog;
        auto* w = dialog.findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), geometry);
        QCOMPARE(w->styleSheet(), style);
        if (auto* label = qobject_cast<QLabel*>(w))
            QCOMPARE(label->text(), text);
        if (auto* button = qobject_cast<QPushButton*>(w))
            QCOMPARE(button->text(), text);

        // Before any reply: status and bar, no done view.
        dialog.show();
        // Before any reply, only the done icon and done text are hidden.
        const bool doneView = name == "label_done_icon" || name == "label_done_text";
        QCOMPARE(w->isVisible(), !doneView);
    }

    void formDetails()
    {
        UploadProgress dialog;
        QCOMPARE(dialog.size(), QSize(299, 71));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Form"));
        // Window opacity is kept in 8 bits.
        QVERIFY(qAbs(dialog.windowOpacity() - 0.7) < 0.01);
        QCOMPARE(dialog.styleSheet(), QStringLiteral("background-color: black;"));
        // A top-level window without a frame that stays above other windows.
        QCOMPARE(dialog.windowType(), Qt::Window);
        QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!dialog.isTemporaryScreenshot());
        auto* icon = dialog.findChild<QLabel*>("label_done_icon");
        // The ReturnByValue overload returns the label's pixmap as a copy.
        QVERIFY(!icon->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(icon->hasScaledContents());
        QCOMPARE(icon->minimumSize(), QSize(35, 35));
        QCOMPARE(icon->maximumSize(), QSize(35, 35));
        auto* close = dialog.findChild<QPushButton*>("bt_close");
        QVERIFY(close->isFlat());
        QVERIFY(!close->autoDefault());
        QCOMPARE(dialog.findChild<QLabel*>("label_done_text")->maximumHeight(), 45);
        auto* bar = dialog.findChild<QProgressBar*>("progressBar");
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->maximum(), 100);
    }

    void wireFormat_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("sentName");
        QTest::addColumn<QByteArray>("mime");
        QTest::newRow("text") << "notes.txt" << QByteArray("hello\r\nworld\n")
                              << QByteArray("notes.txt") << QByteArray("text/plain");
        QTest::newRow("png") << "pic.png" << pngBytes() << QByteArray("pic.png")
                             << QByteArray("image/png");
        // Without a telling name the content decides.
        QTest::newRow("sniffed") << "capture" << pngBytes() << QByteArray("capture")
                                 << QByteArray("image/png");
        QTest::newRow("utf-8 name")
            << QString::fromUtf8("résumé ü.txt") << QByteArray("x")
            << QString::fromUtf8("résumé ü.txt").toUtf8() << QByteArray("text/plain");
        // A quote would end the parameter early: sent as %22.
        QTest::newRow("quote") << "a\"b.txt" << QByteArray("q") << QByteArray("a%22b.txt")
                               << QByteArray("text/plain");
        QTest::newRow("empty file")
            << "empty.txt" << QByteArray() << QByteArray("empty.txt") << QByteArray("text/plain");
    }

    void wireFormat()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, sentName);
        QFETCH(QByteArray, mime);
        const QString path = tempDir() + "/wire/" + fileName;
        QVERIFY(writeFile(path, content));

        recorder->setResponse(
            {200, "application/json", "{\"success\":\"true\",\"fileurl\":\"x\"}"});
        // QPointer turns null if the box deletes itself, and deleting a null pointer does nothing,
        // so the cleanup at the end is harmless either way.
        QPointer<UploadProgress> dialog = new UploadProgress;
        dialog->uploadFile(path);
        QVERIFY(recorder->waitForRequests(1));
        const HttpRecorder::Request& r = recorder->requests().at(0);

        QCOMPARE(r.method, QByteArray("POST"));
        // Every value percent-encoded, '+' included; the language lower-cased.
        QCOMPARE(r.target, QByteArray("/api/upload.php?lang=en&ver=203&uuid=%7B0b1c-2d%7D"
                                      "&token=t%2Bk%20n%26x%3D1&user_id=7"));
        // The boundary is fixed, so expectedBody can rebuild the body byte for byte.
        QCOMPARE(r.header("Content-Type"),
                 QByteArray("multipart/form-data; boundary=5ZJM8B84EX927HX933N"));
        // Sent with a fixed Content-Length instead of chunked encoding.
        QVERIFY(r.header("Transfer-Encoding").isEmpty());
        const QByteArray expected = expectedBody(sentName, mime, content);
        QCOMPARE(r.body, expected);
        QCOMPARE(r.header("Content-Length"), QByteArray::number(expected.size()));

        QVERIFY(waitForReplyHandled(dialog));
        delete dialog;
    }

    void statusTextAndProgress()
    {
        // 3 MB so that the upload reports several steps before the server,
        // answering late, sends the link.
        const QString path = tempDir() + "/big.bin";
        QVERIFY(writeFile(path, QByteArray(3 * 1024 * 1024, 'z')));
        HttpRecorder::Response slow{200, "application/json",
                                    "{\"success\":\"true\",\"fileurl\":\"http://l/1\"}"};
        slow.delayMs = 1500;
        recorder->setResponse(slow);

        QPointer<UploadProgress> dialog = new UploadProgress;
        auto* status = dialog->findChild<QLabel*>("label_upload_progress");
        auto* bar = dialog->findChild<QProgressBar*>("progressBar");
        QList<int> values;
        // Every value the bar takes is kept, to check that it never goes backwards.
        connect(bar, &QProgressBar::valueChanged, this, [&](int v) { values << v; });
        dialog->uploadFile(path);
        QCOMPARE(status->text(), QStringLiteral("Uploading file big.bin..."));

        // All bytes sent, the link not yet there.
        QVERIFY(TestEnv::waitFor([&] { return bar->value() == 100; }));
        QCOMPARE(status->text(), QStringLiteral("Getting link..."));
        QVERIFY(!isFading(dialog));
        QVERIFY(!values.isEmpty());
        QVERIFY(std::is_sorted(values.begin(), values.end()));

        // Reports without a known total change nothing.
        QMetaObject::invokeMethod(dialog, "uploadProgress", Q_ARG(qint64, 10), Q_ARG(qint64, 0));
        QMetaObject::invokeMethod(dialog, "uploadProgress", Q_ARG(qint64, 0), Q_ARG(qint64, 0));
        QCOMPARE(bar->value(), 100);
        // 1 of 3 gives 33, not 33.33 rounded, and not a rounded-up 34.
        QMetaObject::invokeMethod(dialog, "uploadProgress", Q_ARG(qint64, 1), Q_ARG(qint64, 3));
        QCOMPARE(bar->value(), 33); // truncated

        QVERIFY(waitForReplyHandled(dialog));
        delete dialog;

        // A temporary screenshot box shows the generic text, without the file name.
        UploadProgress screenshot;
        screenshot.setTemporaryScreenshot(true);
        screenshot.uploadFile(path);
        QCOMPARE(screenshot.findChild<QLabel*>("label_upload_progress")->text(),
                 QStringLiteral("Uploading file..."));
    }

    void doneViewFadesOutAndDeletes()
    {
        const QString path = tempDir() + "/fade.txt";
        QVERIFY(writeFile(path, "fade"));
        recorder->setResponse(
            {200, "application/json", "{\"success\":\"true\",\"fileurl\":\"http://l/fade\"}"});
        QPointer<UploadProgress> dialog = new UploadProgress;
        // Counts uploadDone emissions, which must come exactly once, and only at the end of the
        // fade.
        QSignalSpy done(dialog.data(), &UploadProgress::uploadDone);
        dialog->show();
        dialog->uploadFile(path);
        QVERIFY(waitForReplyHandled(dialog));

        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("http://l/fade"));
        for (const char* hidden : {"label_upload_progress", "progressBar", "bt_cancel"})
            QVERIFY2(!dialog->findChild<QWidget*>(hidden)->isVisible(), hidden);
        QVERIFY(dialog->findChild<QWidget*>("label_done_icon")->isVisible());
        auto* doneText = dialog->findChild<QLabel*>("label_done_text");
        QVERIFY(doneText->isVisible());
        QCOMPARE(doneText->text(), QStringLiteral("Done! Link copied to clipboard!"));

        // The box fades from 0.7 to nothing over the animation's time and
        // ends only when it is gone; judged on the animation's own clock, so
        // a slow machine changes nothing.
        QPointer<QPropertyAnimation> fade = dialog->findChild<QPropertyAnimation*>();
        QVERIFY(fade);
        QCOMPARE(fade->duration(), UploadProgress::fadeMs);
        bool strayed = false;
        double opacityAtEnd = 1.0;
        connect(dialog, &UploadProgress::uploadDone, this,
                [&] { opacityAtEnd = dialog->windowOpacity(); });
        // The expected opacity falls linearly from 0.7 to 0 with the animation's time; halfway
        // through it is 0.35. A deleted animation counts as following the clock.
        auto followsTheClock = [&] {
            if (!fade)
                return true;
            const double expected = 0.7 * (1.0 - double(fade->currentTime()) / fade->duration());
            return qAbs(dialog->windowOpacity() - expected) < 0.02;
        };
        // Halfway down the fade, the box is still visible and has not yet reported done.
        QVERIFY(TestEnv::waitFor([&] { return dialog->windowOpacity() < 0.5; }, 10000));
        QVERIFY(followsTheClock());
        QVERIFY(isFading(dialog));
        QVERIFY(dialog->isVisible());
        QCOMPARE(done.count(), 0);
        // Polled until uploadDone fires. Each poll checks the opacity against the clock, and the
        // handler connected above stores the opacity at that moment.
        QVERIFY(TestEnv::waitFor(
            [&] {
                if (done.count() > 0)
                    return true;
                strayed = strayed || !followsTheClock();
                return false;
            },
            10000));
        QVERIFY(!strayed);
        QVERIFY(opacityAtEnd < 0.01);
        flushDeletes();
        // After flushDeletes, the box has deleted itself.
        QVERIFY(dialog.isNull());
        QCOMPARE(done.count(), 1);
    }

    void cancelDuringUpload_data()
    {
        QTest::addColumn<bool>("temporary");
        QTest::newRow("chosen file") << false;
        QTest::newRow("editor screenshot") << true;
    }

    void cancelDuringUpload()
    {
        QFETCH(bool, temporary);
        // Emptied first, so the rescue check cannot be passed by an earlier run.
        QDir(rescueDir()).removeRecursively();
        // In the temporary row the file is named the way the editor names its screenshots.
        const QString path = tempDir() + (temporary ? "/screenshot_AbC123.png" : "/mine.png");
        const QByteArray content = pngBytes();
        QVERIFY(writeFile(path, content));
        // The answer is held for 60 seconds, so the cancel click lands while the upload is still
        // open.
        HttpRecorder::Response never{200, "application/json", "{\"success\":\"true\"}"};
        never.delayMs = 60000;
        recorder->setResponse(never);

        DialogScript script;
        QPointer<UploadProgress> dialog = new UploadProgress;
        dialog->setTemporaryScreenshot(temporary);
        QSignalSpy done(dialog.data(), &UploadProgress::uploadDone);
        dialog->show();
        dialog->uploadFile(path);
        QVERIFY(recorder->waitForRequests(1));

        QTest::mouseClick(dialog->findChild<QPushButton*>("bt_cancel"), Qt::LeftButton);
        // The cancel click ends the box at once. Waiting 300 ms more shows that nothing emits
        // uploadDone a second time, and that cancelling asks nothing.
        QCOMPARE(done.count(), 1);
        flushDeletes();
        QVERIFY(dialog.isNull());
        QTest::qWait(300);
        QCOMPARE(done.count(), 1);
        QVERIFY(script.asked().isEmpty());

        // The user's own file is never touched; an editor screenshot, whose
        // editor is already empty, is kept on the desktop.
        if (temporary) {
            QVERIFY(!QFile::exists(path));
            // The rescued copy is named screenshot1.png and keeps the same bytes.
            QCOMPARE(readFile(rescueDir() + "/screenshot1.png"), content);
        } else {
            QCOMPARE(readFile(path), content);
            QVERIFY(!QFile::exists(rescueDir()));
        }
    }

    void unreadableFile()
    {
        DialogScript script;
        QPointer<UploadProgress> dialog = new UploadProgress;
        QSignalSpy done(dialog.data(), &UploadProgress::uploadDone);
        dialog->show();
        // The missing path yields one message with this exact text, one uploadDone and no request
        // at all.
        dialog->uploadFile("/nonexistent/dir/x.txt");
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().at(0).text,
                 QStringLiteral("Could not open file: /nonexistent/dir/x.txt"));
        // Nothing can be sent: the box ends at once and frees its place.
        QCOMPARE(done.count(), 1);
        flushDeletes();
        QVERIFY(dialog.isNull());
        QCOMPARE(recorder->requests().size(), 0);
    }

    // The box's messages carry no title of their own: the window shows the
    // program's name as the user knows it, on screen too.
    void untitledMessageShowsTheProgramName()
    {
        QString title, shownTitle;
        QTimer poll;
        // The message box blocks inside uploadFile, so a 20 ms timer reads it once it is on
        // screen. It queries xprop for the window manager's name, then rejects the box so
        // uploadFile can return.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            title = box->windowTitle();
            QProcess xprop;
            xprop.start("xprop", {"-id", QString::number(box->winId()), "_NET_WM_NAME"});
            xprop.waitForFinished(5000);
            shownTitle = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
            box->reject();
        });
        poll.start(20);
        QPointer<UploadProgress> dialog = new UploadProgress;
        dialog->show();
        dialog->uploadFile("/nonexistent/dir/y.txt");
        poll.stop();
        QCOMPARE(title, QStringLiteral("Zorvane"));
        QCOMPARE(shownTitle, QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Zorvane\""));
        delete dialog;
    }

    void hideButton()
    {
        UploadProgress dialog;
        dialog.show();
        // The "_" button only hides the box.
        QTest::mouseClick(dialog.findChild<QPushButton*>("bt_close"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }

    void dragKeepsTheGrabPointUnderTheCursor()
    {
        UploadProgress dialog;
        dialog.move(100, 100);
        dialog.show();
        // Pressed at (10, 10) inside a box placed at (100, 100).
        QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(dialog.cursor().shape(), Qt::OpenHandCursor);

        // The move events carry the left button as held and a global position mapped from the
        // box's current place. They are sent straight to the box, bypassing the window system.
        auto moveTo = [&](QPoint local) {
            QMouseEvent move(QEvent::MouseMove, local, dialog.mapToGlobal(local), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &move);
        };
        moveTo(QPoint(60, 40));
        // The cursor moved by (50, 30), so the box moves by the same amount, from (100, 100) to
        // (150, 130), keeping its size.
        QCOMPARE(dialog.pos(), QPoint(150, 130));
        QCOMPARE(dialog.size(), QSize(299, 71));
        // The grab point is under the cursor again: no further move.
        moveTo(QPoint(10, 10));
        QCOMPARE(dialog.pos(), QPoint(150, 130));

        QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);
        // Without the button held the box stays put.
        QMouseEvent hover(QEvent::MouseMove, QPointF(40, 40), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        // A move with no button held must not shift the box.
        QApplication::sendEvent(&dialog, &hover);
        QCOMPARE(dialog.pos(), QPoint(150, 130));
    }
};

QTEST_MAIN(TestUploadProgress)
#include "tst_uploadprogress.moc"
