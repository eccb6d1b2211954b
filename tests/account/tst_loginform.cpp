// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in window against a real zorvane-cloud on loopback: the password
// digest as the server checks it, the server's own messages, and the broker
// address that the social buttons open.
#include "accounttestutil.h"
#include "core/appsettings.h"
#include "httprecorder.h"
#include "account/loginform.h"
#include "testenv.h"

#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace AccountTest;

class TestLoginForm : public QObject {
    Q_OBJECT
private:
    Cloud cloud;
    // Owned here and deleted in cleanupTestCase. Tests read what the form opened through opened()
    // and waitForOpened().
    FakeBrowser* browser = nullptr;
    QNetworkAccessManager network;

    template <typename T> static T* child(LoginForm* form, const char* name)
    {
        // Finds a child widget by its object name. The callers dereference the result directly, so
        // each name must exist in the form.
        return form->findChild<T*>(QLatin1String(name));
    }
    static void fill(LoginForm* form, const QString& email, const QString& password)
    {
        child<QLineEdit>(form, "edit_email")->setText(email);
        child<QLineEdit>(form, "edit_password")->setText(password);
    }
    static bool waitAnswered(LoginForm* form, const DialogScript& script)
    {
        // Waits up to 20 s until the form has shown at least one dialog through the script and has
        // left its loading state.
        return TestEnv::waitFor([&] { return !script.asked().isEmpty() && !form->isLoading(); },
                                20000);
    }

private slots:
    void initTestCase()
    {
        prepareProgram();
        browser = new FakeBrowser;
        QVERIFY2(cloud.start(), qPrintable(cloud.error()));
        // The blanks around this password and the plus in the address are what
        // passwordAsTypedSignsIn checks.
        QVERIFY2(cloud.addUser("ann+tag@example.com", "  secret 1  ", "Ann"),
                 qPrintable(cloud.error()));
        QVERIFY2(cloud.addUser("bob@example.com", "secret2", "Bob"), qPrintable(cloud.error()));
    }

    void cleanupTestCase() { delete browser; }

    void init()
    {
        // Each test starts signed out, with no addresses recorded as opened.
        startSignedOut();
        browser->clear();
    }

    void formLooksAsDesigned()
    {
        LoginForm form(&network);
        QCOMPARE(form.size(), QSize(480, 360));
        QCOMPARE(form.windowTitle(), QStringLiteral("Sign In Zorvane"));
        QCOMPARE(form.windowModality(), Qt::ApplicationModal);
        QCOMPARE(child<QLineEdit>(&form, "edit_password")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(&form, "edit_email")->placeholderText(), QStringLiteral("Email"));
        // Each of the five social buttons is flat, 35×35 and has an icon.
        for (const char* name : {"bt_google", "bt_facebook", "bt_vk", "bt_twitter", "bt_yandex"}) {
            auto* button = child<QPushButton>(&form, name);
            QVERIFY(button->isFlat());
            QCOMPARE(button->size(), QSize(35, 35));
            QVERIFY(!button->icon().isNull());
        }
        auto* link = child<QLabel>(&form, "label_3");
        // The registration link is built from the server's base URL and opens in the external
        // browser.
        QVERIFY2(link->text().contains(cloud.baseUrl() + "users/register/"),
                 qPrintable(link->text()));
        QVERIFY(link->openExternalLinks());
        QVERIFY(!form.isLoading());
    }

    void wrongPasswordShowsTheServersMessage()
    {
        LoginForm form(&network);
        form.show();
        DialogScript script;
        fill(&form, "bob@example.com", "not-the-password");
        QTest::mouseClick(child<QPushButton>(&form, "bt_login"), Qt::LeftButton);
        // Loading is set as soon as the button is clicked, before any reply has come.
        QVERIFY(form.isLoading());
        QVERIFY(waitAnswered(&form, script));
        QCOMPARE(script.asked().size(), 1);
        // The text is the server's message, shown in one dialog, and the form stays open.
        QCOMPARE(script.asked().first().text, QStringLiteral("Wrong e-mail or password."));
        QVERIFY(form.isVisible());
        QCOMPARE(AppSettings::text(Keys::token), QString());
        // A refused sign-in stores no token and leaves isAuth at "0".
        QCOMPARE(AppSettings::text(Keys::isAuth), QStringLiteral("0"));
    }

    // The digest covers the e-mail and password exactly as typed: blanks
    // around the password and a plus in the address included. Return in the
    // e-mail field signs in.
    void passwordAsTypedSignsIn()
    {
        // Created with new and watched through a QPointer, because on success the form closes and
        // deletes itself; the wait below checks for that.
        QPointer<LoginForm> form = new LoginForm(&network);
        form->show();
        // The window must be active so the key clicks reach the focused field.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QSignalSpy signedIn(form.data(), &LoginForm::authSuccessful);
        auto* email = child<QLineEdit>(form, "edit_email");
        email->setFocus();
        QTest::keyClicks(email, "ann+tag@example.com");
        QTest::keyClicks(child<QLineEdit>(form, "edit_password"), "  secret 1  ");
        // Counted before the request, so the wait below detects this request's entry and not an
        // earlier one.
        const int before = cloud.requests("/api/login.php").size();
        QTest::keyClick(email, Qt::Key_Return);
        QVERIFY(signedIn.wait(20000));
        QVERIFY(TestEnv::waitFor([&] { return form.isNull(); })); // closed and gone

        QCOMPARE(AppSettings::text(Keys::isAuth), QStringLiteral("1"));
        // The stored token must be exactly 64 lowercase hex characters.
        QVERIFY(
            QRegularExpression("^[0-9a-f]{64}$").match(AppSettings::text(Keys::token)).hasMatch());
        QCOMPARE(AppSettings::text(Keys::userId), QStringLiteral("1"));
        // What the server received: the address percent-encoded, plus kept.
        // The server logs a request after answering it.
        QVERIFY(TestEnv::waitFor(
            [&] { return cloud.requests("/api/login.php").size() > before; }));
        const QString query = cloud.requests("/api/login.php").last().value("query").toString();
        // Only the start and end of the query are fixed; the part between os= and &lang= is not
        // checked.
        QVERIFY2(query.startsWith("email=ann%2Btag%40example.com&pass=[redacted]&ver=203&os="),
                 qPrintable(query));
        QVERIFY2(query.endsWith("&lang=en&uuid=%7B0e5c4c1a-1111-2222-3333-444455556666%7D"),
                 qPrintable(query));
    }

    void addressWithBlanksIsSentAsTyped()
    {
        LoginForm form(&network);
        form.show();
        DialogScript script;
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const int before = cloud.requests("/api/login.php").size();
        fill(&form, " bob@example.com ", "secret2");
        // Return in the password field also submits the form.
        QTest::keyClick(child<QLineEdit>(&form, "edit_password"), Qt::Key_Return);
        QVERIFY(waitAnswered(&form, script));
        // The blanks are not trimmed, so the server does not match the address and refuses.
        QCOMPARE(script.asked().first().text, QStringLiteral("Wrong e-mail or password."));
        // The server logs a request after answering it.
        QVERIFY(TestEnv::waitFor(
            [&] { return cloud.requests("/api/login.php").size() > before; }));
        const QString query = cloud.requests("/api/login.php").last().value("query").toString();
        // The blank before and after the address goes out as %20.
        QVERIFY2(query.startsWith("email=%20bob%40example.com%20&"), qPrintable(query));
    }

    void socialButtonOpensTheBroker_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("returnPath");
        QTest::newRow("google en") << "bt_google"
                                   << "en"
                                   << "google"
                                   << "";
        QTest::newRow("facebook de") << "bt_facebook"
                                     << "de"
                                     << "facebook"
                                     << "";
        // The language is lowercased for lang. "RU" and "ru" both add the return path /ru, while
        // en and de add none; the vk button maps to vkontakte.
        QTest::newRow("vk RU") << "bt_vk"
                               << "RU"
                               << "vkontakte"
                               << "%2Fru";
        QTest::newRow("twitter en") << "bt_twitter"
                                    << "en"
                                    << "twitter"
                                    << "";
        QTest::newRow("yandex ru") << "bt_yandex"
                                   << "ru"
                                   << "yandex"
                                   << "%2Fru";
    }

    void socialButtonOpensTheBroker()
    {
        QFETCH(QString, button);
        QFETCH(QString, language);
        QFETCH(QString, network);
        QFETCH(QString, returnPath);
        AppSettings::setValue(Keys::language, language);
        LoginForm form(&this->network);
        form.show();
        DialogScript script; // the code prompt is cancelled
        QTest::mouseClick(child<QPushButton>(&form, qPrintable(button)), Qt::LeftButton);
        QVERIFY(browser->waitForOpened(1));
        // The base URL without its trailing slash, percent-encoded as a whole, so the colon and
        // slashes become escapes. The return path and fixed tail are written already escaped.
        const QString site =
            QString::fromLatin1(QUrl::toPercentEncoding(cloud.baseUrl().chopped(1)));
        // For the "vk RU" row: lang=ru, and redirect_uri is site followed by
        // %2Fru%2Fusers%2Fulogin%2F1%2F.
        QCOMPARE(browser->opened().first(),
                 cloud.baseUrl() + "auth.php?name=" + network +
                     "&window=0&lang=" + language.toLower() +
                     "&fields=email&optional=first_name,last_name,nickname,bdate,sex,photo,"
                     "photo_big,city,country&redirect_uri=" +
                     site + returnPath + "%2Fusers%2Fulogin%2F1%2F&altway=1");
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().first().kind, DialogRequest::Text);
        QCOMPARE(script.asked().first().title, QStringLiteral("Zorvane login"));
        // The prompt names only the server's host, without scheme or port.
        QCOMPARE(script.asked().first().text,
                 "To complete the authorization, enter the code from the site 127.0.0.1:");
        QVERIFY(!form.isLoading()); // cancelled: nothing runs
    }

    // Replies that do not sign in, for both ways of signing in.
    void failedRepliesExplainThemselves_data()
    {
        QTest::addColumn<bool>("social");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QString noAnswer =
            QStringLiteral("Authentication server did not respond.\nTry again late.");
        const QString badCode = QStringLiteral("Invalid auth code! Try again.");
        // For a password sign-in, an empty token or a body that is not JSON gives the no-response
        // text, while an error field is shown verbatim.
        QTest::newRow("token empty")
            << false << QByteArray(R"({"success":"true","token":""})") << noAnswer;
        QTest::newRow("error given")
            << false << QByteArray(R"({"success":"false","error":"Banned."})") << "Banned.";
        QTest::newRow("not json") << false << QByteArray("<html>") << noAnswer;
        // For a code sign-in, every failure gives the same bad-code text, whatever error the
        // server sent.
        QTest::newRow("code, token empty")
            << true << QByteArray(R"({"success":"true","token":"","error":"x"})") << badCode;
        QTest::newRow("code, error")
            << true << QByteArray(R"({"success":"false","error":"Expired."})") << badCode;
    }

    void failedRepliesExplainThemselves()
    {
        QFETCH(bool, social);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        // Answers every request with this row's body, so the form sees exactly the reply under
        // test.
        HttpRecorder fake;
        HttpRecorder::Response answer;
        answer.body = body;
        fake.setResponse(answer);
        AppSettings::setValue(Keys::apiUrl, fake.baseUrl() + "api/");
        LoginForm form(&network);
        form.show();
        DialogScript script;
        if (social) {
            // The queued answer fills the code prompt, so the social path shows two dialogs: the
            // prompt and then the failure.
            script.answer(QStringLiteral("abcd-efgh"));
            QTest::mouseClick(child<QPushButton>(&form, "bt_google"), Qt::LeftButton);
        } else {
            fill(&form, "bob@example.com", "secret2");
            QTest::mouseClick(child<QPushButton>(&form, "bt_login"), Qt::LeftButton);
        }
        QVERIFY(TestEnv::waitFor([&] { return script.asked().size() == (social ? 2 : 1); }, 10000));
        // Restored before the checks, because a failing QCOMPARE returns early and would leave
        // later tests pointed at the recorder.
        AppSettings::setValue(Keys::apiUrl, cloud.baseUrl() + "api/");
        QCOMPARE(script.asked().last().text, message);
        QVERIFY(!form.isLoading());
        QCOMPARE(AppSettings::text(Keys::token), QString());
        if (social) {
            // The code path sends exactly one request, carrying the typed code.
            QCOMPARE(fake.requests().size(), 1);
            QVERIFY(fake.requests().first().target.startsWith(
                "/api/check_code.php?code=abcd-efgh&lang=en&ver=203&os="));
        }
    }

    void unreachableServerIsReported()
    {
        // The test expects this address to refuse the connection.
        AppSettings::setValue(Keys::apiUrl, QStringLiteral("http://127.0.0.1:1/api/"));
        LoginForm form(&network);
        form.show();
        DialogScript script;
        fill(&form, "bob@example.com", "secret2");
        QTest::mouseClick(child<QPushButton>(&form, "bt_login"), Qt::LeftButton);
        QVERIFY(waitAnswered(&form, script));
        // Restored before the check, for the same early-return reason.
        AppSettings::setValue(Keys::apiUrl, cloud.baseUrl() + "api/");
        // The network error text follows an "Error: " prefix.
        QVERIFY2(script.asked().first().text.startsWith("Error: Connection refused"),
                 qPrintable(script.asked().first().text));
    }
};

QTEST_MAIN(TestLoginForm)
#include "tst_loginform.moc"
