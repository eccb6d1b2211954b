// SPDX-License-Identifier: GPL-3.0-or-later
// Editor wiring of the main window: tools, mouse and keys, history, text.
#include "screenshot.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

void Screenshot::setupEditor() {}
void Screenshot::uncheckTools() {}
bool Screenshot::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}
void Screenshot::mousePressEvent(QMouseEvent* event) { QWidget::mousePressEvent(event); }
void Screenshot::mouseReleaseEvent(QMouseEvent* event) { QWidget::mouseReleaseEvent(event); }
void Screenshot::mouseDoubleClickEvent(QMouseEvent* event) { QWidget::mouseDoubleClickEvent(event); }
void Screenshot::mouseMoveEvent(QMouseEvent* event) { QWidget::mouseMoveEvent(event); }
void Screenshot::keyReleaseEvent(QKeyEvent* event) { QWidget::keyReleaseEvent(event); }
void Screenshot::clickUndo() {}
void Screenshot::clickRedo() {}
void Screenshot::removeSelectedObject() {}
void Screenshot::ToolTextChanged() {}
void Screenshot::ToolTextFinished() {}
void Screenshot::onCursorPositionChanged() {}
void Screenshot::on_bt_tool_line_clicked() {}
void Screenshot::on_bt_tool_square_clicked() {}
void Screenshot::on_bt_tool_arrow_clicked() {}
void Screenshot::on_bt_tool_text_clicked() {}
void Screenshot::on_bt_tool_blur_clicked() {}
void Screenshot::clickCrop() {}
