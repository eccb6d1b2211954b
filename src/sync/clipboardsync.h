// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QClipboard>
#include <QMetaObject>
#include <QObject>

class QNetworkAccessManager;

// Mirrors the clipboard text to the cloud so the user's other devices get
// it. It watches while the "watch_clipboard" setting is on and the Settings
// window is closed; each change is sent only while the user is signed in.
// Text that came from the cloud is not sent back: the echo-suppression flag
// skips the change that putting it into the clipboard causes.
class ClipboardSync : public QObject {
    Q_OBJECT
public:
    // The cloud takes at most this many body bytes.
    static constexpr int maxBodyBytes = 1024 * 1024;

    explicit ClipboardSync(QNetworkAccessManager* network, QObject* parent = nullptr);

    bool isWatching() const { return bool(watching); }
    bool echoSuppressed() const { return suppressEcho; }

    // "clipboard=" + the UTF-8 text, percent-encoded so that the cloud
    // stores exactly this text ("&", "=", "%", "+" and NUL included).
    static QByteArray requestBody(const QByteArray& utf8);
    // The clipboard's text as UTF-8 (empty when it holds none). On X11 the
    // toolkit ends it at a NUL inside.
    static QByteArray clipboardText();

public slots:
    // Watches when "watch_clipboard" is on (the flag starts cleared),
    // otherwise stops watching. Called at start and when Settings closes.
    void applySetting();
    // Stops watching until applySetting (the Settings window is open).
    void pause();
    // "watch_clipboard" changed: applied at once unless paused.
    void settingChanged();
    void clipboardToCloud(QClipboard::Mode mode);
    // Text pushed by the cloud: put into the clipboard when watching is
    // switched on, without sending it back.
    void setFromCloud(const QString& text);

private:
    void stopWatching();

    QNetworkAccessManager* network;
    QMetaObject::Connection watching;
    bool paused = false;
    bool suppressEcho = false;
};
