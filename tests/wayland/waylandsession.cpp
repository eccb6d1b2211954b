// SPDX-License-Identifier: GPL-3.0-or-later
#include "waylandsession.h"

#include "dbusmenulayout.h"

#include "platform/kwinscreensource.h"
#include "platform/portalscreensource.h"
#include "testenv.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPoint>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

const QString dbusmenu = QStringLiteral("com.canonical.dbusmenu");

using MenuEntry = WaylandSession::MenuEntry;

QList<MenuEntry> readEntries(const QDBusArgument& layout)
{
    QList<MenuEntry> entries;
    // What the menu does not show is not an entry for the user.
    for (const DbusMenuLayout::Entry& e : DbusMenuLayout::topEntries(layout))
        if (e.visible)
            entries.append({e.id, e.label});
    return entries;
}

} // namespace

WaylandSession::WaylandSession() = default;

WaylandSession::~WaylandSession()
{
    TestEnv::stopProcess(appProcess);
}

void WaylandSession::writeSettings()
{
    // A loopback port nothing listens on: no request leaves the machine.
    TestEnv::pointEndpointsAt(QStringLiteral("http://127.0.0.1:9/"));
}

bool WaylandSession::startApp(const QStringList& args)
{
    appProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    appProcess.start(TestEnv::binDir() + QStringLiteral("/zorvane"), args);
    if (!appProcess.waitForStarted(10000))
        return false;
    return TestEnv::waitFor([&] { return !trayMenuPath().isEmpty(); }, 20000);
}

QString WaylandSession::trayService() const
{
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                           QStringLiteral("/StatusNotifierWatcher"),
                           QStringLiteral("org.kde.StatusNotifierWatcher"));
    const QStringList items = watcher.property("RegisteredStatusNotifierItems").toStringList();
    return items.isEmpty() ? QString() : items.first();
}

QString WaylandSession::trayMenuPath() const
{
    const QString item = trayService();
    if (item.isEmpty())
        return {};
    const int slash = item.indexOf(QLatin1Char('/'));
    QDBusInterface sni(item.left(slash), item.mid(slash),
                       QStringLiteral("org.kde.StatusNotifierItem"));
    const QVariant menu = sni.property("Menu");
    return menu.value<QDBusObjectPath>().path();
}

QStringList WaylandSession::trayMenu() const
{
    QStringList labels;
    for (const MenuEntry& e : trayMenuEntries())
        labels.append(e.label);
    return labels;
}

QList<WaylandSession::MenuEntry> WaylandSession::trayMenuEntries() const
{
    const QString item = trayService();
    const QString path = trayMenuPath();
    if (path.isEmpty())
        return {};
    QDBusInterface menu(item.left(item.indexOf(QLatin1Char('/'))), path, dbusmenu);
    menu.call(QStringLiteral("AboutToShow"), 0);
    const QDBusMessage reply = menu.call(QStringLiteral("GetLayout"), 0, -1, QStringList());
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return {};
    return readEntries(reply.arguments().at(1).value<QDBusArgument>());
}

bool WaylandSession::chooseFromTrayMenu(const QString& label) const
{
    const QString item = trayService();
    for (const MenuEntry& e : trayMenuEntries()) {
        if (e.label != label)
            continue;
        // The toolkit's menu sends no reply to an event.
        QDBusMessage event =
            QDBusMessage::createMethodCall(item.left(item.indexOf(QLatin1Char('/'))),
                                           trayMenuPath(), dbusmenu, QStringLiteral("Event"));
        event << e.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
        return QDBusConnection::sessionBus().send(event);
    }
    return false;
}

bool WaylandSession::activateTray() const
{
    const QString item = trayService();
    if (item.isEmpty())
        return false;
    const int slash = item.indexOf(QLatin1Char('/'));
    QDBusInterface sni(item.left(slash), item.mid(slash),
                       QStringLiteral("org.kde.StatusNotifierItem"));
    return sni.call(QStringLiteral("Activate"), 0, 0).type() == QDBusMessage::ReplyMessage;
}

bool WaylandSession::input(const QStringList& steps) const
{
    int code = -1;
    run(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zorvane-fakeinput")),
        steps, &code);
    return code == 0;
}

bool WaylandSession::drag(const QPoint& from, const QPoint& to, int steps) const
{
    QStringList s{QStringLiteral("move"), QString::number(from.x()), QString::number(from.y()),
                  QStringLiteral("wait"), QStringLiteral("30"),      QStringLiteral("down"),
                  QStringLiteral("272")};
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        s << QStringLiteral("wait") << QStringLiteral("20") << QStringLiteral("move")
          << QString::number(p.x()) << QString::number(p.y());
    }
    s << QStringLiteral("wait") << QStringLiteral("30") << QStringLiteral("up")
      << QStringLiteral("272");
    return input(s);
}

QImage WaylandSession::screenshot()
{
    // KWin's own interface where the session grants it to the test: the
    // same pixels without a PNG made and read per look (seconds on large
    // desktops). Refused, it asks the portal.
    if (KWinScreenSource::available()) {
        static KWinScreenSource kwin;
        return grabWith(kwin);
    }
    PortalScreenSource source;
    return grabWith(source);
}

QImage WaylandSession::grabWith(ScreenSource& source, const QRect& part)
{
    QImage shot;
    bool done = false;
    QObject context;
    source.grabAsync(part, &context, [&](QImage picture, const QString&) {
        shot = std::move(picture);
        done = true;
    });
    TestEnv::waitFor([&] { return done; }, 35000);
    if (shot.isNull())
        return shot;
    // Plain pixels, as a capture gives them.
    shot.setDevicePixelRatio(1);
    return shot.convertToFormat(QImage::Format_RGB32);
}

bool WaylandSession::waitForScreenChange(const QImage& before, int timeoutMs)
{
    return TestEnv::waitFor(
        [&] {
            const QImage now = screenshot();
            return !now.isNull() && now != before;
        },
        timeoutMs);
}

QStringList WaylandSession::clipboardTypes()
{
    return run(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray WaylandSession::clipboardData(const QString& type)
{
    QProcess p;
    p.start(QStringLiteral("wl-paste"),
            {QStringLiteral("--no-newline"), QStringLiteral("--type"), type});
    if (!p.waitForFinished(20000)) {
        TestEnv::stopProcess(p);
        return {};
    }
    return p.readAllStandardOutput();
}

QString WaylandSession::lastNotice()
{
    QDBusInterface notices(QStringLiteral("org.freedesktop.Notifications"),
                           QStringLiteral("/org/freedesktop/Notifications"),
                           QStringLiteral("org.freedesktop.Notifications"));
    const QStringList last = notices.property("LastNotification").toStringList();
    return last.size() == 3 ? last.at(2) : QString();
}

uint WaylandSession::noticeCount()
{
    QDBusInterface notices(QStringLiteral("org.freedesktop.Notifications"),
                           QStringLiteral("/org/freedesktop/Notifications"),
                           QStringLiteral("org.freedesktop.Notifications"));
    return notices.property("NotificationCount").toUInt();
}

bool WaylandSession::hasWindow(const QString& title)
{
    // KWin's own window search (what KRunner asks) answers with each
    // matching window's title; the term matches any part of a title.
    QDBusInterface runner(QStringLiteral("org.kde.KWin"), QStringLiteral("/WindowsRunner"),
                          QStringLiteral("org.kde.krunner1"));
    const QDBusMessage reply = runner.call(QStringLiteral("Match"), title);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QDBusArgument matches = reply.arguments().at(0).value<QDBusArgument>();
    bool found = false;
    matches.beginArray();
    while (!matches.atEnd()) {
        QString id, text, icon;
        int type = 0;
        double relevance = 0;
        QVariantMap properties;
        matches.beginStructure();
        matches >> id >> text >> icon >> type >> relevance >> properties;
        matches.endStructure();
        found = found || text == title;
    }
    matches.endArray();
    return found;
}

bool WaylandSession::waitForWindow(const QString& title, int timeoutMs)
{
    return TestEnv::waitFor([&] { return hasWindow(title); }, timeoutMs);
}

bool WaylandSession::waitForWindowGone(const QString& title, int timeoutMs)
{
    return TestEnv::waitFor([&] { return !hasWindow(title); }, timeoutMs);
}

bool WaylandSession::approveShareDialog(const QImage& before) const
{
    // Read until two screenshots agree: a loaded machine can show the
    // dialog's first frames before it has its full size.
    QRect dialog;
    const bool shown = TestEnv::waitFor(
        [&] {
            const QRect now = changedArea(before, screenshot());
            const bool settled = now == dialog && now.width() > 600 && now.height() > 500;
            dialog = now;
            if (!settled)
                QThread::msleep(300);
            return settled;
        },
        30000);
    static int dialogs = 0;
    screenshot().save(
        QDir(TestEnv::root()).filePath(QStringLiteral("dialog-%1.png").arg(++dialogs)));
    qInfo() << "dialog" << dialog;
    if (!shown)
        return false;
    // The dialog is the newest window: KWin cascades new windows down
    // and right, so its corner is the lowest right one of what changed
    // (another portal window may have come up above the first).
    dialog = QRect(dialog.bottomRight() - QPoint(655, 543), dialog.bottomRight());
    // On the card's name line, above its live preview.
    const QPoint choice = dialog.topLeft() + QPoint(174, 155);
    // A person reads the dialog before clicking: its list is there when
    // the card's name is written and two screenshots agree on it.
    const QRect nameLine(choice - QPoint(120, 12), QSize(300, 24));
    QImage lastLine;
    const bool filled = TestEnv::waitFor(
        [&] {
            const QImage line = screenshot().copy(nameLine);
            QSet<QRgb> colours;
            for (int y = 0; y < line.height(); ++y)
                for (int x = 0; x < line.width(); ++x)
                    colours.insert(line.pixel(x, y));
            // Letters: their colour, the card's and the shades between.
            const bool written = colours.size() > 2;
            const bool settled = written && line == lastLine;
            lastLine = line;
            if (!settled)
                QThread::msleep(200);
            return settled;
        },
        30000);
    if (!filled)
        return false;
    const QPoint share = dialog.bottomRight() - QPoint(140, 25);
    // Share is greyed until a card is chosen; on a loaded machine the
    // dialog can take longer than a person's pause to enable it, and a
    // click on the greyed button is lost. So, like a person, wait until the
    // button reads as enabled (it looks different and stays so) first.
    const QRect button(share - QPoint(30, 12), QSize(60, 24));
    const QImage greyed = screenshot().copy(button);
    if (!input({"move", QString::number(choice.x()), QString::number(choice.y()), "wait", "100",
                "down", "272", "wait", "50", "up", "272"}))
        return false;
    QImage lastButton;
    const bool enabled = TestEnv::waitFor(
        [&] {
            const QImage now = screenshot().copy(button);
            const bool settled = now != greyed && now == lastButton;
            lastButton = now;
            if (!settled)
                QThread::msleep(200);
            return settled;
        },
        30000);
    if (!enabled) {
        screenshot().save(QDir(TestEnv::root()).filePath(QStringLiteral("dialog-unchosen.png")));
        return false;
    }
    const QImage chosenLine = screenshot().copy(nameLine);
    if (!input({"move", QString::number(share.x()), QString::number(share.y()), "wait", "100",
                "down", "272", "wait", "50", "up", "272"}))
        return false;
    // The dialog goes with the answer: the chosen card is no longer there.
    const bool answered = TestEnv::waitFor(
        [&] { return screenshot().copy(nameLine) != chosenLine; }, 30000);
    if (!answered)
        screenshot().save(QDir(TestEnv::root()).filePath(QStringLiteral("dialog-unanswered.png")));
    return answered;
}
