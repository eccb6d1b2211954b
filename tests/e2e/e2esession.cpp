// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2esession.h"

#include "testenv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStyleHints>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QX11Info>

#include <xcb/xcb.h>

#include <algorithm>

#include <cstdlib>
#include <memory>

namespace {

// The pause between polls in the wait loops below. It is also the slice waitForAppExit blocks on
// the process each round.
constexpr int pollMs = 50;

// tests/e2e-artifacts/<test name> in the build tree.
QString artifactsDir()
{
    // The subdirectory comes from the test binary's application name, so separate scenario
    // binaries never share one. The constructor wipes it.
    return QStringLiteral(ZORVANE_E2E_ARTIFACTS) + QLatin1Char('/') +
           QCoreApplication::applicationName();
}

// One window's name and absolute position and size, as xwininfo reports them.
struct TreeEntry {
    QString name;
    QRect geometry;
};

// Every window of the display by id, from one xwininfo -root -tree.
QHash<quint32, TreeEntry> windowTree()
{
    // The pattern captures the hex id and the quoted name, which stays empty for "(has no name)".
    // It also captures width and height, then the absolute +x+y that follows the relative offset.
    // Example: 0x1a00003 "zorvane": ("zorvane" "zorvane")  22x22+10+0  +1890+4 yields id 0x1a00003
    // and the rect (1890,4) 22x22. It is static, so it is built once.
    static const QRegularExpression line(QStringLiteral(
        R"re(^\s*(0x[0-9a-fA-F]+) (?:"(.*)"|\(has no name\)): \(.*\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$)re"));
    QHash<quint32, TreeEntry> tree;
    const QString out = E2eSession::run(QStringLiteral("xwininfo"),
                                        {QStringLiteral("-root"), QStringLiteral("-tree")});
    for (const QString& text : out.split(QLatin1Char('\n'))) {
        const auto m = line.match(text);
        if (!m.hasMatch())
            continue;
        // Lines whose id does not parse as hex are dropped instead of filed under id 0.
        bool ok = false;
        const quint32 id = m.captured(1).toUInt(&ok, 16);
        if (!ok)
            continue;
        // QRect takes x, y, width, height, which is why captures 5 and 6 come before 3 and 4. A
        // repeated id replaces its earlier entry.
        tree.insert(id, {m.captured(2), QRect(m.captured(5).toInt(), m.captured(6).toInt(),
                                              m.captured(3).toInt(), m.captured(4).toInt())});
    }
    return tree;
}

} // namespace

E2eSession::E2eSession()
{
    // Whatever an earlier failing run left is stale now.
    QDir(artifactsDir()).removeRecursively();
    // The server's stderr and the application's output go to files here, where saveArtifacts later
    // picks them up.
    work_dir = TestEnv::root() + QStringLiteral("/e2e");
    QDir().mkpath(work_dir);
    server_process.setStderrFile(work_dir + QStringLiteral("/server.err"));
    // Merged channels send the application's stderr into zorvane.log as well.
    app_process.setProcessChannelMode(QProcess::MergedChannels);
    app_process.setStandardOutputFile(work_dir + QStringLiteral("/zorvane.log"));
}

// Stops the application before the server. This runs for every test, since E2eScenario::cleanup
// resets the session.
E2eSession::~E2eSession()
{
    TestEnv::stopProcess(app_process);
    server_process.stop();
}

// Captures only standard output; stderr is read separately and thrown away. If the program never
// starts, the result is an empty string and exit code -1. timeoutMs bounds starting and finishing
// separately. A program that crashed or had to be killed also reports -1.
QString E2eSession::run(const QString& program, const QStringList& args, int* exitCode,
                        int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted(timeoutMs)) {
        if (exitCode)
            *exitCode = -1;
        return QString();
    }
    // An overrunning program is killed and waited for again before its output is read.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// --- cloud server

bool E2eSession::startServer()
{
    // The server's base URL is only known after it has started, so it is read back from the
    // process.
    server_process.setProgram(TestEnv::binDir() + QStringLiteral("/zorvane-cloud"));
    server_process.setDataDir(serverDataDir());
    if (!server_process.start()) {
        qWarning() << "zorvane-cloud did not start:" << server_process.error();
        return false;
    }
    // server_url is set only on success. writeSettings falls back to the dead loopback port while
    // it is still invalid.
    server_url = QUrl(server_process.baseUrl());
    return true;
}

// With abruptly set, the server is killed with SIGKILL first; stop runs either way.
void E2eSession::stopServer(bool abruptly)
{
    if (abruptly)
        server_process.kill9();
    server_process.stop();
}

// Also where saveArtifacts looks for the server's requests.log.
QString E2eSession::serverDataDir() const
{
    return work_dir + QStringLiteral("/cloud");
}

QList<QJsonObject> E2eSession::requestLog() const
{
    return server_process.requests();
}

// --- the application

QString E2eSession::settingsPath() const
{
    // The path is resolved inside XDG_CONFIG_HOME. With the variable unset, QDir of an empty
    // string means the current directory.
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
        .filePath(QStringLiteral("Zorvane/Zorvane.conf"));
}

void E2eSession::writeSettings(const QVariantMap& extra)
{
    // Without a server the endpoints name a loopback port nothing listens
    // on, so no request ever leaves the machine.
    const QString base =
        server_url.isValid() ? server_url.toString() : QStringLiteral("http://127.0.0.1:9/");
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("api_url"), base + QStringLiteral("api/"));
    settings.setValue(QStringLiteral("site_url"), base);
    settings.setValue(QStringLiteral("push_url"), base + QStringLiteral("push/"));
    settings.setValue(QStringLiteral("broker_url"), base);
    settings.setValue(QStringLiteral("analytics_url"), base + QStringLiteral("collect"));
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
}

// An empty program means the built binary. Otherwise leadingArgs go before the arguments each
// launch passes.
void E2eSession::setAppCommand(const QString& program, const QStringList& leadingArgs)
{
    app_program = program;
    app_leading_args = leadingArgs;
}

// Starts the process exactly as startApp does but returns once it runs, without looking for a tray
// icon. tray_icon keeps whatever it held before.
bool E2eSession::launchApp(const QStringList& args)
{
    if (app_program.isEmpty())
        app_process.start(TestEnv::binDir() + QStringLiteral("/zorvane"), args);
    else
        app_process.start(app_program, app_leading_args + args);
    return app_process.waitForStarted(10000);
}

bool E2eSession::startApp(const QStringList& args)
{
    if (app_program.isEmpty())
        app_process.start(TestEnv::binDir() + QStringLiteral("/zorvane"), args);
    else
        app_process.start(app_program, app_leading_args + args);
    if (!app_process.waitForStarted(10000))
        return false;
    // The tray host embeds the icon a moment after start and may still move
    // it once: wait until its place holds still.
    tray_icon = TestEnv::waitForSteadyPlace([this] { return findTrayIcon(); });
    return !tray_icon.isEmpty();
}

bool E2eSession::waitForAppExit(int timeoutMs)
{
    return TestEnv::waitFor(
        [&] {
            // Each round blocks for up to one poll interval, so QProcess can notice the exit and
            // update its state.
            app_process.waitForFinished(pollMs);
            return app_process.state() == QProcess::NotRunning;
        },
        timeoutMs);
}

// --- the tray

QRect E2eSession::findTrayIcon() const
{
    // The icon is the application's small window that the tray host
    // embedded; every other window of ours is larger.
    for (const AppWindow& w : visibleWindows()) {
        // Any window up to 64x64 but wider than one pixel counts, so a 22x22 icon passes while a
        // 1x1 window or the 640x480 editor does not. The first such window in listing order wins.
        if (w.geometry.width() <= 64 && w.geometry.height() <= 64 && w.geometry.width() > 1)
            return w.geometry;
    }
    return QRect();
}

void E2eSession::clickTray(int button)
{
    // Needs a successful startApp, since the click goes to the centre of the rect found there.
    // Buttons use xdotool numbering, so 3 is the right button.
    click(tray_icon.center(), button);
}

namespace {

// Whether another client holds an active keyboard grab (a popup menu
// does): our own grab attempt on the root window then fails. Grab and
// ungrab go out together, so a grab of ours never stays.
bool keyboardGrabbedElsewhere()
{
    // The reply is read only after the ungrab has been queued and flushed, so the grab is released
    // whatever its outcome. A missing reply counts as not grabbed.
    xcb_connection_t* c = QX11Info::connection();
    const auto cookie = xcb_grab_keyboard(c, 0, QX11Info::appRootWindow(), XCB_CURRENT_TIME,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_flush(c);
    std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> reply(
        xcb_grab_keyboard_reply(c, cookie, nullptr), &std::free);
    return reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

} // namespace

// xdotool types a keysym the keymap lacks by remapping a key for a moment;
// a busy program may read that key after the mapping is already back. Such
// keysyms get a free key of their own before the menu opens.
static void mapMissingKeysyms(const QStringList& keys)
{
    // Each xmodmap -pke line reads "keycode N = keysyms...". A line with nothing after '=' is a
    // free keycode, and its last word before '=' is the number, e.g. "keycode 200 =" gives 200.
    const QString table = E2eSession::run(QStringLiteral("xmodmap"), {QStringLiteral("-pke")});
    QStringList freeCodes;
    for (const QString& line : table.split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() == 2 && parts[1].trimmed().isEmpty())
            freeCodes << parts[0].section(QLatin1Char(' '), -1, -1, QString::SectionSkipEmpty);
    }
    for (const QString& k : keys) {
        const QRegularExpression mapped(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(k)));
        // Single characters are skipped, and so are keysym names already present as whole words in
        // the table. Each remaining keysym takes one free keycode from the end of the list; once
        // none are left, later keysyms stay unmapped.
        if (k.size() < 2 || table.contains(mapped) || freeCodes.isEmpty())
            continue;
        E2eSession::run(
            QStringLiteral("xmodmap"),
            {QStringLiteral("-e"), QStringLiteral("keycode %1 = %2").arg(freeCodes.takeLast(), k)});
    }
}

// Right-clicks the icon and waits for the menu, then waits for the menu's keyboard grab before
// sending each key as its own xdotool call. It returns true once the keys are sent; what they
// chose is not checked here.
bool E2eSession::chooseFromTrayMenu(const QStringList& keys)
{
    mapMissingKeysyms(keys);
    clickTray(3);
    const AppWindow menu = waitForWindow(
        [&](const AppWindow& w) {
            // The menu is told apart from the icon by geometry and by being taller than any window
            // findTrayIcon accepts.
            return w.name == QLatin1String("zorvane") && w.geometry != tray_icon &&
                   w.geometry.height() > 64;
        },
        10000);
    if (menu.isNull())
        return false;
    // Keys reach the menu only once it holds the keyboard.
    if (!TestEnv::waitFor(keyboardGrabbedElsewhere, 5000))
        return false;
    for (const QString& k : keys)
        key(k);
    return true;
}

bool E2eSession::chooseFromContextMenu(QPoint p, const QStringList& keys)
{
    mapMissingKeysyms(keys);
    click(p, 3);
    const AppWindow menu = waitForWindow(
        [&](const AppWindow& w) {
            // The menu opens at the pointer, so its top-left must lie within Manhattan distance 40
            // of the click. A click at (500,300) with a menu at (501,301) gives 2.
            return w.name == QLatin1String("zorvane") &&
                   (w.geometry.topLeft() - p).manhattanLength() < 40;
        },
        10000);
    if (menu.isNull() || !TestEnv::waitFor(keyboardGrabbedElsewhere, 5000))
        return false;
    for (const QString& k : keys)
        key(k);
    return true;
}

// --- windows

QList<AppWindow> E2eSession::visibleWindows() const
{
    // xdotool lists matching visible ids in decimal, one per line. One xwininfo tree then supplies
    // their names and geometry, and ids missing from the tree are dropped.
    QList<AppWindow> windows;
    const QString ids =
        run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--class"), QStringLiteral("^zorvane$")});
    // With nothing listed, the xwininfo call is skipped.
    if (ids.trimmed().isEmpty())
        return windows;
    const auto tree = windowTree();
    for (const QString& text : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const quint32 id = text.trimmed().toUInt();
        const auto it = tree.constFind(id);
        if (it != tree.cend())
            windows << AppWindow{id, it->name, it->geometry};
    }
    return windows;
}

bool E2eSession::waitForOnlyTheTray(int timeoutMs) const
{
    // Read again until it settles: on a loaded machine one reading right
    // after a window closed once listed no window at all.
    // The tray's own balloon may show beside its icon: a popup that no
    // window manager frames, unlike every window of the program.
    const auto balloon = [](const AppWindow& w) {
        xcb_connection_t* c = QX11Info::connection();
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w.id), nullptr),
            &std::free);
        // Override-redirect windows bypass the window manager. The height limit keeps a large
        // unframed popup from passing as a balloon.
        return attributes && attributes->override_redirect && w.geometry.height() < 200;
    };
    QList<AppWindow> shown;
    // Exactly one window must sit at the icon's geometry, and all others must be balloons. An
    // empty listing therefore fails. The last listing stays in shown for the warning below.
    const auto onlyTheTray = [&] {
        shown = visibleWindows();
        int icons = 0;
        for (const AppWindow& w : shown) {
            if (w.geometry == tray_icon)
                ++icons;
            else if (!balloon(w))
                return false;
        }
        return icons == 1;
    };
    if (TestEnv::waitFor(onlyTheTray, timeoutMs))
        return true;
    for (const AppWindow& w : shown)
        qWarning() << "also shown:" << w.name << w.geometry;
    return false;
}

AppWindow E2eSession::waitForWindow(const QString& name, int timeoutMs) const
{
    return waitForWindow([&](const AppWindow& w) { return w.name == name; }, timeoutMs);
}

AppWindow E2eSession::waitForWindow(const std::function<bool(const AppWindow&)>& pred,
                                    int timeoutMs) const
{
    // Returns the first matching window in listing order, or a null AppWindow when the time runs
    // out.
    AppWindow found;
    TestEnv::waitFor(
        [&] {
            for (const AppWindow& w : visibleWindows()) {
                if (pred(w)) {
                    found = w;
                    return true;
                }
            }
            QThread::msleep(pollMs);
            return false;
        },
        timeoutMs);
    return found;
}

namespace {

// Whether the X server shows the window now (asked directly: a listing of
// windows by name can come back short on a loaded machine).
bool viewable(quint32 id)
{
    xcb_connection_t* c = QX11Info::connection();
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

} // namespace

bool E2eSession::waitForWindowGone(const QString& name, int timeoutMs) const
{
    // Gone once two listings a moment apart show no window of that name and
    // the X server shows none of those listed before.
    QSet<quint32> seen;
    // Counts consecutive listings without the name and resets when one appears, while seen
    // collects every id ever listed. Example: listings with, without, without, and all seen ids
    // unmapped, give true on the third poll.
    int emptyListings = 0;
    return TestEnv::waitFor(
        [&] {
            bool listed = false;
            for (const AppWindow& w : visibleWindows()) {
                if (w.name == name) {
                    seen.insert(w.id);
                    listed = true;
                }
            }
            emptyListings = listed ? 0 : emptyListings + 1;
            const bool shown = std::any_of(seen.cbegin(), seen.cend(), viewable);
            if (emptyListings >= 2 && !shown)
                return true;
            QThread::msleep(pollMs);
            return false;
        },
        timeoutMs);
}

// Sends ctrl+s to the focused window and waits for the dialog to take focus. It creates the
// target's parent folder, then replaces the name field's text with the full path. It returns once
// the dialog's window is no longer shown; whether the file was written is left to the caller.
bool E2eSession::saveAs(const QString& path) const
{
    key(QStringLiteral("ctrl+s"));
    const AppWindow dialog = waitForWindow(QStringLiteral("Save As"));
    if (dialog.isNull() || !waitForActive(dialog) || !QDir().mkpath(QFileInfo(path).path()))
        return false;
    key(QStringLiteral("ctrl+a"));
    type(path);
    key(QStringLiteral("Return"));
    return waitForWindowGone(dialog);
}

void E2eSession::closeWindow(const AppWindow& window) const
{
    // _NET_CLOSE_WINDOW to the root window, as a title bar or task bar sends it.
    xcb_connection_t* c = QX11Info::connection();
    const QByteArray name("_NET_CLOSE_WINDOW");
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, name.size(), name.constData()), nullptr),
        &std::free);
    if (!atom)
        return;
    // The client message goes to the root window with the substructure masks, so the window
    // manager receives it. If the atom cannot be interned, nothing is sent. Nothing here waits for
    // the window to close.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.id;
    event.type = atom->atom;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2; // from a pager or task bar: the user's own request
    xcb_send_event(c, 0, QX11Info::appRootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

bool E2eSession::waitForWindowGone(const AppWindow& window, int timeoutMs) const
{
    return TestEnv::waitFor(
        [&] {
            // A window that is unmapped, or already destroyed so that its attributes cannot be
            // read, both count as gone.
            if (!viewable(window.id))
                return true;
            QThread::msleep(pollMs);
            return false;
        },
        timeoutMs);
}

QRect E2eSession::frameGeometry(const AppWindow& window)
{
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QString out =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.id),
                                      QStringLiteral("_NET_FRAME_EXTENTS")});
    // Example: "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 24, 1" on a 640x480 window at (100,100)
    // yields (99,76) 642x505. Without the property, xprop prints no '=', the split gives one part
    // and the client geometry is returned.
    const QStringList v = out.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    if (v.size() != 4)
        return window.geometry;
    return window.geometry.adjusted(-v[0].trimmed().toInt(), -v[2].trimmed().toInt(),
                                    v[1].trimmed().toInt(), v[3].trimmed().toInt());
}

quint32 E2eSession::activeWindow() const
{
    // The focused window's id comes back in decimal; any failure gives 0, which matches no window.
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed().toUInt();
}

bool E2eSession::waitForActive(const AppWindow& window, int timeoutMs) const
{
    return TestEnv::waitFor(
        [&] {
            if (activeWindow() == window.id)
                return true;
            QThread::msleep(pollMs);
            return false;
        },
        timeoutMs);
}

// --- input

void E2eSession::key(const QString& keys) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

void E2eSession::type(const QString& text) const
{
    // Twenty milliseconds between characters; keys are named in xdotool syntax, as in
    // key("ctrl+s").
    run(QStringLiteral("xdotool"),
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

void E2eSession::moveMouse(QPoint p) const
{
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
}

// Example: a 400 ms double-click interval makes the gap 500 ms, so a press 120 ms ago means
// sleeping 380 ms. Before the first press last_press is invalid and nothing waits.
void E2eSession::keepClicksApart() const
{
    // Two presses closer in time than the double-click interval make a
    // double click; a person clicking twice on purpose leaves that gap.
    const int gap = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
    if (last_press.isValid() && last_press.elapsed() < gap)
        QThread::msleep(gap - last_press.elapsed());
}

void E2eSession::click(QPoint p, int button) const
{
    keepClicksApart();
    // Moving and clicking go in one xdotool call. last_press restarts after the call returns.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
         QStringLiteral("click"), QString::number(button)});
    last_press.start();
}

void E2eSession::drag(QPoint from, QPoint to, int steps) const
{
    keepClicksApart();
    QStringList args{QStringLiteral("mousemove"), QString::number(from.x()),
                     QString::number(from.y()),   QStringLiteral("sleep"),
                     QStringLiteral("0.05"),      QStringLiteral("mousedown"),
                     QStringLiteral("1")};
    for (int i = 1; i <= steps; ++i) {
        // Steps interpolate from the start to the end point, the last landing exactly on to. From
        // (0,0) to (100,40) in 4 steps gives (25,10), (50,20), (75,30), (100,40). Pauses of 50 ms
        // come before press and release, and 20 ms between moves.
        const QPoint p = from + (to - from) * i / steps;
        args << QStringLiteral("sleep") << QStringLiteral("0.02") << QStringLiteral("mousemove")
             << QString::number(p.x()) << QString::number(p.y());
    }
    args << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mouseup")
         << QStringLiteral("1");
    run(QStringLiteral("xdotool"), args);
    last_press.start();
}

// --- what the user sees and gets

QImage E2eSession::grabDisplay() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    // Window id 0 grabs the whole screen. RGB32 matches the format findImage compares in. Without
    // a screen the result is a null image.
    return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Example: a 40x30 picture gives inset (8,7) and a 16x16 block. Each position where the block fits
// inside within is first tested on one pixel, then checked in full. A hit is shifted back by the
// inset, giving the picture's top-left on screen; no hit gives a null QPoint.
QPoint E2eSession::findImage(const QImage& screen, const QRect& within, const QImage& expected)
{
    // Looks for a block a little inside the picture: its outermost pixels
    // may lie under a frame.
    const QImage want = expected.convertToFormat(QImage::Format_RGB32);
    const QPoint inset(qMin(8, want.width() / 4), qMin(8, want.height() / 4));
    const int bw = qMin(16, want.width() - inset.x());
    const int bh = qMin(16, want.height() - inset.y());
    const QRect area = within.intersected(screen.rect());
    // Alpha is forced opaque on both sides, so only colour decides a match.
    const QRgb first = want.pixel(inset) | 0xff000000;
    for (int y = area.top(); y + bh - 1 <= area.bottom(); ++y) {
        for (int x = area.left(); x + bw - 1 <= area.right(); ++x) {
            if ((screen.pixel(x, y) | 0xff000000) != first)
                continue;
            bool all = true;
            for (int j = 0; j < bh && all; ++j)
                for (int i = 0; i < bw && all; ++i)
                    all = (screen.pixel(x + i, y + j) | 0xff000000) ==
                          (want.pixel(inset.x() + i, inset.y() + j) | 0xff000000);
            if (all)
                return QPoint(x, y) - inset;
        }
    }
    return QPoint();
}

QImage E2eSession::toolbarImage(const QString& name)
{
    const QImage icon(TestEnv::sourceDir() + QStringLiteral("/resources/buttons/") + name +
                      QStringLiteral(".png"));
    // The icon is drawn over one fixed grey, so its transparent pixels become opaque colours that
    // a screen grab can match.
    QImage button(icon.size(), QImage::Format_RGB32);
    button.fill(QColor(83, 83, 83));
    QPainter painter(&button);
    painter.drawImage(0, 0, icon);
    return button;
}

bool E2eSession::waitForImage(const QImage& image, const QRect& within, int timeoutMs) const
{
    return TestEnv::waitFor(
        [&] {
            // Grabs the whole display on every poll but searches only inside within.
            if (!findImage(grabDisplay(), within, image).isNull())
                return true;
            QThread::msleep(pollMs);
            return false;
        },
        timeoutMs);
}

QPoint E2eSession::waitForPictureIn(const AppWindow& editor, const QImage& picture) const
{
    QPoint at;
    TestEnv::waitFor([&] {
        // Searches the editor's geometry with the default timeout and returns a null point if the
        // picture never shows.
        at = findImage(grabDisplay(), editor.geometry, picture);
        if (!at.isNull())
            return true;
        QThread::msleep(pollMs);
        return false;
    });
    return at;
}

// Moves the pointer to a fixed point, then presses Print and waits for the selection window. It
// drags across the region, then needs the editor to take focus and show the picture. On success
// canvas gets the picture's on-screen top-left; any failed step returns a null AppWindow.
AppWindow E2eSession::captureRegionWithPrint(const QRect& region, const QImage& picture,
                                             QPoint* canvas)
{
    moveMouse(QPoint(1500, 900));
    key(QStringLiteral("Print"));
    if (waitForWindow(QStringLiteral("SelectRegion")).isNull())
        return {};
    // QRect::bottomRight is inclusive, so the drag ends on the region's last pixel.
    drag(region.topLeft(), region.bottomRight());
    const AppWindow editor = waitForWindow(QStringLiteral("Zorvane"));
    if (editor.isNull() || !waitForActive(editor))
        return {};
    const QPoint at = waitForPictureIn(editor, picture);
    if (canvas)
        *canvas = at;
    return at.isNull() ? AppWindow() : editor;
}

QPoint E2eSession::clickToolbarButton(const AppWindow& editor, const QString& name,
                                      const QString& afterImage)
{
    // Buttons are found by their normal-state image, named with the _n suffix.
    const QImage normal = toolbarImage(name + QStringLiteral("_n"));
    QPoint at;
    TestEnv::waitFor(
        [&] {
            at = findImage(grabDisplay(), editor.geometry, normal);
            if (!at.isNull())
                return true;
            QThread::msleep(pollMs);
            return false;
        },
        10000);
    if (at.isNull())
        return QPoint();
    const QPoint centre = at + QPoint(normal.width() / 2, normal.height() / 2);
    click(centre);
    // The optional image is searched in the button's own rect grown by one pixel, to confirm its
    // state changed after the click.
    if (!afterImage.isEmpty() &&
        !waitForImage(toolbarImage(afterImage), QRect(at, normal.size()).adjusted(-1, -1, 1, 1)))
        return QPoint();
    return centre;
}

QByteArray E2eSession::clipboardData(const QString& target) const
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), target, QStringLiteral("-o")});
    // A stuck xclip is killed. A nonzero exit, such as no owner or no data for that target, also
    // gives empty bytes.
    if (!xclip.waitForFinished(10000)) {
        xclip.kill();
        xclip.waitForFinished();
        return QByteArray();
    }
    return xclip.exitCode() == 0 ? xclip.readAllStandardOutput() : QByteArray();
}

QString E2eSession::clipboardText() const
{
    return QString::fromUtf8(clipboardData(QStringLiteral("UTF8_STRING")));
}

QImage E2eSession::waitForClipboardPicture() const
{
    QImage image;
    // Polls without a pause until the clipboard yields PNG bytes that decode. A timeout leaves a
    // null image.
    TestEnv::waitFor([&] {
        image = QImage::fromData(clipboardData(QStringLiteral("image/png")), "PNG");
        return !image.isNull();
    });
    return image.convertToFormat(QImage::Format_RGB32);
}

bool E2eSession::setClipboardText(const QString& text) const
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    if (!xclip.waitForStarted(10000))
        return false;
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    // xclip goes on serving the selection in a child of its own.
    if (!xclip.waitForFinished(10000))
        return false;
    // Succeeds only once reading the clipboard back returns exactly the text written.
    return !waitForClipboardText([&](const QString& now) { return now == text; }, 10000).isNull();
}

QString E2eSession::waitForClipboardText(const std::function<bool(const QString&)>& pred,
                                         int timeoutMs) const
{
    QString text;
    TestEnv::waitFor(
        [&] {
            text = clipboardText();
            if (pred(text))
                return true;
            QThread::msleep(pollMs);
            return false;
        },
        timeoutMs);
    // The predicate is tested once more after the wait, so a timeout returns a null QString
    // instead of the last text read.
    return pred(text) ? text : QString();
}

QByteArray E2eSession::fetch(const QUrl& url, int* status) const
{
    QNetworkAccessManager manager;
    // A blocking GET on a local event loop, capped at 20 seconds. Without an HTTP reply the status
    // attribute converts to 0, and an unfinished reply yields no body. The reply is deleted as the
    // function returns.
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    QEventLoop loop;
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->isFinished() ? reply->readAll() : QByteArray();
}

void E2eSession::keepPicture(const QString& name, const QImage& picture)
{
    const QString dir = artifactsDir();
    QDir().mkpath(dir);
    // Saved into the artifacts directory whether or not the test later fails.
    picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    qInfo().noquote() << "picture kept as"
                      << dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

void E2eSession::saveArtifacts()
{
    const QString dir = artifactsDir();
    QDir().mkpath(dir);
    grabDisplay().save(dir + QStringLiteral("/display.png"));
    auto copy = [&](const QString& from, const QString& to) {
        // QFile::copy does not overwrite an existing file, so the old copy is removed first.
        QFile::remove(dir + QLatin1Char('/') + to);
        QFile::copy(from, dir + QLatin1Char('/') + to);
    };
    copy(serverDataDir() + QStringLiteral("/requests.log"), QStringLiteral("requests.log"));
    copy(work_dir + QStringLiteral("/server.err"), QStringLiteral("server.err"));
    copy(work_dir + QStringLiteral("/zorvane.log"), QStringLiteral("zorvane.log"));
    copy(settingsPath(), QStringLiteral("Zorvane.conf"));
    QFile tree(dir + QStringLiteral("/windows.txt"));
    if (tree.open(QIODevice::WriteOnly))
        tree.write(
            run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
                .toUtf8());
    qInfo().noquote() << "e2e artifacts saved in" << dir;
}
