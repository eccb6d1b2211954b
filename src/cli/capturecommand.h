// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/capturerequest.h"

#include <QString>
#include <QStringList>
#include <optional>

// "zorvane capture MODE [options]" read from the command line: the capture
// and where its picture goes. Also the form it travels in to the running
// copy of the program.
struct CaptureCommand {
    CaptureRequest request;
    bool raw = false;
    bool clipboard = false;
    bool upload = false;
    bool pin = false;
    bool edit = false;
    // Saved to the save folder under the name pattern's next free name.
    bool save = false;
    // Absolute; empty when not asked for.
    QString path;
    // The upload's password (empty: none); not given, nothing is asked.
    std::optional<QString> password;
    // Set when the arguments were not understood.
    QString error;

    bool isValid() const { return error.isEmpty(); }
    // Opened in the editor: asked for, or no other output was.
    bool opensEditor() const
    {
        return edit || !(raw || clipboard || upload || pin || save || !path.isEmpty());
    }
    // Something that outlives the command: the editor, a pin, the clipboard.
    bool leavesWindows() const { return opensEditor() || pin || clipboard; }

    // args: the words after "capture"; a relative --path is taken from workDir.
    static CaptureCommand parse(const QStringList& args, const QString& workDir);
    // The words that parse() reads back to the same command.
    QStringList toArguments() const;
    // The text "zorvane --help" prints.
    static QString helpText();
};
