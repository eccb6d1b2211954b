// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// One call of the desktop portal (org.freedesktop.portal.Desktop) that
// answers through a Request object: the Response signal is subscribed on the
// predicted request path before the call goes out, so an answer that comes
// at once is not lost. finished() comes exactly once; the object deletes
// itself afterwards.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    // The portal's answers, and two of our own: the call itself failed (no
    // portal on the bus, or it refused the call), or no answer came in time.
    enum Code : uint { Success = 0, Cancelled = 1, Failed = 2, Unreachable = 100, TimedOut = 101 };

    // Calls interface.method(args..., options) with a fresh handle_token in
    // options. With timeoutMs > 0, gives up (TimedOut) when the answer has
    // not come by then. A request given up so, or deleted before its answer,
    // is closed at the portal (Request.Close), which takes away any
    // question it shows.
    static PortalRequest* start(const QString& interface, const QString& method,
                                const QVariantList& args, QVariantMap options,
                                QObject* parent = nullptr, int timeoutMs = 0);

signals:
    void finished(uint code, const QVariantMap& results);

private slots:
    void response(uint code, const QVariantMap& results);

public:
    ~PortalRequest() override;

private:
    explicit PortalRequest(QObject* parent) : QObject(parent) {}
    void close();
    bool listen(const QString& path);
    void unlisten();
    void finish(uint code, const QVariantMap& results);

    QString listening;
    bool done = false;
};
