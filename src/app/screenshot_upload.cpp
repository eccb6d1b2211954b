// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads started from the main window: the editor picture and any file.
#include "screenshot.h"

void Screenshot::on_bt_upload_clicked() {}
void Screenshot::sendAnyFile() {}
void Screenshot::uploadDone() {}
void Screenshot::uploadFileDone() {}
