// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakebrowser.h"

#include "testenv.h"

#include <QDir>
#include <QFile>

FakeBrowser::FakeBrowser()
{
    // Every FakeBrowser in a run shares the same folder below the test root, so records left from
    // earlier tests are cleared at the end.
    dir = TestEnv::root() + QStringLiteral("/browser");
    const QString bin = dir + QStringLiteral("/bin");
    QDir().mkpath(bin);
    // QFile::link does not replace an existing file, so the old link goes first.
    QFile::remove(bin + QStringLiteral("/xdg-open"));
    QFile::link(TestEnv::sourceDir() + QStringLiteral("/tests/harness/fake-xdg-open"),
                bin + QStringLiteral("/xdg-open"));
    const QByteArray path = qgetenv("PATH");
    // The bin folder is prepended only when it is not already first, so a second FakeBrowser does
    // not stack it on PATH again.
    if (!path.startsWith(bin.toUtf8() + ':'))
        qputenv("PATH", bin.toUtf8() + ':' + path);
    qputenv("FAKE_BROWSER_DIR", dir.toUtf8());
    clear();
}

void FakeBrowser::signInAs(const QString& email, const QString& password)
{
    qputenv("FAKE_BROWSER_EMAIL", email.toUtf8());
    qputenv("FAKE_BROWSER_PASSWORD", password.toUtf8());
}

static QString readText(const QString& path)
{
    QFile f(path);
    // A file that was never written reads as an empty string, so opened() is then an empty list.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList FakeBrowser::opened() const
{
    return readText(dir + QStringLiteral("/opened")).split('\n', Qt::SkipEmptyParts);
}

QString FakeBrowser::code() const
{
    return readText(dir + QStringLiteral("/code")).trimmed();
}

QString FakeBrowser::error() const
{
    return readText(dir + QStringLiteral("/error")).trimmed();
}

bool FakeBrowser::waitForOpened(int count, int timeoutMs) const
{
    // Each check reads the record file anew.
    return TestEnv::waitFor([&] { return opened().size() >= count; }, timeoutMs);
}

void FakeBrowser::clear()
{
    for (const char* name : {"opened", "code", "error"})
        QFile::remove(dir + '/' + name);
    // Without these variables the opener only records addresses.
    qunsetenv("FAKE_BROWSER_EMAIL");
    qunsetenv("FAKE_BROWSER_PASSWORD");
}
