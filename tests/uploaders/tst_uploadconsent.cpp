// SPDX-License-Identifier: GPL-3.0-or-later
// The question before an upload ("Ask before uploading") names where the
// upload goes and who can open it there, as the settings have it; the real
// box's "Don't ask again", ticked by a click and agreed to, turns the
// question off.
#include "cloud/uploadlauncher.h"
#include "core/appsettings.h"
#include "core/uploadconsent.h"
#include "testenv.h"
#include "uploaders/uploaderlist.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

// The translator is a member so that it stays installed for every test.
class TestUploadConsent : public QObject {
    Q_OBJECT
    QTranslator english;

    // Answers the next question box by a person's clicks: the check box
    // when tick, then the button.
    void answerNextBox(bool tick, QMessageBox::StandardButton button)
    {
        // `granted()` blocks in a modal box, so this timer polls every 50 ms from within that
        // box's event loop until the box is visible.
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [poll, tick, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Deleting the timer once the box is found makes it answer exactly one box.
            poll->deleteLater();
            if (tick && box->checkBox())
                QTest::mouseClick(box->checkBox(), Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
        poll->start(50);
    }

private slots:
    void initTestCase()
    {
        // The English texts' plural forms, as the program loads them.
        QVERIFY(english.load(TestEnv::binDir() + QStringLiteral("/languages/English.en.qm")));
        QCoreApplication::installTranslator(&english);
        // The question names its destination through the launcher's own lookup.
        UploadConsent::setDestinationLookup(&UploadLauncher::destinationName);
        // This host is what "to cloud.example?" in the rows refers to.
        AppSettings::setValue(Keys::apiUrl, QStringLiteral("https://cloud.example/"));
    }

    void init()
    {
        // Resets every consent-related setting and removes all custom uploaders, so no row
        // inherits another's setup.
        AppSettings::setValue(Keys::askBeforeUpload, true);
        AppSettings::setValue(Keys::uploadExpiry, QStringLiteral("0"));
        AppSettings::setValue(Keys::uploadMaxViews, 0);
        AppSettings::setValue(Keys::uploadAskPassword, false);
        for (const UploaderList::Entry& e : UploaderList::load())
            UploaderList::remove(e.id);
    }

    void questionSaysWhereAndWho_data()
    {
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<int>("views");
        QTest::addColumn<bool>("password");
        QTest::addColumn<QString>("customFor"); // "images", "files" or none
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("unsaid");
        const int picture = int(UploadConsent::Kind::Picture);
        const int file = int(UploadConsent::Kind::File);
        const QString cloud = QStringLiteral("Upload to Zorvane Cloud");
        // Expiry is in seconds as text: 86400 is expected to read "1 day" and 3600 "1 hour".
        QTest::newRow("no rules") << "0" << 0 << false << QString() << picture << cloud
                                  << QStringList{"to cloud.example?",
                                                 "Anyone with its link can open it."}
                                  << QStringList{"stops working", "time"};
        QTest::newRow("password, a day, three views")
            << "86400" << 3 << true << QString() << picture << cloud
            << QStringList{"Only those with its link and the password",
                           "The link stops working after 1 day.", "opened 3 times"}
            << QStringList{"Anyone"};
        QTest::newRow("an hour, one view")
            << "3600" << 1 << false << QString() << file << cloud
            << QStringList{"Anyone with its link", "after 1 hour.", "opened 1 time."}
            << QStringList{"password"};
        // With a custom uploader for images, the question leaves the cloud's rules to the
        // uploader, so neither "Anyone", the password nor the expiry appears.
        QTest::newRow("pictures to a custom uploader")
            << "86400" << 3 << true << "images" << picture << "Upload to Shelf"
            << QStringList{"to Shelf?", "Shelf decides who can open it"}
            << QStringList{"Anyone", "password", "1 day"};
        // An images-only uploader leaves files going to the cloud.
        QTest::newRow("files still to the cloud")
            << "0" << 0 << false << "images" << file << cloud
            << QStringList{"to cloud.example?", "Anyone with its link"} << QStringList{"Shelf"};
    }

    void questionSaysWhereAndWho()
    {
        QFETCH(QString, expiry);
        QFETCH(int, views);
        QFETCH(bool, password);
        QFETCH(QString, customFor);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, said);
        QFETCH(QStringList, unsaid);
        AppSettings::setValue(Keys::uploadExpiry, expiry);
        AppSettings::setValue(Keys::uploadMaxViews, views);
        AppSettings::setValue(Keys::uploadAskPassword, password);
        if (!customFor.isEmpty()) {
            QString error;
            // A minimal uploader definition; `parse` reports why it fails through `error`.
            const QJsonObject file{{"Name", "Shelf"},
                                   {"RequestURL", "https://shelf.example/up"},
                                   {"FileFormName", "file"},
                                   {"URL", "{json:link}"}};
            const auto shelf = UploaderFile::parse(QJsonDocument(file).toJson(), &error);
            QVERIFY2(shelf, qPrintable(error));
            // The id returned by `add` becomes the active uploader for the chosen kind.
            UploaderList::setActive(customFor == QLatin1String("images")
                                        ? UploaderList::Kind::Images
                                        : UploaderList::Kind::Files,
                                    UploaderList::add(*shelf));
        }
        const auto k = UploadConsent::Kind(kind);
        QCOMPARE(UploadConsent::title(k), title);
        const QString text = UploadConsent::question(QStringLiteral("shot.png"), 2048, k);
        // 2048 bytes is 2048 / 1024 = 2, shown as "2.00 KiB".
        QVERIFY2(text.startsWith(QStringLiteral("Upload shot.png (2.00 KiB)")), qPrintable(text));
        for (const QString& part : said)
            QVERIFY2(text.contains(part), qPrintable(part + " | " + text));
        for (const QString& part : unsaid)
            QVERIFY2(!text.contains(part), qPrintable(part + " | " + text));
    }

    // The real box: ticked and agreed, the question is not asked again;
    // ticked and declined, or agreed unticked, it stays.
    void dontAskAgain_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("asksLater");
        QTest::newRow("ticked, Yes") << true << int(QMessageBox::Yes) << true << false;
        QTest::newRow("ticked, No") << true << int(QMessageBox::No) << false << true;
        QTest::newRow("unticked, Yes") << false << int(QMessageBox::Yes) << true << true;
    }

    void dontAskAgain()
    {
        QFETCH(bool, tick);
        QFETCH(int, button);
        QFETCH(bool, granted);
        QFETCH(bool, asksLater);
        // Armed before the call because `granted()` does not return until the box is answered.
        answerNextBox(tick, QMessageBox::StandardButton(button));
        QCOMPARE(UploadConsent::granted(nullptr, QStringLiteral("shot.png"), 10), granted);
        // The setting turns off only when the box is both ticked and agreed to.
        QCOMPARE(AppSettings::value(Keys::askBeforeUpload).toBool(), asksLater);
    }
};

QTEST_MAIN(TestUploadConsent)
#include "tst_uploadconsent.moc"
