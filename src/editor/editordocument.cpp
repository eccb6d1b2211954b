// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editordocument.h"

#include <algorithm>

EditorDocument::EditorDocument(QObject* parent)
    : QObject(parent), toolState(std::make_unique<DrawObject>())
{
}

EditorDocument::~EditorDocument() = default;

void EditorDocument::reset()
{
    history.clear();
    objects.clear();
    imageHistory.clear();
    grownFromPrevious.clear();
    historyIndex = -1;
    firstState = 0;
    cleanState = -1;
    selectedIndex = -1;
    hitHandle = -1;
    mousePressed = false;
    screenImage = QPixmap();
    setUndoEnabled(false);
    setRedoEnabled(false);
    emit changed();
}

void EditorDocument::enterImage()
{
    imageHistory.append(screenImage);
    grownFromPrevious.append(false);
    DrawObject marker;
    marker.kind = marker.KindImageMarker;
    marker.imageIndex = currentImageIndex();
    objects.append(marker);
    history.append(objects);
    emit changed();
}

void EditorDocument::startHistoryHere()
{
    // The canvas draws the first i + 1 records of state i (an older state
    // shows only what was drawn up to it): the state stands at the index of
    // its last record, the places before it hold the same shared list.
    history.clear();
    for (int i = 0; i < std::max(1, int(objects.size())); ++i)
        history.append(objects);
    firstState = history.size() - 1;
    historyIndex = -1;
    cleanState = -2;
    setUndoEnabled(false);
    setRedoEnabled(false);
    emit changed();
}

void EditorDocument::pushHistory()
{
    truncateRedo();
    recordState();
}

void EditorDocument::setStepStart(int first)
{
    if (first == firstStep)
        return;
    firstStep = first;
    renumberSteps();
    emit repaintNeeded();
}

void EditorDocument::renumberSteps()
{
    // Read first: writing would detach the list from the snapshots sharing it.
    int next = firstStep;
    for (int i = 0; i < objects.size(); ++i) {
        const DrawObject& o = objects.at(i);
        if (o.kind != o.KindStep)
            continue;
        const QString number = QString::number(next++);
        if (o.text != number)
            objects[i].text = number;
    }
}

void EditorDocument::recordState()
{
    renumberSteps();
    history.append(objects);
    historyIndex = -1;
    setUndoEnabled(true);
    setRedoEnabled(false);
    emit changed();
}

void EditorDocument::truncateRedo()
{
    if (historyIndex < 0)
        return;
    while (history.size() > historyIndex + 1)
        history.removeLast();
    if (cleanState > historyIndex)
        cleanState = -2;
    int keep = 0;
    if (!history.isEmpty() && !history.last().isEmpty())
        keep = history.last().last().imageIndex;
    while (imageHistory.size() > keep + 1)
        imageHistory.removeLast();
    while (grownFromPrevious.size() > imageHistory.size())
        grownFromPrevious.removeLast();
}

void EditorDocument::discardRedo()
{
    truncateRedo();
    historyIndex = -1;
    setUndoEnabled(true);
    setRedoEnabled(false);
}

int EditorDocument::selectedObjectIndex() const
{
    for (int i = 0; i < objects.size(); ++i) {
        if (objects.at(i).selected)
            return i;
    }
    return -1;
}

void EditorDocument::restoreSnapshot(int index)
{
    objects = history.at(index);
    // The first number may have changed since the state was recorded.
    renumberSteps();
    if (!objects.isEmpty()) {
        const int image = objects.last().imageIndex;
        if (image >= 0 && image < imageHistory.size()) {
            screenImage = imageHistory.at(image);
            emit imageRestored(screenImage);
        }
    }
    emit changed();
}

void EditorDocument::undo()
{
    endDrag();
    // Stepping below the first state would read as "newest state shown" and
    // let the next change keep the states it must drop: stay put instead.
    const int i = historyIndex == -1 ? history.size() - 1 : historyIndex;
    if (i - 1 >= firstState) {
        historyIndex = i - 1;
        restoreSnapshot(i - 1);
        setRedoEnabled(true);
        if (historyIndex == firstState)
            setUndoEnabled(false);
    }
    clearSelection();
}

void EditorDocument::redo()
{
    endDrag();
    if (historyIndex >= 0 && historyIndex + 1 < history.size()) {
        ++historyIndex;
        restoreSnapshot(historyIndex);
        setUndoEnabled(true);
        if (historyIndex == history.size() - 1)
            setRedoEnabled(false);
    }
    clearSelection();
}

bool EditorDocument::removeSelectedObject()
{
    const int i = selectedObjectIndex();
    if (i < 0)
        return false;
    objects.removeAt(i);
    endDrag();
    emit repaintNeeded();
    pushHistory();
    return true;
}

void EditorDocument::endDrag()
{
    // A held index would go on to move whatever record the list now has at
    // that position, and the release would record it over the redo states.
    selectedIndex = -1;
    hitHandle = -1;
    if (!mousePressed)
        return;
    mousePressed = false;
    // A text entry in progress stays open; a shape being drawn is dropped.
    if (toolState->cursorPos < 0) {
        toolState->resetPoints();
        toolState->drawing = false;
    }
}

void EditorDocument::clearSelection()
{
    for (DrawObject& o : objects)
        o.selected = false;
    emit repaintNeeded();
}

void EditorDocument::setUndoEnabled(bool on)
{
    undoEnabled = on;
    emit undoEnabledChanged(on);
}

void EditorDocument::setRedoEnabled(bool on)
{
    redoEnabled = on;
    emit redoEnabledChanged(on);
}
