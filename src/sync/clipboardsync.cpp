// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/clipboardsync.h"

#include "core/appsettings.h"
#include "api/cloudapi.h"
#include "api/endpoints.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

ClipboardSync::ClipboardSync(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), network(network)
{
}

QByteArray ClipboardSync::requestBody(const QByteArray& utf8)
{
    // Every byte except unreserved characters is encoded, so "a&b=c" becomes "a%26b%3Dc" and
    // cannot split the form field.
    return QByteArrayLiteral("clipboard=") + utf8.toPercentEncoding();
}

QByteArray ClipboardSync::clipboardText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toUtf8();
}

void ClipboardSync::applySetting()
{
    // Clearing paused lets settingChanged apply changes again.
    paused = false;
    // Each connect adds a separate connection, so the old one is dropped first to avoid sending
    // each change twice.
    stopWatching();
    if (!AppSettings::value(Keys::watchClipboard).toBool())
        return;
    // This flag is cleared so that one left over from earlier does not swallow the first real
    // change.
    suppressEcho = false;
    watching = connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
                       &ClipboardSync::clipboardToCloud);
}

void ClipboardSync::pause()
{
    paused = true;
    stopWatching();
}

void ClipboardSync::settingChanged()
{
    if (!paused)
        applySetting();
}

void ClipboardSync::stopWatching()
{
    if (watching)
        disconnect(watching);
    watching = {};
}

void ClipboardSync::clipboardToCloud(QClipboard::Mode mode)
{
    // X11 also reports the selection of text anywhere (the primary
    // selection); only the clipboard itself is mirrored.
    if (mode != QClipboard::Clipboard)
        return;
    // The one change following setFromCloud is skipped, and the flag is then cleared so later
    // changes are sent.
    if (suppressEcho) {
        suppressEcho = false;
        return;
    }
    if (!AppSettings::isSignedIn())
        return;
    const QByteArray text = clipboardText();
    if (text.isEmpty())
        return;
    const QByteArray body = requestBody(text);
    // The limit applies to the encoded body: 400,000 "&" characters become 1,200,000 bytes and are
    // not sent.
    if (body.size() > maxBodyBytes) {
        qInfo("Clipboard text of %d bytes not sent: the cloud takes at most %d", body.size(),
              maxBodyBytes);
        return;
    }
    QNetworkReply* reply = CloudApi(network).setClipboard(body);
    // The reply frees itself when it finishes; its result is not looked at.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void ClipboardSync::setFromCloud(const QString& text)
{
    // While watching is switched off, text from the cloud is dropped.
    if (!AppSettings::value(Keys::watchClipboard).toBool())
        return;
    // The flag is set before setText, so the clipboard change that setText causes is the one
    // skipped.
    suppressEcho = true;
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}
