// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QObject>

class QxtGlobalShortcutPrivate;

// A key combination that works on the whole desktop, whichever application
// has the focus. Only the first key of a sequence counts, with its Shift,
// Control, Alt and Meta modifiers. A disabled shortcut keeps its key but
// emits nothing.
class QxtGlobalShortcut : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(QKeySequence shortcut READ shortcut WRITE setShortcut)
public:
    explicit QxtGlobalShortcut(QObject* parent = nullptr);
    explicit QxtGlobalShortcut(const QKeySequence& shortcut, QObject* parent = nullptr);
    ~QxtGlobalShortcut() override;

    QKeySequence shortcut() const;
    // Releases the current key, then takes the new one; false (and a
    // warning in the log) when the system refuses it.
    bool setShortcut(const QKeySequence& shortcut);
    // The key is taken for the whole desktop (false after a refusal).
    bool isRegistered() const;

    bool isEnabled() const;

public slots:
    void setEnabled(bool enabled = true);
    void setDisabled(bool disabled = true);

signals:
    void activated(QxtGlobalShortcut* self);

private:
    friend class QxtGlobalShortcutPrivate;
    QxtGlobalShortcutPrivate* d;
};
