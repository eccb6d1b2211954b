// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's recovery copy below the window: a write never shows half a
// file and stays the owner's whatever the umask; a burst of changes is one
// write and a quiet editor writes nothing; the copy leaves with the picture;
// a kept copy comes back editable with nothing to undo, a damaged one is
// told once and moved aside.
#include "editor/editordocument.h"
#include "editor/editorrecovery.h"
#include "editor/projectfile.h"
#include "editor/recoverywriter.h"
#include "editor/screenshot.h"
#include "testenv.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr int delayMs = 100;

unsigned mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

QPixmap picture()
{
    QImage image(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
    return QPixmap::fromImage(image);
}

void addLine(EditorDocument* doc, int i)
{
    DrawObject r;
    r.kind = r.KindLine;
    r.size = 3;
    r.color = Qt::red;
    r.x1 = 10 + i;
    r.y1 = 10;
    r.x2 = 100;
    r.y2 = 50 + i;
    r.normalize(320, 200);
    r.imageIndex = doc->currentImageIndex();
    doc->objects.append(r);
    doc->pushHistory();
}

QStringList kept(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.zorvane"), QStringLiteral("*.part")},
                                  QDir::Files);
}

int annotations(const QString& path)
{
    ProjectFile::Content content;
    if (ProjectFile::read(path, &content, nullptr) != ProjectFile::Failure::None)
        return -1;
    return content.annotations.size();
}

} // namespace

class TestEditorRecovery : public QObject {
    Q_OBJECT
private slots:
    void writeIsWholeOrNothingAndPrivate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.zorvane"));
        const mode_t before = ::umask(0);
        QList<QByteArray> versions;
        for (char c : {'a', 'b', 'c', 'd', 'e', 'f'})
            versions << QByteArray(3 * 1024 * 1024 + c, c);
        QString error;
        QVERIFY(RecoveryWriter::writeAtomically(path, versions.first(), &error));

        // A reader all the while sees one whole version or another.
        std::atomic<bool> stop{false};
        std::atomic<int> torn{0}, reads{0};
        std::thread reader([&] {
            while (!stop) {
                QFile f(path);
                if (!f.open(QIODevice::ReadOnly)) {
                    ++torn;
                    continue;
                }
                if (!versions.contains(f.readAll()))
                    ++torn;
                ++reads;
            }
        });
        RecoveryWriter writer;
        for (int round = 0; round < 4; ++round)
            for (const QByteArray& v : versions)
                writer.write(path, [v] { return v; });
        writer.waitForDone();
        stop = true;
        reader.join();
        ::umask(before);

        QCOMPARE(torn.load(), 0);
        QVERIFY(reads > 0);
        QCOMPARE(writer.writesDone(), 4 * versions.size());
        QCOMPARE(mode(path), 0600u);
        QCOMPARE(kept(dir.path()), QStringList{QStringLiteral("kept.zorvane")});
    }

    void burstIsOneWriteAndQuietIsNone()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Zorvane/recovery"));
        Screenshot editor;
        EditorRecovery recovery(nullptr, folder);
        recovery.setDelay(delayMs);
        recovery.attach(&editor);
        RecoveryWriter* writer = recovery.writer();

        // An untouched capture is kept, privately.
        editor.showCapture(picture());
        QVERIFY(TestEnv::waitFor([&] { return writer->writesDone() == 1; }));
        QCOMPARE(mode(folder), 0700u);
        const QStringList files = kept(folder);
        QCOMPARE(files.size(), 1);
        const QString path = folder + QLatin1Char('/') + files.first();
        QCOMPARE(mode(path), 0600u);
        QCOMPARE(annotations(path), 0);

        // Twenty changes at once: one more write, holding all of them.
        for (int i = 0; i < 20; ++i)
            addLine(editor.document(), i);
        QVERIFY(TestEnv::waitFor([&] { return writer->writesDone() == 2; }));
        QCOMPARE(annotations(path), 20);
        // Undo is a change too.
        editor.document()->undo();
        QVERIFY(
            TestEnv::waitFor([&] { return annotations(path) == 19 && writer->pending() == 0; }));
        const int written = writer->writesDone();

        // Nothing changes: nothing is written (ten times the delay).
        QTest::qWait(10 * delayMs);
        QCOMPARE(writer->writesDone(), written);
        QCOMPARE(kept(folder).size(), 1);

        // Copied: the file goes at once, and nothing brings it back.
        QVERIFY(QMetaObject::invokeMethod(&editor, "toClipBoardCopy"));
        writer->waitForDone();
        QVERIFY(kept(folder).isEmpty());
        QTest::qWait(3 * delayMs);
        QVERIFY(kept(folder).isEmpty());
        // A change after the copy is at stake again.
        addLine(editor.document(), 30);
        QVERIFY(TestEnv::waitFor([&] { return kept(folder).size() == 1; }));
        // An emptied editor keeps nothing.
        editor.resetDocument();
        QVERIFY(TestEnv::waitFor([&] { return kept(folder).isEmpty(); }));
    }

    void keptPictureComesBackAndDamagedIsToldOnce()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        QString crashed;
        QByteArray left;
        {
            Screenshot editor;
            EditorRecovery recovery(nullptr, folder);
            recovery.setDelay(delayMs);
            recovery.attach(&editor);
            editor.showCapture(picture());
            for (int i = 0; i < 3; ++i)
                addLine(editor.document(), i);
            QVERIFY(TestEnv::waitFor([&] {
                const QStringList files = kept(folder);
                return files.size() == 1 && annotations(folder + '/' + files.first()) == 3;
            }));
            // A crash leaves the file as it is.
            recovery.writer()->waitForDone();
            crashed = folder + QLatin1Char('/') + kept(folder).first();
            QFile file(crashed);
            QVERIFY(file.open(QIODevice::ReadOnly));
            left = file.readAll();
        }
        // An orderly end without quitting leaves nothing behind.
        QVERIFY2(kept(folder).isEmpty(), qPrintable(kept(folder).join(' ') + ' ' + crashed));
        QString error;
        QVERIFY(RecoveryWriter::writeAtomically(crashed, left, &error));
        QFile damaged(folder + QStringLiteral("/editor-0-1.zorvane"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a project");
        damaged.close();

        Screenshot editor;
        EditorRecovery recovery(nullptr, folder);
        recovery.setDelay(delayMs);
        connect(&recovery, &EditorRecovery::editorNeeded, &recovery,
                [&] { recovery.attach(&editor); });
        QSignalSpy notices(&recovery, &EditorRecovery::notice);
        recovery.recoverLeftovers();
        QCOMPARE(notices.size(), 2);
        QVERIFY(QFile::exists(folder + QStringLiteral("/damaged/editor-0-1.zorvane")));
        QCOMPARE(editor.document()->objects.size(), 4); // the image marker and three lines
        QCOMPARE(editor.document()->screenImage.toImage(), picture().toImage());
        QVERIFY(!editor.document()->canUndo());
        QVERIFY(editor.hasUnexportedWork());
        QVERIFY(editor.holdsUnleftPicture());
        // Told once: a second look finds the damaged file gone.
        recovery.recoverLeftovers();
        QCOMPARE(notices.size(), 2);
    }
};

QTEST_MAIN(TestEditorRecovery)
#include "tst_editorrecovery.moc"
