// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

// One screen cast through the desktop portal (org.freedesktop.portal.
// ScreenCast): CreateSession, SelectSources, Start and OpenPipeWireRemote,
// each waited for in turn. The desktop asks the user once which screen or
// window to share; the restore token it hands back skips that question next
// time (persist_mode 2: until revoked). ready() gives the PipeWire remote
// (a file descriptor this object keeps open) and the stream's node; failed()
// says why there is none. The session ends with close() or with the object.
class PortalScreenCast : public QObject {
    Q_OBJECT
public:
    enum Source : uint { Monitor = 1, Window = 2 };

    struct Stream {
        uint node = 0;
        // Monitor or Window (what the user chose).
        uint sourceType = Monitor;
        // In the compositor's (logical) coordinates; unknown for windows.
        QPoint position;
        QSize size;
    };

    explicit PortalScreenCast(QObject* parent = nullptr);
    ~PortalScreenCast() override;

    // The portal is on the session bus and offers screen casts.
    static bool available();

    // Starts the handshake for a source of the kinds in sources (Source
    // bits), reusing restoreToken when it is not empty.
    void start(uint sources, const QString& restoreToken);
    void close();
    // Whether the pointer is drawn into the frames (as a screen shows it,
    // the default) or left out of them.
    void setCursorShown(bool shown) { cursorShown = shown; }

    // The restore token kept in the settings for this kind of sources
    // (Source bits); empty when none is kept for them.
    static QString keptToken(uint sources);
    // Keeps token for sources (an empty one forgets the kept one).
    static void keepToken(uint sources, const QString& token);

    // While ready: the PipeWire remote and the stream.
    int pipeWireFd() const { return remote.fileDescriptor(); }
    Stream stream() const { return chosen; }
    // The token to store for the next cast (empty when the portal gave none).
    QString restoreToken() const { return token; }

signals:
    void ready();
    // A sentence for the user.
    void failed(const QString& reason);

private:
    void selectSources(uint sources, const QString& restoreToken);
    void startCast();
    void openRemote();
    void fail(uint code, const QString& step);

    QString session;
    QString token;
    QDBusUnixFileDescriptor remote;
    Stream chosen;
    // The steps of the running handshake end quietly when it is closed.
    uint generation = 0;
    bool cursorShown = true;
};
