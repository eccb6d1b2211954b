// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The file dialog that opens a picture or a project: every image format
// this build reads, starting in the folder a picture was last opened from
// (the Pictures folder before the first).
class ImageOpenDialog {
public:
    // The chosen file, empty when cancelled; remembers its folder.
    static QString ask(QWidget* parent);
    // The dialog's filters: the readable image formats, then projects.
    static QString filter();
    static QString startFolder();
};
