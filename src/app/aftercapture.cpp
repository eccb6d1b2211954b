// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/aftercapture.h"

#include "core/settingsstore.h"
#include "core/uploadconsent.h"
#include "editor/exportactions.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

namespace {

// The table's order fixes the word order toText() writes: editor, copy, save, upload.
const std::pair<AfterCapture::Action, const char*> names[] = {{AfterCapture::Editor, "editor"},
                                                              {AfterCapture::Copy, "copy"},
                                                              {AfterCapture::Save, "save"},
                                                              {AfterCapture::Upload, "upload"}};

} // namespace

AfterCapture::AfterCapture(Uploader uploader, QObject* parent)
    : QObject(parent), uploader(std::move(uploader))
{
}

AfterCapture::Actions AfterCapture::parse(const QString& text)
{
    Actions actions;
    // Words are split on '+', with empty ones skipped and spaces trimmed. "copy + save" gives
    // Copy|Save, and unknown words are ignored. "++" or "" gives no flags, so the result is
    // Editor.
    for (const QString& word : text.split(QLatin1Char('+'), Qt::SkipEmptyParts))
        for (const auto& [action, name] : names)
            if (word.trimmed() == QLatin1String(name))
                actions |= action;
    return actions ? actions : Actions(Editor);
}

QString AfterCapture::toText(Actions actions)
{
    QStringList words;
    for (const auto& [action, name] : names)
        if (actions & action)
            words << QLatin1String(name);
    // No flags gives "editor", which parse() reads back as Editor. Editor|Copy gives
    // "editor+copy".
    return words.isEmpty() ? QStringLiteral("editor") : words.join(QLatin1Char('+'));
}

AfterCapture::Actions AfterCapture::actions()
{
    return parse(SettingsStore::instance().text(Keys::afterCapture));
}

bool AfterCapture::run(const QPixmap& picture, const QString& title, Actions actions)
{
    // The exporter has no parent window, as no editor is open for these actions.
    ExportActions exporter(nullptr);
    const QImage image = picture.toImage();
    // Copy, save and upload run in this order and independently: a failed save still lets the
    // upload go.
    if (actions & Copy) {
        exporter.copy(picture);
        emit pictureLeft(image, QStringLiteral("copied"), QString());
    }
    if (actions & Save) {
        QString error;
        // An empty path means the save failed, with the reason left in error.
        const QString path = ExportActions::saveToFolder(image, title, &error);
        if (path.isEmpty()) {
            emit saveFailed(error);
        } else {
            emit pictureLeft(image, QStringLiteral("saved"), path);
            emit saved(path);
        }
    }
    if (actions & Upload) {
        // Messages of a failed write open over no window.
        const QString path = exporter.writeTemporaryPng(picture);
        if (!path.isEmpty()) {
            // Consent is asked with the file's size. If it is refused, the temporary file is
            // removed here. If it is granted, the uploader takes the file over.
            if (UploadConsent::granted(nullptr, tr("this picture"), QFileInfo(path).size())) {
                emit pictureLeft(image, QStringLiteral("uploaded"), QString());
                uploader(path);
            } else {
                QFile::remove(path);
            }
        }
    }
    // Only the Editor flag decides the result, so Copy alone returns false and the editor stays
    // closed.
    return actions & Editor;
}
