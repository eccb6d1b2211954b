// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/portalscreensource.h"

#include "platform/portalrequest.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QUrl>

namespace {

// The part of the whole-desktop picture that shows desktopRect.
QImage cut(QImage picture, const QRect& desktopRect)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect desktop = primary ? primary->virtualGeometry() : picture.rect();
    if (picture.isNull() || desktopRect == desktop)
        return picture;
    return picture.copy(desktopRect.translated(-desktop.topLeft()));
}

} // namespace

void PortalScreenSource::grabAsync(const QRect& desktopRect, QObject* context, const Done& done)
{
    const QPointer<QObject> alive(context);
    auto* request = PortalRequest::start(
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"),
        {QString()}, {{QStringLiteral("interactive"), false}, {QStringLiteral("modal"), false}});
    QObject::connect(request, &PortalRequest::finished, request,
                     [alive, desktopRect, done](uint code, const QVariantMap& results) {
                         QImage picture;
                         if (code == PortalRequest::Success)
                             picture = takePicture(results.value(QStringLiteral("uri")).toString());
                         if (alive)
                             done(cut(std::move(picture), desktopRect));
                     });
}

QImage PortalScreenSource::takePicture(const QString& uri)
{
    const QUrl url(uri);
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    QImage picture;
    {
        QImageReader reader(path);
        picture = reader.read();
    }
    // The portal leaves its file behind (on KDE in ~/Pictures).
    QFile::remove(path);
    return picture;
}
