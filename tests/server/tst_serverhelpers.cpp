// SPDX-License-Identifier: GPL-3.0-or-later
// The server's text, JSON, framing and command-line helpers, case by case,
// without a process.
#include "cli/arguments.h"
#include "http/httpframing.h"
#include "http/requestlog.h"
#include "service/loginthrottle.h"
#include "util/crypto.h"
#include "util/json.h"
#include "util/catalogue.h"
#include "util/messages.h"
#include "util/text.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// QByteArray::toStdString copies by size, so embedded NUL bytes survive the conversion, as the
// "nul" rows need.
std::string s(const QByteArray& bytes)
{
    return bytes.toStdString();
}

// Inverse of s, also by size, so NULs and non-UTF-8 bytes come back unchanged.
QByteArray q(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

} // namespace

// Each slot with a _data companion runs once per row added there; QFETCH reads that row's columns
// by name.
class TestServerHelpers : public QObject {
    Q_OBJECT

private slots:
    void languageOfARequest_data();
    void languageOfARequest();
    void countedTexts();
    void pageTextsKeepTheirMarks();
    void percentDecode_data();
    void percentDecode();
    void queryAndForm();
    void utf8_data();
    void utf8();
    void fileNames_data();
    void fileNames();
    void mediaTypes_data();
    void mediaTypes();
    void numbers();
    void jsonText_data();
    void jsonText();
    void contentLength_data();
    void contentLength();
    void logRedaction_data();
    void logRedaction();
    void logRedactsPaths_data();
    void logRedactsPaths();
    void hex();
    void arguments_data();
    void arguments();
    void loginCeilingSparesKnownDevices();
};

void TestServerHelpers::percentDecode_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<bool>("plusIsSpace");
    QTest::addColumn<QByteArray>("out");
    // '+' turns into a space only when plusIsSpace is set; malformed escapes such as "%zz" or a
    // trailing "%4" stay literally; lower-case hex digits decode; "%00" yields a real NUL, hence
    // the explicit length of 3.
    QTest::newRow("escapes") << QByteArray("a%20b%2Bc") << false << QByteArray("a b+c");
    QTest::newRow("plus kept") << QByteArray("a+b") << false << QByteArray("a+b");
    QTest::newRow("plus as space") << QByteArray("a+b") << true << QByteArray("a b");
    QTest::newRow("bad escape kept") << QByteArray("100%zz%4") << false << QByteArray("100%zz%4");
    QTest::newRow("lower-case hex") << QByteArray("%c3%a9") << false << QByteArray("\xc3\xa9");
    QTest::newRow("nul") << QByteArray("a%00b") << false << QByteArray("a\0b", 3);
}

void TestServerHelpers::percentDecode()
{
    QFETCH(QByteArray, in);
    QFETCH(bool, plusIsSpace);
    QFETCH(QByteArray, out);
    QCOMPARE(q(text::percentDecode(s(in), plusIsSpace)), out);
}

void TestServerHelpers::queryAndForm()
{
    // The part before '?' is ignored and the empty piece between "&&" is skipped. Key "a" is kept
    // twice (count 2) and formValue returns the first, "1". In a query '+' stays literal, "c"
    // without '=' is still present, and the key "%74oken" is decoded to "token".
    const auto query = text::parseQuery("/p?a=1&&b=x+y&c&%74oken=t&a=2");
    QCOMPARE(query.count("a"), size_t(2));
    QCOMPARE(q(text::formValue(query, "a")), QByteArray("1"));
    QCOMPARE(q(text::formValue(query, "b")), QByteArray("x+y"));
    QCOMPARE(query.count("c"), size_t(1));
    QCOMPARE(q(text::formValue(query, "token")), QByteArray("t"));
    // With no '?', there is nothing to parse and the result is empty.
    QVERIFY(text::parseQuery("/p").empty());
    // A form body, unlike a query, turns '+' into a space.
    const auto form = text::parseForm("b=x+y&e=%40");
    QCOMPARE(q(text::formValue(form, "b")), QByteArray("x y"));
    QCOMPARE(q(text::formValue(form, "e")), QByteArray("@"));
    // The pieces keep what was sent, empty ones included.
    const auto pairs = text::queryPairs("a=1&&k%65y=%41", false);
    QCOMPARE(pairs.size(), size_t(3));
    // The empty piece between "&&" is kept, with no raw text and no value.
    QVERIFY(pairs[1].raw.empty() && !pairs[1].hasValue);
    // raw keeps the bytes as sent, while key and value are decoded.
    QCOMPARE(q(pairs[2].raw), QByteArray("k%65y=%41"));
    QCOMPARE(q(pairs[2].key), QByteArray("key"));
    QCOMPARE(q(pairs[2].value), QByteArray("A"));
}

void TestServerHelpers::utf8_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("clean");
    // The UTF-8 encoding of U+FFFD, the replacement character.
    const QByteArray bad("\xef\xbf\xbd");
    QTest::newRow("ascii") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("valid") << QByteArray("gr\xc3\xbc\xc3\x9f") << QByteArray("gr\xc3\xbc\xc3\x9f");
    // Each invalid byte becomes one U+FFFD: the stray byte gives one, the overlong pair two, the
    // surrogate three, the cut-off sequence two, and the four bytes past U+10FFFF four.
    QTest::newRow("stray byte") << QByteArray("caf\xe9") << "caf" + bad;
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << bad + bad;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << bad + bad + bad;
    QTest::newRow("cut off") << QByteArray("a\xe2\x82") << "a" + bad + bad;
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << bad + bad + bad + bad;
}

void TestServerHelpers::utf8()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, clean);
    QCOMPARE(q(text::sanitizeUtf8(s(in))), clean);
    // Truncation never splits a character.
    QCOMPARE(q(text::truncateUtf8("\xc3\xbc\xc3\xbc", 3)), QByteArray("\xc3\xbc"));
}

void TestServerHelpers::fileNames_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("plain") << QByteArray("shot.png") << QByteArray("shot.png");
    // Directory parts are dropped for both '/' and '\' separators; tab and DEL are removed; a name
    // that is ".." or only blanks falls back to "file"; 300 bytes are cut to 255.
    QTest::newRow("directories") << QByteArray("../../etc/passwd") << QByteArray("passwd");
    QTest::newRow("windows") << QByteArray("C:\\x\\boot.ini") << QByteArray("boot.ini");
    QTest::newRow("controls") << QByteArray("a\tb\x7f.txt") << QByteArray("ab.txt");
    QTest::newRow("dots") << QByteArray("..") << QByteArray("file");
    QTest::newRow("blank") << QByteArray("   ") << QByteArray("file");
    QTest::newRow("long") << QByteArray(300, 'n') << QByteArray(255, 'n');
}

void TestServerHelpers::fileNames()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    QCOMPARE(q(text::sanitizeFilename(s(in))), out);
    // Whatever the name, the Content-Disposition built from the sanitized name never contains a
    // newline.
    const std::string disposition = text::contentDisposition(true, text::sanitizeFilename(s(in)));
    QVERIFY(disposition.find('\n') == std::string::npos);
}

void TestServerHelpers::mediaTypes_data()
{
    QTest::addColumn<QByteArray>("declared");
    QTest::addColumn<QByteArray>("normalized");
    // normalizeMime lower-cases and drops parameters; anything that is not exactly type/subtype,
    // or that contains CR or LF, yields an empty string.
    QTest::newRow("parameters") << QByteArray("Text/Plain; charset=utf-8")
                                << QByteArray("text/plain");
    QTest::newRow("no slash") << QByteArray("text") << QByteArray();
    QTest::newRow("two slashes") << QByteArray("a/b/c") << QByteArray();
    QTest::newRow("header injection") << QByteArray("text/html\r\nX: y") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestServerHelpers::mediaTypes()
{
    QFETCH(QByteArray, declared);
    QFETCH(QByteArray, normalized);
    QCOMPARE(q(text::normalizeMime(s(declared))), normalized);
    // The extension is matched case-insensitively, a name without one gets
    // application/octet-stream, and SVG is not treated as an inline image.
    QCOMPARE(q(text::mimeForName("A.JPEG")), QByteArray("image/jpeg"));
    QCOMPARE(q(text::mimeForName("noext")), QByteArray("application/octet-stream"));
    QVERIFY(!text::isInlineImage("image/svg+xml"));
}

void TestServerHelpers::numbers()
{
    int64_t v = 0;
    QVERIFY(text::parseInt64("123", v) && v == 123);
    // Signs, an exponent, a leading blank and the empty string are refused, and so is the 19-digit
    // number even though it fits in int64_t.
    for (const char* bad : {"", "-1", "+1", "1e3", "1234567890123456789", " 1"})
        QVERIFY2(!text::parseInt64(bad, v), bad);
    // Below 1024 the count is printed in B; 104857600 is 100 × 1048576, shown as "100.0 MiB" with
    // one decimal.
    QCOMPARE(q(text::formatBytes(1023)), QByteArray("1023 B"));
    QCOMPARE(q(text::formatBytes(104857600)), QByteArray("100.0 MiB"));
    // Runs of slashes collapse to one and a trailing slash is kept.
    QCOMPARE(q(text::collapseSlashes("//api///x/")), QByteArray("/api/x/"));
    QCOMPARE(q(text::isoTime(0)), QByteArray("1970-01-01T00:00:00Z"));
}

void TestServerHelpers::jsonText_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("quotes and backslash") << QByteArray("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
    QTest::newRow("html") << QByteArray("</script>") << QByteArray("\"\\u003c/script>\"");
    QTest::newRow("controls") << QByteArray("\n\t\x01\x7f")
                              << QByteArray("\"\\n\\t\\u0001\\u007f\"");
    QTest::newRow("utf-8 kept") << QByteArray("\xc3\xbc") << QByteArray("\"\xc3\xbc\"");
    QTest::newRow("invalid utf-8") << QByteArray("\xff") << QByteArray("\"\xef\xbf\xbd\"");
}

void TestServerHelpers::jsonText()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, json);
    QCOMPARE(q(json::quote(s(value))), json);
    // Members keep their order; nested values are real JSON, not text.
    Json list = Json::array({JsonObject().add("k", s(value)).value()});
    const std::string text = JsonObject()
                                 .add("success", "true")
                                 .add("n", int64_t(5))
                                 .add("list", list)
                                 .add("<key>", "")
                                 .str();
    QCOMPARE(q(text),
             "{\"success\":\"true\",\"n\":5,\"list\":[{\"k\":" + json + "}],\"\\u003ckey>\":\"\"}");
    QVERIFY(json::parse(text).is_object());
    // Malformed text gives a discarded value rather than an exception.
    QVERIFY(json::parse("{broken").is_discarded());
}

void TestServerHelpers::contentLength_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint64>("length");
    // Only plain decimal digits are accepted, up to 2^63 − 1; 2^63 and the largest uint64 are
    // refused, so every accepted length also fits a signed 64-bit integer.
    QTest::newRow("zero") << QByteArray("0") << true << quint64(0);
    QTest::newRow("plain") << QByteArray("12345") << true << quint64(12345);
    QTest::newRow("2^63 - 1") << QByteArray("9223372036854775807") << true
                              << quint64(9223372036854775807ull);
    QTest::newRow("2^63") << QByteArray("9223372036854775808") << false << quint64(0);
    QTest::newRow("20 digits") << QByteArray("18446744073709551615") << false << quint64(0);
    QTest::newRow("plus") << QByteArray("+5") << false << quint64(0);
    QTest::newRow("minus") << QByteArray("-5") << false << quint64(0);
    QTest::newRow("exponent") << QByteArray("1e3") << false << quint64(0);
    QTest::newRow("blank") << QByteArray(" 5") << false << quint64(0);
    QTest::newRow("empty") << QByteArray() << false << quint64(0);
    QTest::newRow("letters") << QByteArray("abc") << false << quint64(0);
}

void TestServerHelpers::contentLength()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, valid);
    QFETCH(quint64, length);
    uint64_t parsed = 0;
    QCOMPARE(framing::parseLength(s(value), parsed), valid);
    // parsed is only checked on success; the rows say nothing about its value after a refusal.
    if (valid)
        QCOMPARE(quint64(parsed), length);
}

void TestServerHelpers::logRedaction_data()
{
    const QByteArray token(64, 'a');
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("logged");
    // Values of pass, token and code are replaced while email is kept; key names match after
    // decoding and regardless of case ("%74oken", "Password"), yet the key is logged as sent.
    QTest::newRow("secrets") << QByteArray("email=a%40b&pass=x&token=" + token + "&code=C")
                             << QByteArray("email=a%40b&pass=[redacted]&token=[redacted]&"
                                           "code=[redacted]");
    QTest::newRow("encoded key") << QByteArray("%74oken=x&Password=y")
                                 << QByteArray("%74oken=[redacted]&Password=[redacted]");
    // For identifier, the 64 characters after the prefix are replaced; surrounding %20 and %09
    // padding is dropped and the key may itself be percent-encoded.
    QTest::newRow("channel") << QByteArray("identifier=zorvaneregisterUser,zorvane12" + token)
                             << QByteArray("identifier=zorvaneregisterUser,zorvane12[redacted]");
    QTest::newRow("padded channel") << QByteArray("identifier=%20zorvane12" + token + "%09")
                                    << QByteArray("identifier=zorvane12[redacted]");
    QTest::newRow("encoded identifier key")
        << QByteArray("identif%69er=zorvane12" + token + "&ncrnd=1")
        << QByteArray("identif%69er=zorvane12[redacted]&ncrnd=1");
    // Empty pieces and a key without '=' are logged unchanged.
    QTest::newRow("empty pieces") << QByteArray("a=1&&b") << QByteArray("a=1&&b");
}

void TestServerHelpers::logRedaction()
{
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, logged);
    QCOMPARE(q(RequestLog::redactQuery(s(query))), logged);
}

void TestServerHelpers::logRedactsPaths_data()
{
    const QByteArray id(24, 'b'), secret(32, 'c');
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("logged");
    // A delete link's last segment is replaced, and the logged path is normalized: doubled slashes
    // collapse and "%64", "%u0064", "%2F" and "%2f" are decoded first, so no spelling hides the
    // secret.
    QTest::newRow("delete link") << QByteArray("/d/" + id + "/" + secret)
                                 << QByteArray("/d/" + id + "/[redacted]");
    QTest::newRow("doubled slashes")
        << QByteArray("//d//" + id + "/" + secret) << QByteArray("/d/" + id + "/[redacted]");
    QTest::newRow("encoded d") << QByteArray("/%64/" + id + "/" + secret)
                               << QByteArray("/d/" + id + "/[redacted]");
    QTest::newRow("encoded slash")
        << QByteArray("/d%2F" + id + "%2f" + secret) << QByteArray("/d/" + id + "/[redacted]");
    QTest::newRow("unicode escape")
        << QByteArray("/%u0064/" + id + "/" + secret) << QByteArray("/d/" + id + "/[redacted]");
    // Paths other than /d/ are logged as sent, escapes included.
    QTest::newRow("other path") << QByteArray("/f/" + id + "/%64.png")
                                << QByteArray("/f/" + id + "/%64.png");
    // For a referer the scheme and host stay, the path is normalized and redacted, and the query
    // and fragment are kept except secret-named parameters; a URL with no path is accepted.
    QTest::newRow("referer") << QByteArray("https://x.org//d/" + id + "/" + secret + "?a=1#b")
                             << QByteArray("https://x.org/d/" + id + "/[redacted]?a=1#b");
    QTest::newRow("referer query") << QByteArray("http://x.org/t/" + id + ".png?key=" + secret)
                                   << QByteArray("http://x.org/t/" + id + ".png?key=[redacted]");
    QTest::newRow("referer query without path")
        << QByteArray("http://x.org?token=abc") << QByteArray("http://x.org?token=[redacted]");
    QTest::newRow("referer without path")
        << QByteArray("http://x.org") << QByteArray("http://x.org");
}

void TestServerHelpers::logRedactsPaths()
{
    QFETCH(QByteArray, url);
    QFETCH(QByteArray, logged);
    QCOMPARE(q(RequestLog::redactUrl(s(url))), logged);
    // Rows that are bare paths must give the same result through redactPath.
    if (url.startsWith('/'))
        QCOMPARE(q(RequestLog::redactPath(s(url))), logged);
}

void TestServerHelpers::hex()
{
    // Each byte becomes two lower-case hex digits, NUL included.
    QCOMPARE(q(crypto::toHex(std::string("\x00\x7f\xff", 3))), QByteArray("007fff"));
    std::string bytes;
    // fromHex accepts either case but refuses odd lengths, non-hex characters and spaces.
    QVERIFY(crypto::fromHex("007FfF", bytes));
    QCOMPARE(q(bytes), QByteArray("\x00\x7f\xff", 3));
    for (const char* bad : {"0", "0g", "00 11", "zz"})
        QVERIFY2(!crypto::fromHex(bad, bytes), bad);
    // isLowerHex checks the given length and refuses upper-case digits.
    QVERIFY(crypto::isLowerHex("00af", 4));
    QVERIFY(!crypto::isLowerHex("00AF", 4));
}

void TestServerHelpers::arguments_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("positional");
    QTest::addColumn<QString>("message");
    // A value option takes the next word; "--message=..." takes the rest even if it starts with
    // "--"; after "--" every word is positional. A missing value, a value that is itself an
    // option, or a repeated option is an error; an unknown option is an error, and so is a flag
    // given "=value", reported as unknown.
    QTest::newRow("value and flag")
        << QStringList{"ch", "--message", "hi", "--logout"} << "" << QStringList{"ch"} << "hi";
    QTest::newRow("inline value") << QStringList{"--message=--data x"} << "" << QStringList{}
                                  << "--data x";
    QTest::newRow("after --") << QStringList{"--", "--message"} << "" << QStringList{"--message"}
                              << "";
    QTest::newRow("missing value")
        << QStringList{"--message"} << "--message needs a value" << QStringList{} << "";
    QTest::newRow("value is an option")
        << QStringList{"--message", "--logout"} << "--message needs a value" << QStringList{} << "";
    QTest::newRow("twice") << QStringList{"--message", "a", "--message", "b"}
                           << "--message is given twice" << QStringList{} << "";
    QTest::newRow("unknown") << QStringList{"--frob"} << "unknown option --frob" << QStringList{}
                             << "";
    QTest::newRow("flag with value")
        << QStringList{"--logout=1"} << "unknown option --logout" << QStringList{} << "";
}

void TestServerHelpers::arguments()
{
    QFETCH(QStringList, words);
    QFETCH(QString, error);
    QFETCH(QStringList, positional);
    QFETCH(QString, message);
    std::vector<std::string> w;
    for (const QString& word : words)
        w.push_back(word.toStdString());
    Arguments a;
    std::string err;
    // The first list names the options that take a value, the second the flags; err is filled when
    // parsing fails.
    const bool ok = a.parse(w, {"--message"}, {"--logout"}, err);
    QCOMPARE(QString::fromStdString(err), error);
    // Parsing succeeds exactly when no error text is produced.
    QCOMPARE(ok, error.isEmpty());
    if (!ok)
        return;
    QStringList got;
    for (const auto& p : a.positional())
        got << QString::fromStdString(p);
    QCOMPARE(got, positional);
    // value is empty for an option that was never given.
    QCOMPARE(QString::fromStdString(a.value("--message")), message);
}

void TestServerHelpers::loginCeilingSparesKnownDevices()
{
    LoginThrottle throttle;
    const std::string owner = "ann@example.com";
    // One earlier sign-in from this address makes it known to the throttle.
    throttle.succeeded(owner, "198.51.100.1");
    // Strangers from many addresses, each below its own limits, add up to
    // the account's ceiling.
    for (int i = 0; i < LoginThrottle::kAccountFailures; ++i)
        throttle.failed("ANN@example.com", "203.0.113." + std::to_string(i % 40));
    // An unknown address must now wait at least one second.
    QVERIFY(throttle.retryAfter(owner, "192.0.2.1") >= 1);
    // Not the owner's address that signed in before, nor a device that has
    // a session of the account.
    QCOMPARE(throttle.retryAfter(owner, "198.51.100.1"), 0);
    QCOMPARE(throttle.retryAfter(owner, "192.0.2.1", true), 0);
    // Another account is not held back.
    QCOMPARE(throttle.retryAfter("bob@example.com", "192.0.2.1"), 0);
}

void TestServerHelpers::languageOfARequest_data()
{
    QTest::addColumn<QString>("acceptLanguage");
    QTest::addColumn<QString>("language");
    // Empty or unsupported lists give en; a region is dropped; the highest q wins, a missing q
    // counting as 1, so "en-GB" beats ru at 0.9; a tie keeps the earlier entry; '_', case and
    // spaces are tolerated; q=0 excludes a language.
    QTest::newRow("none") << "" << "en";
    QTest::newRow("german with region") << "de-AT,de;q=0.9" << "de";
    QTest::newRow("weights decide") << "de;q=0.5, ru;q=0.7, fr" << "ru";
    QTest::newRow("english first") << "en-GB, ru;q=0.9" << "en";
    QTest::newRow("only others") << "fr, it;q=0.5" << "en";
    QTest::newRow("tie keeps the first") << "ru;q=0.5, de;q=0.5" << "ru";
    QTest::newRow("odd spacing and case") << "  RU_ru ; q=1 " << "ru";
    QTest::newRow("zero weight refused") << "ru;q=0, de;q=0.1" << "de";
    QTest::newRow("not a code") << "russian" << "en";
}

void TestServerHelpers::languageOfARequest()
{
    QFETCH(QString, acceptLanguage);
    QFETCH(QString, language);
    QCOMPARE(QString::fromStdString(messages::fromAcceptLanguage(acceptLanguage.toStdString())),
             language);
}

void TestServerHelpers::countedTexts()
{
    // Russian counts ending in 1 take one form (1, 21), those ending in 2 to 4 another (3), and 11
    // to 14, including 112, the third.
    const auto ru = [](int n) { return QString::fromStdString(messages::retryIn("ru", n)); };
    QVERIFY(ru(1).endsWith(QString::fromUtf8("1 секунду.")));
    QVERIFY(ru(3).endsWith(QString::fromUtf8("3 секунды.")));
    QVERIFY(ru(11).endsWith(QString::fromUtf8("11 секунд.")));
    QVERIFY(ru(21).endsWith(QString::fromUtf8("21 секунду.")));
    QVERIFY(ru(112).endsWith(QString::fromUtf8("112 секунд.")));
    QCOMPARE(QString::fromStdString(messages::retryIn("en", 1)),
             QString("Too many sign-in attempts. Try again in 1 second."));
    QCOMPARE(QString::fromStdString(messages::usage("de", 1, "2.0 KiB", "1.0 GiB")),
             QString("1 Datei, 2.0 KiB von 1.0 GiB belegt"));
    // With an empty limit the "of limit" part is left out.
    QCOMPARE(QString::fromStdString(messages::usage("ru", 22, "2.0 KiB", "")),
             QString::fromUtf8("22 файла, занято 2.0 KiB"));
    // Arguments are filled in, also in a translation; unknown texts stay.
    QCOMPARE(QString::fromStdString(messages::say(
                 "de", "Your storage is full: {1} of {2} are used, and this file needs {3}. "
                       "Delete some files first.",
                 {"9 B", "10 B", "{1}"})),
             QString::fromUtf8("Ihr Speicher ist voll: 9 B von 10 B sind belegt, und diese Datei "
                               "braucht {1}. Löschen Sie zuerst einige Dateien."));
    QCOMPARE(QString::fromStdString(messages::say("ru", "No such text.")), QString("No such text."));
    // A mark inside an argument (typed by someone) is not filled in.
    QCOMPARE(QString::fromStdString(messages::say("en", "Version {1} was published on {2}.",
                                                  {"{2}", "today"})),
             QString("Version {2} was published on today."));
    // Minutes follow the same Russian counting forms: 10 takes the many form, 2 the few form.
    QCOMPARE(QString::fromStdString(messages::minutes("ru", 10)), QString::fromUtf8("10 минут"));
    QCOMPARE(QString::fromStdString(messages::minutes("ru", 2)), QString::fromUtf8("2 минуты"));
    QCOMPARE(QString::fromStdString(messages::minutes("de", 1)), QString("1 Minute"));
}

// Every web page text has a Russian and a German form with the same
// arguments and the same markup.
void TestServerHelpers::pageTextsKeepTheirMarks()
{
    // Matches single-digit placeholders and any tag; found sorts the matches, so a translation may
    // put them in another order.
    const QRegularExpression marks("\\{[0-9]\\}|<[^>]*>");
    auto found = [&](const QString& text) {
        QStringList all;
        for (auto it = marks.globalMatch(text); it.hasNext();)
            all << it.next().captured();
        all.sort();
        return all;
    };
    for (const auto& entry : messages::pageTexts()) {
        const QString en = QString::fromUtf8(entry.first);
        for (const char* translated : {entry.second.ru, entry.second.de}) {
            const QString text = QString::fromUtf8(translated);
            // An empty translation fails with the English text as the message.
            QVERIFY2(!text.isEmpty(), entry.first);
            QCOMPARE(found(text), found(en));
        }
        // The Russian text must contain a Cyrillic letter unless the English text starts with "{",
        // so an untranslated copy is caught.
        QVERIFY2(QString::fromUtf8(entry.second.ru).contains(QRegularExpression("[а-яА-Я]")) ||
                     en.startsWith("{"),
                 entry.first);
    }
}

QTEST_GUILESS_MAIN(TestServerHelpers)
#include "tst_serverhelpers.moc"
