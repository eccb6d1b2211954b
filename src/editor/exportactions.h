// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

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
    // Asks for a name in the desktop's Zorvane folder and writes a PNG there.
    // True once written; false when cancelled or failed (after a message).
    bool save(const QPixmap& picture);
    // The stem of the names save() proposes ("screenshot" when empty).
    void setSaveStem(const QString& stem) { saveStem = stem; }
    // Where the last successful save() wrote.
    QString savedPath() const { return lastSaved; }
    // Writes an owner-only temporary PNG and starts the external editor on
    // it. True once started; false when there is none or it failed.
    bool openInExternalEditor(const QPixmap& picture);
    // Writes picture to a fresh owner-only screenshot_XXXXXX.png in the
    // temporary folder for an upload; its path, or empty after a message.
    QString writeTemporaryPng(const QPixmap& picture);

signals:
    // The picture was written to path by save().
    void saved(const QString& path);

private:
    void warn(const QString& title, const QString& text);

    QPointer<QWidget> dialogParent;
    QString saveStem;
    QString lastSaved;
};
