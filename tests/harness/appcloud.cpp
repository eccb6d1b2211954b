// SPDX-License-Identifier: GPL-3.0-or-later
#include "appcloud.h"

#include "cloudserverprocess.h"
#include "testenv.h"

#include <QApplication>

namespace AppCloud {

void prepareProgram()
{
    // A fixed version stands where the program's own main() would set one.
    QCoreApplication::setApplicationVersion(QStringLiteral("203"));
    // Closing the last window leaves the event loop running, as a tray program does.
    QApplication::setQuitOnLastWindowClosed(false);
}

bool start(CloudServerProcess& server)
{
    server.setDataDir(TestEnv::root() + QStringLiteral("/cloud-data"));
    if (!server.start())
        return false;
    // Endpoints are redirected only once the server is up; on failure they stay as they were.
    TestEnv::pointEndpointsAt(server.baseUrl());
    return true;
}

} // namespace AppCloud
