// SPDX-License-Identifier: GPL-3.0-or-later
// The program against zorvane-cloud behind the shipped nginx configuration,
// over TLS with a self-signed certificate that the "ca_file" setting names:
// password sign-in, an upload whose link is served through the front, and a
// pushed message to the signed-in user.
#include "account/loginform.h"
#include "app/appcomposition.h"
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "cloudserverprocess.h"
#include "core/appsettings.h"
#include "core/networkcontext.h"
#include "nginxfront.h"
#include "uploadtestutil.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace UploadTest;

class TestCloudFront : public QObject {
    Q_OBJECT
private:
    NginxFront front;
    CloudServerProcess server;

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("203"));
        QApplication::setQuitOnLastWindowClosed(false);
        QString error;
        QVERIFY2(NginxFront::toolsInstalled(error), qPrintable(error));
        QVERIFY2(front.prepare(error), qPrintable(error));
        QVERIFY2(server.start({"--public-url", front.outside(), "--poll-timeout", "2"}),
                 qPrintable(server.error()));
        QVERIFY2(front.start(server.port(), error), qPrintable(error));
        QCOMPARE(server.command({"user", "add", "ann@example.com", "secret1"}).exitCode, 0);
        TestEnv::pointEndpointsAt(front.outside());
        AppSettings::setValue(Keys::uuid, QStringLiteral("{0e5c4c1a-1111-2222-3333-444455556666}"));
        AppSettings::setValue(Keys::token, QString());
        AppSettings::setValue(Keys::userId, QStringLiteral("0"));
        AppSettings::setValue(Keys::isAuth, QStringLiteral("0"));
        AppSettings::setValue(Keys::caFile, front.certificatePath());
    }

    void cleanupTestCase()
    {
        front.stop();
        server.stop();
    }

    void signInUploadAndPush()
    {
        AppComposition app;
        DialogScript script;

        // Sign-in through the login window.
        QPointer<LoginForm> form = new LoginForm(app.network()->manager());
        form->show();
        QSignalSpy signedIn(form.data(), &LoginForm::authSuccessful);
        form->findChild<QLineEdit*>("edit_email")->setText("ann@example.com");
        form->findChild<QLineEdit*>("edit_password")->setText("secret1");
        QTest::mouseClick(form->findChild<QPushButton*>("bt_login"), Qt::LeftButton);
        QVERIFY2(signedIn.wait(30000), qPrintable(script.asked().value(0).text));
        QVERIFY(
            QRegularExpression("^[0-9a-f]{64}$").match(AppSettings::text(Keys::token)).hasMatch());

        // An upload from "Send any file": the link points at the front and
        // serves the bytes.
        const QString path = QDir::tempPath() + QStringLiteral("/through-the-front.txt");
        const QByteArray data = "sent through TLS\n";
        QVERIFY(writeFile(path, data));
        script.answer(path);
        app.uploads()->sendAnyFile();
        QPointer<UploadProgress> box = app.uploads()->boxes().value(0);
        QVERIFY(box);
        QVERIFY(waitForReplyHandled(box, 60000));
        const QString link = TestEnv::clipboardText();
        QVERIFY2(link.startsWith(front.outside() + "f/"), qPrintable(link));
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(link))));
        QVERIFY(TestEnv::waitFor([&] { return reply->isFinished(); }, 30000));
        QCOMPARE(reply->readAll(), data);
        // The server has the file as the signed-in user's.
        const CommandResult users = server.command({"user", "list"});
        QVERIFY2(users.out.contains(QRegularExpression("ann@example.com\\s.*\\s1\\s+1\\s+17\\s")),
                 qPrintable(users.out));

        // A message pushed to the user reaches the program's poll.
        const int asked = script.asked().size();
        QCOMPARE(
            server.command({"push", "--user", "ann@example.com", "--message", "through the front"})
                .exitCode,
            0);
        QVERIFY(TestEnv::waitFor([&] { return script.asked().size() > asked; }, 30000));
        QCOMPARE(script.asked().last().text, QStringLiteral("through the front"));
    }
};

QTEST_MAIN(TestCloudFront)
#include "tst_cloudfront.moc"
