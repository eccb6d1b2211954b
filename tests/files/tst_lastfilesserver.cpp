// SPDX-License-Identifier: GPL-3.0-or-later
// The uploaded files window against a real zorvane-cloud on loopback with a
// signed-in account: cards, thumbnails, copy, open, remove, reload.
#include "app/appcomposition.h"
#include "app/trayicon.h"
#include "appcloud.h"
#include "cloudaccount.h"
#include "core/appsettings.h"
#include "fakebrowser.h"
#include "files/allfilesentry.h"
#include "files/imagelabel.h"
#include "files/lastfiles.h"
#include "files/thumbnailloader.h"
#include "httprecorder.h"
#include "testenv.h"

#include <QBuffer>
#include <QClipboard>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Encodes a filled image with a white block into the given format, so the uploaded picture is not
// a single colour and a wrong scale shows in pixel comparisons.
QByteArray picture(const char* format, QColor color, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QPainter(&image).fillRect(10, 10, size.width() / 3, size.height() / 2, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Looks the entry up by its visible text, mnemonic ampersand included; returns nullptr when the
// tray menu has no such entry.
QAction* allFilesAction(TrayIcon* tray)
{
    return TestEnv::menuEntry(tray->systemTrayMenu(), QStringLiteral("&All my files / My account"));
}

// ImageLabel is a QLabel too, so it is skipped; a card whose only label is the thumbnail yields an
// empty string.
QString nameOnCard(QFrame* card)
{
    for (QLabel* label : card->findChildren<QLabel*>()) {
        if (!qobject_cast<ImageLabel*>(label))
            return label->text();
    }
    return QString();
}

// A blocking HTTP/1.0 GET to the real server, for the refusing front below.
HttpRecorder::Response forward(int port, const QByteArray& target)
{
    // On a failed connect the response asks the recorder to drop the client connection instead of
    // answering.
    HttpRecorder::Response out;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000)) {
        out.dropConnection = true;
        return out;
    }
    // HTTP/1.0 with Connection: close makes the server close after its answer, which ends the read
    // loop below.
    socket.write("GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray raw;
    // Reads until the server closes or 10 seconds pass without data.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        raw += socket.readAll();
    // Picks up bytes that arrived together with the close.
    raw += socket.readAll();
    const int split = raw.indexOf("\r\n\r\n");
    // In a status line such as "HTTP/1.1 200 OK" the code sits at offsets 9 to 11, giving 200.
    out.status = raw.mid(9, 3).toInt();
    // The body starts after the first blank line; with no blank line the body is empty.
    out.body = split >= 0 ? raw.mid(split + 4) : QByteArray();
    return out;
}

} // namespace

// The server, the account and its uploads are made once in initTestCase and shared by all slots,
// so each slot has to leave the server's files and the settings as the next slot expects them.
class TestLastFilesServer : public QObject {
    Q_OBJECT
private:
    // The real cloud server, running for the whole test case.
    CloudServerProcess server;
    std::unique_ptr<CloudAccount> account;
    QList<CloudAccount::Upload> uploads; // newest first, as the list shows them
    std::unique_ptr<FakeBrowser> browser;

    // Counts the requests the server logged for the path, used to prove a delete was or was not
    // sent.
    int requestsLogged(const QByteArray& path)
    {
        return server.requestCount(QString::fromUtf8(path));
    }

    // Opens the window from the tray menu and waits for its list.
    LastFiles* openFromTray(AppComposition& app)
    {
        // A missing or disabled entry yields nullptr instead of a trigger.
        QAction* action = allFilesAction(app.tray());
        if (!action || !action->isEnabled())
            return nullptr;
        action->trigger();
        LastFiles* window = app.allFiles()->window();
        if (!window)
            return nullptr;
        // The list's answer comes back through the event loop.
        QSignalSpy listed(window, &LastFiles::listShown);
        // Also nullptr when no list arrives within 20 seconds.
        if (!listed.wait(20000))
            return nullptr;
        // Cards from an earlier list may still be waiting for deferred deletion; flushing them
        // lets callers count only the current cards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window;
    }

    bool thumbnailsShown(LastFiles* window)
    {
        // True only when every card's thumbnail holds a picture; with no cards it is true at once;
        // gives up after 20 seconds.
        return TestEnv::waitFor(
            [&] {
                for (QFrame* card : window->cards()) {
                    if (card->findChild<ImageLabel*>()->picture().isNull())
                        return false;
                }
                return true;
            },
            20000);
    }

private slots:
    void initTestCase()
    {
        AppCloud::prepareProgram();
        QVERIFY2(AppCloud::start(server), qPrintable(server.error()));

        // Links opened "in the browser" are recorded.
        browser = std::make_unique<FakeBrowser>();

        // A fresh account on the server; its token and user id are stored below, so the app starts
        // out signed in.
        account = std::make_unique<CloudAccount>(server, "files@example.com", "secret1");
        QVERIFY(account->create(server));
        AppSettings::setValue(Keys::token, account->token);
        AppSettings::setValue(Keys::userId, account->userId);
        AppSettings::setValue(Keys::isAuth, QStringLiteral("1"));

        // An image named with exactly 20 characters, a text file with 21
        // and a JPEG picture.
        const QList<std::tuple<QString, QByteArray, QString>> files = {
            {"holiday-photo-01.png", picture("PNG", Qt::darkGreen, {640, 360}), "image/png"},
            {"quarterly-reports.txt", QByteArray("revenue up\n"), "text/plain"},
            {"cat.jpg", picture("JPG", Qt::darkRed, {120, 300}), "image/jpeg"}};
        // Prepending keeps the list newest first: cat.jpg at 0, quarterly-reports.txt at 1,
        // holiday-photo-01.png at 2.
        for (const auto& [name, data, type] : files) {
            const CloudAccount::Upload up = account->upload(name, data, type);
            QVERIFY2(!up.id.isEmpty(), qPrintable(name));
            uploads.prepend(up);
        }
        // These two names sit on either side of the longest name a card shows whole.
        QCOMPARE(QString(uploads[2].name).size(), 20);
        QCOMPARE(QString(uploads[1].name).size(), 21);
    }

    void cardsShowTheUploads()
    {
        AppComposition app;
        // Created before the window opens, so the analytics event sent on opening is caught.
        QSignalSpy events(app.allFiles(), &AllFilesEntry::analyticsEvent);
        DialogScript script;
        LastFiles* window = openFromTray(app);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Last your files"));
        // The opening is reported as made by a signed-in user.
        QCOMPARE(events.value(0).value(0).toString(),
                 QStringLiteral("ec=OpenWindow&ea=LastFiles&el=Logined"));

        const QList<QFrame*> cards = window->cards();
        QCOMPARE(cards.size(), 3);
        // The 21-character name is cut to its first 20 characters plus an ellipsis, while the
        // 20-character one is shown whole.
        const QStringList shown = {"cat.jpg", "quarterly-reports.tx...", "holiday-photo-01.png"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(cards[i]->objectName(), QStringLiteral("FileItem") + uploads[i].id);
            QCOMPARE(nameOnCard(cards[i]), shown[i]);
            QCOMPARE(cards[i]->findChild<ImageLabel*>()->linkText(), uploads[i].link);
        }

        // Each thumbnail is the server's picture, scaled to the label.
        QVERIFY(thumbnailsShown(window));
        for (int i = 0; i < 3; ++i) {
            auto* label = cards[i]->findChild<ImageLabel*>();
            // The label is 200 by 200, and the thumbnail is scaled to fit inside it with its
            // aspect ratio kept.
            QCOMPARE(label->size(), QSize(200, 200));
            const QImage served = QImage::fromData(account->get(uploads[i].thumbnail));
            QVERIFY(!served.isNull());
            // The round trip through QPixmap gives the expected image the same format as the
            // label's picture, so a plain equality works.
            const QImage expected =
                QPixmap::fromImage(
                    served.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation))
                    .toImage();
            QCOMPARE(label->picture().toImage(), expected);
        }
        // The loader never had more thumbnail requests running at once than its default limit.
        QVERIFY(window->thumbnails()->peakInFlight() <= ThumbnailLoader::defaultMaxInFlight);

        // "Copy link" puts the link on the X clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The clipboard was set to other text first, so a match proves the click wrote the link.
        QTest::mouseClick(cards[1]->findChild<QPushButton*>(QStringLiteral("bt_copy")),
                          Qt::LeftButton);
        QCOMPARE(TestEnv::clipboardText(), uploads[1].link);

        // A click on the thumbnail opens the link in the browser.
        browser->clear();
        QTest::mouseClick(cards[0]->findChild<ImageLabel*>(), Qt::LeftButton);
        QVERIFY(browser->waitForOpened(1));
        QCOMPARE(browser->opened(), QStringList{uploads[0].link});
        // Neither copying nor opening raised any dialog.
        QVERIFY(script.asked().isEmpty());
    }

    void removeAsksAndDeletesOnTheServer()
    {
        AppComposition app;
        DialogScript script;
        LastFiles* window = openFromTray(app);
        QVERIFY(window);
        QCOMPARE(window->cards().size(), 3);
        const CloudAccount::Upload kept = uploads[0];
        const CloudAccount::Upload removed = uploads[1];

        // No keeps the card and sends nothing.
        script.answer(int(QMessageBox::No));
        // The confirmation shows the file's name, and only Yes and No are offered.
        QTest::mouseClick(window->card(kept.id)->findChild<QPushButton*>("bt_remove"),
                          Qt::LeftButton);
        QVERIFY(TestEnv::waitFor([&] { return script.asked().size() == 1; }));
        QCOMPARE(script.asked()[0].title, QStringLiteral("Are you sure?"));
        QCOMPARE(script.asked()[0].text, QStringLiteral("Remove the file \"%1\"?").arg(kept.name));
        QCOMPARE(script.asked()[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(window->card(kept.id));
        // After No not a single delete request reached the server.
        QCOMPARE(requestsLogged("/api/delete_user_files.php"), 0);

        // Yes drops the card at once and deletes the file on the server.
        script.clear();
        script.answer(int(QMessageBox::Yes));
        QTest::mouseClick(window->card(removed.id)->findChild<QPushButton*>("bt_remove"),
                          Qt::LeftButton);
        // The card goes before the server's answer arrives; the request count is then awaited
        // separately.
        QVERIFY(TestEnv::waitFor([&] { return !window->card(removed.id); }));
        QVERIFY(TestEnv::waitFor([&] { return requestsLogged("/api/delete_user_files.php") == 1; },
                                 10000));
        // The deleted file's link now answers 404, while the other file is still served.
        QCOMPARE(account->get(removed.link), QByteArray("<status 404>"));
        QVERIFY(!account->get(kept.link).startsWith("<status"));
        QCOMPARE(account->fileCount(), 2);
        QCOMPARE(script.asked().size(), 1); // no failure reported
        // Keeps the shared list in step with the server for the slots that follow.
        uploads.removeAt(1);

        // Reopening shows the current list, twice in a row too.
        const CloudAccount::Upload added =
            account->upload("newer.png", picture("PNG", Qt::blue, {50, 50}), "image/png");
        QVERIFY(!added.id.isEmpty());
        uploads.prepend(added);
        // The entry is triggered once here and again inside openFromTray, and the same window is
        // reused both times.
        allFilesAction(app.tray())->trigger();
        QCOMPARE(openFromTray(app), window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList ids;
        for (QFrame* card : window->cards())
            ids << card->objectName();
        QCOMPARE(ids, QStringList({"FileItem" + uploads[0].id, "FileItem" + uploads[1].id,
                                   "FileItem" + uploads[2].id}));
        // Counts every FileItem frame under the window, not only listed cards, so cards of the old
        // list left as hidden children would show up here.
        int named = 0;
        for (QFrame* frame : window->findChildren<QFrame*>())
            named += frame->objectName().startsWith("FileItem");
        QCOMPARE(named, 3);
        QVERIFY(thumbnailsShown(window));

        // Closing hands the window back; the entry builds a new one.
        QPointer<LastFiles> closed(window);
        // Closing deletes the window once deferred deletions run, and the entry then forgets it.
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closed);
        QVERIFY(!app.allFiles()->window());
        QVERIFY(openFromTray(app));
        QCOMPARE(app.allFiles()->window()->cards().size(), 3);
    }

    // A front that refuses deletes: the card went at once, so the user is
    // told which file stayed and the list shows it again.
    void refusedDeleteBringsTheCardBack()
    {
        HttpRecorder front;
        const int port = server.port();
        // Delete requests get a refusal in the body, and every other request is passed to the real
        // server through the blocking forward.
        front.setHandler([port](const HttpRecorder::Request& request) {
            if (request.target.startsWith("/api/delete_user_files.php")) {
                HttpRecorder::Response refused;
                refused.body = R"({"success":"false","error":"The storage is read-only."})";
                return refused;
            }
            return forward(port, request.target);
        });
        TestEnv::pointEndpointsAt(front.baseUrl());
        const QString direct = server.baseUrl();
        // The front answers one request at a time: the held push poll goes
        // to the server itself.
        AppSettings::setValue(Keys::pushUrl, direct + QStringLiteral("push/"));
        // Puts the endpoints back when the slot ends, even when a check fails early.
        const auto restore = qScopeGuard([&] { TestEnv::pointEndpointsAt(direct); });
        AppComposition app;
        DialogScript script;
        LastFiles* window = openFromTray(app);
        QVERIFY(window);
        const CloudAccount::Upload target = uploads[1];
        QCOMPARE(window->cards().size(), 3);

        script.answer(int(QMessageBox::Yes));
        // The spy is made before the click, because the reload's signal may come before the wait
        // begins.
        QSignalSpy listed(window, &LastFiles::listShown);
        // A QPointer becomes null once the card is deleted, which the wait below relies on.
        const QPointer<QFrame> removed = window->card(target.id);
        QTest::mouseClick(removed->findChild<QPushButton*>("bt_remove"), Qt::LeftButton);
        // The refusal and the reload may all come within one turn of events.
        QVERIFY(TestEnv::waitFor([&] { return !removed; }));
        QVERIFY(listed.size() == 1 || listed.wait(20000));
        // First the confirmation, then the report that names the file and the server's error text.
        QCOMPARE(script.asked().size(), 2);
        QCOMPARE(script.asked()[1].text,
                 QStringLiteral("The file \"%1\" was not removed.\nError: The storage is "
                                "read-only.")
                     .arg(target.name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window->card(target.id));
        QCOMPARE(window->cards().size(), 3);
        // The file is still on the server, so the three-card list stays valid for later slots.
        QCOMPARE(account->fileCount(), 3);
    }

    // A list from a server that hands out a local file as a link and has
    // no thumbnails: the card keeps its loading picture, has no name label
    // for an empty name, and only the web link reaches the browser.
    void onlyWebLinksOpen()
    {
        HttpRecorder fake;
        const QByteArray base = fake.baseUrl().toUtf8();
        fake.setHandler([base](const HttpRecorder::Request& request) {
            HttpRecorder::Response answer;
            // Entry a has a local file as its link and an empty name; entry b has a web link on
            // this fake server.
            if (request.target.startsWith("/api/get_last_user_files.php")) {
                answer.body = R"({"success":"true","photos":[)"
                              R"({"id":"a","image":")" +
                              base +
                              R"(t/a.png","link":"file:///etc/passwd",)"
                              R"("original_filename":""},)"
                              R"({"id":"b","image":")" +
                              base + R"(t/b.png","link":")" + base +
                              R"(f/b/x.png","original_filename":"x.png"}]})";
            } else {
                // Anything else, thumbnails included, gets a 404.
                answer.status = 404;
                answer.body = "{}";
            }
            return answer;
        });
        TestEnv::pointEndpointsAt(fake.baseUrl());
        const QString direct = server.baseUrl();
        const auto restore = qScopeGuard([&] { TestEnv::pointEndpointsAt(direct); });
        AppComposition app;
        LastFiles* window = openFromTray(app);
        QVERIFY(window);
        const QList<QFrame*> cards = window->cards();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(nameOnCard(cards[0]), QString());
        QCOMPARE(nameOnCard(cards[1]), QStringLiteral("x.png"));
        // Waits until the failing thumbnail fetches are done before checking the labels.
        QVERIFY(TestEnv::waitFor([&] { return window->thumbnails()->inFlight() == 0; }));
        for (QFrame* card : cards) {
            auto* label = card->findChild<ImageLabel*>();
            // A thumbnail that cannot come says so instead of spinning on.
            QVERIFY(label->picture().isNull());
            QVERIFY(label->hasNoPreview());
        }

        browser->clear();
        QTest::mouseClick(cards[0]->findChild<ImageLabel*>(), Qt::LeftButton);
        QTest::mouseClick(cards[1]->findChild<ImageLabel*>(), Qt::LeftButton);
        QVERIFY(browser->waitForOpened(1));
        // Both thumbnails were clicked, but only b's web link reached the browser.
        QCOMPARE(browser->opened(), QStringList{QString::fromUtf8(base + "f/b/x.png")});
    }

    // A server that lists 100,000 files: the window builds cards a step at
    // a time and fetches thumbnails only for the cards it built.
    void longListShowsMoreStepByStep()
    {
        constexpr int listed = 100000;
        HttpRecorder fake;
        const QByteArray base = fake.baseUrl().toUtf8();
        QByteArray body = "{\"success\":\"true\",\"photos\":[";
        // About 120 bytes per entry, reserved so that building the 100,000 entries does not
        // reallocate over and over.
        body.reserve(listed * 120);
        for (int i = 1; i <= listed; ++i) {
            const QByteArray n = QByteArray::number(i);
            body += QByteArray(i > 1 ? "," : "") + "{\"id\":\"" + n + "\",\"image\":\"" + base +
                    "t/" + n + ".png\",\"link\":\"" + base + "f/" + n +
                    "\",\"original_filename\":\"shot-" + n + ".png\"}";
        }
        body += "]}";
        QSet<QByteArray> thumbnailsAsked;
        // Captures by reference; the recorder and its handler are local to this slot and end with
        // it.
        fake.setHandler([&](const HttpRecorder::Request& request) {
            HttpRecorder::Response answer;
            if (request.target.startsWith("/api/get_last_user_files.php")) {
                answer.body = body;
            } else {
                // Records each thumbnail path asked for; these requests then get 404 as well.
                if (request.target.startsWith("/t/"))
                    thumbnailsAsked.insert(request.target);
                answer.status = 404;
            }
            return answer;
        });
        TestEnv::pointEndpointsAt(fake.baseUrl());
        const QString direct = server.baseUrl();
        const auto restore = qScopeGuard([&] { TestEnv::pointEndpointsAt(direct); });
        AppComposition app;
        LastFiles* window = openFromTray(app);
        QVERIFY(window);
        // All 100,000 entries were read, though only the first step has cards.
        QCOMPARE(window->listedFiles(), listed);

        const auto ids = [&] {
            QStringList out;
            for (QFrame* card : window->cards())
                out << card->objectName();
            return out;
        };
        const auto firstIds = [](int count) {
            QStringList out;
            for (int i = 1; i <= count; ++i)
                out << QStringLiteral("FileItem%1").arg(i);
            return out;
        };
        // Card ids follow the list order, so the first step is FileItem1 up to FileItem plus
        // cardsPerStep.
        QCOMPARE(ids(), firstIds(LastFiles::cardsPerStep));
        QPushButton* more = window->moreButton();
        QVERIFY(more && more->isVisible());
        QCOMPARE(more->text(), QStringLiteral("Show more"));

        // The button sits after the last card; a click adds the next step.
        auto* area = window->findChild<QScrollArea*>();
        // Scrolls the button into view so the click lands on it.
        area->ensureWidgetVisible(more);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::mouseClick(more, Qt::LeftButton);
        QCOMPARE(ids(), firstIds(2 * LastFiles::cardsPerStep));
        QTRY_VERIFY(more->isVisible());
        // It stays the last item of the list.
        QLayout* list = more->parentWidget()->layout();
        // Two steps of cards plus the button itself.
        QCOMPARE(list->count(), 2 * LastFiles::cardsPerStep + 1);
        QCOMPARE(list->itemAt(list->count() - 1)->widget(), more);

        // Only the built cards' thumbnails are asked for.
        QVERIFY(TestEnv::waitFor(
            [&] {
                // The loader has neither running nor waiting fetches, so no more thumbnail
                // requests can come.
                return window->thumbnails()->inFlight() == 0 && window->thumbnails()->queued() == 0;
            },
            60000));
        QSet<QByteArray> built;
        for (int i = 1; i <= 2 * LastFiles::cardsPerStep; ++i)
            built.insert("/t/" + QByteArray::number(i) + ".png");
        // An exact match: not one thumbnail beyond the built cards was asked for.
        QCOMPARE(thumbnailsAsked, built);
    }

    void refusedTokenAndEmptyList()
    {
        // An account with no uploads, used only in this slot.
        CloudAccount empty(server, "empty@example.com", "secret2");
        QVERIFY(empty.create(server));
        AppSettings::setValue(Keys::token, empty.token);
        AppSettings::setValue(Keys::userId, empty.userId);
        AppComposition app;
        DialogScript script;
        LastFiles* window = openFromTray(app);
        QVERIFY(window);
        QVERIFY(window->cards().isEmpty());
        bool emptyShown = false;
        // Only direct children are searched, so no label inside a card can count as the empty-list
        // message.
        for (QLabel* label : window->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            emptyShown |= label->isVisible() &&
                          label->text() == QLatin1String("You are don't upload any file yet.");
        QVERIFY(emptyShown);
        QVERIFY(script.asked().isEmpty());

        // A token the server no longer accepts.
        AppSettings::setValue(Keys::token, QString(64, QLatin1Char('a')));
        // The window still opens, and one sign-in message is shown.
        QVERIFY(openFromTray(app));
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked()[0].text,
                 QStringLiteral("You are not signed in\nTo take full advantage of the program, "
                                "please log in."));
        // Restores the shared account's sign-in for the slots that follow.
        AppSettings::setValue(Keys::token, account->token);
        AppSettings::setValue(Keys::userId, account->userId);
    }

    void signedOutAsksForTheAccountTab()
    {
        const QString token = AppSettings::text(Keys::token);
        // Both an empty token and "0" count as signed out.
        for (const QString& signedOut : {QString(), QStringLiteral("0")}) {
            AppSettings::setValue(Keys::token, signedOut);
            AppComposition app;
            QSignalSpy account(app.allFiles(), &AllFilesEntry::accountTabRequested);
            QSignalSpy events(app.allFiles(), &AllFilesEntry::analyticsEvent);
            QAction* action = allFilesAction(app.tray());
            QVERIFY(action && action->isEnabled());
            action->trigger();
            // Signed out, the entry asks once for the account tab, reports the opening as not
            // signed in and builds no window.
            QCOMPARE(account.size(), 1);
            QCOMPARE(events.size(), 1);
            QCOMPARE(events[0][0].toString(),
                     QStringLiteral("ec=OpenWindow&ea=LastFiles&el=NotLogined"));
            QVERIFY(!app.allFiles()->window());
        }
        // Puts back the token read before the loop.
        AppSettings::setValue(Keys::token, token);
    }
};

QTEST_MAIN(TestLastFilesServer)
#include "tst_lastfilesserver.moc"
