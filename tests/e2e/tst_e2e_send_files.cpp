// SPDX-License-Identifier: GPL-3.0-or-later
// "&Send any file" twice: the second upload box stands above the first,
// each link reaches the clipboard in turn and the server hands both files
// back byte for byte.
#include "e2escenario.h"
#include "testenv.h"

#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

class SendFiles : public E2eScenario {
    Q_OBJECT

    static QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = QDir::homePath() + QStringLiteral("/files/") + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return QString();
        return path;
    }

    // Tray menu "&Send any file" ("S" also names "&Settings", so it only
    // selects; Return triggers), then the path typed into the file dialog.
    bool sendFile(const QString& path)
    {
        if (!s->chooseFromTrayMenu({QStringLiteral("s"), QStringLiteral("Return")}))
            return false;
        const AppWindow dialog = s->waitForWindow(QStringLiteral("Open File"));
        if (dialog.isNull() || !s->waitForActive(dialog))
            return false;
        s->type(path);
        s->key(QStringLiteral("Return"));
        return s->waitForWindowGone(dialog);
    }

private slots:
    void twoFilesTwoStackedBoxesTwoLinks()
    {
        QByteArray binary(3 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator(8).fillRange(reinterpret_cast<quint32*>(binary.data()), binary.size() / 4);
        const QByteArray text = "Zorvane\nsecond file, with a name that needs encoding\n";
        const QString first = writeFile(QStringLiteral("archive.bin"), binary);
        const QString second = writeFile(QStringLiteral("notes and more.txt"), text);
        QVERIFY(!first.isEmpty() && !second.isEmpty());

        const QString links = s->serverUrl().toString() + QStringLiteral("f/");
        const QRect bottomBox(1920 - 320, 1080 - 120, 299, 71);

        QVERIFY(sendFile(first));
        const AppWindow box1 = s->waitForWindow(QStringLiteral("Form"));
        QVERIFY(!box1.isNull());
        QCOMPARE(box1.geometry, bottomBox);
        const QString link1 =
            s->waitForClipboardText([&](const QString& t) { return t.startsWith(links); });
        QVERIFY2(!link1.isEmpty(), qPrintable(s->clipboardText()));

        // The first box is still fading out: the second one stacks above it.
        QVERIFY(sendFile(second));
        const AppWindow box2 = s->waitForWindow(
            [&](const AppWindow& w) { return w.name == QLatin1String("Form") && w.id != box1.id; });
        QVERIFY(!box2.isNull());
        QCOMPARE(box2.geometry, bottomBox.translated(0, -120));
        const QString link2 = s->waitForClipboardText(
            [&](const QString& t) { return t.startsWith(links) && t != link1; });
        QVERIFY2(!link2.isEmpty(), qPrintable(s->clipboardText()));

        // The server took two uploads under the files' own names (its log
        // line may follow the reply by a moment).
        const QStringList names{"archive.bin", "notes and more.txt"};
        QStringList uploaded;
        TestEnv::waitFor([&] {
            uploaded.clear();
            for (const QJsonObject& entry : s->requestLog())
                if (entry.value("path").toString() == QLatin1String("/api/upload.php") &&
                    entry.value("status").toInt() == 200)
                    uploaded << entry.value("file").toObject().value("name").toString();
            return uploaded == names;
        });
        QCOMPARE(uploaded, names);

        int status = 0;
        QCOMPARE(s->fetch(QUrl(link1), &status), binary);
        QCOMPARE(status, 200);
        QCOMPARE(s->fetch(QUrl(link2), &status), text);
        QCOMPARE(status, 200);

        // Both boxes fade away by themselves.
        QVERIFY(s->waitForWindowGone(box1));
        QVERIFY(s->waitForWindowGone(box2));
    }
};

QTEST_MAIN(SendFiles)
#include "tst_e2e_send_files.moc"
