// SPDX-License-Identifier: GPL-3.0-or-later
// The user's side of sharing against a real zorvane-cloud: the question
// before an upload, the settings' expiry, view limit and link, the upload
// history after a restart, and an anonymous upload deleted from the files
// window through its delete link.
#include "app/appcomposition.h"
#include "appcloud.h"
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "cloudserverprocess.h"
#include "core/appsettings.h"
#include "core/dialogs.h"
#include "core/uploadhistory.h"
#include "core/uploadoptionsdialog.h"
#include "editor/editordocument.h"
#include "editor/screenshot.h"
#include "files/imagelabel.h"
#include "files/lastfiles.h"
#include "uploadtestutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace UploadTest;

class TestUploadSharing : public QObject {
    Q_OBJECT

    CloudServerProcess server;

    int status(const QString& link)
    {
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(link))));
        if (!TestEnv::waitFor([&] { return reply->isFinished(); }, 30000))
            return -1;
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    // The uploads the server took, from its request log.
    int uploadsReceived() { return server.requestCount("/api/upload.php"); }

    // Uploads a small picture from the editor; the link the box copied.
    QString uploadFromEditor(AppComposition& app)
    {
        Screenshot& window = *app.editor();
        QPixmap shot(160, 100);
        shot.fill(Qt::darkGreen);
        window.document()->screenImage = shot;
        if (!TestEnv::uploadFromEditor(&window))
            return QString();
        auto* box = app.uploads()->boxes().value(0);
        return box ? copiedLink(box, 60000) : QString();
    }

private slots:
    void initTestCase()
    {
        AppCloud::prepareProgram();
        QVERIFY2(AppCloud::start(server), qPrintable(server.error()));
    }

    void init()
    {
        QFile::remove(UploadHistory::path());
        AppSettings::clearLogin();
        for (const SettingKey* key : {&Keys::uploadExpiry, &Keys::uploadMaxViews, &Keys::uploadLink,
                                      &Keys::askBeforeUpload, &Keys::uploadAskPassword})
            AppSettings::setValue(*key, key->defaultValue());
    }

    void aNewInstallationAsksBeforeUploading()
    {
        {
            auto settings = AppSettings::open();
            settings->remove(Keys::askBeforeUpload.name);
            settings->remove(Keys::uuid.name);
        }
        AppComposition app;
        QVERIFY(AppSettings::value(Keys::askBeforeUpload).toBool());
        // An installation that made its choice keeps it.
        AppSettings::setValue(Keys::askBeforeUpload, false);
        AppSettings::setValue(Keys::uuid, QString());
        AppComposition again;
        QVERIFY(!AppSettings::value(Keys::askBeforeUpload).toBool());
    }

    void noMeansNothingLeaves()
    {
        AppSettings::setValue(Keys::askBeforeUpload, true);
        AppComposition app;
        const int before = uploadsReceived();
        DialogScript script;
        script.answer(int(QMessageBox::No));
        Screenshot& window = *app.editor();
        QPixmap shot(160, 100);
        shot.fill(Qt::darkRed);
        window.document()->screenImage = shot;
        window.show();
        QVERIFY(TestEnv::uploadFromEditor(&window));
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().at(0).text.contains(QUrl(server.baseUrl()).host()));
        QVERIFY(app.uploads()->boxes().isEmpty());
        // The picture stays in the editor, ready for another choice.
        QVERIFY(!window.document()->screenImage.isNull());
        QVERIFY(window.isVisible());
        // Nothing can be awaited for an upload that must not come: give one
        // that left by mistake the time a real one takes here (well under a
        // second on loopback) before counting.
        QTest::qWait(2000);
        QCOMPARE(uploadsReceived(), before);
        // Yes sends it.
        script.answer(int(QMessageBox::Yes));
        QVERIFY(TestEnv::uploadFromEditor(&window));
        auto* box = app.uploads()->boxes().value(0);
        QVERIFY(box);
        QPointer<UploadProgress> guard(box);
        QVERIFY(waitForReplyHandled(guard, 60000));
        QCOMPARE(uploadsReceived(), before + 1);
    }

    void theSettingsRulesReachTheCloudAndTheHistory()
    {
        AppSettings::setValue(Keys::uploadExpiry, "3600");
        AppSettings::setValue(Keys::uploadMaxViews, 2);
        AppSettings::setValue(Keys::uploadLink, "share");
        AppComposition app;
        DialogScript script;
        const QString copied = uploadFromEditor(app);
        QVERIFY2(script.asked().isEmpty(), qPrintable(script.asked().value(0).text));
        QVERIFY2(copied.startsWith(server.baseUrl() + "s/"), qPrintable(copied));

        const QVector<UploadHistory::Entry> history = UploadHistory::load();
        QCOMPARE(history.size(), 1);
        const UploadHistory::Entry& e = history.at(0);
        QCOMPARE(e.shareLink, copied);
        QCOMPARE(e.maxViews, 2);
        QVERIFY(qAbs(e.expires - QDateTime::currentSecsSinceEpoch() - 3600) <= 5);
        QVERIFY(e.deleteLink.startsWith(server.baseUrl() + "d/"));
        QCOMPARE(QFile::permissions(UploadHistory::path()) & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        // The cloud holds the file to the rule.
        QCOMPARE(status(e.link), 200);
        QCOMPARE(status(e.link), 200);
        QCOMPARE(status(e.link), 410);
    }

    void aPasswordAskedForOneUploadGuardsIt()
    {
        AppSettings::setValue(Keys::uploadAskPassword, true);
        AppComposition app;
        DialogScript script;
        script.answer(QStringLiteral("open sesame"));
        const QString link = uploadFromEditor(app);
        AppSettings::setValue(Keys::uploadAskPassword, false);
        QCOMPARE(script.asked().size(), 1);
        QVERIFY2(link.startsWith(server.baseUrl() + "f/"), qPrintable(link));
        QCOMPARE(status(link), 401);
        const UploadHistory::Entry uploaded = UploadHistory::load().value(0);
        QVERIFY(uploaded.isProtected);
        // Its card on this device shows its thumbnail, through the key the
        // upload's answer gave to its owner.
        {
            QNetworkAccessManager network;
            LastFiles files(&network);
            files.showSource(LastFiles::Source::Device);
            QFrame* card = files.card(uploaded.id);
            QVERIFY(card);
            auto* thumbnail = card->findChild<ImageLabel*>();
            QTRY_VERIFY_WITH_TIMEOUT(!thumbnail->picture().isNull() || thumbnail->hasNoPreview(),
                                     20000);
            QVERIFY(!thumbnail->picture().isNull());
        }
        // Nothing of it is kept on this machine.
        QFile history(UploadHistory::path());
        QVERIFY(history.open(QIODevice::ReadOnly));
        QVERIFY(!history.readAll().contains("open sesame"));
        QFile settings(AppSettings::open()->fileName());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(!settings.readAll().contains("open sesame"));
    }

    // The question itself, answered by hand: the field hides what is typed
    // until "Show password" is ticked; OK gives the password, Cancel none.
    void theQuestionMasksThePasswordUntilShown()
    {
        for (const bool accept : {true, false}) {
            QLineEdit::EchoMode masked = QLineEdit::Normal, shown = QLineEdit::Password;
            QString label;
            QTimer::singleShot(0, [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));
                auto* field = dialog->findChild<QLineEdit*>("password_field");
                label = dialog->findChild<QLabel*>("password_label")->text();
                QTest::keyClicks(field, "open sesame");
                masked = field->echoMode();
                auto* show = dialog->findChild<QCheckBox*>("password_show");
                QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(8, show->height() / 2));
                shown = field->echoMode();
                QTest::keyClick(field, accept ? Qt::Key_Return : Qt::Key_Escape);
            });
            bool ok = !accept;
            const QString answer =
                Dialogs::password(nullptr, "Password", "A password for a.png:", &ok);
            QCOMPARE(label, QStringLiteral("A password for a.png:"));
            QCOMPARE(masked, QLineEdit::Password);
            QCOMPARE(shown, QLineEdit::Normal);
            QCOMPARE(ok, accept);
            QCOMPARE(answer, accept ? QStringLiteral("open sesame") : QString());
        }
    }

    void oneUploadCanChooseItsOwnRules()
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        QPixmap shot(160, 100);
        shot.fill(Qt::darkBlue);
        window.document()->screenImage = shot;
        window.show();
        QVERIFY(QMetaObject::invokeMethod(&window, "uploadWithOptions"));
        auto* options = window.findChild<UploadOptionsDialog*>();
        QVERIFY(options);
        QVERIFY(options->isVisible());
        auto* expiry = options->findChild<QComboBox*>("upload_expiry");
        expiry->setCurrentIndex(expiry->findData("3600"));
        options->findChild<QSpinBox*>("upload_max_views")->setValue(1);
        QTest::keyClicks(options->findChild<QLineEdit*>("upload_password"), "just once");
        QTest::keyClick(options, Qt::Key_Return);
        // The picture is encoded beside the event loop.
        QVERIFY(TestEnv::waitFor([&] { return window.isEnabled(); }, 60000));
        auto* box = app.uploads()->boxes().value(0);
        QVERIFY(box);
        const QString link = copiedLink(box, 60000);
        QVERIFY2(link.startsWith(server.baseUrl() + "f/"), qPrintable(link));
        const UploadHistory::Entry e = UploadHistory::load().value(0);
        QCOMPARE(e.maxViews, 1);
        QVERIFY(e.isProtected);
        QVERIFY(qAbs(e.expires - QDateTime::currentSecsSinceEpoch() - 3600) <= 5);
        QCOMPARE(status(link), 401);
        // Only this upload: the settings are as they were.
        QCOMPARE(AppSettings::text(Keys::uploadExpiry), QStringLiteral("0"));
        QCOMPARE(AppSettings::value(Keys::uploadMaxViews).toInt(), 0);
    }

    void anAnonymousUploadIsDeletedFromTheFilesWindow()
    {
        AppComposition app;
        DialogScript script;
        const QString link = uploadFromEditor(app);
        QVERIFY2(link.startsWith(server.baseUrl() + "f/"), qPrintable(link));
        const QString id = UploadHistory::load().value(0).id;
        QVERIFY(!id.isEmpty());

        // As after a restart: a new window reads the history from disk.
        QNetworkAccessManager network;
        LastFiles files(&network);
        files.showSource(LastFiles::Source::Device);
        QVERIFY(files.card(id));
        QCOMPARE(files.listedFiles(), 1);
        script.answer(int(QMessageBox::Yes));
        files.bt_remove_click(id);
        QVERIFY(!files.card(id));
        QTRY_VERIFY_WITH_TIMEOUT(UploadHistory::load().isEmpty(), 20000);
        QCOMPARE(status(link), 410);
    }

    // Boxes from the recorder, the editor and "Send any file" at once stand
    // one above the other, never on top of each other; a place a finished
    // box left is taken again.
    void uploadBoxesNeverCoverEachOther()
    {
        AppSettings::setValue(Keys::askBeforeUpload, false);
        AppComposition app;
        UploadLauncher* uploads = app.uploads();
        QTemporaryDir folder;
        const auto write = [&](const QString& name) {
            QFile f(folder.filePath(name));
            f.open(QIODevice::WriteOnly);
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            picture.save(&f, "PNG");
            return f.fileName();
        };
        QObject recorder;
        bool videoDone = false;
        QList<QPointer<UploadProgress>> boxes;
        boxes << uploads->uploadVideo(write("clip.png"), &recorder, [&] { videoDone = true; });
        boxes << uploads->uploadScreenshot(write("shot.png"));
        uploads->sendFile(write("file.png"));
        boxes << uploads->boxes().last();
        QSet<int> tops;
        for (const auto& box : boxes)
            tops << box->y();
        QCOMPARE(tops.size(), 3);
        const int bottom = QGuiApplication::primaryScreen()->geometry().height() - 120;
        QCOMPARE(tops, (QSet<int>{bottom, bottom - 120, bottom - 240}));
        for (const auto& box : boxes)
            QVERIFY(waitForReplyHandled(box, 60000));
        // Once all have gone, the next one is at the bottom again.
        QTRY_VERIFY_WITH_TIMEOUT(uploads->boxes().isEmpty(), 20000);
        QVERIFY(videoDone);
        QCOMPARE(uploads->runningUploads(), 0);
        UploadProgress* next = uploads->uploadScreenshot(write("again.png"));
        QCOMPARE(next->y(), bottom);
        QVERIFY(waitForReplyHandled(next, 60000));
    }

    void cardsShowTheLimits()
    {
        UploadHistory::Entry e;
        e.id = "0123456789abcdef01234567";
        e.name = "limited.png";
        e.link = server.baseUrl() + "f/" + e.id + "/limited.png";
        e.expires = QDateTime(QDate(2030, 1, 2), QTime(3, 4)).toSecsSinceEpoch();
        e.maxViews = 3;
        QVERIFY(UploadHistory::add(e));
        QNetworkAccessManager network;
        LastFiles files(&network);
        files.showSource(LastFiles::Source::Device);
        QFrame* card = files.card(e.id);
        QVERIFY(card);
        const QString limits = card->findChild<QLabel*>("limits")->text();
        QVERIFY2(limits.contains("2030") && limits.contains("3 view"), qPrintable(limits));
        // This device knows the rule it set, not how many views are left.
        QVERIFY2(!limits.contains("left"), qPrintable(limits));
        // No such file on the server: its thumbnail never comes, and the card
        // says so instead of looking busy for ever.
        auto* thumbnail = card->findChild<ImageLabel*>();
        QVERIFY(thumbnail);
        QTRY_VERIFY_WITH_TIMEOUT(thumbnail->hasNoPreview(), 20000);
        QVERIFY(!thumbnail->movie());
        QCOMPARE(thumbnail->text(), QStringLiteral("No preview"));
    }
};

QTEST_MAIN(TestUploadSharing)
#include "tst_uploadsharing.moc"
