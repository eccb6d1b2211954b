// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QImage;

namespace TestEnv {
// Shows image as the X root window's background (what a grab of an empty
// desktop returns) and waits until the server has done so.
void setRootBackground(const QImage& image);
} // namespace TestEnv
