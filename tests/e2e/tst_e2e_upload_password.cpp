// SPDX-License-Identifier: GPL-3.0-or-later
// An upload with "Ask for a password for each upload" on: the question is a
// readable window of its own in the middle of the screen (not the upload
// box's black), the password typed into it reaches the cloud, and the link
// opens only with it.
#include "desktoppattern.h"
#include "e2escenario.h"
#include "testenv.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

namespace {

// Shares of the window's pixels that are light and dark.
struct Lightness {
    double light = 0;
    double dark = 0;
};

Lightness lightness(const QImage& picture)
{
    qint64 light = 0, dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int grey = qGray(picture.pixel(x, y));
            light += grey >= 160;
            dark += grey < 96;
        }
    const double all = double(picture.width()) * picture.height();
    return {light / all, dark / all};
}

} // namespace

class UploadPassword : public E2eScenario {
    Q_OBJECT

    // The link's answer to a POST of its password form.
    static QByteArray open(const QString& link, const QByteArray& password, int* status)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request{QUrl(link)};
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
        std::unique_ptr<QNetworkReply> reply(
            manager.post(request, "password=" + QUrl::toPercentEncoding(password)));
        if (!TestEnv::waitFor([&] { return reply->isFinished(); }, 30000))
            return QByteArray();
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return reply->readAll();
    }

private slots:
    void theQuestionIsReadableAndGuardsTheLink()
    {
        s->writeSettings({{QStringLiteral("upload_ask_password"), true}});
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
        s->moveMouse(QPoint(1500, 900));

        s->key(QStringLiteral("Print"));
        QVERIFY(!s->waitForWindow(QStringLiteral("SelectRegion")).isNull());
        s->drag(QPoint(400, 300), QPoint(699, 499));
        const AppWindow editor = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(!editor.isNull());
        QVERIFY(s->waitForActive(editor));
        s->key(QStringLiteral("ctrl+space"));

        const AppWindow question = s->waitForWindow(QStringLiteral("Password"));
        QVERIFY(!question.isNull());
        QVERIFY(s->waitForActive(question));
        // The desktop's light dialog look with dark text on it, not a black
        // box: its label, field and buttons can be read.
        QImage shown;
        Lightness seen;
        const bool readable = TestEnv::waitFor([&] {
            shown = s->grabDisplay().copy(question.geometry);
            seen = lightness(shown);
            return seen.light > 0.5 && seen.dark > 0.005;
        });
        if (!readable)
            E2eSession::keepPicture(QStringLiteral("question"), shown);
        QVERIFY2(readable, qPrintable(QString("light %1, dark %2").arg(seen.light).arg(seen.dark)));

        // Whole on the screen, in its middle, as the other questions stand.
        const QRect frame = E2eSession::frameGeometry(question);
        QVERIFY2(QRect(0, 0, 1920, 1080).contains(frame), qPrintable(QString("%1,%2 %3x%4")
                                                                         .arg(frame.x())
                                                                         .arg(frame.y())
                                                                         .arg(frame.width())
                                                                         .arg(frame.height())));
        QVERIFY((frame.center() - QPoint(960, 540)).manhattanLength() < 120);

        const QString secret = QStringLiteral("open sesame 42");
        s->type(secret);
        s->key(QStringLiteral("Return"));
        QVERIFY(s->waitForWindowGone(question));

        const QString prefix = s->serverUrl().toString() + QStringLiteral("f/");
        const QString link =
            s->waitForClipboardText([&](const QString& t) { return t.startsWith(prefix); });
        QVERIFY2(!link.isEmpty(), qPrintable(s->clipboardText()));
        int status = 0;
        s->fetch(QUrl(link), &status);
        QCOMPARE(status, 401);
        QByteArray png = open(link, "wrong", &status);
        QCOMPARE(status, 403);
        png = open(link, secret.toUtf8(), &status);
        QCOMPARE(status, 200);
        QCOMPARE(QImage::fromData(png, "PNG").size(), QSize(300, 200));
    }
};

QTEST_MAIN(UploadPassword)
#include "tst_e2e_upload_password.moc"
