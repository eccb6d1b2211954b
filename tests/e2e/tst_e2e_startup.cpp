// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the program: the language stored in the settings is the one of
// the first window and of the tray menu, and the arguments the updater
// restarts it with show their messages.
#include "e2esession.h"
#include "testenv.h"

#include <QtTest>
#include <memory>

class Startup : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<E2eSession> s;

    bool start(const QString& languageFile, const QString& language, const QStringList& args = {})
    {
        s->writeSettings({{"language_file", languageFile}, {"language", language}});
        return s->startApp(args);
    }

private slots:
    void init() { s = std::make_unique<E2eSession>(); }
    void cleanup()
    {
        if (QTest::currentTestFailed())
            s->saveArtifacts();
        s.reset();
    }

    void updateResultIsTheFirstWindow_data()
    {
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("title");
        QTest::newRow("completed") << "English.en.qm"
                                   << "update_completed"
                                   << "Zorvane update completed";
        QTest::newRow("failed") << "English.en.qm"
                                << "update_failed"
                                << "Zorvane update error!";
        QTest::newRow("completed, Russian") << "Russian.ru.qm"
                                            << "update_completed"
                                            << "Обновление Zorvane завершено";
        QTest::newRow("failed, Russian") << "Russian.ru.qm"
                                         << "update_failed"
                                         << "Ошибка обновления Zorvane!";
    }
    void updateResultIsTheFirstWindow()
    {
        QFETCH(QString, languageFile);
        QFETCH(QString, arg);
        QFETCH(QString, title);
        QVERIFY(start(languageFile, languageFile.section('.', 1, 1), {arg}));
        const AppWindow box = s->waitForWindow(title);
        QVERIFY(!box.isNull());
        QVERIFY(s->waitForActive(box));
        // Escape answers OK, or No to the download question.
        s->key(QStringLiteral("Escape"));
        QVERIFY(s->waitForWindowGone(box));
        QCOMPARE(s->app().state(), QProcess::Running);
    }

    void updateArgumentsWithMoreShowNothing()
    {
        QVERIFY(start("English.en.qm", "en", {"update_completed", "x"}));
        // The tray icon is up, so the start-up is over: no box came.
        for (const AppWindow& w : s->visibleWindows())
            QVERIFY2(!w.name.startsWith("Zorvane update"), qPrintable(w.name));
    }

    void trayMenuInTheStoredLanguage()
    {
        QVERIFY(start("Russian.ru.qm", "ru"));
        // "Открыть &изображение" answers its Cyrillic accelerator, which the
        // English menu has not; the file dialog it opens is Russian too.
        QVERIFY(s->chooseFromTrayMenu({QStringLiteral("Cyrillic_i")}));
        const AppWindow dialog = s->waitForWindow(QStringLiteral("Открыть изображение"));
        QVERIFY(!dialog.isNull());
        s->key(QStringLiteral("Escape"));
        QVERIFY(s->waitForWindowGone(dialog));
    }
};

QTEST_MAIN(Startup)
#include "tst_e2e_startup.moc"
