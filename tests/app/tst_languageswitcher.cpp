// SPDX-License-Identifier: GPL-3.0-or-later
// Changing the interface language while running, with real translation
// files made by lrelease: a text the new language lacks is shown in the
// language the program started in, and a file that cannot be read changes
// nothing (the language in use and its setting stay, and the user is told).
#include "app/languageswitcher.h"
#include "core/appsettings.h"
#include "testenv.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString probe(const char* text)
{
    return QCoreApplication::translate("Probe", text);
}

} // namespace

class TestLanguageSwitcher : public QObject {
    Q_OBJECT
    QTemporaryDir folder;

    // name.code.qm holding the given source -> translation pairs.
    bool makeLanguage(const QString& file, const QList<QPair<QString, QString>>& texts)
    {
        QString ts = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                    "<!DOCTYPE TS>\n<TS version=\"2.1\">\n<context>\n"
                                    "<name>Probe</name>\n");
        for (const auto& [source, translation] : texts)
            ts += QStringLiteral("<message><source>%1</source><translation>%2</translation>"
                                 "</message>\n")
                      .arg(source, translation);
        ts += QStringLiteral("</context>\n</TS>\n");
        const QString tsPath = folder.filePath(file + QStringLiteral(".ts"));
        QFile out(tsPath);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        out.write(ts.toUtf8());
        out.close();
        QProcess lrelease;
        lrelease.start(QStandardPaths::findExecutable(QStringLiteral("lrelease")),
                       {QStringLiteral("-silent"), tsPath, QStringLiteral("-qm"),
                        folder.filePath(file)});
        return lrelease.waitForFinished(30000) && lrelease.exitCode() == 0 &&
               QFile::exists(folder.filePath(file));
    }

    static void choose(const QString& file, const QString& code)
    {
        AppSettings::setValue(Keys::languageFile, file);
        AppSettings::setValue(Keys::language, code);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("lrelease")).isEmpty(),
                 "lrelease (qttools5-dev-tools) is needed");
        QVERIFY(makeLanguage(QStringLiteral("Russian.ru.qm"),
                             {{"Hello", QString::fromUtf8("Привет")},
                              {"Goodbye", QString::fromUtf8("Пока")}}));
        // A newer language that lacks a text.
        QVERIFY(makeLanguage(QStringLiteral("Deutsch.de.qm"), {{"Hello", "Hallo"}}));
        QFile broken(folder.filePath(QStringLiteral("Broken.xx.qm")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a translation file at all");
    }

    void missingTextsFallBackToTheStartUpLanguage()
    {
        choose(QStringLiteral("Russian.ru.qm"), QStringLiteral("ru"));
        LanguageSwitcher language(nullptr, folder.path());
        QVERIFY(language.install());
        QCOMPARE(probe("Goodbye"), QString::fromUtf8("Пока"));

        choose(QStringLiteral("Deutsch.de.qm"), QStringLiteral("de"));
        language.changeLang();
        QCOMPARE(probe("Hello"), QStringLiteral("Hallo"));
        // Not in the German file: the start-up language, not the source text.
        QCOMPARE(probe("Goodbye"), QString::fromUtf8("Пока"));

        // Back to the start-up language.
        choose(QStringLiteral("Russian.ru.qm"), QStringLiteral("ru"));
        language.changeLang();
        QCOMPARE(probe("Hello"), QString::fromUtf8("Привет"));
    }

    void anUnreadableFileKeepsTheLanguageInUse()
    {
        const QString files[] = {QStringLiteral("Broken.xx.qm"), QStringLiteral("Gone.yy.qm")};
        for (const QString& file : files) {
            choose(QStringLiteral("Russian.ru.qm"), QStringLiteral("ru"));
            LanguageSwitcher language(nullptr, folder.path());
            QVERIFY(language.install());
            choose(QStringLiteral("Deutsch.de.qm"), QStringLiteral("de"));
            language.changeLang();
            QCOMPARE(probe("Hello"), QStringLiteral("Hallo"));

            DialogScript script;
            QSignalSpy refused(&language, &LanguageSwitcher::languageRefused);
            QSignalSpy events(&language, &LanguageSwitcher::analyticsEvent);
            choose(file, QStringLiteral("xx"));
            language.changeLang();
            QCOMPARE(refused.count(), 1);
            QCOMPARE(events.count(), 0);
            QCOMPARE(probe("Hello"), QStringLiteral("Hallo"));
            QCOMPARE(probe("Goodbye"), QString::fromUtf8("Пока"));
            // The setting names the language in use again, so the next start
            // comes up in it too.
            QCOMPARE(AppSettings::text(Keys::languageFile), QStringLiteral("Deutsch.de.qm"));
            QCOMPARE(AppSettings::text(Keys::language), QStringLiteral("de"));
            QCOMPARE(script.asked().size(), 1);
            QVERIFY2(script.asked().at(0).text.contains(file), qPrintable(script.asked().at(0).text));
        }
    }
};

QTEST_MAIN(TestLanguageSwitcher)
#include "tst_languageswitcher.moc"
