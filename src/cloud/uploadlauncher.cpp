// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/uploadlauncher.h"

#include "cloud/uploadprogress.h"
#include "core/dialogs.h"
#include "core/uploadconsent.h"
#include "uploaders/uploaderlist.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QScreen>

namespace {

// Largest file "Send any file" accepts (100 MiB).
constexpr qint64 maxAnyFileSize = 104857600;
// Upload boxes stand this far from the right edge and stack upwards from
// the bottom in steps of this height.
constexpr int uploadBoxLeft = 320;
constexpr int uploadBoxStep = 120;
// The place (1 at the bottom) a box was given.
constexpr const char* placeProperty = "uploadPlace";

} // namespace

UploadLauncher::UploadLauncher(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), network(network)
{
}

UploadLauncher::~UploadLauncher()
{
    for (UploadProgress* box : boxes()) {
        box->on_bt_cancel_clicked();
        delete box;
    }
}

int UploadLauncher::freePlace() const
{
    // Every box, whatever started it (the editor, "Send any file", the
    // recorder), takes the lowest free place: boxes never cover each other,
    // and a place left by a finished box is taken again.
    QList<int> taken;
    for (UploadProgress* box : boxes())
        if (!box->hasEnded())
            taken.append(box->property(placeProperty).toInt());
    int place = 1;
    while (taken.contains(place))
        ++place;
    return place;
}

UploadProgress* UploadLauncher::startBox(bool image)
{
    const int place = freePlace();
    auto* box = new UploadProgress;
    box->setProperty(placeProperty, place);
    // The destination chosen in the settings; zorvane-cloud unless a custom
    // uploader was chosen for this kind of file.
    const auto custom =
        UploaderList::activeFile(image ? UploaderList::Kind::Images : UploaderList::Kind::Files);
    if (custom)
        box->setUploader(*custom);
    box->setNetwork(network);
    box->setTrayIcon(trayIcon);
    connect(box, &UploadProgress::uploaded, this, &UploadLauncher::linkCopied);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect();
    box->move(area.width() - uploadBoxLeft, area.height() - uploadBoxStep * place);
    started.removeAll(nullptr);
    started.append(box);
    return box;
}

QList<UploadProgress*> UploadLauncher::boxes() const
{
    QList<UploadProgress*> open;
    for (const QPointer<UploadProgress>& box : started) {
        if (box)
            open.append(box);
    }
    return open;
}

bool UploadLauncher::picturesGoToCloud()
{
    return !UploaderList::activeFile(UploaderList::Kind::Images);
}

QString UploadLauncher::destinationName(UploadConsent::Kind kind)
{
    const auto custom =
        UploaderList::activeFile(kind == UploadConsent::Kind::Picture ? UploaderList::Kind::Images
                                                                      : UploaderList::Kind::Files);
    return custom ? custom->name : QString();
}

UploadProgress* UploadLauncher::uploadScreenshot(const QString& path)
{
    return uploadScreenshotWith(path, UploadRules::fromSettings());
}

UploadProgress* UploadLauncher::uploadScreenshotWith(const QString& path, const UploadRules& rules)
{
    UploadProgress* box = startBox(true);
    box->setRules(rules);
    box->setTemporaryScreenshot(true);
    connect(box, &UploadProgress::uploadDone, this, &UploadLauncher::uploadDone);
    // Counted before it starts: a box that ends at once gives its place back.
    ++activeUploads;
    box->uploadFile(path);
    box->show();
    box->setFocus(Qt::OtherFocusReason);
    box->raise();
    return box;
}

void UploadLauncher::sendAnyFile()
{
    // "*" rather than "*.*": on this platform "*.*" would hide every file
    // without an extension. The texts keep the translation context of the
    // window they were first shown by.
    const QString path = Dialogs::openFileName(
        nullptr, QCoreApplication::translate("Screenshot", "Open File"), QString(),
        QCoreApplication::translate("Screenshot", "Any Files (*)"));
    if (!path.isEmpty())
        sendFile(path);
}

void UploadLauncher::sendFile(const QString& path)
{
    if (QFileInfo(path).size() > maxAnyFileSize) {
        Dialogs::message(nullptr, QMessageBox::Warning, QString(),
                         QCoreApplication::translate(
                             "Screenshot", "You can't send file more then 100Mb. Sorry!"));
        return;
    }
    const QFileInfo file(path);
    // A picture the user picked goes where the screenshots go.
    const bool image =
        QMimeDatabase().mimeTypeForFile(path).name().startsWith(QLatin1String("image/"));
    if (!UploadConsent::granted(nullptr, file.fileName(), file.size(),
                                image ? UploadConsent::Kind::Picture : UploadConsent::Kind::File))
        return;
    UploadProgress* box = startBox(image);
    connect(box, &UploadProgress::uploadDone, this, &UploadLauncher::uploadFileDone);
    ++activeUploads;
    box->uploadFile(path);
    box->show();
}

UploadProgress* UploadLauncher::uploadVideo(const QString& path, QObject* context,
                                            const std::function<void()>& done)
{
    UploadProgress* box = startBox(false);
    // No tray notice: the recorder's own window shows where the video went.
    box->setTrayIcon(nullptr);
    box->setTemporaryScreenshot(false);
    connect(box, &UploadProgress::uploadDone, this, &UploadLauncher::uploadFileDone);
    connect(box, &UploadProgress::uploadDone, context, done);
    ++activeUploads;
    box->uploadFile(path);
    box->show();
    box->setFocus(Qt::ActiveWindowFocusReason);
    box->raise();
    return box;
}

void UploadLauncher::uploadDone()
{
    if (activeUploads > 0)
        --activeUploads;
}

void UploadLauncher::uploadFileDone()
{
    if (activeUploads > 0)
        --activeUploads;
}
