// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The browser and file manager of a test: installs the fake xdg-open first
// on PATH for this process and its children, which records every address
// it is asked to open (and can sign in on the broker's page). Must be made
// before the first address is opened (the toolkit remembers which opener
// it found).
class FakeBrowser {
public:
    FakeBrowser();
    // The account it signs in with on the broker's page (none: it only
    // records addresses).
    void signInAs(const QString& email, const QString& password);
    // The addresses opened so far, oldest first.
    QStringList opened() const;
    // The code the return page showed; empty until then.
    QString code() const;
    QString error() const;
    bool waitForOpened(int count, int timeoutMs = 10000) const;
    void clear();

private:
    QString dir;
};
