// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2escenario.h"

#include <QtTest>

// The server starts first, because writeSettings takes its URL and the application reads those
// settings when it starts.
void E2eScenario::init()
{
    s = std::make_unique<E2eSession>();
    QVERIFY(s->startServer());
    s->writeSettings();
    QVERIFY(s->startApp());
}

void E2eScenario::cleanup()
{
    // Artifacts are kept only for a failed test. They are saved before reset, while the processes
    // still run and the display still shows their windows.
    if (QTest::currentTestFailed())
        s->saveArtifacts();
    s.reset();
}
