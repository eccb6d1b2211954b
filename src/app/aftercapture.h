// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QPixmap;

// What happens to a new capture, as the "after_capture" setting says: the
// editor opens (the default), or the picture is copied, saved to the save
// folder and/or uploaded without it. Each goes the way the editor's own
// buttons go: the same clipboard data, the same files, the same upload.
class AfterCapture : public QObject {
    Q_OBJECT
public:
    enum Action { Editor = 1, Copy = 2, Save = 4, Upload = 8 };
    Q_DECLARE_FLAGS(Actions, Action)

    // Uploads the temporary picture file at path (the upload owns it).
    using Uploader = std::function<void(const QString& path)>;

    explicit AfterCapture(Uploader uploader, QObject* parent = nullptr);

    // The setting's flags; none known reads as Editor.
    static Actions actions();
    static Actions parse(const QString& text);
    static QString toText(Actions actions);

    // Copies, saves and uploads picture as actions say; true when the
    // editor is to open as well.
    bool run(const QPixmap& picture, const QString& title, Actions actions);

signals:
    void saved(const QString& path);
    void saveFailed(const QString& reason);
    // What left, for the capture history: "copied", "saved" (to savedPath),
    // "uploaded".
    void pictureLeft(const QImage& picture, const QString& destination, const QString& savedPath);

private:
    Uploader uploader;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AfterCapture::Actions)
