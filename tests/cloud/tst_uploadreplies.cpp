// SPDX-License-Identifier: GPL-3.0-or-later
// What the user gets for every kind of answer: the link on the X clipboard,
// the server's messages, the login dropped on "authfail", and on any failure
// the editor's screenshot kept in Desktop/Zorvane under the next free number.
#include "cloud/uploadprogress.h"
#include "core/appsettings.h"
#include "httprecorder.h"
#include "uploadtestutil.h"

#include <QClipboard>
#include <QLabel>
#include <QTcpServer>
#include <QtTest>

using namespace UploadTest;

namespace {
// Three kinds of expected result. Link means the link reaches the clipboard and the done look
// shows. ServerError means the message is the server's "error" value. Generic means the message is
// a fixed prefix followed by the raw reply.
enum class Outcome { Link, ServerError, Generic };
// Expected start of the message when the failed file was the editor's temporary screenshot; the
// reply text is appended after "Response: ".
const QString rescuedText =
    QStringLiteral("Uploading error!\nFile save on Desktop/Zorvane\n\nResponse: ");
// The same prefix for a user's own file, which is never moved, so the Desktop note is absent.
const QString failedText = QStringLiteral("Uploading error!\nResponse: ");
} // namespace
// Lets Outcome be used as a QTest column type and read back with QFETCH.
Q_DECLARE_METATYPE(Outcome)

class TestUploadReplies : public QObject {
    Q_OBJECT
private:
    HttpRecorder* recorder = nullptr;
    // The PNG file signature followed by 3000 filler bytes, 3008 bytes in all; the rescue checks
    // compare files against exactly these bytes.
    const QByteArray content = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, 'p');

    // The uploaded file: an editor screenshot in the temporary folder, or a
    // file of the user's own.
    QString makeFile(bool temporary)
    {
        // Each kind always writes the same path, so a file left by an earlier row is simply
        // overwritten.
        const QString path =
            QDir::tempPath() +
            (temporary ? QStringLiteral("/screenshot_Q1w2E3.png") : QStringLiteral("/mine.png"));
        writeFile(path, content);
        return path;
    }
    // Desktop/Zorvane holding screenshot1.png .. screenshot<n>.png.
    static void takeNumbers(const QList<int>& taken)
    {
        // The folder is wiped first so files from earlier rows cannot change the numbering; an
        // empty list leaves no folder at all.
        QDir(rescueDir()).removeRecursively();
        for (int n : taken)
            writeFile(rescueDir() + QStringLiteral("/screenshot%1.png").arg(n), "old");
    }
    static QStringList messages(const DialogScript& script)
    {
        QStringList out;
        // Texts of every dialog the script answered, in the order they were asked.
        for (const auto& r : script.asked())
            out << r.text;
        return out;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Outcome>();
        // The recorder is made once and every endpoint is pointed at it for all tests;
        // networkFaults points them elsewhere only for a moment.
        QCoreApplication::setApplicationVersion(QStringLiteral("203"));
        recorder = new HttpRecorder(this);
        TestEnv::pointEndpointsAt(recorder->baseUrl());
    }

    void init()
    {
        // Each row starts with an empty request log and a default response.
        recorder->clear();
        recorder->setResponse({});
    }

    void replies_data()
    {
        QTest::addColumn<bool>("temporary");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("text"); // the message, error or reply text
        QTest::addColumn<bool>("loginDropped");

        // Left without braces so each case can add keys before closing the object.
        const QByteArray ok = "\"success\":\"true\",\"fileurl\":\"http://l/ok\"";
        struct Case {
            const char* name;
            QByteArray body;
            QString userId;
            Outcome outcome;
            QString text;
            bool loginDropped;
        };
        // The rules these rows fix: "authfail" drops the login only for a non-zero user id;
        // "success" must be the string "true" and "fileurl" non-empty; anything after a NUL byte
        // is ignored; "false" counts as a server error only when an "error" text comes with it.
        const QList<Case> cases{
            {"success", "{" + ok + "}", "7", Outcome::Link, "", false},
            {"authfail, user 0", "{" + ok + ",\"authfail\":\"1\"}", "0", Outcome::Link, "", false},
            {"authfail, user 7", "{" + ok + ",\"authfail\":\"1\"}", "7", Outcome::Link, "", true},
            {"message", "{" + ok + ",\"message\":\"Welcome back\"}", "7", Outcome::Link,
             "Welcome back", false},
            {"reply ends at NUL", "{" + ok + "}" + QByteArray(1, '\0') + "junk", "7", Outcome::Link,
             "", false},
            {"empty fileurl", "{\"success\":\"true\",\"fileurl\":\"\"}", "7", Outcome::Generic,
             "{\"success\":\"true\",\"fileurl\":\"\"}", false},
            {"boolean true", "{\"success\":true,\"fileurl\":\"http://l/ok\"}", "7",
             Outcome::Generic, "{\"success\":true,\"fileurl\":\"http://l/ok\"}", false},
            {"false + error", "{\"success\":\"false\",\"error\":\"Quota exceeded\"}", "7",
             Outcome::ServerError, "Quota exceeded", false},
            {"false without error", "{\"success\":\"false\"}", "7", Outcome::Generic,
             "{\"success\":\"false\"}", false},
            {"empty body", "", "7", Outcome::Generic, "", false},
            {"HTML", "<html><body><b>502</b> Bad gateway</body></html>", "7", Outcome::Generic,
             "<html><body><b>502</b> Bad gateway</body></html>", false},
            {"truncated JSON", "{\"success\":\"true\",\"fileurl\":\"htt", "7", Outcome::Generic,
             "{\"success\":\"true\",\"fileurl\":\"htt", false},
        };
        // A reply of a megabyte is shown only as far as a box holds it.
        QStringList shownLines;
        // The expected shown text is 30 lines of 100 characters followed by an ellipsis, so only
        // 3000 characters of a 1 MiB reply are kept and the rest is cut.
        for (int i = 0; i < 30; ++i)
            shownLines << QString(100, QLatin1Char('x'));
        const QList<Case> huge{
            {"1 MiB that is not JSON", QByteArray(1 << 20, 'x'), "7", Outcome::Generic,
             shownLines.join('\n') + QChar(0x2026), false},
            {"1 MiB error",
             "{\"success\":\"false\",\"error\":\"" + QByteArray(1 << 20, 'x') + "\"}", "7",
             Outcome::ServerError, shownLines.join('\n') + QChar(0x2026), false},
        };
        // Every case runs once for an editor screenshot and once for the user's own file: 14 cases
        // give 28 rows.
        for (bool temporary : {true, false}) {
            for (const Case& c : cases + huge) {
                QTest::addRow("%s, %s", temporary ? "screenshot" : "own file", c.name)
                    << temporary << c.body << c.userId << c.outcome << c.text << c.loginDropped;
            }
        }
    }

    void replies()
    {
        QFETCH(bool, temporary);
        QFETCH(QByteArray, body);
        QFETCH(QString, userId);
        QFETCH(Outcome, outcome);
        QFETCH(QString, text);
        QFETCH(bool, loginDropped);

        // With numbers 1 and 2 taken, a rescued screenshot must land as screenshot3.png (see the
        // rescued path below).
        takeNumbers({1, 2});
        // A full login is stored so the end of the test can tell whether "authfail" cleared it.
        AppSettings::setValue(Keys::token, QStringLiteral("tok"));
        AppSettings::setValue(Keys::userId, userId);
        AppSettings::setValue(Keys::isAuth, QStringLiteral("1"));
        const QString path = makeFile(temporary);
        // Every reply is sent with status 200, so the verdict rests on the body alone.
        recorder->setResponse({200, "text/html", body});
        // A marker text on the clipboard; failure rows check that it is still there.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        DialogScript script;
        // QPointer turns null if the dialog deletes itself; the delete at the end is then
        // harmless.
        QPointer<UploadProgress> dialog = new UploadProgress;
        dialog->setTemporaryScreenshot(temporary);
        dialog->show();
        dialog->uploadFile(path);
        QVERIFY(waitForReplyHandled(dialog));

        const auto* doneText = dialog->findChild<QLabel*>("label_done_text");
        const auto* doneIcon = dialog->findChild<QLabel*>("label_done_icon");
        QVERIFY(doneText->isVisible());
        const QString rescued = rescueDir() + "/screenshot3.png";
        bool kept = false;
        switch (outcome) {
        case Outcome::Link:
            QCOMPARE(TestEnv::clipboardText(), QStringLiteral("http://l/ok"));
            QCOMPARE(doneText->text(), QStringLiteral("Done! Link copied to clipboard!"));
            QVERIFY(doneIcon->isVisible());
            // A server "message" is shown as a dialog even when the upload succeeds; otherwise no
            // dialog appears.
            QCOMPARE(messages(script), text.isEmpty() ? QStringList() : QStringList{text});
            break;
        case Outcome::ServerError:
            QCOMPARE(messages(script),
                     QStringList{temporary ? text + "\n\nFile save on Desktop/Zorvane" : text});
            // Only the editor's screenshot is rescued; a user's own file stays where it is.
            kept = temporary;
            break;
        case Outcome::Generic:
            QCOMPARE(messages(script), QStringList{(temporary ? rescuedText : failedText) + text});
            kept = temporary;
            break;
        }
        // Common to every failure: the clipboard is untouched, the label reads "Uploading error!"
        // and the done icon is hidden.
        if (outcome != Outcome::Link) {
            QCOMPARE(TestEnv::clipboardText(), QStringLiteral("before"));
            QCOMPARE(doneText->text(), QStringLiteral("Uploading error!"));
            QVERIFY(!doneIcon->isVisible());
        }
        if (kept) {
            QCOMPARE(readFile(rescued), content);
            // The screenshot is moved, not copied: the temporary file is gone.
            QVERIFY(!QFile::exists(path));
        } else if (outcome == Outcome::Link && temporary) {
            // The cloud has the editor's picture: no copy stays behind.
            QVERIFY(!QFile::exists(path));
            QVERIFY(!QFile::exists(rescued));
        } else {
            // Every other case leaves the file where it was, with its bytes unchanged, and creates
            // no rescue copy.
            QCOMPARE(readFile(path), content);
            QVERIFY(!QFile::exists(rescued));
        }

        // A dropped login sets isAuth and userId to "0" and empties the token.
        QCOMPARE(AppSettings::text(Keys::isAuth), loginDropped ? "0" : "1");
        QCOMPARE(AppSettings::text(Keys::userId), loginDropped ? "0" : userId);
        QCOMPARE(AppSettings::text(Keys::token), loginDropped ? "" : "tok");
        delete dialog;
    }

    void networkFaults_data()
    {
        QTest::addColumn<bool>("temporary");
        QTest::addColumn<QString>("fault");
        for (bool temporary : {true, false}) {
            // Three faults for each file kind give six rows.
            for (const char* fault : {"refused", "closed mid-body", "HTTP 500"})
                QTest::addRow("%s, %s", temporary ? "screenshot" : "own file", fault)
                    << temporary << QString(fault);
        }
    }

    void networkFaults()
    {
        QFETCH(bool, temporary);
        QFETCH(QString, fault);
        takeNumbers({1, 2});
        // Large enough that the server can hang up before the end.
        const QByteArray big = QByteArray(400 * 1024, 'b');
        const QString path = makeFile(temporary);
        // Replaces the small content that makeFile wrote, so the rescue check compares against
        // these 400 KiB.
        QVERIFY(writeFile(path, big));

        if (fault == "refused") {
            // Listening and then closing reserves a port on which nothing listens, so the
            // connection is refused.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            TestEnv::pointEndpointsAt(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        } else if (fault == "closed mid-body") {
            HttpRecorder::Response hangUp;
            hangUp.closeAfterBodyBytes = 4096;
            recorder->setResponse(hangUp);
        } else {
            recorder->setResponse({500, "application/json", "{\"success\":\"true\"}"});
        }

        DialogScript script;
        QPointer<UploadProgress> dialog = new UploadProgress;
        QSignalSpy done(dialog.data(), &UploadProgress::uploadDone);
        dialog->setTemporaryScreenshot(temporary);
        dialog->show();
        dialog->uploadFile(path);
        QVERIFY(waitForReplyHandled(dialog));
        // Puts the endpoints back on the recorder so later rows and tests reach it again.
        TestEnv::pointEndpointsAt(recorder->baseUrl());

        const QStringList shown = messages(script);
        // The exact error wording is not fixed: there must be one message with the right prefix
        // and some text after it.
        QCOMPARE(shown.size(), 1);
        const QString prefix = temporary ? rescuedText : failedText;
        QVERIFY2(shown.at(0).startsWith(prefix) && shown.at(0).size() > prefix.size(),
                 qPrintable(shown.at(0)));
        // A network failure ends in the progress look, then fades as usual.
        QVERIFY(!dialog->findChild<QLabel*>("label_done_text")->isVisible());

        const QString rescued = rescueDir() + "/screenshot3.png";
        if (temporary) {
            QCOMPARE(readFile(rescued), big);
            QVERIFY(!QFile::exists(path));
        } else {
            QCOMPARE(readFile(path), big);
            QVERIFY(!QFile::exists(rescued));
        }
        // A network failure never emits uploadDone.
        QCOMPARE(done.count(), 0);
        delete dialog;
    }

    void rescueNumbering_data()
    {
        QTest::addColumn<QList<int>>("taken");
        QTest::addColumn<QString>("expected"); // empty: no free name
        QList<int> upTo300, upTo301;
        // This loop puts 1..300 into upTo300 and only 301 into upTo301; the next line prepends the
        // first list, so upTo301 becomes 1..301.
        for (int n = 1; n <= 301; ++n)
            (n <= 300 ? upTo300 : upTo301) << n;
        upTo301 = upTo300 + upTo301;
        // An empty list means takeNumbers only deletes the folder, and numbering starts at 1.
        QTest::newRow("no folder yet") << QList<int>() << "screenshot1.png";
        // The lowest free number is taken, not the one after the highest used.
        QTest::newRow("first gap") << QList<int>{1, 3} << "screenshot2.png";
        QTest::newRow("300 taken") << upTo300 << "screenshot301.png";
        // An empty expected name means no free name is left once screenshot1.png through
        // screenshot301.png all exist.
        QTest::newRow("301 taken") << upTo301 << "";
    }

    void rescueNumbering()
    {
        QFETCH(QList<int>, taken);
        QFETCH(QString, expected);
        takeNumbers(taken);
        const QString path = makeFile(true);
        // "oops" is not JSON, so the reply is a Generic failure.
        recorder->setResponse({200, "text/plain", "oops"});

        DialogScript script;
        QPointer<UploadProgress> dialog = new UploadProgress;
        dialog->setTemporaryScreenshot(true);
        // The dialog is never shown, yet the reply is still handled and the message still asked.
        dialog->uploadFile(path);
        QVERIFY(waitForReplyHandled(dialog));
        // Deleted before the checks: the messages live in the script and the files on disk.
        delete dialog;

        if (!expected.isEmpty()) {
            QCOMPARE(messages(script), QStringList{rescuedText + "oops"});
            QCOMPARE(readFile(rescueDir() + '/' + expected), content);
        } else {
            // Nothing is overwritten; the message says where the file stays.
            QCOMPARE(messages(script), QStringList{"Uploading error!\nThe file stays at " + path +
                                                   "\n\nResponse: oops"});
            QCOMPARE(readFile(path), content);
            // The existing screenshot301.png still holds "old", so nothing was overwritten.
            QCOMPARE(readFile(rescueDir() + "/screenshot301.png"), QByteArray("old"));
        }
    }
};

QTEST_MAIN(TestUploadReplies)
#include "tst_uploadreplies.moc"
