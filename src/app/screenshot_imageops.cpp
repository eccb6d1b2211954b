// SPDX-License-Identifier: GPL-3.0-or-later
// Image operations and export of the main window: colour and size, copy,
// save, external editor, appended regions.
#include "screenshot.h"

void Screenshot::flattenObjects(QPixmap*) {}
void Screenshot::setColor(const QColor&) {}
void Screenshot::applySize() {}
void Screenshot::setupPen() {}
void Screenshot::storePen() {}
void Screenshot::updateExternalEditorButton() {}
void Screenshot::clickSave() {}
void Screenshot::clickColor() {}
void Screenshot::on_horizontalSlider_valueChanged(int) {}
void Screenshot::on_horizontalSlider_sliderReleased() {}
void Screenshot::on_bt_size_minus_clicked() {}
void Screenshot::on_bt_size_plus_clicked() {}
void Screenshot::on_bt_copy_clicked() {}
void Screenshot::toClipBoardCopy() {}
void Screenshot::on_bt_external_editor_clicked() {}
void Screenshot::regionSelectedAddToMainPic(QPoint, QPoint) {}
void Screenshot::applyCrop() {}
void Screenshot::applyBlur() {}
