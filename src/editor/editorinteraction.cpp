// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editorinteraction.h"

#include "core/appsettings.h"
#include "editor/editordocument.h"
#include "editor/maineditor.h"
#include "editor/stroke.h"
#include "editor/texttool.h"
#include "shapes/annotationshape.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>

namespace {

// Drags up to this length create nothing.
constexpr double minimumDrag = 10.0;

// Tools whose drag makes the new object.
bool drawsByDrag(const DrawObject& tool)
{
    return tool.kind == tool.KindLine || tool.kind == tool.KindSquare ||
           tool.kind == tool.KindArrow || tool.kind == tool.KindEllipse ||
           tool.kind == tool.KindPixelate || tool.kind == tool.KindHighlighter ||
           tool.kind == tool.KindPen;
}

} // namespace

EditorInteraction::EditorInteraction(EditorDocument* document, MainEditor* canvas, TextTool* text,
                                     QObject* parent)
    : QObject(parent), doc(document), canvas(canvas), text(text)
{
}

void EditorInteraction::setView(QWidget* w, QAbstractScrollArea* area)
{
    window = w;
    scrollArea = area;
}

QPoint EditorInteraction::toEditorPoint(const QPointF& windowPos) const
{
    int x = qFloor(windowPos.x() + 0.5);
    int y = qFloor(windowPos.y() + 0.5);
    if (!scrollArea || !window)
        return {x, y};
    // The viewport's place in the window, the scrolled distance, and the
    // centring offset of a canvas smaller than the viewport.
    const QPoint origin = scrollArea->viewport()->mapTo(window, QPoint(0, 0));
    x += scrollArea->horizontalScrollBar()->value() - std::max(0, canvas->x()) - origin.x();
    y += scrollArea->verticalScrollBar()->value() - std::max(0, canvas->y()) - origin.y();
    // Zoomed: the picture pixel under the middle of the screen pixel.
    const qreal zoom = canvas->zoom();
    if (zoom != 1.0)
        return {qFloor((x + 0.5) / zoom), qFloor((y + 0.5) / zoom)};
    return {x, y};
}

void EditorInteraction::selectTool(int kind)
{
    doc->toolState->resetPoints();
    doc->toolState->kind = kind;
}

bool EditorInteraction::grabbing() const
{
    return doc->selectedIndex >= 0 && doc->selectedIndex < doc->objects.size();
}

void EditorInteraction::mousePress(const QPoint& p, Qt::KeyboardModifiers modifiers)
{
    doc->mousePressed = true;
    DrawObject& tool = *doc->toolState;
    if (tool.drawing && text->pending())
        text->finish();
    tool.resetPoints();
    tool.x1 = p.x();
    tool.y1 = p.y();

    doc->selectedIndex = -1;
    doc->hitHandle = -1;
    clickedIndex = -1;
    clickedHandle = -1;
    for (DrawObject& o : doc->objects)
        o.selected = false;

    // Topmost first; a hit grabs instead of drawing, except with the crop
    // and blur tools, whose drags always mark the area to change.
    const bool marksArea = tool.kind == tool.KindCrop || tool.kind == tool.KindBlur;
    int i = marksArea ? -1 : doc->objects.size() - 1;
    for (; i >= 0; --i) {
        const DrawObject& o = doc->objects.at(i);
        doc->hitHandle = o.hitTest(p.x(), p.y());
        if (o.kind != o.KindImageMarker && doc->hitHandle >= 0)
            break;
    }
    // Where the user chose so, a drawing tool draws over the record and
    // Ctrl grabs it; else the press grabs the record.
    if (i >= 0 && drawsByDrag(tool) && !(modifiers & Qt::ControlModifier) &&
        AppSettings::value(Keys::drawOverAnnotations).toBool()) {
        clickedIndex = i;
        clickedHandle = doc->hitHandle;
        doc->hitHandle = -1;
        i = -1;
    }
    if (i < 0) {
        tool.drawing = false;
        startShape(tool);
        canvas->update();
        return;
    }
    grab(i, doc->hitHandle);
}

void EditorInteraction::grab(int i, int handle)
{
    doc->objects[i].selected = true;
    doc->selectedSnapshot = doc->objects.at(i);
    emit penRequested(doc->selectedSnapshot.size, doc->selectedSnapshot.color);
    doc->selectedIndex = i;
    doc->hitHandle = handle;
    text->finish();
    doc->toolState->drawing = false;
    canvas->update();
}

void EditorInteraction::mouseMove(const QPoint& p)
{
    if (!doc->mousePressed)
        return;
    DrawObject& tool = *doc->toolState;
    if (!grabbing() || doc->hitHandle < 0) {
        // A press at x <= 0 draws nothing.
        if (tool.x1 > 0) {
            tool.x2 = p.x();
            tool.y2 = p.y();
            if (!tool.path.isEmpty())
                tool.path << QPoint(p.x() - tool.x1, p.y() - tool.y1);
            tool.drawing = true;
            canvas->update();
        }
        return;
    }

    const int w = doc->screenImage.width();
    const int h = doc->screenImage.height();
    DrawObject& r = doc->objects[doc->selectedIndex];
    if (doc->hitHandle == 0) {
        const QPoint previous = tool.x2 >= 1 ? QPoint(tool.x2, tool.y2) : QPoint(tool.x1, tool.y1);
        tool.x2 = p.x();
        tool.y2 = p.y();
        r.moveBy(previous.x() - p.x(), previous.y() - p.y(), w, h);
    } else {
        r.setCorner(doc->hitHandle, p.x(), p.y());
    }
    r.normalize(w, h);
    canvas->update();
}

void EditorInteraction::mouseRelease(const QPoint& p)
{
    // The press was ended meanwhile (undo, redo, delete), or this is the
    // second release of a double click.
    if (!doc->mousePressed)
        return;
    DrawObject& tool = *doc->toolState;
    const int w = doc->screenImage.width();
    const int h = doc->screenImage.height();

    if (grabbing()) {
        const int i = doc->selectedIndex;
        const DrawObject& r = doc->objects.at(i);
        const DrawObject& s = doc->selectedSnapshot;
        if (r.x1 == s.x1 && r.y1 == s.y1 && r.x2 == s.x2 && r.y2 == s.y2 && r.left == s.left &&
            r.top == s.top && r.right == s.right && r.bottom == s.bottom) {
            // A click without a move: the record stays selected and grabbed
            // for a double click.
            doc->mousePressed = false;
            return;
        }
        doc->truncateRedo();
        DrawObject& moved = doc->objects[i];
        const AnnotationShape* shape = AnnotationShape::of(moved.kind);
        if (shape && shape->boxed(moved)) {
            moved.normalize(w, h);
            moved.x1 = moved.left;
            moved.y1 = moved.top;
            moved.x2 = moved.right;
            moved.y2 = moved.bottom;
        }
        // The state holds the record unselected; the screen keeps it selected.
        moved.selected = false;
        doc->recordState();
        doc->objects[i].selected = true;
        doc->selectedIndex = -1;
        doc->hitHandle = -1;
        tool.resetPoints();
        tool.drawing = false;
        doc->mousePressed = false;
        return;
    }
    doc->selectedIndex = -1;

    tool.x2 = p.x();
    tool.y2 = p.y();
    if (tool.kind == tool.KindText) {
        if (tool.cursorPos == -1)
            text->start();
        canvas->update();
        doc->mousePressed = false;
        return;
    }

    if (tool.kind == tool.KindStep) {
        if (tool.x1 > 0)
            addTool();
        finishShape();
        return;
    }
    const int before = doc->objects.size();
    if (!tool.path.isEmpty()) {
        tool.path << QPoint(p.x() - tool.x1, p.y() - tool.y1);
        tool.normalize(w, h);
        if (tool.x1 > 0 && Stroke::finish(tool))
            addTool();
        finishShape();
        selectClicked(before);
        return;
    }
    tool.normalize(w, h);
    const double length = std::hypot(double(tool.x2 - tool.x1), double(tool.y2 - tool.y1));
    if (tool.x1 > 0 && length > minimumDrag) {
        if (tool.kind == tool.KindCrop) {
            emit cropRequested();
            text->hideInput();
        } else if (tool.kind == tool.KindBlur) {
            emit blurRequested();
        } else if (tool.kind == tool.KindLine || tool.kind == tool.KindSquare ||
                   tool.kind == tool.KindArrow || tool.kind == tool.KindEllipse ||
                   tool.kind == tool.KindPixelate || tool.kind == tool.KindHighlighter) {
            addTool();
        }
    }
    finishShape();
    selectClicked(before);
}

void EditorInteraction::selectClicked(int objectsBefore)
{
    // Nothing was drawn: the press was a click on the record.
    if (clickedIndex < 0 || clickedIndex >= doc->objects.size() ||
        doc->objects.size() != objectsBefore)
        return;
    grab(clickedIndex, clickedHandle);
    clickedIndex = -1;
}

void EditorInteraction::startShape(DrawObject& tool)
{
    // The choices of the later kinds; the rectangle tool draws outlines.
    const bool later = tool.kind == tool.KindEllipse || tool.kind == tool.KindPixelate ||
                       tool.kind == tool.KindHighlighter;
    tool.filled = later && fillChoice;
    tool.opacity = tool.kind == tool.KindPixelate ? 1.0f : float(opacityChoice);
    tool.path.clear();
    // A freehand track starts at the press.
    if (tool.kind == tool.KindPen || (tool.kind == tool.KindHighlighter && !tool.filled))
        tool.path << QPoint(0, 0);
}

void EditorInteraction::addTool()
{
    DrawObject& tool = *doc->toolState;
    doc->truncateRedo();
    tool.imageIndex = doc->currentImageIndex();
    if (tool.kind == tool.KindStep) {
        tool.x2 = tool.x1;
        tool.y2 = tool.y1;
        tool.normalize(0, 0);
    }
    doc->objects.append(tool);
    doc->recordState();
    tool.filled = false;
}

void EditorInteraction::finishShape()
{
    DrawObject& tool = *doc->toolState;
    tool.resetPoints();
    tool.path.clear();
    tool.drawing = false;
    canvas->update();
    doc->mousePressed = false;
}

void EditorInteraction::mouseDoubleClick(const QPoint& p)
{
    // A text opens for typing whatever the tool; anything else only when
    // the first click of the double click grabbed it (the crop and blur
    // tools never grab).
    const int textIndex = doc->selectedIndex >= 0 ? -1 : textAt(p);
    if (doc->selectedIndex < 0 && textIndex < 0)
        return;
    doc->selectedIndex = -1;
    doc->hitHandle = -1;
    for (DrawObject& o : doc->objects)
        o.selected = false;
    if (textIndex >= 0) {
        const DrawObject& o = doc->objects.at(textIndex);
        emit penRequested(o.size, o.color);
        text->edit(textIndex);
        return;
    }

    for (int i = doc->objects.size() - 1; i >= 0; --i) {
        const DrawObject o = doc->objects.at(i);
        doc->hitHandle = o.hitTest(p.x(), p.y());
        if (doc->hitHandle < 0)
            continue;
        if (o.kind == o.KindText) {
            emit penRequested(o.size, o.color);
            text->edit(i);
            return;
        }
        doc->objects[i].filled = !o.filled;
        doc->pushHistory();
        doc->toolState->filled = false;
        canvas->update();
        return;
    }
}

int EditorInteraction::textAt(const QPoint& p) const
{
    for (int i = doc->objects.size() - 1; i >= 0; --i) {
        const DrawObject& o = doc->objects.at(i);
        if (o.kind != o.KindImageMarker && o.hitTest(p.x(), p.y()) >= 0)
            return o.kind == o.KindText ? i : -1;
    }
    return -1;
}

void EditorInteraction::restack(int from, int to)
{
    doc->objects.swapItemsAt(from, to);
    // A grab still held follows its record.
    if (doc->selectedIndex == from)
        doc->selectedIndex = to;
    else if (doc->selectedIndex == to)
        doc->selectedIndex = from;
    doc->pushHistory();
    canvas->update();
}

void EditorInteraction::keyRelease(int key, Qt::KeyboardModifiers modifiers)
{
    // Keypad arrows carry the keypad flag; it is not a held modifier.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held == Qt::ControlModifier && key == Qt::Key_Down) {
        // Never below position 1: position 0 is the first image marker.
        const int s = doc->selectedObjectIndex();
        if (s > 1)
            restack(s, s - 1);
    }
    if (held == Qt::ControlModifier && key == Qt::Key_Up) {
        const int s = doc->selectedObjectIndex();
        if (s >= 0 && s + 1 < doc->objects.size())
            restack(s, s + 1);
    }
    const int s = doc->selectedObjectIndex();
    if (s < 0 || held != Qt::NoModifier)
        return;
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        return;
    const QSize picture = canvas->pictureSize();
    if (doc->objects[s].nudge(key, picture.width(), picture.height())) {
        doc->pushHistory();
        canvas->update();
    }
}
