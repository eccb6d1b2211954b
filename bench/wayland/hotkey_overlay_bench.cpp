// SPDX-License-Identifier: GPL-3.0-or-later
// Region capture to the overlay on a headless KWin Wayland session (run it
// through hotkey_overlay.sh, which starts the session with wlrun):
//   - the global shortcut: an injected Print (KWin's fake input) through the
//     GlobalShortcuts portal to Zorvane's overlay;
//   - the exec of "zorvane --capture-region" (the program running) to it;
//   - the exec of "flameshot gui" (its daemon running) to its overlay, where
//     flameshot is installed.
// "Overlay drawn" is when KWin maps a window that covers the whole screen:
// a Wayland window is mapped once its client has committed its first
// frame. A small KWin script, loaded over D-Bus, reports every mapped and
// unmapped window to this program over D-Bus, which stamps the report with
// the monotonic clock the trigger was timed on. Each run starts from an
// idle session and ends with Escape and the overlay unmapped. Medians of 6
// after a warm-up; compare figures of the same run only.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int runs = 6;
const QString service = QStringLiteral("org.zorvane.OverlayBench");

QElapsedTimer& monotonic()
{
    static QElapsedTimer timer;
    return timer;
}

double nowMs()
{
    return monotonic().nsecsElapsed() / 1e6;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.isEmpty())
        return 0;
    const int n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// Processes events until pred() or the timeout.
bool waitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

} // namespace

// What KWin's script reports: "added|class|WxH|caption" or "removed|...".
class WindowReports : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zorvane.OverlayBench")
public:
    struct Report {
        bool added = false;
        QString windowClass;
        QSize size;
        double atMs = 0;
    };
    QVector<Report> reports;
    QSize screen{1920, 1080};

    // The first covering window mapped at or after fromMs.
    const Report* coveringAddedAfter(double fromMs) const
    {
        for (const Report& r : reports)
            if (r.added && r.atMs >= fromMs && r.size.width() >= screen.width() &&
                r.size.height() >= screen.height())
                return &r;
        return nullptr;
    }
    bool removedAfter(double fromMs, const QString& windowClass) const
    {
        for (const Report& r : reports)
            if (!r.added && r.atMs >= fromMs && r.windowClass == windowClass)
                return true;
        return false;
    }

public slots:
    Q_SCRIPTABLE void window(const QString& what)
    {
        const double at = nowMs();
        const QStringList parts = what.split(QLatin1Char('|'));
        if (parts.size() < 3)
            return;
        Report r;
        r.added = parts.at(0) == QLatin1String("added");
        r.windowClass = parts.at(1);
        const QStringList wh = parts.at(2).split(QLatin1Char('x'));
        if (wh.size() == 2)
            r.size = QSize(int(wh.at(0).toDouble()), int(wh.at(1).toDouble()));
        r.atMs = at;
        reports.append(r);
        if (qEnvironmentVariableIsSet("ZORVANE_BENCH_VERBOSE"))
            std::fprintf(stderr, "%9.1f ms %s\n", at, qPrintable(what));
    }
};

namespace {

const char* script =
    "function report(kind, w) {\n"
    "    var g = w.frameGeometry;\n"
    "    callDBus(\"org.zorvane.OverlayBench\", \"/\", \"org.zorvane.OverlayBench\",\n"
    "             \"window\", kind + \"|\" + w.resourceClass + \"|\" + g.width + \"x\" +\n"
    "             g.height + \"|\" + w.caption);\n"
    "}\n"
    "workspace.clientAdded.connect(function (w) { report(\"added\", w); });\n"
    "workspace.clientRemoved.connect(function (w) { report(\"removed\", w); });\n";

bool loadKWinScript(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("overlaybench.js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) < 0)
        return false;
    file.close();
    QDBusInterface scripting(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                             QStringLiteral("org.kde.kwin.Scripting"));
    const QDBusReply<int> id =
        scripting.call(QStringLiteral("loadScript"), path, QStringLiteral("zorvaneoverlaybench"));
    if (!id.isValid() || id.value() < 0) {
        std::fprintf(stderr, "KWin did not load the script: %s\n",
                     qPrintable(id.error().message()));
        return false;
    }
    scripting.call(QStringLiteral("start"));
    return true;
}

QStringList boundShortcuts()
{
    QDBusInterface component(QStringLiteral("org.kde.kglobalaccel"),
                             QStringLiteral("/component/zorvane"),
                             QStringLiteral("org.kde.kglobalaccel.Component"));
    const QDBusReply<QStringList> names = component.call(QStringLiteral("shortcutNames"));
    return names.isValid() ? names.value() : QStringList();
}

QString fakeInput()
{
    return qEnvironmentVariable("ZORVANE_FAKEINPUT");
}

// Sends input steps; the helper returns once they reached the compositor.
bool input(const QStringList& steps)
{
    return QProcess::execute(fakeInput(), steps) == 0;
}

struct Timing {
    QVector<double> overlay;
    QString problem;
};

// One trigger kind: start() begins the run (returns false on failure) and
// returns at once; the overlay is awaited, then closed with Escape.
Timing measure(WindowReports& windows, const std::function<QProcess*()>& start)
{
    Timing timing;
    for (int i = 0; i <= runs; ++i) {
        QThread::msleep(700);
        QCoreApplication::processEvents();
        const double t0 = nowMs();
        QProcess* trigger = start();
        if (!trigger) {
            timing.problem = QStringLiteral("could not start");
            return timing;
        }
        const WindowReports::Report* shown = nullptr;
        const bool ok = waitUntil(
            [&] {
                shown = windows.coveringAddedAfter(t0);
                return shown != nullptr;
            },
            30000);
        if (!ok) {
            timing.problem = QStringLiteral("no overlay within 30 s");
            trigger->kill();
            trigger->waitForFinished(3000);
            delete trigger;
            return timing;
        }
        const double overlayMs = shown->atMs - t0;
        const QString windowClass = shown->windowClass;
        // Escape ends the capture; the next run starts once the overlay is
        // gone. The keyboard reaches the overlay a little after it is
        // mapped: Escape is pressed again while the overlay stays.
        const double closing = nowMs();
        double lastEscape = -1e9;
        const bool closed = waitUntil(
            [&] {
                if (windows.removedAfter(closing, windowClass))
                    return true;
                if (nowMs() - lastEscape > 1000) {
                    QThread::msleep(lastEscape < 0 ? 300 : 0);
                    input({QStringLiteral("key"), QStringLiteral("1")});
                    lastEscape = nowMs();
                }
                return false;
            },
            30000);
        if (!closed) {
            timing.problem = QStringLiteral("the overlay did not close on Escape");
            delete trigger;
            return timing;
        }
        if (trigger->state() != QProcess::NotRunning && !trigger->waitForFinished(10000))
            trigger->kill();
        trigger->waitForFinished(3000);
        delete trigger;
        // The first run warms the caches up.
        if (i == 0)
            continue;
        timing.overlay << overlayMs;
    }
    return timing;
}

// What a Plasma session sets and wlrun does not: flameshot finds out the
// desktop by it (it refuses to capture without).
QProcessEnvironment plasmaEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KDE_FULL_SESSION"), QStringLiteral("true"));
    env.insert(QStringLiteral("DESKTOP_SESSION"), QStringLiteral("plasma"));
    return env;
}

QProcess* spawn(const QString& program, const QStringList& args)
{
    auto* p = new QProcess;
    p->setProcessEnvironment(plasmaEnvironment());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(program, args);
    if (!p->waitForStarted(10000)) {
        delete p;
        return nullptr;
    }
    return p;
}

void stop(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

void printRow(const char* label, const Timing& t)
{
    if (!t.problem.isEmpty()) {
        std::printf("| %-46s | %s |\n", label, qPrintable(t.problem));
        return;
    }
    QStringList all;
    for (double v : t.overlay)
        all << QString::number(v, 'f', 0);
    std::printf("| %-46s | %8.1f | %s |\n", label, median(t.overlay), qPrintable(all.join(' ')));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    monotonic().start();
    const QString zorvane = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("zorvane");
    const QString root = qEnvironmentVariable("ZORVANE_TEST_ROOT");
    if (root.isEmpty() || fakeInput().isEmpty()) {
        std::fprintf(stderr, "run through bench/wayland/hotkey_overlay.sh\n");
        return 2;
    }
    WindowReports windows;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerService(service) ||
        !bus.registerObject(QStringLiteral("/"), &windows,
                            QDBusConnection::ExportScriptableSlots)) {
        std::fprintf(stderr, "cannot register %s on the session bus\n", qPrintable(service));
        return 2;
    }
    if (!loadKWinScript(root))
        return 2;

    // Zorvane with every endpoint at a closed loopback port.
    QDir(root).mkpath(QStringLiteral("config/Zorvane"));
    QFile conf(QDir(root).filePath(QStringLiteral("config/Zorvane/Zorvane.conf")));
    if (conf.open(QIODevice::WriteOnly))
        conf.write("[General]\nanalytics_url=http://127.0.0.1:9/collect\n"
                   "api_url=http://127.0.0.1:9/api/\npush_url=http://127.0.0.1:9/push/\n"
                   "site_url=http://127.0.0.1:9/\nbroker_url=http://127.0.0.1:9/\n");
    conf.close();
    QProcess app1;
    app1.setStandardOutputFile(QDir(root).filePath(QStringLiteral("zorvane.log")));
    app1.setStandardErrorFile(QDir(root).filePath(QStringLiteral("zorvane.log")),
                              QIODevice::Append);
    app1.start(zorvane, QStringList());
    if (!app1.waitForStarted(10000) ||
        !waitUntil([] { return !boundShortcuts().isEmpty(); }, 30000)) {
        std::fprintf(stderr, "zorvane did not bind its shortcuts\n");
        stop(app1);
        return 1;
    }
    QThread::sleep(1);

    const Timing hotkey = measure(windows, [] {
        return spawn(fakeInput(), {QStringLiteral("key"), QStringLiteral("99")});
    });
    const Timing exec =
        measure(windows, [&] { return spawn(zorvane, {QStringLiteral("--capture-region")}); });
    stop(app1);

    Timing peer;
    const QString flameshot = QStandardPaths::findExecutable(QStringLiteral("flameshot"));
    if (flameshot.isEmpty()) {
        peer.problem = QStringLiteral("not installed");
    } else {
        QProcess daemon;
        daemon.setProcessEnvironment(plasmaEnvironment());
        daemon.setStandardOutputFile(QDir(root).filePath(QStringLiteral("flameshot.log")));
        daemon.setStandardErrorFile(QDir(root).filePath(QStringLiteral("flameshot.log")),
                                    QIODevice::Append);
        daemon.start(flameshot, QStringList());
        if (!daemon.waitForStarted(10000)) {
            peer.problem = QStringLiteral("its daemon did not start");
        } else {
            QThread::sleep(3);
            peer = measure(windows, [&] { return spawn(flameshot, {QStringLiteral("gui")}); });
            stop(daemon);
            if (!peer.problem.isEmpty()) {
                QFile log(QDir(root).filePath(QStringLiteral("flameshot.log")));
                if (log.open(QIODevice::ReadOnly))
                    std::fprintf(stderr, "flameshot's output:\n%s\n", log.readAll().constData());
            }
        }
    }

    // What the hotkey row spends in starting the input helper itself.
    QVector<double> helper;
    for (int i = 0; i < runs; ++i) {
        const double t0 = nowMs();
        input({QStringLiteral("wait"), QStringLiteral("0")});
        helper << nowMs() - t0;
    }

    std::printf("Headless KWin %s session (wlrun), overlay drawn = KWin maps a window covering "
                "the screen (its first frame committed); medians of %d after a warm-up, ms\n",
                "--virtual 1920x1080", runs);
    std::printf("| %-46s | %8s | %s |\n", "trigger -> overlay drawn", "median", "runs");
    std::printf("|%s|%s|%s|\n", QByteArray(48, '-').constData(), QByteArray(10, '-').constData(),
                "------");
    printRow("zorvane: Print (fake input) -> portal shortcut", hotkey);
    printRow("zorvane --capture-region exec (app running)", exec);
    printRow("flameshot gui exec (daemon running)", peer);
    std::printf("(the Print row includes the fake-input helper's own run, exec to exit without "
                "a key: median %.1f ms)\n",
                median(helper));
    return 0;
}

#include "hotkey_overlay_bench.moc"
