// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CloudServerProcess;

// What the tests that run the program against our own zorvane-cloud share.
namespace AppCloud {

// The version and the tray-style quitting the program sets in main().
void prepareProgram();
// Starts the built zorvane-cloud with its data in the test's private folder
// and points the program's cloud addresses at it; false (see
// server.error()) when it does not come up.
bool start(CloudServerProcess& server);

} // namespace AppCloud
