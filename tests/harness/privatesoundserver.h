// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QVector>
#include <memory>

// A desktop sound server of the test's own: a session bus, PipeWire,
// WirePlumber and PipeWire's PulseAudio service, all with a private runtime
// folder below the test's folder, started here and stopped by their PIDs.
// Null sinks stand in for loudspeakers and microphones; tones are played
// into them. apply() points this process (and what it starts) at it.
class PrivateSoundServer {
public:
    PrivateSoundServer();
    ~PrivateSoundServer();

    // Starts everything and waits until pactl is answered; false, with
    // error(), when anything did not come up.
    bool start();
    void stop();
    QString error() const { return problem; }

    // The address of its PulseAudio interface, for PULSE_SERVER: reached so
    // without changing the process's runtime folder or bus.
    QString pulseAddress() const { return QStringLiteral("unix:") + runtime + QStringLiteral("/pulse/native"); }
    // XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS for this server.
    QProcessEnvironment environment() const;
    // Sets them in this process; restore() puts the former values back.
    void apply();
    void restore();

    // A null sink named name with description; the default sink when
    // makeDefault.
    bool addSink(const QString& name, const QString& description, bool makeDefault);
    // A microphone: a source named name (description as given) that hears
    // what is played into the null sink name + "_in".
    bool addMicrophone(const QString& name, const QString& description);
    // Removes what addMicrophone made.
    bool removeMicrophone(const QString& name);

    // Plays a steady sine tone of frequency Hz into sink until stopTones().
    bool playTone(const QString& sink, int frequency);
    void stopTones();

    // Ends PipeWire's PulseAudio service alone, as when it crashes: the
    // clients' connections break.
    void stopPulseService();

    // pactl with args against this server; its standard output.
    QByteArray pactl(const QStringList& args, bool* ok = nullptr) const;

private:
    bool launch(const QString& program, const QStringList& args, const QString& log);

    QString root;
    QString runtime;
    QString problem;
    std::vector<std::unique_ptr<QProcess>> daemons;
    QProcess* pulseService = nullptr;
    std::vector<std::unique_ptr<QProcess>> tones;
    QMap<QString, QString> microphoneModules;
    QByteArray savedRuntime;
    QByteArray savedBus;
    bool applied = false;
};
