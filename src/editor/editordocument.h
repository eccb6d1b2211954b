// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/drawobject.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <memory>

// The edited picture: a base image, the annotation records drawn over it and
// the full history of both. Owned by the main window, drivable without one.
class EditorDocument : public QObject {
    Q_OBJECT
public:
    explicit EditorDocument(QObject* parent = nullptr);
    ~EditorDocument() override;

    // Current tool, pen and the object being drawn or typed.
    std::unique_ptr<DrawObject> toolState;
    QList<DrawObject> objects;
    // Each snapshot is an implicitly shared copy of objects.
    QList<QList<DrawObject>> history;
    int historyIndex = -1;
    QList<QPixmap> imageHistory;
    // grownFromPrevious[i]: imageHistory[i - 1] is exactly the top-left part
    // of imageHistory[i] (a picture was appended below an opaque image).
    // Such a chain of images shares the pixels of its newest one.
    QList<bool> grownFromPrevious;
    QPixmap screenImage;
    int selectedIndex = -1;
    int hitHandle = -1;
    bool mousePressed = false;
    DrawObject selectedSnapshot;

    bool isEmpty() const { return screenImage.isNull(); }

    // The number of the first step; the others count up from it in list
    // order, with no gaps, whatever was removed or undone.
    int stepStart() const { return firstStep; }
    void setStepStart(int first);
    // Gives the step records of objects their numbers.
    void renumberSteps();

    // Empties the document: no image, no objects, no history.
    void reset();
    // Makes screenImage the base of the document: stores a copy in the image
    // history, adds its marker record and records the first state.
    void enterImage();
    // Makes the shown objects the oldest state undo reaches (an opened
    // project): nothing to undo, nothing to redo.
    void startHistoryHere();
    // Index a record made now must carry in imageIndex.
    int currentImageIndex() const { return imageHistory.size() - 1; }

    // Records objects as the newest state: truncateRedo() + recordState().
    void pushHistory();
    // Drops the states after the shown one and the base images only they used.
    void truncateRedo();
    // Appends a snapshot of objects and makes it the shown, newest state
    // (undo on, redo off). Callers that add a record or an image run
    // truncateRedo() first.
    void recordState();
    // Drops the undone states and makes the live state the newest one
    // (undo on, redo off) without recording it; the caller records next.
    void discardRedo();
    int selectedObjectIndex() const;
    // Shows the previous / next state with its base image, clears the
    // selection and ends a drag in progress. Nothing older / newer: only the
    // selection is cleared and the drag ended.
    void undo();
    void redo();
    // Removes the first selected record and records the state; false (and
    // nothing recorded) when nothing is selected.
    bool removeSelectedObject();
    void clearSelection();
    // Ends a press still held: the grabbed record is let go and the object
    // in progress dropped, so the coming moves and release change nothing.
    void endDrag();

    // The state shown: an index into history.
    int shownState() const { return historyIndex == -1 ? int(history.size()) - 1 : historyIndex; }
    // Remembers the shown state as the one on disk (saved, copied, uploaded);
    // undo and redo back to it make the document clean again. A change made
    // after undoing past it drops that state for good.
    void markClean() { cleanState = shownState(); }
    void forgetClean() { cleanState = -2; }
    bool isClean() const { return cleanState == shownState(); }

    bool canUndo() const { return undoEnabled; }
    bool canRedo() const { return redoEnabled; }

signals:
    void undoEnabledChanged(bool enabled);
    void redoEnabledChanged(bool enabled);
    // screenImage was replaced by an older or newer base image.
    void imageRestored(const QPixmap& image);
    void repaintNeeded();
    // The picture or its annotations changed: a new state, undo, redo, a
    // new picture or none.
    void changed();

private:
    void restoreSnapshot(int index);
    void setUndoEnabled(bool on);
    void setRedoEnabled(bool on);

    int firstStep = 1;
    // The oldest state undo reaches.
    int firstState = 0;
    // The clean state's index; -2 when no state is.
    int cleanState = -1;
    bool undoEnabled = false;
    bool redoEnabled = false;
};
