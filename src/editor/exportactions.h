// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QImage;
class QPixmap;
class QWidget;

// Where a finished picture can go from the editor: the clipboard, a file the
// user names, the external editor, or a temporary file for an upload. Every
// failure is told to the user with the file's name; nothing is lost.
class ExportActions : public QObject {
    Q_OBJECT
public:
    // Dialogs and messages open over dialogParent.
    explicit ExportActions(QWidget* dialogParent, QObject* parent = nullptr);

    void copy(const QPixmap& picture);
    // Asks for a name in the save folder, proposing one from the name
    // pattern, and writes the picture there in the chosen format. True once
    // written; false when cancelled or failed (after a message).
    bool save(const QPixmap& picture);
    // Writes the picture under the pattern's next free name in the save
    // folder without asking, never over an existing file. True once
    // written; false after a message naming the folder.
    bool quickSave(const QPixmap& picture);
    // The same without a window: the written path, or empty with the
    // reason in *error.
    static QString saveToFolder(const QImage& picture, const QString& title, QString* error);
    // The captured window's title for {title}; empty when not known.
    void setPictureTitle(const QString& title) { pictureTitle = title; }
    // Where the last successful save() wrote.
    QString savedPath() const { return lastSaved; }
    // Writes an owner-only temporary PNG and starts the external editor on
    // it. True once started; false when there is none or it failed.
    bool openInExternalEditor(const QPixmap& picture);
    // Writes picture to a fresh owner-only screenshot_XXXXXX.png in the
    // temporary folder for an upload; its path, or empty after a message.
    QString writeTemporaryPng(const QPixmap& picture);
    // The same with the picture already encoded as PNG.
    QString writeTemporaryPng(const QByteArray& png);

signals:
    // The picture was written to path by save().
    void saved(const QString& path);
    // The same by quickSave(), which no dialog showed the user.
    void quickSaved(const QString& path);

private:
    void warn(const QString& title, const QString& text);

    QPointer<QWidget> dialogParent;
    QString pictureTitle;
    QString lastSaved;
};
