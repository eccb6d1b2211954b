// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class RecoveryWriter;
class Screenshot;

// Keeps the editor's picture safe from a crash: while the editor holds a
// picture that has not left (copied, saved, uploaded, handed over or
// discarded), its state is kept as a project file in a private folder,
// written off the GUI thread at most a second after a change and removed
// as soon as the picture leaves. A file still there at the next start
// belongs to a run that did not end cleanly: its picture comes back into
// the editor, one after the other when there are several.
class EditorRecovery : public QObject {
    Q_OBJECT
public:
    // Writes go to folder; the default is the user's data folder.
    explicit EditorRecovery(QObject* parent = nullptr, const QString& folder = QString());
    ~EditorRecovery() override;

    static QString defaultFolder();
    QString folder() const { return dir; }
    // The longest a change waits for its write, in milliseconds.
    void setDelay(int ms) { timer.setInterval(ms); }
    RecoveryWriter* writer() const { return files; }

    // Follows the editor's picture from now on.
    void attach(Screenshot* editor);

public slots:
    // Looks for pictures of an earlier run: a damaged file is told once and
    // moved aside; the others come back into the editor (editorNeeded first).
    void recoverLeftovers();

signals:
    // The editor is wanted for a recovered picture: attach() it now.
    void editorNeeded();
    // A sentence for the user.
    void notice(const QString& text);

private:
    void changed();
    // Writes the picture or removes its file, as the editor's state says.
    void flush();
    // The picture left: its file goes at once.
    void drop();
    void openNext();
    void moveAside(const QString& path, const QString& reason);
    // The program quits: a picture with nothing at stake leaves no file
    // behind; unsaved work stays for the next start (a logout that did not
    // ask).
    void finish();
    QString newSessionPath() const;

    QString dir;
    QString sessionPath;
    QPointer<Screenshot> editor;
    RecoveryWriter* files;
    QTimer timer;
    QStringList waiting;
    bool onDisk = false;
    bool quitting = false;
};
