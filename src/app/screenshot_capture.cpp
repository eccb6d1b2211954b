// SPDX-License-Identifier: GPL-3.0-or-later
// Capture commands of the main window: desktop grab, region selection,
// opened and dropped images, global hotkeys.
#include "screenshot.h"

#include <QDragEnterEvent>
#include <QDropEvent>

QPixmap Screenshot::grabScreen() { return {}; }
void Screenshot::setupGlobalShortcuts() {}
void Screenshot::clickCapture() {}
void Screenshot::clickCaptureRegion() {}
void Screenshot::regionSelected(QPoint, QPoint) {}
void Screenshot::on_bt_add_picture_clicked() {}
void Screenshot::openFile() { openFile(QString()); }
void Screenshot::openFile(QString) {}
void Screenshot::dragEnterEvent(QDragEnterEvent* event) { QWidget::dragEnterEvent(event); }
void Screenshot::dropEvent(QDropEvent* event) { QWidget::dropEvent(event); }
void Screenshot::shortcutActivated(QxtGlobalShortcut*) {}
void Screenshot::showImageInCanvas() {}
void Screenshot::finishImageLoad() {}
void Screenshot::startAddPictureCapture() {}
void Screenshot::openSelectionOverlay(const QPixmap&, bool) {}
