// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointF>

class DrawObject;
class EditorDocument;
class MainEditor;
class QAbstractScrollArea;
class QWidget;
class TextTool;

// Mouse and keyboard editing of the document: drawing with the current tool,
// grabbing a record to move it or drag a handle, fill toggling, text
// re-editing, arrow-key moves and restacking. Points are canvas (image)
// coordinates; toEditorPoint converts window positions.
class EditorInteraction : public QObject {
    Q_OBJECT
public:
    EditorInteraction(EditorDocument* document, MainEditor* canvas, TextTool* text,
                      QObject* parent = nullptr);

    // The window whose mouse events arrive and the scroll area holding the
    // canvas, for toEditorPoint.
    void setView(QWidget* window, QAbstractScrollArea* area);
    QPoint toEditorPoint(const QPointF& windowPos) const;

    // Makes kind the current tool with no object in progress.
    void selectTool(int kind);
    // Ellipses, highlighters and redaction boxes start filled (solid).
    void setFillChoice(bool on) { fillChoice = on; }
    // New shapes start at this opacity (0..1); redaction is always opaque.
    void setOpacityChoice(qreal opacity) { opacityChoice = opacity; }

    // With a drawing tool a drag draws even where it starts on a record;
    // Ctrl held (or no tool chosen) grabs the record to move or resize it.
    void mousePress(const QPoint& p, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void mouseMove(const QPoint& p);
    void mouseRelease(const QPoint& p);
    void mouseDoubleClick(const QPoint& p);
    void keyRelease(int key, Qt::KeyboardModifiers modifiers);

signals:
    // The pen should show this size and colour (a record was grabbed or is
    // re-edited).
    void penRequested(int size, const QColor& color);
    // Released after a drag of more than 10 pixels with the crop / blur tool;
    // the tool state holds the rectangle, normalised to the image.
    void cropRequested();
    void blurRequested();

private:
    bool grabbing() const;
    // Marks record i as grabbed by the press, hit at handle.
    void grab(int i, int handle);
    // A press on free canvas: the tool's object begins.
    void startShape(DrawObject& tool);
    // Appends the tool's object to the document and records the state.
    void addTool();
    // The press is over: no object in progress.
    void finishShape();
    // After a release that drew nothing (objectsBefore records), the
    // record under the click is selected.
    void selectClicked(int objectsBefore);
    void restack(int from, int to);
    // The topmost record at p when it is a text; -1 otherwise.
    int textAt(const QPoint& p) const;

    EditorDocument* doc;
    MainEditor* canvas;
    TextTool* text;
    QWidget* window = nullptr;
    QAbstractScrollArea* scrollArea = nullptr;
    // The record under a press that began drawing: a click without a drag
    // still selects it.
    int clickedIndex = -1;
    int clickedHandle = -1;
    bool fillChoice = false;
    qreal opacityChoice = 1.0;
};
