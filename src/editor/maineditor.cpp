// SPDX-License-Identifier: GPL-3.0-or-later
#include "maineditor.h"

#include "editordocument.h"

MainEditor::MainEditor(QWidget* parent) : QLabel(parent) {}

void MainEditor::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
}
