// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// 200 x 200 PNG thumbnails of PNG, JPEG, GIF and BMP pictures and of MP4
// and WebM videos (their first frame), and the placeholder picture served
// for every other file.
namespace thumbnail {

constexpr int kSize = 200;

// The media type of a picture we can thumbnail, judged by its first bytes,
// or empty.
std::string detectImage(const std::string& path);
// Whether make() may succeed for the file: a picture, or a video while an
// ffmpeg program is there to take its frame.
bool canMake(const std::string& path);
// Writes a kSize x kSize PNG: the picture (or the video's first frame)
// scaled down to fit, kept in proportion and centred on a transparent
// square. False when it cannot be decoded (or is unreasonably large).
bool make(const std::string& source, const std::string& target);
const std::string& placeholderPng();

} // namespace thumbnail
