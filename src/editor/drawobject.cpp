// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawobject.h"

#include <algorithm>

void DrawObject::resetPoints()
{
    x1 = y1 = x2 = y2 = 0;
    width = height = 0;
}

void DrawObject::normalize(int w, int h)
{
    left = std::min(x1, x2);
    right = std::max(x1, x2);
    top = std::min(y1, y2);
    bottom = std::max(y1, y2);
    left = std::max(left, 0);
    top = std::max(top, 0);
    if (w > 0 && right > w)
        right = w;
    if (h > 0 && bottom > h)
        bottom = h;
    width = right - left;
    height = bottom - top;

    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::max(x2, 0);
    y2 = std::max(y2, 0);
    if (w > 0) {
        x1 = std::min(x1, w);
        x2 = std::min(x2, w);
    }
    if (h > 0) {
        y1 = std::min(y1, h);
        y2 = std::min(y2, h);
    }
}
