// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the program shows has its English, Russian and German
// translation: lupdate lists the texts of the sources as they are now, and
// each one must be in every language file, translated and finished (with
// plural forms where it counts), once. A text changed in the code but not
// in the files falls back to English at run time; this says which.
#include "testenv.h"

#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Message {
    QString translation;
    QStringList forms;
    QString type; // "unfinished", "vanished", "obsolete" or empty
    bool numerus = false;
};

// The messages of a .ts file by context and source; repeated ones listed in
// repeats.
QHash<QPair<QString, QString>, Message> read(const QString& path, QStringList* repeats = nullptr)
{
    QHash<QPair<QString, QString>, Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context, source;
    Message message;
    while (!xml.atEnd()) {
        if (!xml.readNext() || !xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
                const QPair<QString, QString> key(context, source);
                if (messages.contains(key) && repeats)
                    *repeats << context + QStringLiteral(": ") + source.left(60);
                messages.insert(key, message);
            }
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            message = Message();
            message.numerus =
                xml.attributes().value(QStringLiteral("numerus")) == QLatin1String("yes");
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.type = xml.attributes().value(QStringLiteral("type")).toString();
            if (!message.numerus)
                message.translation = xml.readElementText();
        } else if (xml.name() == QLatin1String("numerusform")) {
            message.forms << xml.readElementText();
        }
    }
    return messages;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
    QHash<QPair<QString, QString>, Message> code;

private slots:
    void initTestCase()
    {
        const QString lupdate = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
        QVERIFY2(!lupdate.isEmpty(), "lupdate (qttools5-dev-tools) is needed");
        const QString listed = TestEnv::root() + QStringLiteral("/code.ts");
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(lupdate,
                  {QStringLiteral("-silent"), QStringLiteral("-recursive"),
                   TestEnv::sourceDir() + QStringLiteral("/src"),
                   TestEnv::sourceDir() + QStringLiteral("/forms"), QStringLiteral("-ts"), listed});
        QVERIFY(run.waitForFinished(120000));
        QCOMPARE(run.exitCode(), 0);
        code = read(listed);
        // The program has some hundreds of texts: a few would mean lupdate
        // read nothing.
        QVERIFY2(code.size() > 300, qPrintable(QString::number(code.size())));
    }

    void everyTextIsTranslatedOnce_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << QStringLiteral("English.en.ts");
        QTest::newRow("Russian") << QStringLiteral("Russian.ru.ts");
        QTest::newRow("German") << QStringLiteral("Deutsch.de.ts");
    }

    void everyTextIsTranslatedOnce()
    {
        QFETCH(QString, file);
        QStringList repeats;
        const auto kept =
            read(TestEnv::sourceDir() + QStringLiteral("/languages/") + file, &repeats);
        QVERIFY(!kept.isEmpty());
        QStringList missing, unfinished;
        for (auto it = code.cbegin(); it != code.cend(); ++it) {
            const QString name = it.key().first + QStringLiteral(": ") + it.key().second.left(60);
            const auto found = kept.constFind(it.key());
            if (found == kept.cend()) {
                missing << name;
                continue;
            }
            const Message& m = *found;
            const bool empty = it.value().numerus ? m.forms.isEmpty() || m.forms.contains(QString())
                                                  : m.translation.trimmed().isEmpty();
            if (!m.type.isEmpty() || empty)
                unfinished << name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in %1:\n  ").arg(file) +
                                               missing.join(QStringLiteral("\n  "))));
        QVERIFY2(unfinished.isEmpty(),
                 qPrintable(QStringLiteral("untranslated in %1:\n  ").arg(file) +
                            unfinished.join(QStringLiteral("\n  "))));
        QVERIFY2(repeats.isEmpty(),
                 qPrintable(QStringLiteral("more than once in %1:\n  ").arg(file) +
                            repeats.join(QStringLiteral("\n  "))));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
