// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/textpolarity.h"

#include <QVector>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <queue>

namespace {

// Square parts judged alone: large against a line of text, so that the
// ground outweighs the strokes in each.
constexpr int block = 32;
// A part whose light and dark ends lie closer than this holds no text.
constexpr int flatSpread = 48;
// Neighbouring parts whose grounds differ by more belong to different
// areas (a dark panel beside a light page).
constexpr int sameGround = 40;

enum Ground : signed char { Unknown = -1, Light = 0, Dark = 1 };

struct Part {
    int median = 0;
    Ground ground = Unknown;
};

// The ground of one part from the grey levels at 5 %, 50 % and 95 %: the
// ground takes most of the part, the strokes lie on the far side of the
// median from it.
Part judge(const QImage& gray, int x0, int y0)
{
    std::array<int, 256> histogram{};
    const int x1 = std::min(x0 + block, gray.width());
    const int y1 = std::min(y0 + block, gray.height());
    for (int y = y0; y < y1; ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = x0; x < x1; ++x)
            ++histogram[line[x]];
    }
    const int count = (x1 - x0) * (y1 - y0);
    const auto level = [&](int share) {
        int seen = 0;
        for (int v = 0; v < 256; ++v) {
            seen += histogram[v];
            if (seen * 100 >= count * share)
                return v;
        }
        return 255;
    };
    Part part;
    const int low = level(5), mid = level(50), high = level(95);
    part.median = mid;
    // Light strokes on a dark ground; anything else is left as it is (two
    // light tones of a busy page are no dark ground).
    if (high - low >= flatSpread)
        part.ground = mid < 128 && mid - low < high - mid ? Dark : Light;
    return part;
}

} // namespace

QImage TextPolarity::darkOnLight(const QImage& gray)
{
    const int columns = (gray.width() + block - 1) / block;
    const int rows = (gray.height() + block - 1) / block;
    QVector<Part> parts(columns * rows);
    std::queue<int> judged;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            parts[r * columns + c] = judge(gray, c * block, r * block);
            if (parts[r * columns + c].ground != Unknown)
                judged.push(r * columns + c);
        }

    // Plain parts take the ground of the text around them on the same
    // ground, so that an area is turned over whole, without seams.
    while (!judged.empty()) {
        const int i = judged.front();
        judged.pop();
        const int r = i / columns, c = i % columns;
        const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= rows || n[1] < 0 || n[1] >= columns)
                continue;
            Part& other = parts[n[0] * columns + n[1]];
            if (other.ground != Unknown || std::abs(other.median - parts[i].median) > sameGround)
                continue;
            other.ground = parts[i].ground;
            judged.push(n[0] * columns + n[1]);
        }
    }
    // Areas without any text: by their brightness.
    bool anyDark = false;
    for (Part& part : parts) {
        if (part.ground == Unknown)
            part.ground = part.median < 128 ? Dark : Light;
        anyDark = anyDark || part.ground == Dark;
    }
    if (!anyDark)
        return gray;

    QImage turned = gray;
    for (int y = 0; y < turned.height(); ++y) {
        uchar* line = turned.scanLine(y);
        const Part* row = parts.constData() + (y / block) * columns;
        for (int x = 0; x < turned.width(); ++x)
            if (row[x / block].ground == Dark)
                line[x] = uchar(255 - line[x]);
    }
    return turned;
}
