// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's tools, mouse and keys, history and text input. The
// editing itself lives in EditorInteraction and TextTool.
#include "editor/editordocument.h"
#include "editor/editorinteraction.h"
#include "editor/maineditor.h"
#include "editor/screenshot.h"
#include "editor/texttool.h"
#include "ui_screenshot.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

void Screenshot::setupEditor()
{
    // The hidden editor receives the keystrokes of the text tool. Its text changes, cursor moves
    // and selection changes are all forwarded to TextTool.
    textEdit = new QPlainTextEdit(this);
    connect(textEdit, &QPlainTextEdit::textChanged, this, &Screenshot::ToolTextChanged);
    connect(textEdit, &QPlainTextEdit::cursorPositionChanged, this,
            &Screenshot::onCursorPositionChanged);
    // Select-all reports no cursor move: its selection must not stick either.
    connect(textEdit, &QPlainTextEdit::selectionChanged, this,
            &Screenshot::onCursorPositionChanged);
    // Far outside the window: it only holds the focus and the typed text.
    textEdit->setGeometry(-10000, -10000, 10, 10);
    textEdit->hide();
    // The event filter watches for the editor losing focus, which ends the text input.
    textEdit->installEventFilter(this);

    // The text tool is created before the interaction, which is given it.
    textTool = new TextTool(doc, canvas, textEdit, this);
    interaction = new EditorInteraction(doc, canvas, textTool, this);
    interaction->setView(this, ui->scrollArea);
    connect(interaction, &EditorInteraction::penRequested, this,
            [this](int size, const QColor& color) {
                // Setting the slider emits valueChanged, and that runs applySize with the grabbed
                // size.
                ui->horizontalSlider->setValue(size);
                setColor(color);
            });
    connect(interaction, &EditorInteraction::cropRequested, this, &Screenshot::applyCrop);
    connect(interaction, &EditorInteraction::blurRequested, this, &Screenshot::applyBlur);
}

bool Screenshot::eventFilter(QObject* watched, QEvent* event)
{
    // A focus loss on the hidden editor commits the text and is consumed. Every other event takes
    // the usual path.
    if (watched == textEdit && event->type() == QEvent::FocusOut) {
        ToolTextFinished();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Screenshot::mousePressEvent(QMouseEvent* event)
{
    // Window coordinates are converted to editor coordinates before the interaction sees the
    // press, as with the other mouse handlers.
    interaction->mousePress(interaction->toEditorPoint(event->localPos()), event->modifiers());
}

void Screenshot::mouseReleaseEvent(QMouseEvent* event)
{
    interaction->mouseRelease(interaction->toEditorPoint(event->localPos()));
}

void Screenshot::mouseDoubleClickEvent(QMouseEvent* event)
{
    interaction->mouseDoubleClick(interaction->toEditorPoint(event->localPos()));
}

void Screenshot::mouseMoveEvent(QMouseEvent* event)
{
    interaction->mouseMove(interaction->toEditorPoint(event->localPos()));
}

void Screenshot::keyReleaseEvent(QKeyEvent* event)
{
    interaction->keyRelease(event->key(), event->modifiers());
}

void Screenshot::clickUndo()
{
    // Pending text is committed first, so undo acts on a settled history. Redo skips this step.
    ToolTextFinished();
    doc->undo();
    emit analyticsEvent(QStringLiteral("ec=EditorButtons&ea=Undo"));
}

void Screenshot::clickRedo()
{
    doc->redo();
    emit analyticsEvent(QStringLiteral("ec=EditorButtons&ea=Redo"));
}

void Screenshot::removeSelectedObject()
{
    doc->removeSelectedObject();
}

void Screenshot::ToolTextChanged()
{
    textTool->textChanged();
}

void Screenshot::ToolTextFinished()
{
    textTool->finish();
}

void Screenshot::onCursorPositionChanged()
{
    textTool->cursorPositionChanged();
}

void Screenshot::chooseTool(QPushButton* button, int kind, const char* event)
{
    ToolTextFinished();
    // Only the button of the chosen tool stays checked.
    for (QPushButton* b : toolButtons())
        b->setChecked(b == button);
    // The highlighter and the other tools each have their colour.
    const int highlighter = doc->toolState->KindHighlighter;
    // The result is true only across the highlighter boundary. Pen to highlighter gives true; pen
    // to line gives false.
    const bool otherColor = (doc->toolState->kind == highlighter) != (kind == highlighter);
    // The tool is selected before showToolColor, which reads the new kind to pick its colour.
    interaction->selectTool(kind);
    if (otherColor)
        showToolColor();
    emit analyticsEvent(QStringLiteral("ec=EditorButtons&ea=Tools.") + QLatin1String(event));
}

void Screenshot::clickCrop()
{
    // Crop is chosen the same way as the drawing tools.
    chooseTool(ui->bt_crop, doc->toolState->KindCrop, "Crop");
}

void Screenshot::on_bt_tool_line_clicked()
{
    chooseTool(ui->bt_tool_line, doc->toolState->KindLine, "Line");
}

void Screenshot::on_bt_tool_square_clicked()
{
    chooseTool(ui->bt_tool_square, doc->toolState->KindSquare, "Square");
}

void Screenshot::on_bt_tool_arrow_clicked()
{
    chooseTool(ui->bt_tool_arrow, doc->toolState->KindArrow, "Arrow");
}

void Screenshot::on_bt_tool_text_clicked()
{
    chooseTool(ui->bt_tool_text, doc->toolState->KindText, "Text");
}

void Screenshot::on_bt_tool_blur_clicked()
{
    chooseTool(ui->bt_tool_blur, doc->toolState->KindBlur, "Blur");
}

void Screenshot::on_bt_add_picture_clicked()
{
    emit addPictureRequested();
}
