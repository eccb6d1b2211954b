// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The desktop's sound server as its PulseAudio interface shows it (PipeWire's
// service or PulseAudio itself), asked through pactl: the microphones there
// are and the sources a recording with sound reads.
class SoundServer {
public:
    struct Source {
        QString name;
        QString description;
    };

    // pactl on PATH; empty when there is none.
    static QString program();

    // The sources that are not a sink's monitor, in the server's order.
    // Empty, with a sentence for the user in error, when the server cannot
    // be asked.
    static QVector<Source> microphones(QString* error);

    // The sources that record choice ("none", "desktop", "microphone",
    // "both"): the default sink's monitor for the desktop, microphone (the
    // default source when empty) for the microphone, in that order. Empty
    // for "none"; empty with a sentence for the user in error when the
    // server, the default sink or the microphone is missing.
    static QStringList sources(const QString& choice, const QString& microphone, QString* error);
};
