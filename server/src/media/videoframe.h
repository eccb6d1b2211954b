// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

// A still of a video for its thumbnail, taken by the ffmpeg program (the
// one on PATH) in a child process of its own: a fixed argument list, the
// demuxer chosen from what the file's first bytes say, nothing but local
// files to read, bounded time, memory and output.
namespace videoframe {

// How long ffmpeg may take for one still before it is killed.
constexpr std::chrono::seconds kTimeLimit(10);

// "mp4" (an ISO media file: an "ftyp" box first) or "webm" (a Matroska
// file: the EBML header first), judged by the first bytes; else empty.
std::string detect(const std::string& path);
// Whether an ffmpeg program was found.
bool available();
// Writes the first frame of the video at source as a PNG at target that
// fits a box x box square, kept in proportion. format is what detect()
// said. False when no frame could be taken in time.
bool extract(const std::string& source, const std::string& format, const std::string& target,
             int box);

} // namespace videoframe
