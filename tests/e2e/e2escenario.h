// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2esession.h"

#include <QObject>
#include <memory>

// Base of every scenario: each test function gets a fresh server and a
// freshly started program, and leaves its artifacts behind when it fails.
class E2eScenario : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<E2eSession> s;

protected slots:
    void init();
    void cleanup();
};
