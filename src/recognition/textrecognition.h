// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recognition/recognitionresult.h"

#include <QImage>
#include <QStringList>
#include <atomic>

// Reading a picture on the calling thread: its codes first, then its text
// in the given languages. Small pictures are drawn larger first, so text a
// few pixels high is read too.
namespace TextRecognition {

// Shared with the thread doing the work: cancelled is asked for from
// outside, progress (0..100) is reported from inside.
struct Control {
    // Codes are read first; they take this share of the progress.
    static constexpr int codeShare = 5;
    std::atomic<bool> cancelled{false};
    std::atomic<int> progress{0};
};

RecognitionResult run(const QImage& picture, const QStringList& languages,
                      Control* control = nullptr);
// How much a picture of size is enlarged before its text is read.
qreal scaleFor(const QSize& size);

} // namespace TextRecognition
