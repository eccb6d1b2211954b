// SPDX-License-Identifier: GPL-3.0-or-later
// The update check against a real zorvane-cloud on loopback: what is asked
// and said, what is downloaded, and that a tampered, unsafe or unavailable
// update never touches the installation and leaves nothing behind.
#include "cloudserverprocess.h"
#include "core/appsettings.h"
#include "testenv.h"
#include "update/updater.h"
#include "update/updateservice.h"
#include "updatefixture.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <sys/stat.h>

using UpdateFixture::Entry;
// Lets `QList<Entry>` be a QTest data column, as `refusals_data` uses for its "entries" column.
Q_DECLARE_METATYPE(QList<Entry>)

namespace {

// What one check did.
struct Outcome {
    // Every dialog request the responder received, in order; in a refused check the last one is
    // the error that was finally shown.
    QList<DialogRequest> asked;
    // True if the Updater itself received a Show event at any point during the check, that is, if
    // its progress window appeared.
    bool sawWindow = false;
    // What the updater handed to the launcher; left empty when nothing was handed over.
    QString program;
    QStringList args;
};

// The release the tests publish: an executable script at the top, the library and one translation.
// `installs` compares the extracted files with these three entries by index, and `refusals` adds
// entries to the list or drops them from it.
const QList<Entry> release = {{"zorvane", "#!/bin/sh\necho 204\n", true, false},
                              {"zorvane-app.so", "library 204", false, false},
                              {"languages/English.en.qm", "new qm", false, false}};

// Clicks the named button of the watched window once it shows.
class ClickWhenShown : public QObject {
public:
    // `button` is matched against the object name of a `QPushButton` child of the watched object.
    explicit ClickWhenShown(const QString& button) : button(button) {}
    bool clicked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // `clicked` makes this act on the first Show only, so a window shown again is not clicked
        // twice.
        if (event->type() == QEvent::Show && !clicked) {
            if (auto* target = watched->findChild<QPushButton*>(button)) {
                clicked = true;
                // Queued, so the click runs from the event loop after the Show event has been
                // handled, not from inside the filter.
                QMetaObject::invokeMethod(target, "click", Qt::QueuedConnection);
            }
        }
        // The base filter returns false, so the Show event still reaches the window.
        return QObject::eventFilter(watched, event);
    }

private:
    QString button;
};

// Notes that the watched window was shown, however briefly: a fast
// download may show and close it between two looks.
class ShownWatch : public QObject {
public:
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Sticky: once a Show has been seen, later events never reset the flag.
        shown = shown || event->type() == QEvent::Show;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private:
    // A live server process on loopback; its data folder is where published updates sit, and its
    // request log is what `archiveRequests` reads.
    CloudServerProcess server;
    // Holds the key files, the release.zip built for each publish, and the install folder.
    QTemporaryDir work;
    QNetworkAccessManager network;
    // `keyA` is configured as the update key before every test; `keyB` only signs releases that
    // must be rejected.
    QString keyA, keyB; // public keys, base64
    QString install;

    // The folder the server serves this system's update.json and update.zip from; tests edit or
    // remove these files directly.
    QString updatesDir() const { return server.dataDir() + "/updates/" + Updater::systemName(); }
    // Once `initTestCase` has set TMPDIR, this is the program-temp folder.
    QString temp() const { return QStandardPaths::writableLocation(QStandardPaths::TempLocation); }

    QString keygen(const QString& name)
    {
        const CommandResult r = server.command({"keygen", "--out", work.filePath(name)});
        // Takes the base64 public key from the command's printed output; with no match the result
        // is empty, and `initTestCase` then fails.
        const auto m = QRegularExpression("raw 32 bytes, base64\\): (\\S+)").match(r.out);
        return m.hasMatch() ? m.captured(1) : QString();
    }

    bool publish(const QList<Entry>& entries, const QString& keyName = "a",
                 const QString& version = "204", bool silent = false)
    {
        return publishFor(Updater::systemName(), entries, keyName, version, silent);
    }
    bool publishFor(const QString& os, const QList<Entry>& entries, const QString& keyName = "a",
                    const QString& version = "204", bool silent = false)
    {
        // The same zip path is reused for every publish; `writeZip` removes the old file first.
        const QString zip = work.filePath("release.zip");
        if (!UpdateFixture::writeZip(zip, entries))
            return false;
        QStringList args{"publish-update",
                         "--os",
                         os,
                         "--version",
                         version,
                         "--zip",
                         zip,
                         "--key",
                         work.filePath(keyName + ".key")};
        if (silent)
            args << "--silent";
        const CommandResult r = server.command(args);
        if (r.exitCode != 0)
            qWarning() << r.err;
        return r.exitCode == 0;
    }

    void editManifest(const QString& name, const QJsonValue& value)
    {
        const QString path = updatesDir() + "/update.json";
        // Rewrites a single field of the served manifest after publishing and leaves the archive
        // as it was published.
        QJsonObject m = QJsonDocument::fromJson(UpdateFixture::readFile(path)).object();
        m.insert(name, value);
        QVERIFY(UpdateFixture::writeFile(path, QJsonDocument(m).toJson()));
    }

    // One check run to its end; question boxes get answer, others OK.
    Outcome check(bool silent, QMessageBox::StandardButton answer = QMessageBox::Yes)
    {
        Outcome out;
        // Captures `out` by reference; the responder is cleared before `out` is returned, so it
        // never writes to a dead object.
        Dialogs::setResponder([&](const DialogRequest& r) -> QVariant {
            out.asked << r;
            return int(r.icon == QMessageBox::Question ? answer : QMessageBox::Ok);
        });
        // The check is over when the Updater has been destroyed, and the `QPointer` turns null at
        // that moment.
        QPointer<Updater> updater = new Updater(&network, silent);
        updater->setInstallationDir(install);
        // Records the program and its arguments and reports success without starting anything.
        updater->setLauncher([&](const QString& program, const QStringList& args) {
            out.program = program;
            out.args = args;
            return true;
        });
        ShownWatch watch;
        // The filter sits on the Updater itself because that is the widget a progress window would
        // show as.
        updater->installEventFilter(&watch);
        updater->checkForUpdate();
        // Waits up to 20 s; a check that has not ended by then only warns, and the test's
        // comparisons then fail on the partial outcome.
        const bool ended = TestEnv::waitFor([&] { return updater.isNull(); }, 20000);
        out.sawWindow = watch.shown;
        Dialogs::setResponder(nullptr);
        if (!ended)
            qWarning("the check did not end");
        return out;
    }

    int archiveRequests() const
    {
        int n = 0;
        // Each logged request whose path ends in /update.zip counts as one download; tests compare
        // the count before and after a check.
        for (const QJsonObject& entry : server.requests())
            n += entry.value("path").toString().endsWith("/update.zip");
        return n;
    }

private slots:
    void initTestCase()
    {
        // The running version is 203, so a published 204 is newer and the "same version" manifests
        // use 203.
        QCoreApplication::setApplicationVersion("203");
        QVERIFY(server.start());
        // The program's temporary folder holds only what the updater makes.
        const QString programTemp = TestEnv::root() + "/program-temp";
        QVERIFY(QDir().mkpath(programTemp));
        // TMPDIR redirects QStandardPaths' temp location into a folder of its own, which the next
        // line confirms. Comparing its contents then shows exactly what the updater left behind.
        qputenv("TMPDIR", QFile::encodeName(programTemp));
        QCOMPARE(temp(), programTemp);
        keyA = keygen("a");
        keyB = keygen("b");
        QVERIFY(!keyA.isEmpty() && !keyB.isEmpty());
        TestEnv::pointEndpointsAt(server.baseUrl());
        install = work.filePath("install");
        // The installation starts with a marker program and an old translation so that any change
        // to it shows in its tree.
        QVERIFY(UpdateFixture::writeFile(install + "/zorvane", "installed 203"));
        QVERIFY(UpdateFixture::writeFile(install + "/languages/English.en.qm", "old qm"));
    }

    void init()
    {
        // Restores key A, which the "no key" row clears, and removes anything published, so each
        // test starts with nothing on the server.
        AppSettings::setValue(Keys::updatePublicKey, keyA);
        QDir(updatesDir()).removeRecursively();
    }

    void installs_data()
    {
        QTest::addColumn<bool>("silentCheck");
        QTest::addColumn<bool>("silentRelease");
        QTest::addColumn<bool>("asks");
        // Columns: whether the check is automatic, whether the release is marked silent, and
        // whether a question box is expected. Only the combination of an automatic check and a
        // silent release skips the question.
        QTest::newRow("asked for, asks, shows progress") << false << false << true;
        QTest::newRow("automatic check still asks") << true << false << true;
        QTest::newRow("silent release: no question, no window") << true << true << false;
    }
    void installs()
    {
        QFETCH(bool, silentCheck);
        QFETCH(bool, silentRelease);
        QFETCH(bool, asks);
        QVERIFY(publish(release, "a", "204", silentRelease));
        const auto installed = UpdateFixture::tree(install);

        const Outcome out = check(silentCheck);
        QCOMPARE(out.asked.size(), asks ? 1 : 0);
        if (asks) {
            QCOMPARE(out.asked.first().title, QString("Zorvane has new version!"));
            QCOMPARE(out.asked.first().buttons, QMessageBox::Yes | QMessageBox::No);
        }
        // The progress window shows exactly when the question was asked; a silent release installs
        // with no window at all.
        QCOMPARE(out.sawWindow, asks);

        // Handed over: the new program in a private folder, with the marker.
        const QString folder = QFileInfo(out.program).path();
        QCOMPARE(QFileInfo(out.program).fileName(), QString("zorvane"));
        // The new program is handed the word "update" and the installation folder; the
        // installation itself must stay untouched here.
        QCOMPARE(out.args, (QStringList{"update", install}));
        // The private folder sits directly in the temp folder.
        QCOMPARE(QFileInfo(folder).path(), temp());
        struct stat st {};
        // `lstat` is used so that a link in place of the folder would be examined itself and not
        // its target. Masking with 07777 drops the file-type bits, and 0700 means only the owner
        // may enter the folder.
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QVERIFY(QFileInfo(out.program).isExecutable());
        QCOMPARE(UpdateFixture::readFile(out.program), release[0].data);
        QCOMPARE(UpdateFixture::readFile(folder + "/zorvane-app.so"), release[1].data);
        QCOMPARE(UpdateFixture::readFile(folder + "/languages/English.en.qm"), release[2].data);
        QVERIFY(QFileInfo::exists(folder + "/.zorvane-update-extract"));
        // The downloaded archive is gone; the folder is all there is.
        QCOMPARE(QDir(temp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(folder).fileName()});
        QCOMPARE(UpdateFixture::tree(install), installed);
        // Removing the folder keeps the next row's temp listing down to its own folder.
        QVERIFY(QDir(folder).removeRecursively());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("says");
        const QString refused = "Zorvane update error";
        // `asks` is true where the manifest passes its checks, so the question comes first and the
        // failure shows only after the download. The rows with false are refused from the manifest
        // alone.
        QTest::newRow("wrong sha256") << "flip a byte" << release << true << refused
                                      << "does not match its published checksum";
        QTest::newRow("signed by another key")
            << "key b" << release << false << refused << "signature is not valid";
        QTest::newRow("signed for another system")
            << "other system" << release << false << refused << "meant for another system";
        QTest::newRow("no key configured")
            << "no key" << release << false << refused << "no update key is configured";
        QTest::newRow("archive larger than published")
            << "size -1" << release << true << refused << "does not have the published size";
        QTest::newRow("archive smaller than published")
            << "size +1" << release << true << refused << "does not have the published size";
        // Relative, absolute and link entries must all be caught before anything is written
        // outside the extraction folder.
        QTest::newRow("entry ../evil")
            << "" << (release + QList<Entry>{{"../evil", "x", true, false}}) << true << refused
            << "outside its folder (../evil)";
        QTest::newRow("absolute entry")
            << "" << (release + QList<Entry>{{temp() + "/evil", "x", true, false}}) << true
            << refused << "outside its folder (/";
        // The link comes first and points at temp, so a later languages/English.en.qm would
        // otherwise be written through it.
        QTest::newRow("symbolic link entry")
            << "" << (QList<Entry>{Entry{"languages", temp().toUtf8(), false, true}} + release)
            << true << refused << "outside its folder (languages)";
        QTest::newRow("no application library")
            << "" << QList<Entry>{release.first(), release.last()} << true << refused
            << "lacks zorvane-app.so";
        // Here the program exists only under bin/, and the expected text is the one the updater
        // reports in that case.
        QTest::newRow("no zorvane at the top")
            << "" << QList<Entry>{Entry{"bin/zorvane", "x", true, false}} << true << "Error"
            << "Can't set the permissions on the update file!";
        QTest::newRow("archive answers 404") << "remove archive" << release << true << "Error"
                                             << "Can't download the update file";
    }
    void refusals()
    {
        QFETCH(QString, change);
        QFETCH(QList<Entry>, entries);
        QFETCH(bool, asks);
        QFETCH(QString, title);
        QFETCH(QString, says);
        // Only the "key b" row signs with B, and init keeps A configured, so that signature cannot
        // verify.
        QVERIFY(publish(entries, change == "key b" ? "b" : "a"));
        const QString archive = updatesDir() + "/update.zip";
        const qint64 size = QFileInfo(archive).size();
        if (change == "flip a byte") {
            QByteArray bytes = UpdateFixture::readFile(archive);
            // XOR with 0x55 changes the middle byte but keeps the size, so only the checksum
            // comparison can catch it.
            bytes[int(size / 2)] = char(bytes[int(size / 2)] ^ 0x55);
            QVERIFY(UpdateFixture::writeFile(archive, bytes));
        } else if (change == "no key") {
            AppSettings::setValue(Keys::updatePublicKey, QString());
        } else if (change.startsWith("size ")) {
            // The number after "size " is added to the real size, for example "size -1" on a
            // 1000-byte archive publishes 999. The archive is then larger than published.
            editManifest("size", QString::number(size + change.mid(5).toInt()));
        } else if (change == "other system") {
            // Another system's signed release, served where ours belongs.
            QVERIFY(publishFor("other-os", entries));
            for (const QString name : {"update.json", "update.zip"}) {
                QFile::remove(updatesDir() + "/" + name);
                QVERIFY(QFile::copy(server.dataDir() + "/updates/other-os/" + name,
                                    updatesDir() + "/" + name));
            }
        } else if (change == "remove archive") {
            QVERIFY(QFile::remove(archive));
        }
        const auto installed = UpdateFixture::tree(install);
        // Snapshots taken after publishing, so they show only what the check itself changes.
        const auto tempBefore = UpdateFixture::tree(temp());
        const int downloads = archiveRequests();

        const Outcome out = check(false);
        // With a question there are two boxes, the question and then the error; without one there
        // is the error alone.
        QCOMPARE(out.asked.size(), asks ? 2 : 1);
        const DialogRequest& said = out.asked.last();
        QCOMPARE(said.title, title);
        QVERIFY2(said.text.contains(says), qPrintable(said.text));
        QCOMPARE(said.icon, QMessageBox::Critical);
        QVERIFY(out.program.isEmpty());
        QCOMPARE(UpdateFixture::tree(install), installed);
        QCOMPARE(UpdateFixture::tree(temp()), tempBefore);
        // A manifest that fails its checks is refused before any download.
        QCOMPARE(archiveRequests() - downloads, asks ? 1 : 0);
    }

    // An automatic check that refuses says nothing (it logs why).
    void silentRefusalSaysNothing()
    {
        QVERIFY(publish(release, "b"));
        // Key B with an automatic check: refused with no box at all.
        const Outcome out = check(true);
        QVERIFY(out.asked.isEmpty());
        QVERIFY(out.program.isEmpty());
    }

    void noUpdate_data()
    {
        // An empty manifest is never written, and init has already removed the folder, so the
        // server has nothing to serve.
        QTest::addColumn<QByteArray>("manifest"); // empty: nothing published
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QByteArray same = R"({"version":"203","silent":"false"})";
        // A numeric version is expected not to count as newer, even 204 against 203.
        const QByteArray number = R"({"version":204,"silent":"true"})";
        QTest::newRow("same version, asked for") << same << false << "Zorvane update"
                                                 << "You have the latest version";
        QTest::newRow("same version, automatic") << same << true << QString() << QString();
        QTest::newRow("version as a JSON number") << number << false << "Zorvane update"
                                                  << "You have the latest version";
        QTest::newRow("nothing published, asked for") << QByteArray() << false << "Zorvane update"
                                                      << "You have the latest version";
        QTest::newRow("nothing published, automatic")
            << QByteArray() << true << QString() << QString();
    }
    void noUpdate()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(bool, silent);
        QFETCH(QString, title);
        QFETCH(QString, text);
        if (!manifest.isEmpty())
            QVERIFY(UpdateFixture::writeFile(updatesDir() + "/update.json", manifest));
        const int downloads = archiveRequests();
        const Outcome out = check(silent);
        // An empty title means no box is expected.
        QCOMPARE(out.asked.size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty()) {
            QCOMPARE(out.asked.first().title, title);
            QVERIFY2(out.asked.first().text.startsWith(text), qPrintable(out.asked.first().text));
        }
        // In no row is the archive requested.
        QCOMPARE(archiveRequests(), downloads);
    }

    // Under the Russian interface: nothing published is the latest version;
    // a check that cannot reach the site says so in Russian, with the
    // technical detail after it.
    void failuresAreSaidInTheUsersLanguage()
    {
        QTranslator russian;
        // The translation is loaded from beside the test binary and removed again after both
        // checks.
        QVERIFY(russian.load(QCoreApplication::applicationDirPath() + "/languages/Russian.ru.qm"));
        QCoreApplication::installTranslator(&russian);
        const Outcome none = check(false);
        const QString site = AppSettings::text(Keys::siteUrl);
        // Port 1 on loopback has no listener, so the check fails with "Connection refused". The
        // original site URL is put back afterwards.
        AppSettings::setValue(Keys::siteUrl, QStringLiteral("http://127.0.0.1:1/"));
        const Outcome unreachable = check(false);
        AppSettings::setValue(Keys::siteUrl, site);
        QCoreApplication::removeTranslator(&russian);

        QCOMPARE(none.asked.size(), 1);
        QCOMPARE(none.asked.first().icon, QMessageBox::Information);
        QCOMPARE(none.asked.first().title, QString::fromUtf8("Обновление Zorvane"));
        QCOMPARE(none.asked.first().text, QString::fromUtf8("У вас последняя версия"));
        QCOMPARE(unreachable.asked.size(), 1);
        const DialogRequest& failed = unreachable.asked.first();
        QCOMPARE(failed.title, QString::fromUtf8("Ошибка обновления Zorvane"));
        QVERIFY2(failed.text.startsWith(QString::fromUtf8("Не удалось проверить обновления.")),
                 qPrintable(failed.text));
        // The technical detail stays untranslated, after a blank line.
        QVERIFY2(failed.text.endsWith(QStringLiteral("\n\nConnection refused")),
                 qPrintable(failed.text));
    }

    void declinedLeavesNothing()
    {
        QVERIFY(publish(release));
        const auto tempBefore = UpdateFixture::tree(temp());
        const int downloads = archiveRequests();
        // Answering No: no window, no download, and temp unchanged.
        const Outcome out = check(false, QMessageBox::No);
        QCOMPARE(out.asked.size(), 1);
        QVERIFY(!out.sawWindow);
        QVERIFY(out.program.isEmpty());
        QCOMPARE(archiveRequests(), downloads);
        QCOMPARE(UpdateFixture::tree(temp()), tempBefore);
    }

    void cancelDuringDownloadLeavesNothing()
    {
        QVERIFY(publish(release));
        const auto tempBefore = UpdateFixture::tree(temp());
        bool launched = false;
        // Answers Yes to every box, so the download starts.
        Dialogs::setResponder([](const DialogRequest&) { return int(QMessageBox::Yes); });
        QPointer<Updater> updater = new Updater(&network, false);
        updater->setInstallationDir(install);
        // The assignment sets the flag and also returns true as the launcher's result.
        updater->setLauncher([&](const QString&, const QStringList&) { return launched = true; });
        // Cancel is pressed as soon as the progress window shows, before
        // the download can end.
        ClickWhenShown clicker(QStringLiteral("cancelButton"));
        updater->installEventFilter(&clicker);
        updater->checkForUpdate();
        QVERIFY(TestEnv::waitFor([&] { return updater.isNull(); }, 10000));
        // Proves the cancel came before the check ended on its own.
        QVERIFY(clicker.clicked);
        Dialogs::setResponder(nullptr);
        QVERIFY(!launched);
        // Temp is unchanged, so the partial download was removed on cancel.
        QCOMPARE(UpdateFixture::tree(temp()), tempBefore);
    }

    void serviceChecksOnStartEveryTwelveHoursAndOnRequest()
    {
        // `dialogs.asked()` lists the boxes shown while it exists.
        DialogScript dialogs;
        UpdateService service(&network);
        QSignalSpy events(&service, &UpdateService::analyticsEvent);
        service.start();
        QVERIFY(service.timer()->isActive());
        // 43200000 ms is 12 × 60 × 60 × 1000, that is, twelve hours.
        QCOMPARE(service.timer()->interval(), 43200000);
        // Starting the service emits no analytics event.
        QVERIFY(events.isEmpty());
        service.checkUpdates();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().first().toString(), QString("ec=Actions&ea=manualCheckUpdates"));
        // Only the check asked for speaks: nothing is published, so the
        // installed version is the latest.
        QVERIFY(TestEnv::waitFor([&] { return !dialogs.asked().isEmpty(); }, 10000));
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked().first().title, QString("Zorvane update"));
        QCOMPARE(dialogs.asked().first().text, QString("You have the latest version"));
    }
};

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
