// SPDX-License-Identifier: GPL-3.0-or-later
// Clipboard changes on a real X clipboard (xclip) sent to a loopback
// recorder: the exact body, what is not sent (images, signed out, paused,
// switched off, too large, the cloud's own text) and the echo flag.
#include "appcopy.h"
#include "core/appsettings.h"
#include "sync/clipboardsync.h"
#include "httprecorder.h"
#include "testenv.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QtTest>

class TestClipboardSync : public QObject {
    Q_OBJECT
private:
    HttpRecorder* recorder = nullptr;
    QNetworkAccessManager* network = nullptr;
    AppCopy* x = nullptr; // only its xclip helpers, on this test's display

    // Copies text with xclip and returns the body the next post carried.
    QByteArray copyAndCatch(const QByteArray& utf8)
    {
        const int before = recorder->requests().size();
        if (!x->copyText(utf8) || !recorder->waitForRequests(before + 1))
            return "(nothing sent)";
        return recorder->requests().at(before).body;
    }
    // Copies with xclip and waits until this process saw the change.
    bool copySeen(const QByteArray& data, const QString& target = "UTF8_STRING")
    {
        QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::changed);
        return x->copyData(data, target) && TestEnv::waitFor([&] { return !changed.isEmpty(); });
    }
    // Something that must not send, then a copy that must: only the latter
    // may arrive.
    bool onlyTheNextCopyIsSent(const QByteArray& marker)
    {
        const int before = recorder->requests().size();
        const QByteArray body = copyAndCatch(marker);
        return body == ClipboardSync::requestBody(marker) &&
               recorder->requests().size() == before + 1;
    }

private slots:
    void initTestCase()
    {
        recorder = new HttpRecorder(this);
        recorder->setResponse({200, "application/json", "{\"success\":\"true\"}"});
        TestEnv::pointEndpointsAt(recorder->baseUrl());
        AppSettings::setValue(Keys::token, "f00d");
        AppSettings::setValue(Keys::userId, "7");
        AppSettings::setValue(Keys::watchClipboard, true);
        network = new QNetworkAccessManager(this);
        x = new AppCopy(TestEnv::root() + "/xclip", qEnvironmentVariable("DISPLAY"));
    }
    void cleanupTestCase() { delete x; }

    void sendsTheTextExactly_data()
    {
        QTest::addColumn<QByteArray>("copied");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("form characters")
            << QByteArray("Hello & welcome = yes")
            << QByteArray("clipboard=Hello%20%26%20welcome%20%3D%20yes");
        QTest::newRow("escape-like")
            << QByteArray("%41+%2B") << QByteArray("clipboard=%2541%2B%252B");
        QTest::newRow("non-ASCII")
            << QByteArray("Grüße ✓") << QByteArray("clipboard=Gr%C3%BC%C3%9Fe%20%E2%9C%93");
    }
    void sendsTheTextExactly()
    {
        QFETCH(QByteArray, copied);
        QFETCH(QByteArray, body);
        ClipboardSync sync(network);
        sync.applySetting();
        QVERIFY(sync.isWatching());
        QCOMPARE(copyAndCatch(copied), body);
        const HttpRecorder::Request& r = recorder->requests().last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.target, QByteArray("/api/clipboard.php?action=set&token=f00d&user_id=7"));
        QCOMPARE(r.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    }

    void sendsNothingWhenItShouldNot()
    {
        ClipboardSync sync(network);
        sync.applySetting();
        // An image.
        QVERIFY(copySeen(QByteArray("\x89PNG\r\n\x1a\n", 8), "image/png"));
        QVERIFY(onlyTheNextCopyIsSent("after image"));
        // Signed out ("0" counts as out).
        AppSettings::setValue(Keys::token, "0");
        QVERIFY(copySeen("while signed out"));
        AppSettings::setValue(Keys::token, "f00d");
        QVERIFY(onlyTheNextCopyIsSent("signed in again"));
        // Over the cloud's limit.
        QVERIFY(copySeen(QByteArray(ClipboardSync::maxBodyBytes, 'x')));
        QVERIFY(onlyTheNextCopyIsSent("small again"));
        // The Settings window is open.
        sync.pause();
        QVERIFY(copySeen("while paused"));
        sync.applySetting();
        QVERIFY(onlyTheNextCopyIsSent("resumed"));
        // Switched off when the Settings window closes.
        sync.pause();
        AppSettings::setValue(Keys::watchClipboard, false);
        sync.applySetting();
        QVERIFY(!sync.isWatching());
        QVERIFY(copySeen("switched off"));
        AppSettings::setValue(Keys::watchClipboard, true);
        sync.applySetting();
        QVERIFY(onlyTheNextCopyIsSent("switched on"));
    }

    void bodyKeepsEveryCharacter()
    {
        // What the toolkit reads from the clipboard is sent as it is.
        const QString text = QStringLiteral("a\0b&c=%41+") + QChar(0x263A);
        QCOMPARE(ClipboardSync::requestBody(text.toUtf8()),
                 QByteArray("clipboard=a%00b%26c%3D%2541%2B%E2%98%BA"));
    }

    void textFromTheCloudIsNotSentBack()
    {
        ClipboardSync sync(network);
        sync.applySetting();
        sync.setFromCloud(QStringLiteral("from the cloud ✓"));
        QCOMPARE(QString::fromUtf8(x->clipboardBytes()), QStringLiteral("from the cloud ✓"));
        QVERIFY(!sync.echoSuppressed());
        QVERIFY(onlyTheNextCopyIsSent("the user's own copy"));

        // Switched off, the cloud's text does not touch the clipboard.
        AppSettings::setValue(Keys::watchClipboard, false);
        sync.setFromCloud(QStringLiteral("ignored"));
        QCOMPARE(x->clipboardBytes(), QByteArray("the user's own copy"));
        AppSettings::setValue(Keys::watchClipboard, true);
    }

    void selectingTextIsNotCopying()
    {
        ClipboardSync sync(network);
        sync.applySetting();
        const int before = recorder->requests().size();
        QGuiApplication::clipboard()->setText(QStringLiteral("selected"), QClipboard::Selection);
        QVERIFY(onlyTheNextCopyIsSent("copied"));
        QCOMPARE(recorder->requests().size(), before + 1);
    }
};

QTEST_MAIN(TestClipboardSync)
#include "tst_clipboardsync.moc"
