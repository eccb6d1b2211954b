// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/portalscreensource.h"

#include "platform/portalrequest.h"
#include "platform/screenshotpermission.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QUrl>

// Takes one screenshot through the Screenshot portal: grabAsync() starts the request,
// takePicture() reads and removes the file its answer names, and cut() trims the picture of the
// whole desktop to the wanted rectangle. Failures become a sentence from ScreenshotPermission's
// refusal text or, when that is empty, from failureText(). cut() derives the scale from the
// picture's width against the logical desktop's: a 3840-pixel picture of a 1920-wide desktop gives
// ratio 2. It copies the rectangle, moved relative to the desktop's top-left and taken into device
// pixels at that ratio; a null rectangle or one equal to the desktop keeps the whole picture.
QImage PortalScreenSource::cut(QImage picture, const QRect& desktopRect, const QRect& desktop)
{
    if (picture.isNull() || desktop.isEmpty())
        return picture;
    // The compositor takes the desktop at the scale of its screens.
    const qreal ratio = qreal(picture.width()) / desktop.width();
    if (!desktopRect.isNull() && desktopRect != desktop)
        picture = picture.copy(deviceRect(desktopRect.translated(-desktop.topLeft()), ratio));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

namespace {

// The logical geometry of all screens together; null without a primary screen, which makes cut()
// return the picture untouched and without a device pixel ratio.
QRect desktop()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->virtualGeometry() : QRect();
}

} // namespace

void PortalScreenSource::grabAsync(const QRect& desktopRect, QObject* context, const Done& done)
{
    // The pointer turns null when context is deleted, which the answer handler checks before
    // calling done.
    const QPointer<QObject> alive(context);
    // A question on screen waits for the user, who may read it first.
    const bool asking = ScreenshotPermission::prepare();
    auto* request = PortalRequest::start(
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"),
        {QString()}, {{QStringLiteral("interactive"), false}, {QStringLiteral("modal"), false}},
        nullptr, asking ? questionTimeoutMs : answerTimeoutMs);
    QObject::connect(request, &PortalRequest::finished, request,
                     [alive, desktopRect, done](uint code, const QVariantMap& results) {
                         QImage picture;
                         // The picture is taken, and its file removed, before the alive check, so
                         // the portal's file is deleted even when nobody waits for it.
                         if (code == PortalRequest::Success)
                             picture = takePicture(results.value(QStringLiteral("uri")).toString());
                         else
                             qWarning(
                                 "The Screenshot portal answered %u %s", code,
                                 qPrintable(results.value(QStringLiteral("message")).toString()));
                         if (!alive)
                             return;
                         if (picture.isNull()) {
                             // Only a failed request asks ScreenshotPermission for a refusal text;
                             // an unreadable picture in a successful answer, or an empty refusal
                             // text, falls to failureText().
                             QString why = code == PortalRequest::Success
                                               ? QString()
                                               : ScreenshotPermission::refusalText();
                             done(QImage(), why.isEmpty() ? failureText(code, results) : why);
                         }
                         else
                             done(cut(std::move(picture), desktopRect, desktop()), QString());
                     });
}

QString PortalScreenSource::failureText(uint code, const QVariantMap& results)
{
    // The portal runs but has no Screenshot interface: no backend of this
    // desktop gives it (on wlroots desktops it needs an Access backend too).
    const QString error = results.value(QStringLiteral("error")).toString();
    if (code == PortalRequest::Unreachable &&
        (error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
         error == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface") ||
         error == QLatin1String("org.freedesktop.DBus.Error.UnknownObject")))
        return QCoreApplication::translate(
            "PortalScreenSource",
            "The desktop portal runs but offers no screenshots on this desktop: its backend for "
            "this desktop is missing. On sway and other wlroots desktops install "
            "xdg-desktop-portal-wlr and xdg-desktop-portal-gtk, then log in again.");
    // Other Unreachable answers, with any other error name or none, get the general Unreachable
    // sentence below.
    const char* text = nullptr;
    switch (code) {
    case PortalRequest::Success:
        // An answer without a picture we could read.
        text =
            QT_TRANSLATE_NOOP("PortalScreenSource", "The desktop's screenshot could not be read.");
        break;
    case PortalRequest::Cancelled:
        text = QT_TRANSLATE_NOOP("PortalScreenSource",
                                 "The desktop refused the screenshot (it was cancelled or is "
                                 "not allowed).");
        break;
    case PortalRequest::Unreachable:
        text = QT_TRANSLATE_NOOP("PortalScreenSource",
                                 "The desktop offers no screenshots to programs: the "
                                 "xdg-desktop-portal service is missing or does not answer.");
        break;
    case PortalRequest::TimedOut:
        text = QT_TRANSLATE_NOOP("PortalScreenSource",
                                 "The desktop did not answer the screenshot request.");
        break;
    default:
        text =
            QT_TRANSLATE_NOOP("PortalScreenSource", "The desktop could not take the screenshot.");
        break;
    }
    return QCoreApplication::translate("PortalScreenSource", text);
}

QImage PortalScreenSource::takePicture(const QString& uri)
{
    const QUrl url(uri);
    // Anything but a local file gives a null picture, and no file is removed.
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    QImage picture;
    {
        // The reader is scoped so its file is closed before it is removed.
        QImageReader reader(path);
        picture = reader.read();
    }
    // The portal leaves its file behind (on KDE in ~/Pictures).
    QFile::remove(path);
    return picture;
}
