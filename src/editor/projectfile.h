// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/drawobject.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

class EditorDocument;

// The editable project file (.zorvane): a ZIP archive holding
// "project.json" (the format version, the picture's size, the number of the
// first step and every annotation as an object) and the base picture as
// "images/0.png". A reader takes every format up to its own and refuses a
// newer one; fields it does not know are ignored, so a later version adds
// fields without a new format number and raises the number only when an
// older reader would show the project wrongly.
class ProjectFile {
public:
    static constexpr int formatVersion = 1;
    static constexpr const char* suffix = "zorvane";

    // TooLarge: it claims more (pixels, points, text) than is opened.
    enum class Failure { None, Unreadable, Damaged, Newer, TooLarge };

    // What a project restores into the editor.
    struct Content {
        QPixmap base;
        QList<DrawObject> annotations;
        int stepStart = 1;
    };

    // The document's current state, taken on the GUI thread, to be packed
    // on any thread.
    struct Snapshot {
        QByteArray description;
        QImage base;
    };
    static Snapshot snapshot(const EditorDocument& document);
    // The snapshot as project file bytes; empty without a picture.
    static QByteArray pack(const Snapshot& snapshot);
    // The document's current state as project file bytes; empty without a
    // picture.
    static QByteArray encode(const EditorDocument& document);
    // Writes the document to path; false with the reason in error.
    static bool save(const EditorDocument& document, const QString& path, QString* error);
    // Reads path; on failure content is untouched and error tells the user
    // what went wrong in a sentence.
    static Failure read(const QString& path, Content* content, QString* error);
    static Failure decode(const QByteArray& bytes, Content* content, QString* error,
                          const QString& name = QString());
    // Makes content the document's picture and annotations, as the first
    // state of its history (nothing to undo).
    static void restore(EditorDocument& document, const Content& content);
};
