// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window's Account tab against a real zorvane-cloud: signing in
// with a password and through the social stand-in (the browser stand-in
// fetches the code, the test types it into the prompt), the account as the
// server describes it, and signing out.
#include "account/loginform.h"
#include "accounttestutil.h"
#include "core/appsettings.h"
#include "httprecorder.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace AccountTest;

class TestAccountTab : public QObject {
    Q_OBJECT
private:
    // One server for every test, started in initTestCase.
    Cloud cloud;
    // Created in initTestCase and deleted in cleanupTestCase.
    FakeBrowser* browser = nullptr;
    QNetworkAccessManager network;

    template <typename T> static T* child(QWidget* window, const char* name)
    {
        // Looks the child up by object name; callers dereference the result, so a missing name
        // ends the test with a crash.
        return window->findChild<T*>(QLatin1String(name));
    }
    static QString text(QWidget* window, const char* label)
    {
        return child<QLabel>(window, label)->text();
    }
    // Shown or hidden by the window, whichever tab is current.
    static bool shown(Settings* window, const char* button)
    {
        // isHidden rather than isVisible, so the answer holds while the tab is not current or the
        // window not shown.
        return !child<QPushButton>(window, button)->isHidden();
    }
    static bool looksSignedOut(Settings* window)
    {
        // Compares exact English texts, which holds because startSignedOut sets the language to
        // "en".
        return text(window, "user_name") == QLatin1String("You are not logined") &&
               text(window, "user_info") ==
                   QLatin1String("To take full advantage of the program, please log in.") &&
               shown(window, "bt_login") && shown(window, "bt_register") &&
               !shown(window, "bt_logout");
    }
    static bool looksSignedIn(Settings* window, const QString& name)
    {
        return text(window, "user_name") == name && !shown(window, "bt_login") &&
               !shown(window, "bt_register") && shown(window, "bt_logout");
    }
    // Opens the sign-in window from the account tab.
    static LoginForm* openLogin(Settings* window)
    {
        QTest::mouseClick(child<QPushButton>(window, "bt_login"), Qt::LeftButton);
        // nullptr when no form came up or it never became active.
        LoginForm* form = window->loginForm();
        if (form && !QTest::qWaitForWindowActive(form))
            return nullptr;
        return form;
    }

private slots:
    void initTestCase()
    {
        prepareProgram();
        browser = new FakeBrowser;
        // The test run stops here, with the server's reason, if it cannot start.
        QVERIFY2(cloud.start(), qPrintable(cloud.error()));
        QVERIFY2(cloud.addUser("ann@example.com", "secret1", "Ann"), qPrintable(cloud.error()));
        QVERIFY2(cloud.addUser("bob@example.com", "secret2", "Bob"), qPrintable(cloud.error()));
    }

    void cleanupTestCase() { delete browser; }

    void init()
    {
        startSignedOut();
        browser->clear();
    }

    // Sign in with a password, see the account as the server counts it,
    // sign out: the server is told and "0" is stored thrice; the next
    // reload with token "0" shows the signed-out look.
    void passwordSignInAndOut()
    {
        Settings window(&network);
        window.show();
        window.setCurrentTab(Settings::AccountTab);
        QVERIFY(looksSignedOut(&window));
        // The clipboard option is disabled and carries the note while signed out, enabled with no
        // text while signed in.
        auto* watch = child<QCheckBox>(&window, "watch_clipboard");
        const QString note = QStringLiteral("Works only to registered users");
        QVERIFY(!watch->isEnabled());
        QCOMPARE(watch->text(), note);

        LoginForm* form = openLogin(&window);
        QVERIFY(form);
        QTest::keyClicks(child<QLineEdit>(form, "edit_email"), "ann@example.com");
        QTest::keyClicks(child<QLineEdit>(form, "edit_password"), "secret1");
        QTest::mouseClick(child<QPushButton>(form, "bt_login"), Qt::LeftButton);
        QVERIFY(TestEnv::waitFor([&] { return looksSignedIn(&window, "Ann"); }, 20000));
        // Kept to talk to the server directly once the window has signed in.
        const QString token = AppSettings::text(Keys::token);
        const QString userId = AppSettings::text(Keys::userId);
        QCOMPARE(AppSettings::text(Keys::isAuth), QStringLiteral("1"));
        // A new account starts at "0 files".
        QVERIFY2(text(&window, "user_info").startsWith("0 files"),
                 qPrintable(text(&window, "user_info")));
        QVERIFY(watch->isEnabled());
        QCOMPARE(watch->text(), QString());

        // One upload later the server counts one file.
        QVERIFY(cloud.upload(token, userId));
        window.reloadUserInfo();
        // The reload shows "Loading..." at once, before any reply arrives.
        QCOMPARE(text(&window, "user_name"), QStringLiteral("Loading..."));
        QVERIFY(TestEnv::waitFor([&] { return text(&window, "user_info").startsWith("1 file"); },
                                 10000));
        // The window shows exactly the text the server gives for the same account.
        QCOMPARE(text(&window, "user_info"),
                 cloud.api("get_user_info.php?token=" + token + "&user_id=" + userId + "&lang=en")
                     .value("userinfo")
                     .toString());

        // Counted before signing out, to wait for exactly one more logout request.
        const int logouts = cloud.requests("/api/user_logout.php").size();
        QTest::mouseClick(child<QPushButton>(&window, "bt_logout"), Qt::LeftButton);
        // The signed-out look comes at once on the click, without waiting for the server's answer.
        QVERIFY(looksSignedOut(&window));
        QVERIFY(!watch->isEnabled());
        QCOMPARE(watch->text(), note);
        QCOMPARE(AppSettings::text(Keys::token), QStringLiteral("0"));
        QCOMPARE(AppSettings::text(Keys::userId), QStringLiteral("0"));
        QCOMPARE(AppSettings::text(Keys::isAuth), QStringLiteral("0"));
        QVERIFY(TestEnv::waitFor(
            [&] { return cloud.requests("/api/user_logout.php").size() == logouts + 1; }, 10000));
        // The server forgot the token.
        QCOMPARE(cloud.api("get_user_info.php?token=" + token + "&user_id=" + userId + "&lang=en")
                     .value("success")
                     .toString(),
                 QStringLiteral("false"));

        // Counted before reloading, so the wait below sees the reload's own request.
        const int infos = cloud.requests("/api/get_user_info.php").size();
        DialogScript script;
        window.reloadUserInfo();
        QVERIFY(TestEnv::waitFor(
            [&] { return cloud.requests("/api/get_user_info.php").size() == infos + 1; }, 10000));
        QVERIFY(TestEnv::waitFor([&] { return looksSignedOut(&window); }));
        QVERIFY(script.asked().isEmpty()); // a refusal is no error
    }

    // The social stand-in end to end: the browser stand-in signs in on the
    // broker's page and reads the code; the code typed into the prompt signs
    // the user in.
    void socialSignInWithCode()
    {
        // Russian here, checked later through the path in the address opened in the browser.
        AppSettings::setValue(Keys::language, QStringLiteral("ru"));
        browser->signInAs("bob@example.com", "secret2");
        Settings window(&network);
        window.show();
        window.setCurrentTab(Settings::AccountTab);
        LoginForm* form = openLogin(&window);
        QVERIFY(form);
        ModalWatcher watcher;
        watcher.textForPrompt = [this]() -> QString {
            const QString code = browser->code();
            return code.isEmpty() ? QString() : code;
        };
        // Queued, so the click happens inside waitFor's event loop; the prompt it opens runs its
        // own loop, in which the watcher's timer still fires.
        QMetaObject::invokeMethod(child<QPushButton>(form, "bt_facebook"), "click",
                                  Qt::QueuedConnection);
        QVERIFY2(TestEnv::waitFor([&] { return looksSignedIn(&window, "Bob"); }, 30000),
                 qPrintable(browser->error() + " | " + watcher.messages.join(" | ")));
        QVERIFY(watcher.messages.isEmpty());
        // Exactly one prompt was typed into, with this title.
        QCOMPARE(watcher.promptTitles, QStringList{"Zorvane login"});
        QVERIFY(browser->opened().first().contains("%2Fru%2Fusers%2Fulogin%2F1%2F&altway=1"));
        QCOMPARE(AppSettings::text(Keys::isAuth), QStringLiteral("1"));
        // The code was checked with the server exactly once.
        QCOMPARE(cloud.requests("/api/check_code.php").size(), 1);
    }

    void wrongCodeIsRefused()
    {
        // No tab is made current here; looksSignedOut still holds because it reads isHidden.
        Settings window(&network);
        window.show();
        LoginForm* form = openLogin(&window);
        QVERIFY(form);
        ModalWatcher watcher;
        // A non-null text, so it is typed into the first prompt that becomes active.
        watcher.textForPrompt = [] { return QStringLiteral("WRONG-CODE"); };
        QMetaObject::invokeMethod(child<QPushButton>(form, "bt_google"), "click",
                                  Qt::QueuedConnection);
        QVERIFY(TestEnv::waitFor([&] { return !watcher.messages.isEmpty(); }, 20000));
        QCOMPARE(watcher.messages, QStringList{"Invalid auth code! Try again."});
        // The token stays empty as startSignedOut left it, not "0" as after a sign-out.
        QCOMPARE(AppSettings::text(Keys::token), QString());
        // The form stays open and no longer loading, ready for another try.
        QVERIFY(form->isVisible());
        QVERIFY(!form->isLoading());
        QVERIFY(looksSignedOut(&window));
        // The address opened carries English and no Russian path, since startSignedOut reset the
        // language.
        QVERIFY(browser->opened().first().contains("&lang=en&"));
        QVERIFY(!browser->opened().first().contains("%2Fru%2F"));
    }

    // A photo the server names is shown; one that does not load leaves the
    // default picture, silently.
    void photoIsShown_data()
    {
        QTest::addColumn<bool>("loads");
        QTest::newRow("picture") << true;
        QTest::newRow("broken") << false;
    }

    void photoIsShown()
    {
        QFETCH(bool, loads);
        // A 6×4 red PNG, served by the fake server in the "picture" row.
        QImage red(6, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        red.save(&buffer, "PNG");
        HttpRecorder fake;
        // The user info request names the user Cat and a photo on the same fake server; any other
        // request gets the PNG or a 404, by row.
        fake.setHandler([&](const HttpRecorder::Request& request) {
            HttpRecorder::Response answer;
            if (request.target.startsWith("/api/get_user_info.php")) {
                answer.body = R"({"success":"true","username":"Cat","userinfo":"9 files",)"
                              R"("photo":")" +
                              fake.baseUrl().toUtf8() + R"(me.png"})";
            } else if (loads) {
                answer.contentType = "image/png";
                answer.body = png;
            } else {
                answer.status = 404;
            }
            return answer;
        });
        // Pointed at the fake server before the window exists, since the requests waited for below
        // come from the window without any click.
        AppSettings::setValue(Keys::apiUrl, fake.baseUrl() + "api/");
        AppSettings::setValue(Keys::token, QStringLiteral("abc"));
        DialogScript script;
        Settings window(&network);
        // Two requests: the user info, then the photo it names.
        QVERIFY(fake.waitForRequests(2));
        // Put back at once, so later tests talk to the real server again.
        AppSettings::setValue(Keys::apiUrl, cloud.baseUrl() + "api/");
        QCOMPARE(fake.requests().at(1).target, QByteArray("/me.png"));
        auto* icon = child<QLabel>(&window, "user_icon");
        if (loads) {
            // The loaded picture is shown at its own 6×4 size, red at pixel (1, 1).
            QVERIFY(TestEnv::waitFor(
                [&] { return icon->pixmap(Qt::ReturnByValue).size() == QSize(6, 4); }));
            QCOMPARE(icon->pixmap(Qt::ReturnByValue).toImage().pixelColor(1, 1), QColor(Qt::red));
        } else {
            // Done once the window let go of its requests.
            QVERIFY(
                TestEnv::waitFor([&] { return window.findChildren<QNetworkReply*>().isEmpty(); }));
            // A failed photo leaves a picture of some other size.
            QVERIFY(icon->pixmap(Qt::ReturnByValue).size() != QSize(6, 4));
        }
        QVERIFY(looksSignedIn(&window, "Cat"));
        QCOMPARE(text(&window, "user_info"), QStringLiteral("9 files"));
        // A photo that does not load raises no dialog.
        QVERIFY(script.asked().isEmpty());
    }

    void unreachableServerIsReported()
    {
        // A token makes the new window load user info; port 1 on loopback refuses the connection.
        AppSettings::setValue(Keys::token, QStringLiteral("abc"));
        AppSettings::setValue(Keys::apiUrl, QStringLiteral("http://127.0.0.1:1/api/"));
        DialogScript script;
        Settings window(&network);
        // Waits for the error dialog the failed load brings.
        QVERIFY(TestEnv::waitFor([&] { return !script.asked().isEmpty(); }, 10000));
        AppSettings::setValue(Keys::apiUrl, cloud.baseUrl() + "api/");
        QVERIFY2(script.asked().first().text.startsWith(
                     "Load user info failed!\nError: Connection refused"),
                 qPrintable(script.asked().first().text));
        // Shown only after the dialog, to check that the failed load leaves the signed-out look.
        window.show();
        QVERIFY(looksSignedOut(&window));
    }
};

// Creates the application and runs every private slot of the class as a test.
QTEST_MAIN(TestAccountTab)
#include "tst_accounttab.moc"
