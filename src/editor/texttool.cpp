// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/texttool.h"

#include "editor/editordocument.h"
#include "editor/maineditor.h"
#include "editor/textmetrics.h"

#include <QPlainTextEdit>
#include <QTextCursor>

TextTool::TextTool(EditorDocument* document, MainEditor* canvas, QPlainTextEdit* input,
                   QObject* parent)
    : QObject(parent), doc(document), canvas(canvas), textInput(input)
{
}

bool TextTool::pending() const
{
    // This tests the input widget itself, not the tool state's copy of its text.
    return !textInput->toPlainText().isEmpty();
}

void TextTool::start()
{
    // The entry's position is whatever x1/y1 the tool state already holds.
    DrawObject& tool = *doc->toolState;
    tool.drawing = true;
    tool.cursorPos = 0;
    tool.textStyle = style;
    textInput->show();
    textInput->setFocus(Qt::OtherFocusReason);
    canvas->update();
}

void TextTool::edit(int index)
{
    // Out-of-range indexes return before anything is changed.
    if (index < 0 || index >= doc->objects.size())
        return;
    // A copy is taken, because the record is removed from the list further down.
    const DrawObject o = doc->objects.at(index);
    DrawObject& tool = *doc->toolState;
    tool.kind = tool.KindText;
    tool.text = o.text;
    tool.selected = true;
    tool.drawing = true;
    tool.cursorPos = o.text.size() - 1;
    tool.x1 = o.x1;
    tool.y1 = o.y1;
    tool.x2 = o.x2;
    tool.y2 = o.y2;
    tool.height = o.height;
    tool.textStyle = o.textStyle;
    // A text a crop cut keeps only its kept part through the edit.
    tool.clip = o.clip;

    textInput->setPlainText(o.text);
    QTextCursor cursor = textInput->textCursor();
    cursor.movePosition(QTextCursor::End);
    textInput->setTextCursor(cursor);

    // Taken out without a state of its own: finishing records the edit.
    doc->objects.removeAt(index);
    // Set so that finish() still records a step if this text is emptied.
    reEditing = true;
    textInput->show();
    textInput->setFocus(Qt::OtherFocusReason);
    canvas->update();
}

void TextTool::finish()
{
    // finishing is set before the focus and visibility changes below, so any call made from them
    // returns at once. Both exits reset it.
    if (finishing)
        return;
    finishing = true;
    // Dropping the focus first keeps it from moving on to a toolbar button.
    textInput->clearFocus();
    textInput->hide();

    DrawObject& tool = *doc->toolState;
    const QString typed = textInput->toPlainText();
    const bool wasReEditing = reEditing;
    reEditing = false;
    if (typed.isEmpty()) {
        // A re-edited text emptied is removed: one step of the history.
        if (wasReEditing && !doc->isEmpty())
            doc->pushHistory();
        tool.cursorPos = -1;
        tool.drawing = false;
        // Clearing the clip keeps it from carrying over to the next entry.
        tool.clip = QRect();
        canvas->update();
        finishing = false;
        return;
    }

    // Redo steps are discarded before the new record is added.
    doc->truncateRedo();
    tool.kind = tool.KindText;
    DrawObject o;
    o.kind = o.KindText;
    o.color = tool.color;
    o.size = tool.size;
    o.drawing = true;
    // The record belongs to the image shown now.
    o.imageIndex = doc->currentImageIndex();
    o.text = typed;
    o.cursorPos = -1;
    o.textStyle = tool.textStyle;
    o.x1 = tool.x1;
    o.y1 = tool.y1;
    o.clip = tool.clip;
    tool.clip = QRect();
    // measure sets the record's width, height and x2/y2 from its text and size. The tool state
    // then takes over that width and height.
    TextMetrics::measure(o);
    tool.width = o.width;
    tool.height = o.height;
    tool.imageIndex = o.imageIndex;

    doc->objects.append(o);
    doc->recordState();
    // Once cleared, the input reports pending() as false.
    textInput->clear();

    tool.cursorPos = -1;
    tool.drawing = false;
    canvas->update();
    finishing = false;
}

void TextTool::hideInput()
{
    textInput->hide();
}

void TextTool::textChanged()
{
    doc->toolState->text = textInput->toPlainText();
    canvas->update();
}

void TextTool::cursorPositionChanged()
{
    QTextCursor cursor = textInput->textCursor();
    // Clearing the selection and setting the cursor back keeps the input free of selections. Only
    // the caret position is copied to the tool state.
    cursor.clearSelection();
    textInput->setTextCursor(cursor);
    doc->toolState->cursorPos = cursor.position();
    canvas->update();
}
