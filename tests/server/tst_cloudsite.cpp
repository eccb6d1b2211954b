// SPDX-License-Identifier: GPL-3.0-or-later
// Web pages, the analytics collector with its summary, and the request log
// with its redaction of secrets.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

#include <thread>

// Drives a running cloud server process over HTTP and through its command line. One shared server,
// started in initTestCase with a short poll timeout and one user added, serves the data-driven
// checks of HTML pages, their language choice, form errors and escaping, 404 answers, the
// analytics collector with its "hits" summary, and the JSON request log. Tests that need other
// flags, a second instance or a signal start their own CloudServerProcess so the shared server's
// hit counts and log stay as expected. logLines reads the shared server's requests.log and is used
// only by the redaction test.
class TestCloudSite : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pages_data();
    void pages();
    void pagesInTheirLanguage_data();
    void pagesInTheirLanguage();
    void formErrorsInThePagesLanguage_data();
    void formErrorsInThePagesLanguage();
    void notFound();
    void analyticsHitsAndSummary();
    void noAnalyticsRecordsNoHit();
    void requestLogRedactsSecrets();
    void publicUrlAndDefaultDataDir();
    void stopsCleanlyOnSignal();
    void stopsOnASignalRightAfterStartUp();

private:
    QList<QJsonObject> logLines() const;
    CloudServerProcess server;
};

void TestCloudSite::initTestCase()
{
    // A one-second poll timeout keeps the /push/ requests in requestLogRedactsSecrets from being
    // held long before they are answered with 200.
    QVERIFY(server.start({"--poll-timeout", "1"}));
    // This account is the one requestLogRedactsSecrets signs in with, and the address that the
    // "register taken" rows must find already in use.
    QCOMPARE(server.command({"user", "add", "ann@example.com", "password1"}).exitCode, 0);
}

// Parses requests.log as one JSON object per newline-separated line. A missing or unreadable file
// yields an empty list, so callers can poll before anything has been written. A line that is not
// valid JSON becomes an empty object rather than being dropped, because fromJson then gives a null
// document.
QList<QJsonObject> TestCloudSite::logLines() const
{
    QFile f(server.dataDir() + "/requests.log");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QJsonObject> lines;
    // A file that ends with a newline splits into a trailing empty piece, which the isEmpty check
    // discards.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    return lines;
}

// Each row holds a path, the expected html lang value and a snippet the body must contain. pages()
// sends no Accept-Language, so unprefixed paths are expected in English.
void TestCloudSite::pages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("mustContain");
    QTest::newRow("faq anchor") << "/en/faq/"
                                << "en"
                                << "id=\"watch_clipboard\"";
    QTest::newRow("faq without prefix") << "/faq/"
                                        << "en"
                                        << "id=\"watch_clipboard\"";
    // The German snippet includes the typographic quotes around the option name, so it is built
    // with fromUtf8.
    QTest::newRow("faq german") << "/de/faq/"
                                << "de" << QString::fromUtf8("„Zwischenablage beobachten“");
    QTest::newRow("home") << "/"
                          << "en"
                          << "self-hosted";
    QTest::newRow("download") << "/en/download/"
                              << "en"
                              << "No version";
    // A sign-in code page for an id that has no code still answers 200, with an explanatory
    // message.
    QTest::newRow("code page without code") << "/users/ulogin/1/"
                                            << "en"
                                            << "no sign-in code";
}

// Every page must be HTML, carry a Content-Security-Policy that starts from default-src 'none',
// and declare its language.
void TestCloudSite::pages()
{
    QFETCH(QString, path);
    QFETCH(QString, lang);
    QFETCH(QString, mustContain);
    CloudClient client(server.port());
    const HttpReply page = client.get(path);
    QCOMPARE(page.status, 200);
    QVERIFY(page.header("Content-Type").startsWith("text/html"));
    QVERIFY(page.header("Content-Security-Policy").contains("default-src 'none'"));
    // Only the opening `<html lang="xx"` is matched here, so further attributes after it would
    // still pass.
    QVERIFY(page.body.contains(("<html lang=\"" + lang + "\"").toUtf8()));
    // The whole body is the failure message, so a missing snippet shows what the page did contain.
    QVERIFY2(page.body.contains(mustContain.toUtf8()), page.body.constData());
}

// Each page in English, Russian and German: chosen by the path's language
// prefix (which wins over the browser's wish), else by Accept-Language.
void TestCloudSite::pagesInTheirLanguage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("acceptLanguage");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("mustContain");
    // One page with its expected text in each language. path is appended after "/xx/" for the
    // prefix rows and after "/" for the browser rows. For the home page, "" gives "/ru/" and "/".
    struct Page {
        const char* name;
        const char* path; // after the prefix
        const char* en;
        const char* ru;
        const char* de;
    };
    const Page pages[] = {
        {"home", "", "Create an account", "Создать учётную запись", "Konto anlegen"},
        {"register", "users/register/", "Password again", "Пароль ещё раз", "Passwort wiederholen"},
        {"faq", "faq/", "Where do my uploads go?", "Куда попадают мои загрузки?",
         "Wohin gehen meine Uploads?"},
        {"download", "download/?fail_update", "install it by hand", "установите её вручную",
         "installieren Sie sie von Hand"},
        {"release notes", "update/203/", "No release notes were published",
         "примечания к выпуску не опубликованы", "keine Versionshinweise veröffentlicht"},
        {"code page", "users/ulogin/1/", "There is no sign-in code here", "Здесь нет кода входа",
         "Hier gibt es keinen Anmeldecode"},
        {"account", "users/account/", "Revoke upload key", "Отозвать ключ загрузки",
         "Upload-Schlüssel widerrufen"},
    };
    // Accept-Language values whose first choice is the key's language, for example
    // "de-AT,de;q=0.9,en;q=0.4" for "de".
    const QMap<QString, QString> browsers = {{"en", "en-GB,en;q=0.9"},
                                             {"ru", "ru-RU,ru;q=0.9,en;q=0.5"},
                                             {"de", "de-AT,de;q=0.9,en;q=0.4"}};
    // A browser that wants something else than the prefix.
    const QMap<QString, QString> other = {{"en", "de"}, {"ru", "en"}, {"de", "ru"}};
    // Seven pages times three languages times two rows gives 42 rows.
    for (const Page& page : pages) {
        for (const char* code : {"en", "ru", "de"}) {
            const QString lang = QString::fromLatin1(code);
            const QString text = QString::fromUtf8(lang == "en"   ? page.en
                                                   : lang == "ru" ? page.ru
                                                                  : page.de);
            // The header sent is for a different language than the prefix. For "ru", other gives
            // "en", so "en-GB,en;q=0.9" is sent while Russian is expected, which shows that the
            // prefix wins.
            QTest::addRow("%s %s by prefix", page.name, qPrintable(lang))
                << "/" + lang + "/" + page.path << browsers.value(other.value(lang)) << lang
                << text;
            // No prefix: the header alone picks the language, and it matches the expected one.
            QTest::addRow("%s %s by browser", page.name, qPrintable(lang))
                << "/" + QString(page.path) << browsers.value(lang) << lang << text;
        }
    }
    // The social sign-in page has no prefix: the app's "lang" value, else
    // the browser's.
    const char* broker = "/auth.php?name=google&redirect_uri=x";
    // The app's lang=en overrides a Russian browser header.
    QTest::newRow("sign-in en by lang")
        << QString(broker) + "&lang=en" << browsers.value("ru") << "en"
        << "cannot reach google";
    QTest::newRow("sign-in ru by lang") << QString(broker) + "&lang=ru" << browsers.value("de")
                                        << "ru" << QString::fromUtf8("не может связаться с google");
    // Without a lang parameter the browser's German header decides.
    QTest::newRow("sign-in de by browser") << QString(broker) << browsers.value("de") << "de"
                                           << "kann google nicht erreichen";
    QTest::newRow("sign-in ru by browser")
        << QString(broker) << browsers.value("ru") << "ru"
        << QString::fromUtf8("Вместо этого войдите с учётной записью этого сервера");
    // The not-found page is localized as well. pagesInTheirLanguage accepts 404 for paths under
    // /no/.
    QTest::newRow("not found de by browser") << "/no/such/page" << browsers.value("de") << "de"
                                             << "Hier ist nichts.";
    // An empty header value means pagesInTheirLanguage sends no Accept-Language at all.
    QTest::newRow("no wish is English") << "/faq/"
                                        << ""
                                        << "en"
                                        << "Where do my uploads go?";
    // An unknown prefix such as /fr/ gives English even though the browser asks for German, so the
    // browser's wish is not used in this case.
    QTest::newRow("unknown prefix is English") << "/fr/faq/" << browsers.value("de") << "en"
                                               << "Where do my uploads go?";
}

void TestCloudSite::pagesInTheirLanguage()
{
    QFETCH(QString, path);
    QFETCH(QString, acceptLanguage);
    QFETCH(QString, lang);
    QFETCH(QString, mustContain);
    CloudClient client(server.port());
    QMap<QString, QString> headers;
    // The header is left out entirely for an empty value, which the "no wish is English" row
    // depends on.
    if (!acceptLanguage.isEmpty())
        headers.insert("Accept-Language", acceptLanguage);
    const HttpReply page = client.get(path, headers);
    // Only paths under /no/ may answer 404. Every other row must be 200.
    QVERIFY(page.status == 200 || (path.startsWith("/no/") && page.status == 404));
    QVERIFY(page.header("Content-Type").startsWith("text/html"));
    // A page whose language follows Accept-Language must say so in Vary, so that HTTP caches keep
    // the language versions apart.
    QCOMPARE(page.header("Vary"), QString("Accept-Language"));
    const QString body = QString::fromUtf8(page.body);
    // Here the tag must close directly after lang, unlike the looser match in pages().
    QVERIFY2(body.contains("<html lang=\"" + lang + "\">"), qPrintable(body.left(200)));
    QVERIFY2(body.contains(mustContain), qPrintable(body));
    // The footer must also be in the page's language, wrapped exactly in footer tags.
    const QString footer = lang == "en" ? "Self-hosted Zorvane Cloud server"
                           : lang == "ru" ? QString::fromUtf8("Собственный сервер Zorvane Cloud")
                                          : "Selbst betriebener Zorvane-Cloud-Server";
    QVERIFY(body.contains("<footer>" + footer + "</footer>"));
}

// The messages of a page's forms come in the page's language, and what was
// typed comes back escaped.
void TestCloudSite::formErrorsInThePagesLanguage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("acceptLanguage");
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("error");
    // The name field carries a percent-encoded "<b>New". formErrorsInThePagesLanguage checks that
    // it never comes back as a raw tag.
    const QByteArray mismatch = "email=new%40example.com&name=%3Cb%3ENew&password=secret1"
                                "&password2=other";
    // Ann's address, added in initTestCase, so registering it must fail as already taken.
    const QByteArray taken = "email=ann%40example.com&password=secret1&password2=secret1";
    // Each row signs in as someone else, so that no row is held back by the
    // failures of another.
    int guesser = 0;
    // The counter is captured by reference and advanced on each call. The first call yields
    // guess1%40example.com and the fifth yields guess5%40example.com.
    auto wrong = [&guesser] {
        return "email=guess" + QByteArray::number(++guesser) + "%40example.com&password=wrong1";
    };
    // The /en/ prefix wins over a Russian header for the error text too.
    QTest::newRow("register en") << "/en/users/register/"
                                 << "ru" << mismatch << "en"
                                 << "The two passwords differ.";
    QTest::newRow("register ru by prefix")
        << "/ru/users/register/"
        << "de" << mismatch << "ru" << QString::fromUtf8("Пароли не совпадают.");
    QTest::newRow("register de by browser") << "/users/register/"
                                            << "de-DE" << mismatch << "de"
                                            << "Die beiden Passwörter sind verschieden.";
    // No header is sent; the /ru/ prefix alone decides.
    QTest::newRow("register taken ru")
        << "/ru/users/register/"
        << "" << taken << "ru" << QString::fromUtf8("Этот адрес эл. почты уже зарегистрирован.");
    QTest::newRow("register taken de") << "/users/register/"
                                       << "de" << taken << "de"
                                       << "Diese E-Mail-Adresse ist bereits registriert.";
    // The lang=de in the posted form wins over the Russian header.
    QTest::newRow("sign-in de by lang") << "/auth.php"
                                        << "ru"
                                        << "name=google&lang=de&redirect_uri=x&" + wrong() << "de"
                                        << "Falsche E-Mail-Adresse oder falsches Passwort.";
    QTest::newRow("sign-in ru by browser")
        << "/auth.php"
        << "ru-RU"
        << "name=google&redirect_uri=x&" + wrong() << "ru"
        << QString::fromUtf8("Неверный адрес эл. почты или пароль.");
    // The account page's actions take e-mail and password in the form, and bad credentials give
    // the same message as sign-in.
    QTest::newRow("account ru") << "/ru/users/account/"
                                << ""
                                << "action=sxcu&" + wrong() << "ru"
                                << QString::fromUtf8("Неверный адрес эл. почты или пароль.");
    QTest::newRow("account de by browser") << "/users/account/"
                                           << "de"
                                           << "action=revoke&" + wrong() << "de"
                                           << "Falsche E-Mail-Adresse oder falsches Passwort.";
    QTest::newRow("account en") << "/en/users/account/"
                                << "de"
                                << "action=sxcu&" + wrong() << "en"
                                << "Wrong e-mail or password.";
}

void TestCloudSite::formErrorsInThePagesLanguage()
{
    QFETCH(QString, path);
    QFETCH(QString, acceptLanguage);
    QFETCH(QByteArray, form);
    QFETCH(QString, lang);
    QFETCH(QString, error);
    CloudClient client(server.port());
    QMap<QString, QString> headers;
    if (!acceptLanguage.isEmpty())
        headers.insert("Accept-Language", acceptLanguage);
    // Every row posts a urlencoded form, with the optional Accept-Language header.
    const HttpReply page = client.post(path, form, "application/x-www-form-urlencoded", headers);
    // A rejected form is answered with 200 and the page shown again, not with an error status.
    QCOMPARE(page.status, 200);
    const QString body = QString::fromUtf8(page.body);
    QVERIFY2(body.contains("<html lang=\"" + lang + "\">"), qPrintable(body.left(200)));
    // The message must sit in exactly this paragraph markup, unescaped and in the expected
    // language.
    QVERIFY2(body.contains("<p class=\"error\">" + error + "</p>"), qPrintable(body));
    // The typed "<b>New" must not appear as a raw tag. Rows whose form has no name field pass this
    // check trivially.
    QVERIFY(!body.contains("<b>New"));
}

// Unknown page paths get an HTML 404, while unknown API paths get a 404 whose JSON success is the
// string "false".
void TestCloudSite::notFound()
{
    CloudClient client(server.port());
    const HttpReply page = client.get("/no/such/page");
    QCOMPARE(page.status, 404);
    QVERIFY(page.header("Content-Type").startsWith("text/html"));
    const HttpReply api = client.get("/api/nothing.php");
    QCOMPARE(api.status, 404);
    // success is compared as the string "false", not as a JSON boolean.
    QCOMPARE(api.json().value("success").toString(), QString("false"));
    // A 5000-byte body on an unknown API path still gets the JSON 404.
    const HttpReply post = client.post("/api/nothing.php", QByteArray(5000, 'x'));
    QCOMPARE(post.status, 404);
    QCOMPARE(post.json().value("success").toString(), QString("false"));
    // A file link with a 24-hex-digit id that does not exist gives 404.
    QCOMPARE(client.get("/f/0123456789abcdef01234567/x.txt").status, 404);
}

void TestCloudSite::analyticsHitsAndSummary()
{
    CloudClient client(server.port());
    // A screenview hit. All three hits below share this cid, which is why the summary must report
    // exactly one client.
    const QByteArray base =
        "v=1&t=screenview&tid=UA-12345678-1&cid={2f1c4d1e-0000-4000-8000-000000000001}"
        "&dp=Zorvane Desktop on Debian GNU/Linux 12 (bookworm) (x86_64)"
        "&cd=Zorvane Desktop on Debian GNU/Linux 12 (bookworm) (x86_64)&ul=en_US&sr=1920x1080"
        "&an=Zorvane&av=203";
    QCOMPARE(client.post("/collect", base).status, 200);
    // This hit carries t twice, and its event category and action must still show up in the
    // summary.
    QCOMPARE(client.post("/collect", base + "&t=event&ec=EditorButtons&ea=Upload").status, 200);
    // The body ends at its first NUL byte.
    QCOMPARE(client
                 .post("/collect",
                       base + "&t=event&ec=CaptureAction&ea=shortcutActivated&el=regionCapture" +
                           QByteArray("\0&ec=Hidden", 11))
                 .status,
             200);
    // A 70 KiB body is refused with 413 and not counted. Four posts but "hits: 3" shows it was not
    // recorded.
    QCOMPARE(client.post("/collect", QByteArray(70 * 1024, 'x')).status, 413);

    const CommandResult summary = server.command({"hits"});
    QCOMPARE(summary.exitCode, 0);
    QVERIFY2(summary.out.contains("hits: 3"), qPrintable(summary.out));
    QVERIFY(summary.out.contains("clients: 1"));
    QVERIFY(summary.out.contains("EditorButtons / Upload"));
    QVERIFY(summary.out.contains("CaptureAction / shortcutActivated / regionCapture"));
    // "Hidden" came after the NUL byte, so it must never have reached the stored hit.
    QVERIFY(!summary.out.contains("Hidden"));
    // The dp value, minus its prefix, appears in the summary.
    QVERIFY(summary.out.contains("Debian GNU/Linux 12 (bookworm) (x86_64)"));
    // With --last 1 the most recent raw hit is printed, which is the third one, with its
    // CaptureAction event.
    const CommandResult last = server.command({"hits", "--last", "1"});
    QVERIFY(last.out.contains("&t=event&ec=CaptureAction"));
}

// The operator's switch: hits are still answered (the app sees the cloud
// as reachable), but none is kept.
void TestCloudSite::noAnalyticsRecordsNoHit()
{
    // A separate server keeps this switch away from the shared server's hit counts.
    CloudServerProcess quiet;
    QVERIFY(quiet.start({"--no-analytics"}));
    CloudClient client(quiet.port());
    QCOMPARE(client.post("/collect", "v=1&t=screenview&cid={x}&an=Zorvane").status, 200);
    // The GET form of /collect is answered as well.
    QCOMPARE(client.get("/collect?v=1&t=event&ec=EditorButtons&ea=Upload").status, 200);
    const CommandResult summary = quiet.command({"hits"});
    QCOMPARE(summary.exitCode, 0);
    // The summary command still succeeds and reports that nothing was kept.
    QVERIFY2(summary.out.contains("No hits yet."), qPrintable(summary.out));
}

void TestCloudSite::requestLogRedactsSecrets()
{
    CloudClient client(server.port());
    // The digest the client derives from e-mail and password, which login sends. It must not
    // appear anywhere in the log.
    const QString digest = CloudClient::clientDigest("ann@example.com", "password1");
    const QJsonObject login = client.login("ann@example.com", "password1", "{log-test}");
    const QString token = login.value("token").toString();
    const QString userId = login.value("user_id").toString();
    QCOMPARE(client.get("/api/get_user_info.php?token=" + token + "&user_id=" + userId + "&lang=en")
                 .status,
             200);
    // Three channels in one identifier: registerUser, a 32-character channel of '7's, and user id
    // plus token. Only the token-bearing one may be redacted; the '7' channel must stay readable.
    QCOMPARE(client
                 .get("/push/?identifier=zorvaneregisterUser,zorvane" + QString(32, '7') +
                      ",zorvane" + userId + token + "&ncrnd=42")
                 .status,
             200);
    // Forms the server accepts for a token channel: padded with blanks, the
    // key percent-encoded. Each is redacted as the poll reads it.
    for (const QString& variant :
         {"identifier=%20zorvane" + userId + token, "identifier=zorvane" + userId + token + "%09",
          "identif%69er=zorvane" + userId + token, "Identifier=%20zorvane" + userId + token})
        QCOMPARE(client.get("/push/?" + variant + "&ncrnd=43").status, 200);
    // A sign-in code in the query, which must also be redacted.
    QCOMPARE(client.get("/api/check_code.php?code=SECRETCD&lang=en").status, 200);
    // Credentials in the Authorization and Cookie headers, alongside the token in the query.
    QCOMPARE(
        client
            .post("/api/clipboard.php?action=set&token=" + token + "&user_id=" + userId,
                  "clipboard=hello", "application/x-www-form-urlencoded",
                  {{"Authorization", "Bearer abc123secret"}, {"Cookie", "session=cookiesecret"}})
            .status,
        200);
    // Built from the same arguments as the upload below, so its size is what the log's body_size
    // must show.
    const QByteArray body = CloudClient::appBody("12345", "five.txt", "text/plain");
    QCOMPARE(
        client.upload("12345", "five.txt", "text/plain", "token=" + token + "&user_id=" + userId)
            .status,
        200);

    // A request is logged just after its answer went out.
    // A request is logged once its answer went out, so lines of requests
    // that end close together may come in either order.
    auto logged = [this](const QString& path) {
        // Reads the whole log on each call, so QTRY_VERIFY sees lines appended between its
        // retries.
        for (const QJsonObject& line : logLines())
            if (line.value("path").toString() == path)
                return true;
        return false;
    };
    // Retries until all three paths have been logged, since logging happens after the answer and
    // may lag behind it.
    QTRY_VERIFY(logged("/push/") && logged("/api/clipboard.php") && logged("/api/upload.php"));
    QFile raw(server.dataDir() + "/requests.log");
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // Raw bytes are searched so that a secret in any field or header is caught, even one that
    // parsing would have hidden.
    const QByteArray all = raw.readAll();
    for (const QString& secret :
         {token, digest, QString("SECRETCD"), QString("abc123secret"), QString("cookiesecret")})
        QVERIFY2(!all.contains(secret.toLatin1()), qPrintable(secret));

    const QList<QJsonObject> lines = logLines();
    // A lower bound only. This test alone logs more than six requests, and earlier tests add more.
    QVERIFY(lines.size() >= 6);
    bool sawPush = false, sawUpload = false, sawClipboard = false;
    for (const QJsonObject& line : lines) {
        // Every line must have all six keys, whatever the request.
        for (const char* key : {"time", "method", "path", "query", "headers", "body_size"})
            QVERIFY2(line.contains(key), key);
        const QString path = line.value("path").toString();
        const QString query = line.value("query").toString();
        if (path == "/push/") {
            sawPush = true;
            // On each /push/ line the token channel keeps its user id prefix and only the token
            // becomes "[redacted]".
            QVERIFY(query.contains("zorvane" + userId + "[redacted]"));
            // Only the first push request, marked ncrnd=42, carries the '7' channel.
            if (query.contains("ncrnd=42"))
                QVERIFY(query.contains("zorvane" + QString(32, '7')));
        }
        if (path == "/api/upload.php") {
            sawUpload = true;
            QCOMPARE(line.value("body_size").toInt(), body.size());
            QCOMPARE(line.value("file").toObject().value("name").toString(), QString("five.txt"));
            // The upload's query token is redacted like the others.
            QVERIFY(query.contains("token=[redacted]"));
        }
        if (path == "/api/clipboard.php") {
            sawClipboard = true;
            const QJsonObject headers = line.value("headers").toObject();
            // Both credential headers are replaced whole by "[redacted]".
            QCOMPARE(headers.value("Authorization").toString(), QString("[redacted]"));
            QCOMPARE(headers.value("Cookie").toString(), QString("[redacted]"));
            QCOMPARE(line.value("method").toString(), QString("POST"));
        }
        // No login line is required to be present, but any that is must hide the password and keep
        // the e-mail.
        if (path == "/api/login.php")
            QVERIFY(query.contains("pass=[redacted]") && query.contains("email=ann%40example.com"));
    }
    QVERIFY(sawPush && sawUpload && sawClipboard);
}

void TestCloudSite::publicUrlAndDefaultDataDir()
{
    // Links are built on --public-url (for a server behind a proxy).
    CloudServerProcess proxied;
    // A public URL with a path part, so links must keep the "/zc" part.
    QVERIFY(proxied.start({"--public-url", "https://files.example.com/zc"}));
    CloudClient client(proxied.port());
    const QJsonObject reply = client.upload("x", "x.txt", "text/plain").json();
    // File and thumbnail links are built under the public URL, with /f/ and /t/ respectively.
    QVERIFY(reply.value("fileurl").toString().startsWith("https://files.example.com/zc/f/"));
    QVERIFY(reply.value("thumbnail").toString().startsWith("https://files.example.com/zc/t/"));

    // One server per data directory.
    QProcess second;
    // Port 0 lets the system pick any free port, so the refusal can only come from the data
    // directory already being in use.
    second.start(ZORVANE_CLOUD_BIN,
                 {"serve", "--listen", "127.0.0.1:0", "--data", proxied.dataDir()});
    QVERIFY(second.waitForFinished(10000));
    // Exit code 1 plus the message on standard error mark the refusal.
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(second.readAllStandardError().contains("another zorvane-cloud serve"));

    // Without --data the data lives under XDG_DATA_HOME.
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home.path());
    p.setProcessEnvironment(env);
    // Adding a user runs without any server, creating the data directory on its own.
    p.start(ZORVANE_CLOUD_BIN, {"user", "add", "x@example.com", "password1"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    // The default data path is zorvane-cloud/zorvane.db under XDG_DATA_HOME.
    QVERIFY(QFile::exists(home.path() + "/zorvane-cloud/zorvane.db"));
}

void TestCloudSite::stopsCleanlyOnSignal()
{
    CloudServerProcess other;
    // A 25-unit poll timeout is far beyond the 3 s limit below, so only the signal can end the
    // poll in time.
    QVERIFY(other.start({"--poll-timeout", "25"}));
    CloudClient client(other.port());
    int status = 0;
    // The GET blocks until answered, so it runs on its own thread while the test sends the signal.
    std::thread poll(
        [&] { status = client.get("/push/?identifier=zorvane" + QString(32, 'c')).status; });
    // Waits until the server is holding the poll. Without this, the signal could arrive before the
    // request did.
    QVERIFY(other.waitForParkedPolls(1));
    QElapsedTimer timer;
    timer.start();
    ::kill(static_cast<pid_t>(other.pid()), SIGINT);
    poll.join();
    // The waiting poll is answered (empty) at once, then the process ends.
    QCOMPARE(status, 200);
    // The parked poll must be answered well before its own timeout would have ended it.
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    // Waits for the process to end so its standard error is complete.
    other.stop();
    QVERIFY(other.stderrText().contains("stopped"));
}

// Runs the slots under a QCoreApplication. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCloudSite)
#include "tst_cloudsite.moc"

void TestCloudSite::stopsOnASignalRightAfterStartUp()
{
    // A stop as soon as the address is printed, before the server may be
    // accepting: it must still end (a service manager stops it this way).
    for (int i = 0; i < 10; ++i) {
        CloudServerProcess quick;
        // Default arguments; the server has only just printed its address.
        QVERIFY(quick.start());
        QElapsedTimer timer;
        timer.start();
        ::kill(static_cast<pid_t>(quick.pid()), SIGTERM);
        quick.stop(); // waits; one that missed the signal is killed after 10 s
        // Ending within 5 s means the signal was acted on, not the 10 s kill in stop().
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        // Even a stop this early must go through the server's own shutdown, which reports
        // "stopped".
        QVERIFY(quick.stderrText().contains("stopped"));
    }
}
