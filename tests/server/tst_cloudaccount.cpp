// SPDX-License-Identifier: GPL-3.0-or-later
// Sign-in over real HTTP: password login, tokens, the social-login stand-in
// with its one-time code, registration, account info, logout and the file
// list with its owner checks.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

// All slots share one server process, so accounts, tokens and files left by one test are still
// there in the later ones. QtTest runs the slots in the order they are declared.
class TestCloudAccount : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void messagesInTheUsersLanguage_data();
    void messagesInTheUsersLanguage();
    void loginReplies_data();
    void loginReplies();
    void tokensPerDeviceAndNeverStored();
    void userInfoAndLogout();
    void socialLoginCode();
    void registerPage();
    void fileListAndOwnership();

private:
    QJsonObject info(CloudClient& client, const QString& token, const QString& userId);
    // Started once in initTestCase. The remaining tests reach it only through its port and command
    // line.
    CloudServerProcess server;
};

// Ann and Bob are created through the server's command line before any HTTP request. Ann gets a
// display name and Bob does not.
void TestCloudAccount::initTestCase()
{
    QVERIFY(server.start());
    QCOMPARE(
        server.command({"user", "add", "ann@example.com", "annpassword", "--name", "Ann"}).exitCode,
        0);
    QCOMPARE(server.command({"user", "add", "bob@example.com", "bobpassword"}).exitCode, 0);
}

QJsonObject TestCloudAccount::info(CloudClient& client, const QString& token, const QString& userId)
{
    // Uses lang=en, so error texts are English. success is compared as the string "true" or
    // "false", not as a JSON boolean.
    return client.get("/api/get_user_info.php?token=" + token + "&user_id=" + userId + "&lang=en")
        .json();
}

// What people read in an answer follows "lang" (as the app sends it), else
// the browser's Accept-Language; other languages get English.
void TestCloudAccount::messagesInTheUsersLanguage_data()
{
    // An empty lang leaves the parameter out, and an empty acceptLanguage leaves the header out.
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("acceptLanguage");
    QTest::addColumn<QString>("wrongPassword");
    QTest::addColumn<QString>("notSignedIn");
    QTest::addColumn<QString>("usage");
    QTest::newRow("en") << "en" << "" << "Wrong e-mail or password."
                        << "You are not signed in. Please log in again." << "0 files, 0 B used";
    QTest::newRow("ru") << "ru" << "" << QString::fromUtf8("Неверный адрес эл. почты или пароль.")
                        << QString::fromUtf8("Вы не вошли в систему. Войдите снова.")
                        << QString::fromUtf8("0 файлов, занято 0 B");
    // The language code is matched regardless of case.
    QTest::newRow("de upper-case") << "DE" << ""
                                   << QString::fromUtf8("Falsche E-Mail-Adresse oder falsches Passwort.")
                                   << "Sie sind nicht angemeldet. Bitte melden Sie sich erneut an."
                                   << "0 Dateien, 0 B belegt";
    // An unsupported lang still beats the header: English is returned although Accept-Language
    // asks for German.
    QTest::newRow("fr gets English") << "fr" << "de" << "Wrong e-mail or password."
                                     << "You are not signed in. Please log in again."
                                     << "0 files, 0 B used";
    // Without lang, the header is read by rank. fr-FR has no translation, and ru at q=0.9 outranks
    // de at q=0.8, so Russian wins.
    QTest::newRow("browser's choice") << "" << "fr-FR, de;q=0.8, ru;q=0.9"
                                      << QString::fromUtf8("Неверный адрес эл. почты или пароль.")
                                      << QString::fromUtf8("Вы не вошли в систему. Войдите снова.")
                                      << QString::fromUtf8("0 файлов, занято 0 B");
}

void TestCloudAccount::messagesInTheUsersLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, acceptLanguage);
    QFETCH(QString, wrongPassword);
    QFETCH(QString, notSignedIn);
    QFETCH(QString, usage);
    const QString langPart = lang.isEmpty() ? QString() : "&lang=" + lang;
    // An address of its own each time: failures of one address are counted.
    const QString email = QString("nobody%1@example.com").arg(QTest::currentDataTag()).remove(' ');
    // A wrong digest for that address. Login takes the digest, not the typed password.
    const QString wrong = CloudClient::clientDigest(email, "nope");
    // A header of its own: a raw request.
    const auto ask = [&](const QString& target) {
        // A hand-built request, since CloudClient has no way to add Accept-Language otherwise.
        QByteArray request = "GET " + target.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!acceptLanguage.isEmpty())
            request += "Accept-Language: " + acceptLanguage.toUtf8() + "\r\n";
        request += "Connection: close\r\n\r\n";
        // Only the error text is returned, because the rows compare its wording.
        return CloudClient::raw(server.port(), request).json().value("error").toString();
    };
    QCOMPARE(ask("/api/login.php?email=" + CloudClient::enc(email) + "&pass=" + wrong + langPart),
             wrongPassword);
    // Token 0 and user 0 are the signed-out values, so this must report that no one is signed in.
    QCOMPARE(ask("/api/get_user_info.php?token=0&user_id=0" + langPart), notSignedIn);

    // The expected "0 files" holds because this test runs before fileListAndOwnership, the only
    // test that uploads as Bob.
    CloudClient client(server.port());
    const QJsonObject login = client.login("bob@example.com", "bobpassword");
    const QString target = "/api/get_user_info.php?token=" + login.value("token").toString() +
                           "&user_id=" + login.value("user_id").toString() + langPart;
    // The same raw request as ask(), but it reads "userinfo" from a signed-in account.
    QByteArray request = "GET " + target.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!acceptLanguage.isEmpty())
        request += "Accept-Language: " + acceptLanguage.toUtf8() + "\r\n";
    request += "Connection: close\r\n\r\n";
    QCOMPARE(CloudClient::raw(server.port(), request).json().value("userinfo").toString(), usage);
}

void TestCloudAccount::loginReplies_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<bool>("success");

    // The digest is built from the address and password exactly as typed.
    const QString good = CloudClient::clientDigest("ann@example.com", "annpassword");
    QTest::newRow("right password") << "ann@example.com" << good << true;
    // The hex digest is accepted in either letter case.
    QTest::newRow("upper-case digest") << "ann@example.com" << good.toUpper() << true;
    // A digest built from a differently cased address differs from the account's digest, so the
    // login fails.
    QTest::newRow("e-mail case differs from the hashed text")
        << "ANN@example.com" << CloudClient::clientDigest("ANN@example.com", "annpassword")
        << false;
    QTest::newRow("wrong password")
        << "ann@example.com" << CloudClient::clientDigest("ann@example.com", "nope") << false;
    QTest::newRow("unknown e-mail")
        << "who@example.com" << CloudClient::clientDigest("who@example.com", "annpassword")
        << false;
    // The plain password is refused even though it is correct.
    QTest::newRow("plain password instead of digest") << "ann@example.com"
                                                      << "annpassword" << false;
    QTest::newRow("empty e-mail") << "" << good << false;
    QTest::newRow("empty pass") << "ann@example.com"
                                << "" << false;
}

void TestCloudAccount::loginReplies()
{
    QFETCH(QString, email);
    QFETCH(QString, pass);
    QFETCH(bool, success);

    CloudClient client(server.port());
    // Sent as the app sends it: version, os, hostname, lang and a braced uuid, encoded with enc().
    const QJsonObject reply =
        client
            .get("/api/login.php?email=" + CloudClient::enc(email) + "&pass=" + pass +
                 "&ver=203&os=Debian&hostname=h&lang=en" + "&uuid=" + CloudClient::enc("{a-b}"))
            .json();
    if (success) {
        QCOMPARE(reply.value("success").toString(), QString("true"));
        // A token is exactly 64 lower-case hex characters.
        QVERIFY(
            QRegularExpression("^[0-9a-f]{64}$").match(reply.value("token").toString()).hasMatch());
        QVERIFY(reply.value("user_id").toString().toInt() > 0);
    } else {
        QCOMPARE(reply.value("success").toString(), QString("false"));
        QVERIFY(!reply.value("error").toString().isEmpty());
        // A failed reply has no token key at all, not even an empty one.
        QVERIFY(!reply.contains("token"));
    }
}

void TestCloudAccount::tokensPerDeviceAndNeverStored()
{
    CloudClient client(server.port());
    // Two logins that differ only in the third argument each get their own token.
    const QJsonObject a1 = client.login("bob@example.com", "bobpassword", "{device-a}");
    const QJsonObject b = client.login("bob@example.com", "bobpassword", "{device-b}");
    const QString userId = a1.value("user_id").toString();
    QVERIFY(a1.value("token") != b.value("token"));
    QCOMPARE(info(client, a1.value("token").toString(), userId).value("success").toString(),
             QString("true"));

    // A new login on the same device replaces that device's token only.
    const QJsonObject a2 = client.login("bob@example.com", "bobpassword", "{device-a}");
    // The second login with "{device-a}" invalidated a1.
    QCOMPARE(info(client, a1.value("token").toString(), userId).value("success").toString(),
             QString("false"));
    QCOMPARE(info(client, a2.value("token").toString(), userId).value("success").toString(),
             QString("true"));
    QCOMPARE(info(client, b.value("token").toString(), userId).value("success").toString(),
             QString("true"));

    // Neither tokens nor the password digest are kept in clear or logged.
    QByteArray stored;
    // Missing files are skipped. Everything read is searched as one buffer.
    for (const char* name : {"zorvane.db", "zorvane.db-wal", "requests.log"}) {
        QFile f(server.dataDir() + "/" + name);
        if (f.open(QIODevice::ReadOnly))
            stored += f.readAll();
    }
    // At least one file must exist, or the checks below would pass on nothing.
    QVERIFY(stored.size() > 0);
    for (const QJsonObject& o : {a1, a2, b})
        QVERIFY(!stored.contains(o.value("token").toString().toLatin1()));
    // The digest the client sends must not appear either.
    QVERIFY(
        !stored.contains(CloudClient::clientDigest("bob@example.com", "bobpassword").toLatin1()));
    QVERIFY(!stored.contains("bobpassword"));
}

void TestCloudAccount::userInfoAndLogout()
{
    CloudClient client(server.port());
    const QJsonObject login = client.login("ann@example.com", "annpassword", "{info}");
    const QString token = login.value("token").toString(),
                  userId = login.value("user_id").toString();
    // One upload, so Ann's usage text mentions files.
    client.upload("12345", "five.txt", "text/plain",
                  "lang=en&ver=203&uuid=x&token=" + token + "&user_id=" + userId);

    const QJsonObject me = info(client, token, userId);
    QCOMPARE(me.value("success").toString(), QString("true"));
    QCOMPARE(me.value("username").toString(), QString("Ann"));
    QVERIFY(me.value("userinfo").toString().contains("file"));
    QVERIFY(me.value("photo").isString());
    QCOMPARE(me.value("email").toString(), QString("ann@example.com"));

    // Signed-out values: what the app sends after a logout.
    for (const QString& t : {QString(), QString("0"), QString(64, 'f')}) {
        // User id 0 along with each token value.
        const QJsonObject none = info(client, t, "0");
        QCOMPARE(none.value("success").toString(), QString("false"));
        QVERIFY(!none.value("error").toString().isEmpty());
    }

    QCOMPARE(client.get("/api/user_logout.php?token=" + token + "&user_id=" + userId)
                 .json()
                 .value("success")
                 .toString(),
             QString("true"));
    // After logout the same token is refused.
    QCOMPARE(info(client, token, userId).value("success").toString(), QString("false"));
}

void TestCloudAccount::socialLoginCode()
{
    CloudClient client(server.port());
    // The path after the base address is written already percent-encoded. "&altway=1" stays
    // outside the encoded value, so it becomes a separate parameter of auth.php.
    const QString redirect = CloudClient::enc(QString("http://127.0.0.1:%1").arg(server.port())) +
                             "%2Fru%2Fusers%2Fulogin%2F1%2F&altway=1";
    const QString brokerPath =
        "/auth.php?name=google&window=0&lang=ru&fields=email&optional=first_name,photo"
        "&redirect_uri=" +
        redirect;
    // A GET returns the login form for the named provider.
    const HttpReply page = client.get(brokerPath);
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains("google"));
    QVERIFY(page.body.contains("<form"));

    // The POST repeats the form's hidden fields: name, lang and redirect_uri.
    const QByteArray hiddenFields = "name=google&lang=ru&redirect_uri=" + redirect.toLatin1();
    const HttpReply wrong =
        client.post(brokerPath, hiddenFields + "&email=ann%40example.com&password=bad");
    QCOMPARE(wrong.status, 200);
    // The page speaks the app's language ("lang=ru").
    QVERIFY(wrong.body.contains(QString::fromUtf8("Неверный адрес эл. почты или пароль").toUtf8()));

    const HttpReply right =
        client.post(brokerPath, hiddenFields + "&email=ann%40example.com&password=annpassword");
    // A correct password answers 303 to the redirect_uri, with the code appended.
    QCOMPARE(right.status, 303);
    const QString location = right.header("Location");
    // The code is eight upper-case letters or digits at the end of the Location.
    const auto m = QRegularExpression("/ru/users/ulogin/1/\\?code=([A-Z0-9]{8})$").match(location);
    QVERIFY2(m.hasMatch(), qPrintable(location));
    const QString code = m.captured(1);

    const HttpReply shown = client.get(location);
    QCOMPARE(shown.status, 200);
    // The page shows the code split four and four with a hyphen. For example "ABCD1234" is shown
    // as "ABCD-1234".
    QVERIFY(shown.body.contains((code.left(4) + "-" + code.mid(4)).toLatin1()));

    // %1 receives the code. The uuid is sent as is.
    const QString check = "/api/check_code.php?code=%1&lang=en&ver=203&os=Debian&hostname=h"
                          "&uuid={c}";
    const QJsonObject first = client.get(check.arg(code)).json();
    QCOMPARE(first.value("success").toString(), QString("true"));
    // Redeeming the code gives a normal 64-character token.
    QCOMPARE(first.value("token").toString().size(), 64);
    QCOMPARE(info(client, first.value("token").toString(), first.value("user_id").toString())
                 .value("username")
                 .toString(),
             QString("Ann"));
    // Single use; unknown codes fail alike.
    for (const QString& again : {code, QString("AAAA-BBBB"), QString(), QString("' OR 1=1 --")}) {
        // enc() keeps the quote, spaces and hyphen intact. The used code, a hyphenated form, an
        // empty code and an SQL-like string must all fail.
        const QJsonObject reply = client.get(check.arg(CloudClient::enc(again))).json();
        QCOMPARE(reply.value("success").toString(), QString("false"));
        QVERIFY(!reply.value("error").toString().isEmpty());
    }
}

void TestCloudAccount::registerPage()
{
    CloudClient client(server.port());
    // The app's link for the "Default" language item has a doubled slash.
    for (const char* path : {"/users/register/", "/en/users/register/", "//users/register/"}) {
        // Each of the three paths serves the form.
        const HttpReply form = client.get(path);
        QCOMPARE(form.status, 200);
        QVERIFY(form.body.contains("name=\"password\""));
    }
    // password2 differs from password, so the form is answered with a mismatch message.
    const QByteArray mismatch = "email=new%40example.com&name=New&password=secret1&password2=x";
    QVERIFY(client.post("/en/users/register/", mismatch).body.contains("differ"));

    // Form-encoded: the password is "s&cret 1" (%26 and +) and the name is "New User".
    const QByteArray good =
        "email=new%40example.com&name=New+User&password=s%26cret+1&password2=s%26cret+1";
    const HttpReply done = client.post("/en/users/register/", good);
    QCOMPARE(done.status, 200);
    QVERIFY(done.body.contains("is ready"));
    // Registering the same address again is refused.
    QVERIFY(client.post("/en/users/register/", good).body.contains("already registered"));

    // Hashed as the app hashes: the app's login works with the typed password.
    const QJsonObject login = client.login("new@example.com", "s&cret 1");
    // The typed password with the & and the space gives a digest the login accepts.
    QCOMPARE(login.value("success").toString(), QString("true"));

    // Another site cannot post the form, even naming itself as the Host;
    // this site's own address (as configured) can.
    const QByteArray other = "email=x%40example.com&password=abcdef&password2=abcdef";
    // chopped(1) drops the last character of baseUrl() before it is used as an Origin.
    const QString ours = server.baseUrl().chopped(1);
    // Each pair is extra headers and the expected status. A forged Host does not help another
    // origin, and the real origin is accepted with any Host or in upper case.
    const QList<QPair<QMap<QString, QString>, int>> origins = {
        {{{"Origin", "http://evil.example"}}, 403},
        {{{"Origin", "http://evil.example"}, {"Host", "evil.example"}}, 403},
        {{{"Origin", "null"}}, 403},
        {{{"Origin", ours}, {"Host", "evil.example"}}, 200},
        {{{"Origin", ours.toUpper()}}, 200},
    };
    // Both accepted posts use the same address. The second needs only status 200, not a new
    // account.
    for (const auto& [headers, status] : origins) {
        const HttpReply sent =
            client.post("/users/register/", other, "application/x-www-form-urlencoded", headers);
        QVERIFY2(sent.status == status, qPrintable(headers.value("Origin")));
    }
}

void TestCloudAccount::fileListAndOwnership()
{
    CloudClient client(server.port());
    const QJsonObject ann = client.login("ann@example.com", "annpassword", "{list-a}");
    const QJsonObject bob = client.login("bob@example.com", "bobpassword", "{list-b}");
    auto auth = [](const QJsonObject& login) {
        return "token=" + login.value("token").toString() +
               "&user_id=" + login.value("user_id").toString();
    };
    auto list = [&](const QJsonObject& login) {
        return client.get("/api/get_last_user_files.php?" + auth(login) + "&lang=en").json();
    };
    // Ann keeps files from earlier tests, such as five.txt, so later sizes are taken relative to
    // before.
    const int before = list(ann).value("photos").toArray().size();
    QStringList ids;
    // Each file's content is its own name, so a download can be checked against the name.
    for (const char* name : {"first.txt", "second.txt", "third.txt"})
        ids << client.upload(QByteArray(name), name, "text/plain", "lang=en&" + auth(ann))
                   .json()
                   .value("id")
                   .toString();
    const QString bobsFile = client.upload("bob", "bob.txt", "text/plain", "lang=en&" + auth(bob))
                                 .json()
                                 .value("id")
                                 .toString();

    const QJsonArray photos = list(ann).value("photos").toArray();
    QCOMPARE(photos.size(), before + 3);
    // Newest first: index 0 is third.txt, the last upload, and index 2 is first.txt.
    const QJsonObject newest = photos.at(0).toObject();
    QCOMPARE(newest.value("id").toString(), ids.at(2));
    QCOMPARE(newest.value("original_filename").toString(), QString("third.txt"));
    QCOMPARE(client.get(newest.value("link").toString()).body, QByteArray("third.txt"));
    // The image link answers with a PNG even for a text file.
    QCOMPARE(client.get(newest.value("image").toString()).header("Content-Type"),
             QString("image/png"));
    QCOMPARE(photos.at(2).toObject().value("id").toString(), ids.at(0));
    for (const auto& p : photos)
        QVERIFY(p.toObject().value("id").toString() != bobsFile);

    auto remove = [&](const QJsonObject& login, const QString& id) {
        return client
            .get("/api/delete_user_files.php?" + auth(login) +
                 "&lang=en&file_id=" + CloudClient::enc(id))
            .json();
    };
    // Not the owner: refused, nothing removed.
    QCOMPARE(remove(bob, ids.at(1)).value("success").toString(), QString("false"));
    // second.txt can still be downloaded after Bob's refused delete.
    QCOMPARE(client.get(photos.at(1).toObject().value("link").toString()).status, 200);
    QCOMPARE(remove(ann, bobsFile).value("success").toString(), QString("false"));
    // An SQL-like id is refused.
    QCOMPARE(remove(ann, "' OR '1'='1").value("success").toString(), QString("false"));
    // Bob sees only his own single file.
    QCOMPARE(list(bob).value("photos").toArray().size(), 1);

    QCOMPARE(remove(ann, ids.at(1)).value("success").toString(), QString("true"));
    QCOMPARE(list(ann).value("photos").toArray().size(), before + 2);
    // After the delete, both the file link and its image answer 404.
    QCOMPARE(client.get(photos.at(1).toObject().value("link").toString()).status, 404);
    QCOMPARE(client.get(photos.at(1).toObject().value("image").toString()).status, 404);
    // Deleting the same id a second time fails.
    QCOMPARE(remove(ann, ids.at(1)).value("success").toString(), QString("false"));

    // Token 0 and user 0 with no lang: the list is refused when signed out.
    const QJsonObject signedOut =
        client.get("/api/get_last_user_files.php?token=0&user_id=0").json();
    QCOMPARE(signedOut.value("success").toString(), QString("false"));
}

QTEST_GUILESS_MAIN(TestCloudAccount)
#include "tst_cloudaccount.moc"
