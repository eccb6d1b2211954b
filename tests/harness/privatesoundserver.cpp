// SPDX-License-Identifier: GPL-3.0-or-later
#include "privatesoundserver.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Both paths derive from the test root, so the daemons' sockets, configuration and logs all land
// below the test's private folder; the constructor only sets these strings and start() creates the
// folders.
PrivateSoundServer::PrivateSoundServer()
{
    root = TestEnv::root() + QStringLiteral("/sound");
    runtime = root + QStringLiteral("/run");
}

PrivateSoundServer::~PrivateSoundServer()
{
    // stop() ends any tones, restores the environment if apply() changed it, and ends the daemons,
    // so an object that goes out of scope leaves no children running.
    stop();
}

QProcessEnvironment PrivateSoundServer::environment() const
{
    // Starts from this process's current environment and overrides only what selects the server,
    // so the children keep PATH and the rest.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The same socket path that the bus configuration written in start() listens on.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus"));
    // No sound card: nothing for the session manager to look for.
    env.insert(QStringLiteral("PIPEWIRE_LOG_SYSTEMD"), QStringLiteral("false"));
    return env;
}

bool PrivateSoundServer::launch(const QString& program, const QStringList& args, const QString& log)
{
    // Each daemon's output, with standard error merged in, goes to its own log below root, where
    // it can be read after a failed run.
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(root + QLatin1Char('/') + log);
    process->start(program, args);
    // Only the start is awaited; whether the daemon is actually serving is judged by start()
    // through its socket or by pactl.
    if (!process->waitForStarted(5000)) {
        // On failure the process is dropped with its unique_ptr, and problem keeps the reason for
        // error().
        problem = program + QStringLiteral(" did not start: ") + process->errorString();
        return false;
    }
    // daemons stays in start order; stop() depends on this order to end them in reverse.
    daemons.push_back(std::move(process));
    return true;
}

bool PrivateSoundServer::start()
{
    // Removes an earlier run's folder so that its stale sockets cannot satisfy exists() before the
    // new daemons have made theirs.
    QDir(root).removeRecursively();
    QDir().mkpath(runtime);
    // Owner-only access (0700), the mode expected of an XDG runtime folder.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Polls for a file in the runtime folder for up to ten seconds while processing events.
    const auto exists = [this](const char* name) {
        return TestEnv::waitFor(
            [&] { return QFileInfo::exists(runtime + QLatin1Char('/') + QLatin1String(name)); },
            10000);
    };
    // A bus without service folders: it starts nothing that would outlive
    // the test (PipeWire asks for the desktop portal, say).
    QFile config(root + QStringLiteral("/bus.conf"));
    // A failed open and a failed write (write returns -1) take the same path: the comma expression
    // sets problem and returns false.
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(
            "<busconfig><type>session</type><listen>unix:path=" + QFile::encodeName(runtime) +
            "/bus</listen><auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n") < 0)
        return (problem = QStringLiteral("cannot write the bus configuration"), false);
    config.close();
    // Each daemon is launched only after the socket of the one before it exists: first the bus,
    // then PipeWire.
    if (!launch(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                 QStringLiteral("--nopidfile")},
                QStringLiteral("dbus.log")) ||
        !exists("bus"))
        return problem.isEmpty() ? (problem = QStringLiteral("no session bus"), false) : false;
    if (!launch(QStringLiteral("pipewire"), {}, QStringLiteral("pipewire.log")) ||
        !exists("pipewire-0"))
        return problem.isEmpty() ? (problem = QStringLiteral("no PipeWire socket"), false) : false;
    // No socket is awaited for these two; readiness is checked below, when pactl gets an answer.
    if (!launch(QStringLiteral("wireplumber"), {}, QStringLiteral("wireplumber.log")) ||
        !launch(QStringLiteral("pipewire-pulse"), {}, QStringLiteral("pipewire-pulse.log")))
        return false;
    // This line is reached only when both launches succeeded, so back() is pipewire-pulse; daemons
    // still owns it, and stopPulseService() can end it alone.
    pulseService = daemons.back().get();
    bool answered = false;
    TestEnv::waitFor(
        [&] {
            // A single pactl call may block for up to ten seconds, so the wait can run somewhat
            // past its 15 s limit.
            pactl({QStringLiteral("info")}, &answered);
            return answered;
        },
        15000);
    if (!answered)
        problem = QStringLiteral("pipewire-pulse does not answer");
    return answered;
}

QByteArray PrivateSoundServer::pactl(const QStringList& args, bool* ok) const
{
    // A new pactl for each call, started with environment(), so it reaches this server rather than
    // the user's.
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral("pactl"), args);
    // ok is true only for a run that finished normally with exit code 0; on a timeout or crash the
    // output gathered so far is still returned.
    const bool done = p.waitForFinished(10000);
    if (ok)
        *ok = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

bool PrivateSoundServer::addSink(const QString& name, const QString& description, bool makeDefault)
{
    bool ok = false;
    // The description is quoted inside sink_properties, so "Desk speakers" becomes
    // device.description='Desk speakers', spaces included.
    pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
           QStringLiteral("sink_name=") + name,
           QStringLiteral("sink_properties=\"device.description='%1'\"").arg(description)},
          &ok);
    // The default is kept by the session manager, which may still be
    // connecting: asked again until it holds.
    if (ok && makeDefault)
        ok = TestEnv::waitFor(
            [&] {
                // The result of set-default-sink is ignored; what decides is the read-back, whose
                // trimmed output must equal the name.
                pactl({QStringLiteral("set-default-sink"), name});
                return pactl({QStringLiteral("get-default-sink")}).trimmed() == name.toUtf8();
            },
            10000);
    if (!ok) {
        // The same message is used whether the module failed to load or the default did not hold.
        problem = QStringLiteral("the sink %1 was not made (the default)").arg(name);
        return false;
    }
    // The session manager has seen the sink once its monitor is listed.
    return TestEnv::waitFor(
        [&] {
            return pactl(
                       {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")})
                .contains((name + QStringLiteral(".monitor")).toUtf8());
        },
        10000);
}

bool PrivateSoundServer::addMicrophone(const QString& name, const QString& description)
{
    // For example, name "mic" makes the null sink "mic_in". Its monitor "mic_in.monitor" is
    // remapped to the source "mic", so whatever is played into "mic_in" is what "mic" hears.
    const QString sink = name + QStringLiteral("_in");
    if (!addSink(sink, description + QStringLiteral("-in"), false))
        return false;
    bool ok = false;
    // load-module prints the index of the new module; it is trimmed and stored so that
    // removeMicrophone can unload it.
    const QByteArray module =
        pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
               QStringLiteral("master=") + sink + QStringLiteral(".monitor"),
               QStringLiteral("source_name=") + name,
               QStringLiteral("source_properties=\"device.description='%1'\"").arg(description)},
              &ok)
            .trimmed();
    // On this failure the sink made by addSink stays loaded.
    if (!ok)
        return false;
    // A second microphone of the same name replaces the stored index.
    microphoneModules.insert(name, QString::fromLatin1(module));
    return TestEnv::waitFor(
        [&] {
            // The tab after the name matches only the exact name column of the short listing, so
            // "mic" does not match "mic_in.monitor".
            return pactl(
                       {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")})
                .contains(name.toUtf8() + '\t');
        },
        10000);
}

bool PrivateSoundServer::removeMicrophone(const QString& name)
{
    bool ok = false;
    // take() also forgets the name; an unknown name passes an empty string to unload-module.
    pactl({QStringLiteral("unload-module"), microphoneModules.take(name)}, &ok);
    return ok;
}

bool PrivateSoundServer::playTone(const QString& sink, int frequency)
{
    auto player = std::make_unique<QProcess>();
    player->setProcessEnvironment(environment());
    // The player's errors appear in the test's output, while its standard output stays captured
    // and unread.
    player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player->start(QStringLiteral("gst-launch-1.0"),
                  {QStringLiteral("-q"), QStringLiteral("audiotestsrc"),
                   QStringLiteral("freq=%1").arg(frequency), QStringLiteral("volume=0.5"),
                   QStringLiteral("!"), QStringLiteral("audioconvert"), QStringLiteral("!"),
                   QStringLiteral("pulsesink"), QStringLiteral("device=") + sink});
    if (!player->waitForStarted(5000))
        return false;
    // Playing once the server lists its stream.
    const bool playing = TestEnv::waitFor(
        [&] {
            // The short listing has one line per stream. The new tone counts as playing once the
            // line count exceeds the number of tones kept: with two tones running, three lines are
            // needed.
            return pactl({QStringLiteral("list"), QStringLiteral("short"),
                          QStringLiteral("sink-inputs")})
                       .count('\n') > int(tones.size());
        },
        10000);
    // The player is kept even when it was never seen playing, so stopTones() still ends it.
    tones.push_back(std::move(player));
    return playing;
}

void PrivateSoundServer::stopTones()
{
    for (auto& tone : tones)
        TestEnv::stopProcess(*tone);
    tones.clear();
}

void PrivateSoundServer::apply()
{
    // The former values are saved only on the first apply(), so a second call before restore()
    // does not overwrite them with the private ones.
    if (!applied) {
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    const QProcessEnvironment env = environment();
    // qputenv changes this process and the children it starts later, and also what environment()
    // builds from from then on.
    qputenv("XDG_RUNTIME_DIR", env.value(QStringLiteral("XDG_RUNTIME_DIR")).toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            env.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).toLocal8Bit());
    applied = true;
}

void PrivateSoundServer::restore()
{
    if (!applied)
        return;
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    // qgetenv gave a null array when the variable was unset before apply(), so it is removed again
    // rather than set to an empty value.
    if (savedBus.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
    applied = false;
}

void PrivateSoundServer::stopPulseService()
{
    // The process stays in daemons; stop() later finds it not running, and stopProcess returns at
    // once.
    if (pulseService)
        TestEnv::stopProcess(*pulseService);
}

void PrivateSoundServer::stop()
{
    // Tones go first, as they play into pipewire-pulse; restore() runs before the daemons are
    // ended.
    stopTones();
    restore();
    // The last started first: the services before the bus they use.
    while (!daemons.empty()) {
        TestEnv::stopProcess(*daemons.back());
        daemons.pop_back();
    }
}
