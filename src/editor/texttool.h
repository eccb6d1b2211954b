// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class EditorDocument;
class MainEditor;
class QPlainTextEdit;

// Typing of text objects. Keystrokes go into a hidden plain-text input that
// holds the keyboard focus; the tool state keeps a copy of its text and
// caret, which the canvas draws. Finishing the entry turns a non-empty text
// into a text record and records the state.
class TextTool : public QObject {
    Q_OBJECT
public:
    TextTool(EditorDocument* document, MainEditor* canvas, QPlainTextEdit* input,
             QObject* parent = nullptr);

    QPlainTextEdit* input() const { return textInput; }
    // The input holds text that finishing would record.
    bool pending() const;

    // Begins an entry at the tool state's (x1, y1).
    void start();
    // Takes record index out of the document and loads it for editing; when
    // finished it returns as the topmost record.
    void edit(int index);
    // Ends the entry (recording a non-empty text, or the removal of a
    // re-edited text that was emptied); safe to call at any time.
    void finish();
    void hideInput();
    // New texts are plain (0), outlined (1) or on a filled box (2); a
    // re-edited text keeps its own.
    void setStyle(int textStyle) { style = textStyle; }

    // Follow the input: its text and caret go to the tool state. No text can
    // be selected in the input.
    void textChanged();
    void cursorPositionChanged();

private:
    EditorDocument* doc;
    MainEditor* canvas;
    QPlainTextEdit* textInput;
    // finish() hides the focused input, whose focus-out finishes again.
    bool finishing = false;
    // The entry re-edits a record that edit() took out of the document.
    bool reEditing = false;
    int style = 0;
};
