// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads against a real zorvane-cloud on loopback: the link that lands on
// the X clipboard serves exactly the bytes that were sent.
#include "app/appcomposition.h"
#include "appcloud.h"
#include "capture/capturecontroller.h"
#include "cloudserverprocess.h"
#include "editor/editordocument.h"
#include "editor/screenshot.h"
#include "app/trayicon.h"
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "uploadtestutil.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

using namespace UploadTest;

// Each upload goes to a real cloud server process started once for the whole test object.
class TestUploadServer : public QObject {
    Q_OBJECT
private:
    CloudServerProcess server;

    // Returns the body. On timeout or a network error it returns a bracketed marker instead, so a
    // failing QCOMPARE shows the reason.
    QByteArray fetch(const QString& link)
    {
        QNetworkAccessManager manager;
        // The reply is declared after the manager, so it is destroyed first.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(link))));
        if (!TestEnv::waitFor([&] { return reply->isFinished(); }, 60000))
            return "<timeout>";
        if (reply->error() != QNetworkReply::NoError)
            return "<" + reply->errorString().toUtf8() + ">";
        return reply->readAll();
    }

private slots:
    void initTestCase()
    {
        // The program is prepared before the server is started from it.
        AppCloud::prepareProgram();
        QVERIFY2(AppCloud::start(server), qPrintable(server.error()));
    }

    void editorUploadLinkServesThePicture()
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        QPixmap shot(320, 200);
        shot.fill(Qt::white);
        {
            // The painter's scope ends before the pixmap is used anywhere else.
            QPainter p(&shot);
            p.fillRect(20, 20, 120, 80, Qt::darkBlue);
            p.drawText(30, 150, QStringLiteral("uploaded from the editor"));
        }
        window.document()->screenImage = shot;
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        DialogScript script;

        QVERIFY(TestEnv::uploadFromEditor(&window));
        auto* box = app.uploads()->boxes().value(0);
        QVERIFY(box);
        const QString sentFile = box->filePath();
        // The bytes are read before copiedLink waits for the result, because the temporary picture
        // is removed once the cloud confirms it.
        const QByteArray sent = readFile(sentFile);
        const QString link = copiedLink(box);
        QVERIFY2(link.startsWith(server.baseUrl() + "f/"), qPrintable(link));
        // A successful upload asks no question at all.
        QVERIFY2(script.asked().isEmpty(), qPrintable(script.asked().value(0).text));

        const QByteArray served = fetch(link);
        QCOMPARE(served, sent);
        // Confirmed by the cloud: the temporary picture is gone.
        QVERIFY(!QFile::exists(sentFile));
        // Both sides are converted to RGB32, so only the pixels are compared and not the stored
        // formats.
        QCOMPARE(QImage::fromData(served, "PNG").convertToFormat(QImage::Format_RGB32),
                 shot.toImage().convertToFormat(QImage::Format_RGB32));
    }

    void largeFileLinkServesTheSameBytes()
    {
        const QString path = QDir::tempPath() + QStringLiteral("/archive-20M.bin");
        QByteArray data(20 * 1024 * 1024, Qt::Uninitialized);
        // Fixed seed 7 fills 20 MiB with data.size() / 4 random 32-bit words.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
        QVERIFY(writeFile(path, data));
        const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
        // Only the SHA-256 digest is kept; the 20 MiB buffer is released before uploading.
        data.clear();

        AppComposition app;

        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        DialogScript script;
        // The script answers the file dialog with the path, which is the only question expected
        // below.
        script.answer(path);
        app.uploads()->sendAnyFile();
        auto* box = app.uploads()->boxes().value(0);
        QVERIFY(box);
        const QString link = copiedLink(box);
        QVERIFY2(link.startsWith(server.baseUrl() + "f/"), qPrintable(link));
        QCOMPARE(script.asked().size(), 1); // only the file dialog

        const QByteArray served = fetch(link);
        QCOMPARE(served.size(), 20 * 1024 * 1024);
        QCOMPARE(QCryptographicHash::hash(served, QCryptographicHash::Sha256), digest);
        // The user's own file is left on disk after the upload.
        QCOMPARE(readFile(path).size(), served.size()); // the user's file stays
    }
};

QTEST_MAIN(TestUploadServer)
#include "tst_uploadserver.moc"
