// SPDX-License-Identifier: GPL-3.0-or-later
// Custom uploader files: each one sends a real file to a loopback server
// that checks the request byte for byte and answers as such servers do; the
// link, thumbnail and delete link come from the answer, or the file's error
// text is shown. Files that cannot be used as written are refused with
// every reason named.
#include "../cloud/uploadtestutil.h"
#include "cloud/uploadprogress.h"
#include "core/uploadhistory.h"
#include "httprecorder.h"
#include "uploaders/uploaderfile.h"
#include "uploaders/uploaderrequest.h"
#include "uploaders/uploadersyntax.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QtTest>

using namespace UploadTest;

namespace {

// Encodes a 6 by 4 solid image as PNG in memory. The same bytes are written to disk as the
// uploaded file and appear again in the expected multipart body, so the body comparison is exact.
QByteArray pngBytes()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every message of the process while a test runs, Qt's own debug output
// included.
QMutex logMutex;
// Grows for the whole run; aSecretNeverReachesTheLog clears it before it starts capturing.
QByteArray logText;
// Installed as the message handler. A null category becomes an empty prefix, giving lines such as
// ": text". The mutex keeps messages from other threads from interleaving in the shared buffer.
void keepMessage(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    QMutexLocker lock(&logMutex);
    logText +=
        QByteArray(context.category ? context.category : "") + ": " + message.toUtf8() + '\n';
}

} // namespace

// Registers Response as a metatype so that it can be a column type of the data-driven tests.
Q_DECLARE_METATYPE(HttpRecorder::Response)

class TestUploaderFiles : public QObject {
    Q_OBJECT
private:
    // Created once in initTestCase, owned by the test object and shared by every test; init
    // empties its record of requests.
    HttpRecorder* recorder = nullptr;
    // Built once per test object, then used both as file contents and inside expected request
    // bodies.
    const QByteArray png = pngBytes();

    // An uploader file of the table, "@/" standing for the recorder's address.
    QByteArray fixture(const QString& name) const
    {
        // The recorder's address is known only at run time, so fixtures carry "@/" and it is
        // rewritten here; "@/upload" becomes the base URL followed by "upload".
        QByteArray text = readFile(TestEnv::sourceDir() + "/tests/uploaders/sxcu/" + name);
        return text.replace("@/", recorder->baseUrl().toUtf8());
    }

    // Uploads path through the uploader written as json; the box ends when
    // the answer is handled.
    void upload(const QByteArray& json, const QString& path, bool temporary = false)
    {
        QString error;
        // Parsing must succeed here; the refusal tests call parse themselves instead.
        const auto file = UploaderFile::parse(json, &error);
        QVERIFY2(file, qPrintable(error));
        auto* box = new UploadProgress;
        box->setUploader(*file);
        // On failure a temporary screenshot is moved away. failuresShowTheErrorText passes true
        // and checks the rescue folder, while the success rows keep false and expect the file to
        // stay put.
        box->setTemporaryScreenshot(temporary);
        box->uploadFile(path);
        box->show();
        // A QPointer becomes null if the box is destroyed, so the wait can tell whether the box
        // still exists.
        QPointer<UploadProgress> guard(box);
        QVERIFY(waitForReplyHandled(guard));
        delete box;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("203"));
        recorder = new HttpRecorder(this);
    }

    void init()
    {
        // Each test starts with an empty request record, so requests().size() counts only its own
        // uploads.
        recorder->clear();
        // Without the old history file, history.size() equals the number of successful uploads in
        // this test.
        QFile::remove(UploadHistory::path());
        // A known clipboard text lets the failure rows prove that nothing was copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    void uploadsAsTheFileSays_data()
    {
        QTest::addColumn<QString>("sxcu");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("requestLine");
        QTest::addColumn<QByteArrayList>("headers"); // "name: value" the server must see
        QTest::addColumn<QByteArray>("body");        // "{B}": the multipart boundary
        QTest::addColumn<HttpRecorder::Response>("answer");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<QString>("deletion");

        // Expected file part for the multipart rows: the form name image and the chosen file's
        // name, then the raw PNG bytes and the closing boundary.
        const QByteArray filePart = "--{B}\r\nContent-Disposition: form-data; name=\"image\"; "
                                    "filename=\"shot one.png\"\r\nContent-Type: image/png\r\n\r\n" +
                                    png + "\r\n--{B}--\r\n";
        // Slashes are escaped as \/ and the link must come out without the backslashes. The
        // expected deletion link ends in the url of the second files entry, so an index into that
        // array is read.
        HttpRecorder::Response json;
        json.body = "{\"status\":200,\"data\":{\"link\":\"https:\\/\\/i.example/Ab12.png\","
                    "\"thumb\":\"https:\\/\\/i.example/Ab12s.png\",\"deletehash\":\"Zx9\","
                    "\"size\":1234,\"files\":[{\"url\":\"first\"},{\"url\":\"second\"}]}}";
        // Query values arrive percent-encoded: "a b&c" becomes a%20b%26c and "shot one.png"
        // becomes shot%20one.png. The form fields key and type precede the file part.
        QTest::newRow("multipart, form fields, parameters, headers, JSON answer")
            << QString("pictures-multipart-json.sxcu") << "shot one.png"
            << QByteArray("POST /upload?album=a%20b%26c&title=shot%20one.png HTTP/1.1")
            << QByteArrayList{"authorization: Bearer s3cret-token", "x-name: shot one.png",
                              "content-type: multipart/form-data; boundary={B}"}
            << "--{B}\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\nk1\r\n"
               "--{B}\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\nfile\r\n" +
                   filePart
            << json << "https://i.example/Ab12.png"
            << "https://i.example/Ab12s.png"
            << "https://i.example/delete/Zx9?n=second";

        // The whole body is the link, which is expected without its trailing newline.
        HttpRecorder::Response plain;
        plain.contentType = "text/plain";
        plain.body = "https://f.example/notes.txt\n";
        // content-length 9 is the length of "some text", the contents written for any file name
        // not ending in .png.
        QTest::newRow("binary body by PUT, basic sign-in, the answer is the link")
            << QString("binary-put-basic.sxcu") << "notes.txt"
            << QByteArray("PUT /files/notes.txt HTTP/1.1")
            << QByteArrayList{"authorization: Basic YW5uOnBhfHNz", "content-type: text/plain",
                              "content-length: 9"}
            << QByteArray("some text") << plain << "https://f.example/notes.txt"
            << ""
            << "";

        // There are two anchors: the link comes from the first href and the deletion link from the
        // anchor with id del. No thumbnail is expected.
        HttpRecorder::Response html;
        html.contentType = "text/html";
        html.body = "<html><a href=\"https://r.example/x7.png\">done</a> "
                    "<a id=\"del\" href=\"https://r.example/del/x7\">delete</a></html>";
        QTest::newRow("regular expressions on an HTML answer")
            << QString("regex-html.sxcu") << "shot one.png" << QByteArray("POST /r HTTP/1.1")
            << QByteArrayList{"content-type: multipart/form-data; boundary={B}"} << filePart << html
            << "https://r.example/x7.png"
            << ""
            << "https://r.example/del/x7";

        // Link and thumbnail come from element text, and the deletion link from the hash attribute
        // of the second item; the first item has no hash.
        HttpRecorder::Response xml;
        xml.contentType = "application/xml";
        xml.body = "<?xml version=\"1.0\"?><upload><links><original>https://x.example/o.png"
                   "</original><small_square>https://x.example/s.png</small_square></links>"
                   "<item n=\"1\"/><item n=\"2\" hash=\"h2\"/></upload>";
        QTest::newRow("XML answer")
            << QString("xml-answer.sxcu") << "shot one.png" << QByteArray("POST /x HTTP/1.1")
            << QByteArrayList{"content-type: multipart/form-data; boundary={B}"} << filePart << xml
            << "https://x.example/o.png"
            << "https://x.example/s.png"
            << "https://x.example/del/h2";

        // A 201 still counts as success. The body "stored" is ignored, and both links come from
        // answer headers.
        HttpRecorder::Response created;
        created.status = 201;
        created.contentType = "text/plain";
        created.body = "stored";
        created.headers = {"Location: https://h.example/files/77",
                           "X-Delete: https://h.example/d/77"};
        // The query x=1&y=2 is expected unchanged, and the body is sent as
        // application/octet-stream.
        QTest::newRow("answer headers, PATCH")
            << QString("headers-patch.sxcu") << "notes.txt"
            << QByteArray("PATCH /h?x=1&y=2 HTTP/1.1")
            << QByteArrayList{"content-type: application/octet-stream", "content-length: 9"}
            << QByteArray("some text") << created << "https://h.example/files/77"
            << ""
            << "https://h.example/d/77";
    }
    void uploadsAsTheFileSays()
    {
        QFETCH(QString, sxcu);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, requestLine);
        QFETCH(QByteArrayList, headers);
        QFETCH(QByteArray, body);
        QFETCH(HttpRecorder::Response, answer);
        QFETCH(QString, link);
        QFETCH(QString, thumbnail);
        QFETCH(QString, deletion);

        const QString path = QDir::tempPath() + "/" + fileName;
        // PNG bytes for .png names; otherwise the 9 bytes "some text" that the binary rows expect
        // as their body and content-length.
        QVERIFY(writeFile(path, fileName.endsWith(".png") ? png : QByteArray("some text")));
        recorder->setResponse(answer);
        // Records every dialog the upload would show; an empty record means no error was raised.
        DialogScript script;
        upload(fixture(sxcu), path);
        QVERIFY2(script.asked().isEmpty(), qPrintable(script.asked().value(0).text));

        // One upload must make exactly one request, with no retry or extra call.
        QCOMPARE(recorder->requests().size(), 1);
        const HttpRecorder::Request& got = recorder->requests().first();
        // The request line is everything before the first CRLF of the head.
        QCOMPARE(got.head.left(got.head.indexOf("\r\n")), requestLine);
        const QByteArray type = got.header("content-type");
        // Takes what follows "boundary=", which is 9 characters. For rows that are not multipart,
        // indexOf gives -1, so mid(8) of "text/plain" yields "in". Those rows hold no {B}, so the
        // replacement changes nothing.
        const QByteArray boundary = type.mid(type.indexOf("boundary=") + 9);
        for (QByteArray header : headers) {
            header.replace("{B}", boundary);
            const int colon = header.indexOf(": ");
            // Rebuilds "name: value" from what the server received, so a missing header shows up
            // as an empty value in the failure message.
            QCOMPARE(header.left(colon) + ": " + got.header(header.left(colon)), header);
        }
        // The Content-Length that was sent must match the bytes actually received.
        QCOMPARE(got.header("content-length"), QByteArray::number(got.body.size()));
        QCOMPARE(got.body, QByteArray(body).replace("{B}", boundary));

        QCOMPARE(QGuiApplication::clipboard()->text(), link);
        // History keeps link, thumbnail, delete link and file name; rows with empty columns expect
        // those fields to be empty.
        const QVector<UploadHistory::Entry> history = UploadHistory::load();
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().link, link);
        QCOMPARE(history.first().thumbnail, thumbnail);
        QCOMPARE(history.first().deleteLink, deletion);
        QCOMPARE(history.first().name, fileName);
        QVERIFY(QFile::exists(path)); // a file the user chose stays where it is
    }

    void failuresShowTheErrorText_data()
    {
        QTest::addColumn<QString>("sxcu");
        QTest::addColumn<HttpRecorder::Response>("answer");
        QTest::addColumn<QString>("shown");

        // Used by every row but one. Its rows expect the message and code from the JSON answer, so
        // "File type not allowed" and 415 give "File type not allowed (415)".
        const QString withError = "error-message.sxcu";
        HttpRecorder::Response refused;
        refused.status = 415;
        refused.body =
            "{\"success\":false,\"error\":{\"message\":\"File type not allowed\",\"code\":415}}";
        QTest::newRow("error status, ErrorMessage from JSON")
            << withError << refused << "File type not allowed (415)";
        HttpRecorder::Response noLink;
        // The status stays at its default, so the request succeeds. The answer has no link, and
        // the error text is shown anyway.
        noLink.body = "{\"success\":false,\"error\":{\"message\":\"Quota used up\",\"code\":7}}";
        QTest::newRow("2xx without a link") << withError << noLink << "Quota used up (7)";
        HttpRecorder::Response plain;
        plain.status = 500;
        plain.contentType = "text/plain";
        plain.body = "backend down";
        QTest::newRow("no ErrorMessage: the answer")
            << QString("no-error-message.sxcu") << plain << "backend down";
        HttpRecorder::Response huge;
        huge.status = 500;
        huge.contentType = "text/plain";
        // One byte past maxAnswer. The shown text names the size limit rather than any part of the
        // answer.
        huge.body = QByteArray(UploaderRequest::maxAnswer + 1, 'x');
        QTest::newRow("answer too long") << withError << huge << "larger than 4 MB";
        HttpRecorder::Response dropped;
        // The server closes the connection without answering, and the message must say that it was
        // closed.
        dropped.dropConnection = true;
        QTest::newRow("connection dropped") << withError << dropped << "closed";
    }
    void failuresShowTheErrorText()
    {
        QFETCH(QString, sxcu);
        QFETCH(HttpRecorder::Response, answer);
        QFETCH(QString, shown);
        recorder->setResponse(answer);
        const QString path = QDir::tempPath() + "/screenshot_7.png";
        QVERIFY(writeFile(path, png));
        DialogScript script;
        // temporary is true, so on failure the screenshot is moved into the rescue folder instead
        // of staying where it was.
        upload(fixture(sxcu), path, true);

        // Exactly one dialog is expected: the error message.
        QCOMPARE(script.asked().size(), 1);
        const QString message = script.asked().first().text;
        QVERIFY2(message.startsWith("Uploading error!\nFile save on Desktop/Zorvane"),
                 qPrintable(message));
        // Case is ignored, so the expected fragment matches wherever it falls in the sentence.
        QVERIFY2(message.contains(shown, Qt::CaseInsensitive), qPrintable(message));
        // A failed upload leaves the clipboard and the history as init set them.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        QVERIFY(UploadHistory::load().isEmpty());
        // The temporary file is gone from its place, and its bytes turn up unchanged in the rescue
        // folder.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(readFile(rescueDir() + "/screenshot1.png"), png);
        // Every row expects the name screenshot1.png, so the rescued copy is deleted to free that
        // name for the next row.
        QFile::remove(rescueDir() + "/screenshot1.png");
    }

    void filesThatCannotBeUsedAreRefusedWithTheirReasons_data()
    {
        QTest::addColumn<QString>("sxcu");
        QTest::addColumn<QStringList>("reasons");
        QTest::newRow("not JSON") << QString("malformed.sxcu") << QStringList{"not a JSON file"};
        QTest::newRow("not an object") << QString("array.sxcu") << QStringList{"one JSON object"};
        QTest::newRow("no address, no form name")
            << QString("incomplete.sxcu")
            << QStringList{"RequestURL is missing", "FileFormName is missing"};
        // Ten expected reasons, more than the five the error lists, so this row also checks the
        // trailing line "problems not listed: 5".
        QTest::newRow("text uploader with a JSON body")
            << QString("text-uploader.sxcu")
            << QStringList{"Extra is not a part",
                           "only image and file uploaders",
                           "RequestMethod \"GET\" cannot carry a file",
                           "RequestURL \"ftp://a.example/\" is not an http or https address",
                           "{input} asks for text",
                           "Body \"JSON\" sends no file",
                           "Data (a JSON or XML body) is not supported",
                           "RegexList",
                           "ResponseType \"RedirectionURL\"",
                           "older $…$ placeholders"};
        // Nine expected fragments: five lines followed by "problems not listed: 4".
        QTest::newRow("placeholders in the wrong place or malformed")
            << QString("bad-placeholders.sxcu")
            << QStringList{"{json:x} reads the answer and cannot be sent",
                           "header name \"Bad Name\" is not valid",
                           "Content-Type cannot be set for MultipartFormData",
                           "{json:a|b} needs exactly one argument",
                           "{regex:(|1}:",
                           "without its \"}\"",
                           "inside another one",
                           "{select:a|b} asks for text",
                           "{nope} is not a known placeholder"};
        QTest::newRow("binary with form fields")
            << QString("binary-with-arguments.sxcu")
            << QStringList{"Arguments cannot be sent with Body \"Binary\""};
    }
    void filesThatCannotBeUsedAreRefusedWithTheirReasons()
    {
        QFETCH(QString, sxcu);
        QFETCH(QStringList, reasons);
        QString error;
        // A refused file yields no value, and error is filled with one reason per line.
        QVERIFY(!UploaderFile::parse(fixture(sxcu), &error));
        // The first five reasons, in the order found, then how many more.
        QStringList lines = error.split('\n');
        // Only when more than five reasons exist is a last line with the remaining count expected;
        // it is taken off before the per-line checks.
        if (reasons.size() > 5)
            QCOMPARE(lines.takeLast(), QString("problems not listed: %1").arg(reasons.size() - 5));
        // A row with 2 reasons expects 2 lines, and one with 10 reasons expects 5.
        QCOMPARE(lines.size(), qMin(reasons.size(), 5));
        // Each shown line must contain one of the expected fragments. Neither the order nor which
        // five are shown is checked here.
        for (const QString& line : qAsConst(lines))
            QVERIFY2(std::any_of(reasons.cbegin(), reasons.cend(),
                                 [&](const QString& r) { return line.contains(r); }),
                     qPrintable(line + "\n--- is none of ---\n" + reasons.join('\n')));
    }

    // Every placeholder reads the answer once an upload ends: a file with
    // more than a hundred in all its texts is refused, with one reason.
    void placeholdersAreBounded_data()
    {
        QTest::addColumn<int>("inUrl");
        QTest::addColumn<int>("inParameters");
        QTest::addColumn<bool>("accepted");
        // 60 in the URL plus 40 in the parameters is exactly 100, the most allowed; 41 parameters
        // make 101.
        QTest::newRow("a hundred") << 60 << 40 << true;
        QTest::newRow("one more") << 60 << 41 << false;
        // A count far over the limit still gives the single reason, not one reason per
        // placeholder.
        QTest::newRow("90,000 in the URL") << 90000 << 0 << false;
        QTest::newRow("spread over parameters") << 0 << 5000 << false;
    }
    void placeholdersAreBounded()
    {
        QFETCH(int, inUrl);
        QFETCH(int, inParameters);
        QFETCH(bool, accepted);
        QJsonObject parameters;
        // Each parameter holds one {random:} placeholder, so inParameters adds that many to the
        // total.
        for (int i = 0; i < inParameters; ++i)
            parameters.insert(QString("p%1").arg(i), "{random:a|b}");
        // The URL repeats {json:link} inUrl times. The limit applies to the sum over all texts,
        // not to each text.
        const QJsonObject file{{"RequestURL", "https://x.example/up"},
                               {"FileFormName", "file"},
                               {"Parameters", parameters},
                               {"URL", QString("{json:link}").repeated(inUrl)}};
        QString error;
        const bool parsed = UploaderFile::parse(QJsonDocument(file).toJson(), &error).has_value();
        QCOMPARE(parsed, accepted);
        // The error must equal the single reason exactly, with no other lines.
        if (!accepted)
            QCOMPARE(error, QString("more than 100 placeholders"));
    }

    // One placeholder fills in at most 64 K characters, and one answer is
    // read by all the texts of an upload.
    void placeholdersFillInBoundedText()
    {
        using namespace UploaderSyntax;
        // Holds the answer that {response}, {json:}, {xml:} and {regex:} read.
        Context c;
        // The value is 200,000 characters, well above maxExpansion, wrapped in a small JSON
        // object.
        c.response = "{\"a\":\"" + QByteArray(200000, 'y') + "\"}";
        // Each {response} is cut to maxExpansion on its own, so two of them give twice that, not
        // one shared cap.
        QCOMPARE(expand("{response}{response}", c).size(), 2 * maxExpansion);
        // A JSON value is cut the same way, to its first maxExpansion characters.
        QCOMPARE(expand("{json:a}", c), QString(maxExpansion, 'y'));
        // "|1" picks capture group 1, which holds a single y, so only "y" fills the brackets.
        QCOMPARE(expand("<{regex:\"a\":\"(y)|1}>", c), QString("<y>"));
        // A new answer in the same context is read afresh.
        c.response = "{\"a\":\"z\"}";
        // Without an index, {regex:z} gives the whole match. Every result reflects the new answer,
        // not the earlier 200,000-character one.
        QCOMPARE(expand("{json:a}{regex:z}{response}", c), QString("zz{\"a\":\"z\"}"));
    }

    void placeholdersFindNothingQuietly()
    {
        using namespace UploaderSyntax;
        Context c;
        // Nothing can be found in this answer, so every placeholder yields empty text and only the
        // literal parts remain.
        c.response = "<not json>";
        QCOMPARE(expand("a{json:x.y}b{xml:/r}c{regex:z+|2}d", c), QString("abcd"));
        c.response = "{\"n\":12,\"f\":1.5,\"b\":true,\"o\":{\"k\":[1,\"x\"]}}";
        // Numbers and booleans print as JSON writes them, and an object prints as compact JSON.
        QCOMPARE(expand("{json:n} {json:f} {json:b} {json:o}", c),
                 QString("12 1.5 true {\"k\":[1,\"x\"]}"));
        // A backslash before {, } or | makes that character literal. o.k[1] indexes the array to
        // "x", and the out-of-range o.k[5] gives empty text.
        QCOMPARE(expand("\\{literal\\} \\| {json:o.k[1]} {json:o.k[5]}", c),
                 QString("{literal} | x "));
    }

    // {xml:} reads an answer only within bounds: deep nesting and declared
    // entities (one used many times grows without end) read as nothing.
    void xmlAnswersWithinBounds_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        // Depth counts elements from the root: limit-1 a elements plus b reach exactly limit.
        const int limit = UploaderSyntax::maxXmlDepth;
        QTest::newRow("nested as deep as allowed")
            << QByteArray("<a>").repeated(limit - 1) + "<b>v</b>" +
                   QByteArray("</a>").repeated(limit - 1)
            << "//b"
            << "v";
        // One more a puts b at depth limit+1, and the whole lookup reads as nothing.
        QTest::newRow("nested one deeper")
            << QByteArray("<a>").repeated(limit) + "<b>v</b>" + QByteArray("</a>").repeated(limit)
            << "//b"
            << "";
        // 100,000 levels also read as nothing, even when asking only for the outer a.
        QTest::newRow("nested 100,000 deep")
            << QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) << "//a"
            << "";
        // 20,000 uses of a 4,000-character entity would expand to 80,000,000 characters. A
        // document that declares entities reads as nothing.
        QTest::newRow("an entity used many times")
            << "<!DOCTYPE r [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><r>" +
                   QByteArray("&e;").repeated(20000) + "</r>"
            << "/r"
            << "";
        // An entity declared and used only in an attribute is refused the same way.
        QTest::newRow("an entity in an attribute")
            << QByteArray("<!DOCTYPE r [<!ENTITY e \"v\">]><r a=\"&e;\"/>") << "/r/@a"
            << "";
        // A DOCTYPE alone, without entity declarations, is still read.
        QTest::newRow("a DOCTYPE without entities")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r><r><l>v</l></r>") << "/r/l"
            << "v";
        // Predefined and character references are still resolved: &amp; gives &, &#x41; gives A,
        // and &lt; gives <.
        QTest::newRow("predefined and character references")
            << QByteArray("<r>a&amp;b&#x41;&lt;</r>") << "/r/text()"
            << "a&bA<";
    }
    void xmlAnswersWithinBounds()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, path);
        QFETCH(QString, text);
        // Starts as true, so a failing lookup that forgets to clear it is caught. found must be
        // false exactly when text is empty.
        bool found = true;
        QCOMPARE(UploaderSyntax::xmlPath(document, path, &found), text);
        QCOMPARE(found, !text.isEmpty());
    }

    void aSecretNeverReachesTheLog()
    {
        const QByteArray secret = "Bearer key-0f9e8d7c6b5a";
        // Turns on every debug category, so any debug output about the request is captured as
        // well.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        logText.clear();
        // Keeps the previous handler so it can be put back afterwards.
        const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
        // A known line; finding it later proves the capture worked.
        qDebug() << "log capture on";
        const QString path = QDir::tempPath() + "/shot one.png";
        QVERIFY(writeFile(path, png));
        // One successful upload and one refused upload, so both the success path and the error
        // path get logged.
        for (const int status : {200, 403}) {
            HttpRecorder::Response answer;
            answer.status = status;
            // On 200 the body holds a link with an escaped slash; on 403 the plain body is the
            // error.
            answer.body = status == 200 ? "{\"link\":\"https:\\/\\/s.example/1\"}" : "denied";
            recorder->setResponse(answer);
            DialogScript script;
            // The key appears twice: inside the Authorization header value and as the api_key
            // argument.
            upload(
                QByteArray("{\"RequestURL\":\"@/s\",\"FileFormName\":\"f\",\"URL\":\"{json:link}\","
                           "\"Headers\":{\"Authorization\":\"" +
                           secret +
                           "\"},"
                           "\"Arguments\":{\"api_key\":\"key-0f9e8d7c6b5a\"}}")
                    .replace("@/", recorder->baseUrl().toUtf8()),
                path);
        }
        // Handler and rules are restored before any check. A failing QCOMPARE returns from the
        // test and would otherwise leave them in place for later tests.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(recorder->requests().size(), 2);
        // The header still goes out unchanged on the wire; only the log must not show it.
        QCOMPARE(recorder->requests().first().header("authorization"), secret);
        QVERIFY(logText.contains("log capture on"));
        // On failure the whole captured log is printed.
        QVERIFY2(!logText.contains("key-0f9e8d7c6b5a"), logText.constData());
    }
};

QTEST_MAIN(TestUploaderFiles)
#include "tst_uploaderfiles.moc"
