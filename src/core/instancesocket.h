// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Where the running instance listens, shared by the program's launcher
// (which loads no Qt) and the application, so both find the same socket.
namespace InstanceSocket {
// The socket in a folder that only this user can reach: XDG_RUNTIME_DIR
// when set, otherwise TMPDIR (or /tmp) + "/runtime-" + the user's name,
// made with mode 0700 when missing. Empty, with the reason in *why, when
// that folder is not a folder (a link counts as none) owned by this user
// that no one else may enter: another user could answer in our place.
std::string path(std::string* why = nullptr);
// Bytes from another process as they may go to a terminal: line ends,
// tabs and printable UTF-8 stay; control characters (escape sequences'
// ESC among them), C1 controls and bytes that are not UTF-8 become '?'.
std::string terminalText(const std::string& bytes);

// A job's answer: this header ("<status> <length>" and a line end), then
// length bytes (what the job printed, or its error for status 2).
std::string answerHeader(int status, unsigned long long length);
// Reads the header from received, which holds at least its line end at
// headerEnd; false when it is not one (the answer is then unusable).
bool readAnswerHeader(const std::string& received, size_t headerEnd, int* status,
                      long long* length);
} // namespace InstanceSocket
