// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenshotpermission.h"

#include "platform/desktopnotifications.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDebug>

namespace ScreenshotPermission {

namespace {

// The store's D-Bus name, object path and interface; callStore uses the name string for both the
// service and the interface.
const QString storeService = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
const QString storePath = QStringLiteral("/org/freedesktop/impl/portal/PermissionStore");
const QString table = QStringLiteral("screenshot");
// Programs outside a sandbox have the empty application id.
const QString appId;
// The store is a local service that answers at once.
constexpr int storeTimeoutMs = 2000;

// Makes one blocking call on the session bus and waits at most storeTimeoutMs. A missing service
// or a timeout comes back as an ErrorMessage, which every caller reads as a failure.
QDBusMessage callStore(const QString& method, const QVariantList& args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(storeService, storePath, storeService, method);
    call.setArguments(args);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, storeTimeoutMs);
}

} // namespace

bool desktopAsks()
{
    // True when any colon-separated entry of XDG_CURRENT_DESKTOP is GNOME, in any case. For
    // example "ubuntu:GNOME" gives true. An unset variable gives an empty list and so false.
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP")
        .split(QLatin1Char(':'), Qt::SkipEmptyParts)
        .contains(QLatin1String("GNOME"), Qt::CaseInsensitive);
}

Answer stored()
{
    // The table name and the entry id are the same string, so the entry looked up is "screenshot"
    // in the table "screenshot".
    const QDBusMessage reply = callStore(QStringLiteral("Lookup"), {table, table});
    // NotFound means nothing was ever written, so the question has not been asked yet. Any other
    // error, such as no store service or a timeout, gives Unknown.
    if (reply.type() == QDBusMessage::ErrorMessage)
        return reply.errorName() == QLatin1String("org.freedesktop.portal.Error.NotFound")
                   ? Answer::NotAsked
                   : Answer::Unknown;
    // (a{sas}v): the application ids with their answers.
    const QDBusArgument entries = reply.arguments().value(0).value<QDBusArgument>();
    QMap<QString, QStringList> answers;
    // Reads only the dictionary from the application id to its answer list; the reply's variant
    // part is not read.
    entries >> answers;
    // Only the entry under the empty id counts; answers stored for other application ids are
    // ignored.
    if (!answers.contains(appId))
        return Answer::NotAsked;
    const QStringList answer = answers.value(appId);
    // "yes" wins when a list holds both words; a list with neither word counts as not asked.
    if (answer.contains(QLatin1String("yes")))
        return Answer::Allowed;
    if (answer.contains(QLatin1String("no")))
        return Answer::Denied;
    return Answer::NotAsked;
}

bool forget()
{
    // Succeeds only on a normal reply; any error reply, including a timeout, gives false.
    return callStore(QStringLiteral("DeletePermission"), {table, table, appId}).type() ==
           QDBusMessage::ReplyMessage;
}

bool prepare()
{
    // Once allowed, the answer stays for the session: no more lookups.
    static bool allowed = false;
    // Once a Yes has been seen in this run, and on every desktop that does not ask, this returns
    // without touching the bus.
    if (allowed || !desktopAsks())
        return false;
    const Answer answer = stored();
    // Set from each lookup, and the check above stops lookups once it is true, so a stored Yes
    // latches it for the rest of the run.
    allowed = answer == Answer::Allowed;
    // With Allowed no question will come. With Unknown the store cannot be read, so it is not
    // known whether the question comes; no notice is shown in either case.
    if (answer == Answer::Allowed || answer == Answer::Unknown)
        return false;
    // A Deny that could not be deleted would still refuse at once, so there is no notice for it.
    if (answer == Answer::Denied && !forget())
        return false;
    const QString summary = QCoreApplication::translate(
        "ScreenshotPermission", "GNOME asks whether Zorvane may take screenshots");
    const QString body = QCoreApplication::translate(
        "ScreenshotPermission",
        "The question \"Allow Applications to Take Screenshots?\" comes from Zorvane's "
        "capture. Choose Allow: GNOME remembers it and does not ask again.");
    // The same text also goes to the log, where it can be read even if no notification appears.
    qInfo().noquote() << summary + QStringLiteral(": ") + body;
    // Kept for the life of the program: the notice's server may answer
    // late. The desktop that asks has no tray to show it instead.
    static DesktopNotifications* notices = [] {
        // Made on the first call that gets this far and parented to the application object, so it
        // lives until the application goes.
        auto* made = new DesktopNotifications(qApp);
        made->setFollowsSetting(false);
        return made;
    }();
    notices->show(summary, body);
    // True only after a NotAsked answer, or after a Deny that was deleted.
    return true;
}

QString refusalText()
{
    // Does a fresh lookup. It is empty on other desktops and for any answer but Denied, including
    // Unknown when the store cannot be read.
    if (!desktopAsks() || stored() != Answer::Denied)
        return QString();
    return QCoreApplication::translate(
        "ScreenshotPermission",
        "GNOME refused the screenshot: its question \"Allow Applications to Take "
        "Screenshots?\" was answered Deny. The next capture asks again; choose Allow there.");
}

} // namespace ScreenshotPermission
