// SPDX-License-Identifier: GPL-3.0-or-later
// The tray on a desktop without an XEmbed tray but with a
// StatusNotifierWatcher on the session bus (a Plasma panel, GNOME with the
// AppIndicator extension): the icon becomes a StatusNotifierItem, and its
// menu and its click are reached over D-Bus as such a desktop does.
#include "dbusmenulayout.h"
#include "e2esession.h"
#include "testenv.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QIcon>
#include <QImage>
#include <QSettings>
#include <QtTest>

namespace {

const char* const kItemInterface = "org.kde.StatusNotifierItem";
const char* const kMenuInterface = "com.canonical.dbusmenu";

struct Pixmap {
    int width = 0;
    int height = 0;
    QByteArray argb; // ARGB32, network byte order
};

QList<Pixmap> readPixmaps(const QDBusArgument& arg)
{
    QList<Pixmap> list;
    arg.beginArray();
    while (!arg.atEnd()) {
        Pixmap p;
        arg.beginStructure();
        arg >> p.width >> p.height >> p.argb;
        arg.endStructure();
        list << p;
    }
    arg.endArray();
    return list;
}

QImage toImage(const Pixmap& p)
{
    QImage image(p.width, p.height, QImage::Format_ARGB32);
    if (p.argb.size() != p.width * p.height * 4)
        return QImage();
    const auto* bytes = reinterpret_cast<const uchar*>(p.argb.constData());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uchar* px = bytes + (y * p.width + x) * 4;
            image.setPixel(x, y, qRgba(px[1], px[2], px[3], px[0]));
        }
    return image;
}

// The mean difference of two pictures of one size, per channel (0..255).
double difference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) +
                   qAbs(qBlue(p) - qBlue(q)) + qAbs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * x.width() * x.height());
}

struct MenuEntry {
    int id = 0;
    QString label;
};

} // namespace

class SniTray : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void itemMenuAndClick();
    void noticesGoToTheNotificationService();
    void rightAndMiddleClickOpenTheWindow();

private:
    QString itemService() const;
    QVariant itemProperty(const QString& name) const;
    QList<MenuEntry> menuEntries() const;
    bool clickMenuEntry(const QString& label) const;
    bool overlayOpensAndCloses();
    bool startApp();

    std::unique_ptr<E2eSession> s;
    QString service;
    QString path;
};

void SniTray::init()
{
    s = std::make_unique<E2eSession>();
    s->writeSettings();
}

bool SniTray::startApp()
{
    s->app().start(TestEnv::binDir() + QStringLiteral("/zorvane"), QStringList());
    return s->app().waitForStarted(10000);
}

void SniTray::cleanup()
{
    if (QTest::currentTestFailed())
        s->saveArtifacts();
    s.reset();
}

// "bus-name/path" as the watcher lists the item.
QString SniTray::itemService() const
{
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                           QStringLiteral("/StatusNotifierWatcher"),
                           QStringLiteral("org.kde.StatusNotifierWatcher"));
    const QStringList items = watcher.property("RegisteredStatusNotifierItems").toStringList();
    return items.isEmpty() ? QString() : items.first();
}

// Read through org.freedesktop.DBus.Properties: the structured ones
// (IconPixmap, ToolTip) come as they are on the bus.
QVariant SniTray::itemProperty(const QString& name) const
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(kItemInterface) << name;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 30000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().first().value<QDBusVariant>().variant();
}

QList<MenuEntry> SniTray::menuEntries() const
{
    const QString menuPath = itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    if (menuPath.isEmpty())
        return {};
    QDBusInterface menu(service, menuPath, QString::fromLatin1(kMenuInterface));
    menu.call(QStringLiteral("AboutToShow"), 0);
    const QDBusMessage reply = menu.call(QStringLiteral("GetLayout"), 0, -1, QStringList());
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return {};
    QList<MenuEntry> entries;
    // Separators have no label.
    for (const DbusMenuLayout::Entry& e :
         DbusMenuLayout::topEntries(reply.arguments().at(1).value<QDBusArgument>()))
        if (!e.label.isEmpty())
            entries.append({e.id, e.label});
    return entries;
}

bool SniTray::clickMenuEntry(const QString& label) const
{
    const QString menuPath = itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    for (const MenuEntry& e : menuEntries()) {
        if (e.label != label)
            continue;
        // A desktop sends the event and expects no answer.
        QDBusMessage event = QDBusMessage::createMethodCall(
            service, menuPath, QString::fromLatin1(kMenuInterface), QStringLiteral("Event"));
        event << e.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
        return QDBusConnection::sessionBus().send(event);
    }
    return false;
}

// The region overlay covers the screen, takes the keyboard and goes with
// Escape.
bool SniTray::overlayOpensAndCloses()
{
    const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"), 30000);
    if (overlay.isNull() || overlay.geometry != QRect(0, 0, 1920, 1080))
        return false;
    if (!s->waitForActive(overlay, 30000))
        return false;
    s->key(QStringLiteral("Escape"));
    return s->waitForWindowGone(QStringLiteral("SelectRegion"), 30000);
}

void SniTray::itemMenuAndClick()
{
    QVERIFY(startApp());
    // The item registers with the watcher, and no XEmbed icon is made.
    QVERIFY(TestEnv::waitFor([&] { return !itemService().isEmpty(); }, 30000));
    const QString item = itemService();
    service = item.left(item.indexOf('/'));
    path = item.mid(item.indexOf('/'));
    QVERIFY(
        TestEnv::waitFor([&] { return !itemProperty(QStringLiteral("Menu")).isNull(); }, 30000));

    // Zorvane's icon, as a picture or a name a host can load.
    const QString iconName = itemProperty(QStringLiteral("IconName")).toString();
    const QList<Pixmap> pixmaps =
        readPixmaps(itemProperty(QStringLiteral("IconPixmap")).value<QDBusArgument>());
    QVERIFY2(!iconName.isEmpty() || !pixmaps.isEmpty(), "the item has no icon");
    QImage shown;
    if (!pixmaps.isEmpty()) {
        const Pixmap& largest =
            *std::max_element(pixmaps.begin(), pixmaps.end(),
                              [](const Pixmap& a, const Pixmap& b) { return a.width < b.width; });
        shown = toImage(largest);
    } else {
        shown = QImage(iconName);
    }
    QVERIFY2(!shown.isNull() && shown.width() >= 16, qPrintable(iconName));
    // Online or offline (nothing answers here), it is one of ours.
    double closest = 255;
    for (const char* file : {"/resources/favicon.ico", "/resources/favicon2.png"}) {
        const QIcon ours(TestEnv::sourceDir() + QString::fromLatin1(file));
        QVERIFY(!ours.isNull());
        const QImage expected =
            ours.pixmap(shown.size())
                .toImage()
                .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        closest = qMin(closest, difference(shown, expected));
    }
    QVERIFY2(closest < 12, qPrintable(QString::number(closest)));

    // The title and the tooltip say what it is.
    // The toolkit names the item after the program ("zorvane").
    QVERIFY2(
        itemProperty(QStringLiteral("Title")).toString().contains("zorvane", Qt::CaseInsensitive),
        qPrintable(itemProperty(QStringLiteral("Title")).toString()));
    const QDBusArgument tipArg = itemProperty(QStringLiteral("ToolTip")).value<QDBusArgument>();
    QString tipIcon, tipTitle, tipText;
    tipArg.beginStructure();
    tipArg >> tipIcon;
    readPixmaps(tipArg);
    tipArg >> tipTitle >> tipText;
    tipArg.endStructure();
    QVERIFY2((tipTitle + tipText).contains("Zorvane - Click to capture screen"),
             qPrintable(tipTitle + " | " + tipText));

    // The menu holds the tray's entries.
    QStringList labels;
    for (const MenuEntry& e : menuEntries())
        labels << e.label;
    for (const char* entry : {"Capture Region", "Capture Full Screen", "Capture Window",
                              "Capture text", "Open image file", "Send any file", "History",
                              "Check updates", "Settings", "Show Zorvane window", "Quit"})
        QVERIFY2(labels.contains(QString::fromLatin1(entry)),
                 qPrintable(QString::fromLatin1(entry) + " not in " + labels.join(", ")));

    // The capture entry starts a capture.
    QVERIFY(clickMenuEntry(QStringLiteral("Capture Region")));
    QVERIFY(overlayOpensAndCloses());

    // A left click (Activate) does what a click on the tray icon does: the
    // region capture, again and again.
    for (int round = 1; round <= 2; ++round) {
        QDBusInterface sni(service, path, QString::fromLatin1(kItemInterface));
        const QDBusMessage reply = sni.call(QStringLiteral("Activate"), 0, 0);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        QVERIFY2(overlayOpensAndCloses(), qPrintable(QString("round %1").arg(round)));
    }
    // Nothing else opened: no editor, no message.
    QVERIFY(s->visibleWindows().isEmpty());

    // Quit from the menu ends the program.
    QVERIFY(clickMenuEntry(QStringLiteral("Quit")));
    QVERIFY(s->waitForAppExit(30000));
}

// A new installation's first hint reaches the desktop's notification
// service, with the desktop's notices off too: a StatusNotifierItem has no
// balloon of its own.
void SniTray::noticesGoToTheNotificationService()
{
    {
        QSettings settings(s->settingsPath(), QSettings::IniFormat);
        settings.remove(QStringLiteral("ask_before_upload"));
        settings.remove(QStringLiteral("uuid"));
    }
    QVERIFY(startApp());
    QDBusInterface service(QStringLiteral("org.freedesktop.Notifications"),
                           QStringLiteral("/org/freedesktop/Notifications"),
                           QStringLiteral("org.freedesktop.Notifications"));
    QStringList last;
    QVERIFY(TestEnv::waitFor(
        [&] {
            last = service.property("LastNotification").toStringList();
            return !last.isEmpty();
        },
        30000));
    QCOMPARE(last.value(0), QString("Zorvane"));
    QVERIFY2(last.value(1).startsWith("Zorvane is in the tray. Press Print to capture a region"),
             qPrintable(last.join(" | ")));
}

// A host that shows no menu of its own (sway's bar) passes a right click on
// to the item (ContextMenu): the item opens Zorvane's window, the way to
// Settings and Quit there. A middle click (SecondaryActivate) opens it on
// any host; closed, the window goes back to the tray.
void SniTray::rightAndMiddleClickOpenTheWindow()
{
    QVERIFY(startApp());
    // This program's item: an earlier one may still be listed.
    const QString ours = QStringLiteral("-%1-").arg(s->app().processId());
    QString item;
    QVERIFY(TestEnv::waitFor(
        [&] {
            QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                   QStringLiteral("/StatusNotifierWatcher"),
                                   QStringLiteral("org.kde.StatusNotifierWatcher"));
            for (const QString& listed :
                 watcher.property("RegisteredStatusNotifierItems").toStringList()) {
                if (listed.contains(ours))
                    item = listed;
            }
            return !item.isEmpty();
        },
        30000));
    service = item.left(item.indexOf('/'));
    path = item.mid(item.indexOf('/'));
    for (const char* method : {"ContextMenu", "SecondaryActivate"}) {
        QDBusInterface sni(service, path, QString::fromLatin1(kItemInterface));
        const QDBusMessage reply = sni.call(QString::fromLatin1(method), 0, 0);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        const AppWindow window = s->waitForWindow(QStringLiteral("Zorvane Capture"), 30000);
        QVERIFY2(!window.isNull(), method);
        QVERIFY(s->waitForActive(window, 30000));
        s->closeWindow(window);
        QVERIFY2(s->waitForWindowGone(window, 30000), method);
        QCOMPARE(s->app().state(), QProcess::Running);
    }
}

QTEST_MAIN(SniTray)
#include "tst_e2e_sni_tray.moc"
