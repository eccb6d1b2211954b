// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/portalrequest.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace {

// The Request interface is where portals send each call's Response signal and accept Close.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal's documented handle path, predicted so the subscription can be made before the call
// goes out.
QString requestPath(const QString& token)
{
    // ":1.42" becomes "1_42".
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

QString nextToken()
{
    // Each request gets a fresh token, so two requests in flight never share a path.
    static uint counter = 0;
    return QStringLiteral("zorvane%1").arg(++counter);
}

} // namespace

PortalRequest* PortalRequest::start(const QString& interface, const QString& method,
                                    const QVariantList& args, QVariantMap options, QObject* parent,
                                    int timeoutMs)
{
    auto* request = new PortalRequest(parent);
    const QString token = nextToken();
    // The options map is taken by value, so the caller's map never gets the token.
    options.insert(QStringLiteral("handle_token"), token);
    // Listening before the call means a Response that follows the reply at once is not missed.
    if (!request->listen(requestPath(token))) {
        // Reported from the event loop, as every other answer.
        QMetaObject::invokeMethod(
            request, [request] { request->finish(Unreachable, {}); }, Qt::QueuedConnection);
        return request;
    }
    // A zero or negative timeout waits for the portal indefinitely; the timer, parented to the
    // request, dies with it.
    if (timeoutMs > 0)
        QTimer::singleShot(timeoutMs, request, [request] { request->finish(TimedOut, {}); });
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, interface, method);
    // Portal methods take their options map last, after the caller's arguments.
    call.setArguments(QVariantList(args) << options);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request,
            [request](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *w;
                if (reply.isError()) {
                    request->finish(Unreachable,
                                    {{QStringLiteral("error"), reply.error().name()},
                                     {QStringLiteral("message"), reply.error().message()}});
                    return;
                }
                // A portal older than the predicted path answers elsewhere.
                const QString handle = reply.value().path();
                // When the returned handle differs, the subscription moves; a request already
                // finished, say by a timeout, is left alone.
                if (handle != request->listening && !request->done) {
                    request->unlisten();
                    if (!request->listen(handle))
                        request->finish(Failed, {});
                }
            });
    return request;
}

bool PortalRequest::listen(const QString& path)
{
    // Recorded even if the connection fails, so unlisten and close still use this path.
    listening = path;
    return QDBusConnection::sessionBus().connect(portalService, path, requestInterface,
                                                 QStringLiteral("Response"), this,
                                                 SLOT(response(uint, QVariantMap)));
}

void PortalRequest::unlisten()
{
    QDBusConnection::sessionBus().disconnect(portalService, listening, requestInterface,
                                             QStringLiteral("Response"), this,
                                             SLOT(response(uint, QVariantMap)));
}

void PortalRequest::response(uint code, const QVariantMap& results)
{
    finish(code, results);
}

PortalRequest::~PortalRequest()
{
    // Given up before the answer (its owner went): the question the portal
    // may be showing goes too.
    if (!done) {
        // Closing the Request object withdraws a dialog the portal may still be showing.
        unlisten();
        close();
    }
}

void PortalRequest::close()
{
    if (listening.isEmpty())
        return;
    // Fire-and-forget: no reply is awaited.
    QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
        portalService, listening, requestInterface, QStringLiteral("Close")));
}

void PortalRequest::finish(uint code, const QVariantMap& results)
{
    // Finishes at most once: a late Response after a timeout, or a timer after a Response, emits
    // nothing more.
    if (done)
        return;
    done = true;
    unlisten();
    // No answer in time: a dialog left on screen would wait for the user
    // with nobody listening.
    if (code == TimedOut)
        close();
    emit finished(code, results);
    // The owner must not keep the pointer after finished; the object deletes itself once control
    // returns to the event loop.
    deleteLater();
}
