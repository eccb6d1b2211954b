// SPDX-License-Identifier: GPL-3.0-or-later
// The whole update as a user meets it: an installed Zorvane 203 finds the
// signed 204 on its cloud, asks, shows its progress, hands over and comes
// back as 204 with the completion message; an installation the user cannot
// write is never touched.
#include "e2esession.h"
#include "testenv.h"
#include "throttledrelay.h"
#include "updatefixture.h"

#include <QDir>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtTest>

#include <memory>
#include <signal.h>
#include <unistd.h>

class UpdateFlow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<E2eSession> s;
    QString install;

    QString cloud(const QStringList& args, int* code) const
    {
        return E2eSession::run(TestEnv::binDir() + "/zorvane-cloud",
                               args + QStringList{"--data", s->serverDataDir()}, code);
    }
    // A new key pair; its public key as base64.
    QString keygen() const
    {
        int code = -1;
        const QString out = cloud({"keygen"}, &code);
        const auto m = QRegularExpression("raw 32 bytes, base64\\): (\\S+)").match(out);
        return code == 0 && m.hasMatch() ? m.captured(1) : QString();
    }
    // Publishes the 204 build with the files an installation has.
    bool publish204() const
    {
        const QString release = TestEnv::root() + "/release";
        QDir(release).removeRecursively();
        if (!UpdateFixture::copyFolder(install, release) ||
            !QFile::remove(release + "/zorvane-app.so") ||
            !QFile::copy(ZORVANE_RELEASE_204, release + "/zorvane-app.so"))
            return false;
        const QString zip = TestEnv::root() + "/update.zip";
        if (!UpdateFixture::writeZip(zip, UpdateFixture::folderEntries(release), 1))
            return false;
        int code = -1;
        cloud({"publish-update", "--os", QSysInfo::productType(), "--version", "204", "--zip", zip,
               "--key", s->serverDataDir() + "/update-signing.key"},
              &code);
        return code == 0;
    }
    int requestsFor(const QString& file) const
    {
        int n = 0;
        for (const QJsonObject& entry : s->requestLog())
            n += entry.value("path").toString().endsWith("/" + file);
        return n;
    }
    bool openCheckUpdates()
    {
        // Up from the bottom: "&Quit", "Show &Zorvane window", "&Settings",
        // then "&Check updates".
        return s->chooseFromTrayMenu({"Up", "Up", "Up", "Up", "Return"});
    }
    static QStringList leftoverFolders()
    {
        return QDir(QDir::tempPath()).entryList({"zorvane-update-*"}, QDir::AllEntries);
    }

private slots:
    void init()
    {
        s = std::make_unique<E2eSession>();
        // A cloud of its own: no release, key or request of another test.
        QDir(s->serverDataDir()).removeRecursively();
        QVERIFY(s->startServer());
        install = TestEnv::root() + "/installed";
        QDir(install).removeRecursively();
        QVERIFY(
            UpdateFixture::copyFolder(TestEnv::binDir() + "/languages", install + "/languages"));
        QVERIFY(QFile::copy(TestEnv::binDir() + "/zorvane", install + "/zorvane"));
        QVERIFY(QFile::copy(TestEnv::binDir() + "/zorvane-app.so", install + "/zorvane-app.so"));
        QVERIFY(QFile::copy(TestEnv::binDir() + "/palette.png", install + "/palette.png"));
    }
    void cleanup()
    {
        if (QTest::currentTestFailed())
            s->saveArtifacts();
        s.reset();
        QFile::setPermissions(install, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void updatesFromTheTrayMenu()
    {
        const QString key = keygen();
        QVERIFY(!key.isEmpty());
        // A slow line to the web site, so the download takes a few seconds.
        ThrottledRelay line(s->serverUrl(), 2 * 1024 * 1024);
        const QUrl site = line.open();
        QVERIFY(site.isValid());
        s->writeSettings({{"update_public_key", key}, {"site_url", site.toString()}});
        s->setAppCommand(install + "/zorvane");
        QVERIFY(s->startApp());
        // The check at start-up has found nothing yet; then 204 comes out.
        QVERIFY(TestEnv::waitFor([&] { return requestsFor("update.json") == 1; }, 10000));
        QVERIFY(publish204());

        QVERIFY(openCheckUpdates());
        const AppWindow question = s->waitForWindow("Zorvane has new version!");
        QVERIFY(!question.isNull());
        QVERIFY(s->waitForActive(question));
        s->key("Return"); // Yes
        QVERIFY(!s->waitForWindow("Check updates...").isNull());

        // 203 quits, the hand-over installs 204 and starts it.
        QVERIFY(s->waitForAppExit(60000));
        const AppWindow done = s->waitForWindow("Zorvane update completed", 30000);
        QVERIFY(!done.isNull());
        const qint64 pid =
            E2eSession::run("xdotool", {"getwindowpid", QString::number(done.id)}).toLongLong();
        QVERIFY(pid > 0);
        QCOMPARE(UpdateFixture::readFile(install + "/zorvane-app.so"),
                 UpdateFixture::readFile(ZORVANE_RELEASE_204));
        QVERIFY(!QFileInfo::exists(install + "/.zorvane-update-extract"));
        QVERIFY(TestEnv::waitFor([] { return leftoverFolders().isEmpty(); }, 10000));
        QCOMPARE(requestsFor("update.zip"), 1);

        // The restarted program is 204's; it ends like any other.
        s->key("Escape");
        QVERIFY(s->waitForWindowGone(done));
        QCOMPARE(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
        QVERIFY(TestEnv::waitFor([&] { return !QFileInfo::exists(QString("/proc/%1").arg(pid)); },
                                 10000));
    }

    void readOnlyInstallationIsLeftAlone()
    {
        const QString key = keygen();
        QVERIFY(!key.isEmpty());
        QVERIFY(publish204());
        s->writeSettings({{"update_public_key", key}});
        if (::geteuid() == 0) {
            // Permissions do not stop root: a read-only mount of its own does.
            s->setAppCommand("unshare", {"-m", "sh", "-c",
                                         "mount --bind \"$1\" \"$1\" && "
                                         "mount -o remount,ro,bind \"$1\" && exec \"$1/zorvane\"",
                                         "sh", install});
        } else {
            QVERIFY(QFile::setPermissions(install, QFile::ReadOwner | QFile::ExeOwner));
            s->setAppCommand(install + "/zorvane");
        }
        const auto installed = UpdateFixture::tree(install);
        QVERIFY(s->startApp());
        // The check at start-up stays silent.
        QVERIFY(TestEnv::waitFor([&] { return requestsFor("update.json") == 1; }, 10000));

        QVERIFY(openCheckUpdates());
        const AppWindow box = s->waitForWindow("Zorvane update");
        QVERIFY(!box.isNull());
        QVERIFY(s->waitForActive(box));
        s->key("Return");
        QVERIFY(s->waitForWindowGone(box));
        QCOMPARE(requestsFor("update.json"), 2);
        QCOMPARE(requestsFor("update.zip"), 0);
        // The check asked for from the menu is reported.
        QVERIFY(TestEnv::waitFor(
            [&] {
                int code = -1;
                return cloud({"hits", "--last", "50"}, &code).contains("manualCheckUpdates");
            },
            10000));
        QCOMPARE(UpdateFixture::tree(install), installed);
        QVERIFY(leftoverFolders().isEmpty());
        QCOMPARE(s->app().state(), QProcess::Running);
    }
};

QTEST_MAIN(UpdateFlow)
#include "tst_updateflow.moc"
