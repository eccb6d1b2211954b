// SPDX-License-Identifier: GPL-3.0-or-later
// Custom uploaders from the user's side: the Sharing tab imports uploader
// files (Import... and dropped files), refuses the ones it cannot use,
// chooses a destination for images and one for files, and removes them;
// and a picture goes to zorvane-cloud through the uploader file the
// server's own account page hands out, until the key is revoked; "Send any
// file" goes through the uploader chosen for files.
#include "../cloud/uploadtestutil.h"
#include "app/appcomposition.h"
#include "appcloud.h"
#include "cloud/uploadlauncher.h"
#include "cloudserverprocess.h"
#include "core/appsettings.h"
#include "core/uploadhistory.h"
#include "settings/settings.h"
#include "uploaders/uploaderlist.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QtTest>

using namespace UploadTest;

// Runs against one real cloud server process, started once. Imported uploaders, the chosen
// destinations and the account's key carry over from one test to the next, so the tests rely on
// their order.
class TestUploadersCloud : public QObject {
    Q_OBJECT
private:
    // Started in initTestCase and shared by every test.
    CloudServerProcess server;
    // Serves both the test's own requests and each Settings window.
    QNetworkAccessManager network;

    // The account page's form as a browser posts it.
    QNetworkReply* postAccount(const QByteArray& action, const QByteArray& password)
    {
        // Posts to the account page of the server. action picks what the page does: "sxcu" hands
        // out the uploader file and "revoke" ends the key.
        QNetworkRequest request(QUrl(server.baseUrl() + "users/account/"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // Email and password go in unencoded, so the passwords used must hold no characters that
        // need encoding.
        QNetworkReply* reply = network.post(
            request, "email=ann%40example.com&password=" + password + "&action=" + action);
        // Waits up to 60 seconds. The caller owns the returned reply and wraps it in a unique_ptr.
        TestEnv::waitFor([&] { return reply->isFinished(); }, 60000);
        return reply;
    }

    // Plays a drag and drop of one local file onto window at (20, 20). Returns false if the window
    // refuses the enter event, and true only if the drop is accepted too.
    static bool dropOn(QWidget* window, const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        // A drop is sent only after an accepted enter, as a real drag behaves.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        return drop.isAccepted();
    }

private slots:
    void initTestCase()
    {
        AppCloud::prepareProgram();
        QVERIFY2(AppCloud::start(server), qPrintable(server.error()));
        // Creates the account every later test uses; exit code 0 means the command succeeded.
        QCOMPARE(server.command({"user", "add", "ann@example.com", "annpassword"}).exitCode, 0);
    }

    void theSharingTabManagesDestinations()
    {
        const QString fixtures = TestEnv::sourceDir() + "/tests/uploaders/sxcu/";
        // Copied to temp under this name, because the list entry is named after the file.
        const QString good = QDir::tempPath() + "/Pictures.sxcu";
        QVERIFY(QFile::copy(fixtures + "Pictures.sxcu", good));
        const QString bad = QDir::tempPath() + "/shortener.sxcu";
        QVERIFY(QFile::copy(fixtures + "shortener.sxcu", bad));

        Settings window(&network);
        window.setCurrentTab(Settings::SharingTab);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = window.findChild<QListWidget*>("uploader_list");
        auto* images = window.findChild<QComboBox*>("image_uploader");
        auto* files = window.findChild<QComboBox*>("file_uploader");
        auto* importButton = window.findChild<QPushButton*>("uploader_import");
        auto* removeButton = window.findChild<QPushButton*>("uploader_remove");
        QVERIFY(list && images && files && importButton && removeButton);
        // At the start only the built-in cloud entry is listed, and it cannot be removed.
        QCOMPARE(list->count(), 1);
        QCOMPARE(images->currentText(), QString("zorvane-cloud"));
        QVERIFY(!removeButton->isEnabled());

        DialogScript script;
        // The next file dialog returns good, standing in for the user's choice.
        script.answer(good);
        QTest::mouseClick(importButton, Qt::LeftButton);
        // Import opens exactly one open-file dialog.
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().first().kind, DialogRequest::OpenFile);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QString("Pictures")); // named after the file
        // Stored with its secret in the owner-only settings file, like the token.
        QFile conf(AppSettings::open()->fileName());
        QVERIFY(conf.open(QIODevice::ReadOnly));
        QVERIFY(conf.readAll().contains("Bearer abc"));
        // No read bit may be set for group or others.
        QCOMPARE(conf.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        script.clear();
        // A dropped file goes through the same checks as an imported one; a refused file gives one
        // message and adds nothing.
        QVERIFY(dropOn(&window, bad));
        QCOMPARE(script.asked().size(), 1);
        const QString refusal = script.asked().first().text;
        QVERIFY2(refusal.startsWith("shortener.sxcu cannot be used:"), qPrintable(refusal));
        for (const char* reason : {"RequestMethod \"GET\"", "{input}", "Body \"None\""})
            QVERIFY2(refusal.contains(reason), qPrintable(refusal));
        QCOMPARE(list->count(), 2);
        script.clear();
        QVERIFY(dropOn(&window, good)); // the same file twice is two destinations
        QCOMPARE(list->count(), 3);
        QVERIFY(script.asked().isEmpty());

        // Images to the first custom one, files stay with zorvane-cloud.
        images->setFocus();
        // Down moves from the built-in entry at index 0 to the first custom one, and the stored
        // choice is that item's data.
        QTest::keyClick(images, Qt::Key_Down);
        QCOMPARE(images->currentIndex(), 1);
        const QString chosen = UploaderList::active(UploaderList::Kind::Images);
        QCOMPARE(chosen, images->currentData().toString());
        // An empty choice means the built-in cloud entry.
        QCOMPARE(UploaderList::active(UploaderList::Kind::Files), QString());

        // Row 1 is the destination chosen for images, so removing it also clears that choice, and
        // the combo falls back to the built-in entry.
        list->setCurrentRow(1);
        QVERIFY(removeButton->isEnabled());
        QTest::mouseClick(removeButton, Qt::LeftButton);
        QCOMPARE(list->count(), 2);
        QCOMPARE(UploaderList::active(UploaderList::Kind::Images), QString());
        QCOMPARE(images->currentText(), QString("zorvane-cloud"));
        list->setCurrentRow(0);
        QVERIFY(!removeButton->isEnabled()); // zorvane-cloud stays
        // The remaining custom uploader is removed through UploaderList directly, leaving the
        // stored list empty for the next test.
        UploaderList::remove(UploaderList::load().first().id);
        QVERIFY(UploaderList::load().isEmpty());
    }

    void aPictureGoesToTheCloudThroughItsOwnUploaderFile()
    {
        // A wrong password gets the page's error text instead of a file.
        std::unique_ptr<QNetworkReply> wrong(postAccount("sxcu", "not-it"));
        QVERIFY(wrong->readAll().contains("Wrong e-mail or password."));
        std::unique_ptr<QNetworkReply> download(postAccount("sxcu", "annpassword"));
        QCOMPARE(download->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // The uploader file arrives as a download, named in Content-Disposition.
        QVERIFY(download->rawHeader("Content-Disposition").contains("zorvane-cloud.sxcu"));
        const QString sxcu = QDir::tempPath() + "/zorvane-cloud.sxcu";
        QVERIFY(writeFile(sxcu, download->readAll()));

        // Imported and chosen as the user does it.
        {
            // The window lives only in this block, so it is closed before the app starts
            // uploading.
            Settings window(&network);
            window.setCurrentTab(Settings::SharingTab);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(dropOn(&window, sxcu));
            auto* images = window.findChild<QComboBox*>("image_uploader");
            images->setFocus();
            QTest::keyClick(images, Qt::Key_Down);
            // The imported entry's name includes the server's loopback host and port.
            QVERIFY(images->currentText().startsWith("zorvane-cloud (127.0.0.1:"));
        }

        AppComposition app;
        const QString picture = QDir::tempPath() + "/screenshot_42.png";
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(picture));
        const QByteArray sent = readFile(picture);
        DialogScript script;
        // With the imported destination chosen for images, a screenshot goes through that uploader
        // file.
        UploadProgress* box = app.uploads()->uploadScreenshot(picture);
        const QString link = copiedLink(box);
        QVERIFY2(link.startsWith(server.baseUrl() + "f/"), qPrintable(link));
        QVERIFY2(script.asked().isEmpty(), qPrintable(script.asked().value(0).text));

        std::unique_ptr<QNetworkReply> served(network.get(QNetworkRequest(QUrl(link))));
        QVERIFY(TestEnv::waitFor([&] { return served->isFinished(); }, 30000));
        // The served bytes must equal the file as it was on disk before the upload.
        QCOMPARE(served->readAll(), sent);
        const UploadHistory::Entry entry = UploadHistory::load().value(0);
        QCOMPARE(entry.link, link);
        // Thumbnail and delete links come from the same answer and live under t/ and d/ of the
        // same server.
        QVERIFY2(entry.thumbnail.startsWith(server.baseUrl() + "t/"), qPrintable(entry.thumbnail));
        QVERIFY2(entry.deleteLink.startsWith(server.baseUrl() + "d/"),
                 qPrintable(entry.deleteLink));
        // Stored for the account whose key it was.
        const QJsonObject login = server.login("ann@example.com", "annpassword",
                                               "{00000000-0000-0000-0000-00000000000a}");
        // A fresh login token for the same account lists that account's latest files.
        std::unique_ptr<QNetworkReply> list(network.get(QNetworkRequest(QUrl(
            server.baseUrl() + "api/get_last_user_files.php?token=" +
            login.value("token").toString() + "&user_id=" + login.value("user_id").toString()))));
        QVERIFY(TestEnv::waitFor([&] { return list->isFinished(); }, 30000));
        // section('/', -2, -2) takes the link's next-to-last path segment, giving "b" from
        // "a/b/c"; the account's list must contain it.
        QVERIFY(list->readAll().contains(entry.link.section('/', -2, -2).toUtf8()));

        // Revoked: the next picture is refused with the server's reason and rescued.
        std::unique_ptr<QNetworkReply> revoke(postAccount("revoke", "annpassword"));
        QVERIFY(revoke->readAll().contains("The upload key was revoked"));
        QVERIFY(image.save(picture));
        // The destination is unchanged but now holds the revoked key.
        box = app.uploads()->uploadScreenshot(picture);
        QPointer<UploadProgress> guard(box);
        QVERIFY(waitForReplyHandled(guard, 60000));
        // One dialog is expected: the error, naming both the server's reason and the rescue
        // folder.
        QCOMPARE(script.asked().size(), 1);
        const QString message = script.asked().first().text;
        QVERIFY2(message.contains("The upload key is missing or no longer valid"),
                 qPrintable(message));
        QVERIFY2(message.startsWith("Uploading error!\nFile save") &&
                     message.contains("Desktop/Zorvane"),
                 qPrintable(message));
        // The refused screenshot is rescued as screenshot1.png.
        QVERIFY(QFile::exists(rescueDir() + "/screenshot1.png"));
    }

    // "Send any file" goes to the uploader chosen for files, not to the one
    // for pictures.
    void anyFileGoesThroughTheFileUploader()
    {
        // A fresh download is needed because the previous file's key was revoked; this one carries
        // a new, live key.
        std::unique_ptr<QNetworkReply> download(postAccount("sxcu", "annpassword"));
        QCOMPARE(download->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        const QString sxcu = QDir::tempPath() + "/files.sxcu";
        QVERIFY(writeFile(sxcu, download->readAll()));
        {
            Settings window(&network);
            window.setCurrentTab(Settings::SharingTab);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(dropOn(&window, sxcu));
            auto* files = window.findChild<QComboBox*>("file_uploader");
            files->setFocus();
            // End selects the last entry, which is the import just dropped.
            QTest::keyClick(files, Qt::Key_End);
            // The newest import, whose key is the live one.
            QCOMPARE(files->currentIndex(), files->count() - 1);
            QVERIFY(files->currentText().startsWith("zorvane-cloud (127.0.0.1:"));
        }
        // Pictures keep their own destination (the one with the revoked key).
        const QString chosen = UploaderList::active(UploaderList::Kind::Files);
        QVERIFY(!chosen.isEmpty());
        // Files and images now point at different imports.
        QVERIFY(UploaderList::active(UploaderList::Kind::Images) != chosen);

        AppComposition app;
        DialogScript script;
        const QString path = QDir::tempPath() + "/notes.txt";
        const QByteArray sent = "notes sent through the file uploader\n";
        QVERIFY(writeFile(path, sent));
        // The next file dialog returns path, as if the user had picked it.
        script.answer(path);
        app.uploads()->sendAnyFile();
        // The box started by sendAnyFile is the first one the launcher holds.
        UploadProgress* box = app.uploads()->boxes().value(0);
        QVERIFY(box);
        const QString link = copiedLink(box);
        QVERIFY2(link.startsWith(server.baseUrl() + "f/"), qPrintable(link));
        std::unique_ptr<QNetworkReply> served(network.get(QNetworkRequest(QUrl(link))));
        QVERIFY(TestEnv::waitFor([&] { return served->isFinished(); }, 30000));
        QCOMPARE(served->readAll(), sent);
        // It went with the key in the uploader file: the request log shows
        // the key's route, and the file is the account's.
        QFile log(server.dataDir() + "/requests.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The key route in the server's request log shows that the upload used the key from the
        // uploader file.
        QVERIFY(log.readAll().contains("/api/keyupload.php"));
        const QJsonObject login = server.login("ann@example.com", "annpassword",
                                               "{00000000-0000-0000-0000-00000000000b}");
        std::unique_ptr<QNetworkReply> list(network.get(QNetworkRequest(QUrl(
            server.baseUrl() + "api/get_last_user_files.php?token=" +
            login.value("token").toString() + "&user_id=" + login.value("user_id").toString()))));
        QVERIFY(TestEnv::waitFor([&] { return list->isFinished(); }, 30000));
        // The link's next-to-last segment must appear among the account's latest files.
        QVERIFY(list->readAll().contains(link.section('/', -2, -2).toUtf8()));
    }
};

QTEST_MAIN(TestUploadersCloud)
#include "tst_uploaderscloud.moc"
