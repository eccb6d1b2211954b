// SPDX-License-Identifier: GPL-3.0-or-later
// Capture text as a user does it: the tray entry or Ctrl+Alt+Print opens
// the region overlay, a drag around text (and a QR code) on the desktop
// takes it, and the text read from it lands on the real clipboard, the
// code's text first; light text on a slide and on a dark editor theme is
// read as well as dark text; "zorvane text FILE" prints the same, and says
// which package to install when no language data is there.
#include "desktoppattern.h"
#include "e2escenario.h"
#include "testenv.h"
#include "textpictures.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString firstLine = QStringLiteral("Zorvane reads the text on this desktop");
const QString secondLine = QStringLiteral("and puts it on the clipboard.");
const QString link = QStringLiteral("https://example.org/zorvane");

// White desktop with the two lines at (200, 300) and the code to their right.
QImage desktop()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(
        200, 300, TextPictures::text({firstLine, secondLine}, 24, TextPictures::Background::Plain));
    painter.drawImage(1000, 280, TextPictures::qrCode(link.toUtf8(), 4));
    return image;
}

const QStringList slideLines{QStringLiteral("Quarterly review of the support queue"),
                             QStringLiteral("Most requests were answered within a day.")};
const QStringList editorLines{QStringLiteral("The build finished without any warnings"),
                              QStringLiteral("and every test passed on the first run.")};

// A slide (white on blue) above a pane of a dark editor theme, each as wide
// as a window.
QImage darkDesktop()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(200, 200,
                      TextPictures::text(slideLines, 20, TextPictures::Background::Slide, 1000));
    painter.drawImage(200, 420,
                      TextPictures::text(editorLines, 16, TextPictures::Background::Dark, 1000));
    return image;
}

bool holdsTheText(const QString& text)
{
    return text.startsWith(link + QLatin1Char('\n')) && text.contains(firstLine) &&
           text.contains(secondLine);
}

} // namespace

class CaptureText : public E2eScenario {
    Q_OBJECT

    void selectTheTextAndCode()
    {
        const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"));
        QVERIFY(!overlay.isNull());
        QVERIFY(s->waitForActive(overlay));
        s->drag(QPoint(180, 260), QPoint(1300, 560));
    }

private slots:
    // The tray menu's entry and the hotkey: the text and the code go to the
    // clipboard, and nothing but the tray is left (no editor opened).
    void fromTheDesktop_data()
    {
        QTest::addColumn<bool>("hotkey");
        QTest::newRow("tray menu") << false;
        QTest::newRow("hotkey") << true;
    }

    void fromTheDesktop()
    {
        QFETCH(bool, hotkey);
        QVERIFY(s->setClipboardText(QStringLiteral("before")));
        DesktopPattern::showOnRoot(desktop());
        if (hotkey)
            s->key(QStringLiteral("ctrl+alt+Print"));
        else
            QVERIFY(s->chooseFromTrayMenu({QStringLiteral("t")}));
        selectTheTextAndCode();
        const QString copied = s->waitForClipboardText(&holdsTheText, 60000);
        QVERIFY2(holdsTheText(copied), qPrintable(copied));
        QVERIFY(s->waitForWindowGone(QStringLiteral("SelectRegion")));
        QVERIFY(s->waitForOnlyTheTray());
    }

    void lightTextOnDarkGrounds()
    {
        QVERIFY(s->setClipboardText(QStringLiteral("before")));
        DesktopPattern::showOnRoot(darkDesktop());
        QVERIFY(s->chooseFromTrayMenu({QStringLiteral("t")}));
        const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"));
        QVERIFY(!overlay.isNull());
        QVERIFY(s->waitForActive(overlay));
        s->drag(QPoint(190, 190), QPoint(1210, 560));
        const QString expected = (slideLines + editorLines).join(QLatin1Char(' '));
        const QString copied = s->waitForClipboardText(
            [](const QString& text) { return text != QLatin1String("before"); }, 60000);
        const double accuracy = TextPictures::characterAccuracy(expected, copied);
        QVERIFY2(accuracy >= 0.9,
                 qPrintable(QStringLiteral("%1 % read as: %2").arg(accuracy * 100).arg(copied)));
    }

    void fromTheCommandLine()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("desktop.png"));
        QVERIFY(desktop().copy(180, 260, 1120, 300).save(file));
        int status = -1;
        const QString printed = E2eSession::run(TestEnv::binDir() + QStringLiteral("/zorvane"),
                                                {QStringLiteral("text"), file}, &status, 60000);
        QCOMPARE(status, 0);
        QVERIFY2(holdsTheText(printed), qPrintable(printed));

        // No language data: exit status 2 and the package to install.
        QProcess reader;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TESSDATA_PREFIX"), dir.path());
        reader.setProcessEnvironment(env);
        reader.start(TestEnv::binDir() + QStringLiteral("/zorvane"),
                     {QStringLiteral("text"), QStringLiteral("-")});
        QVERIFY(reader.waitForStarted());
        QFile png(file);
        QVERIFY(png.open(QIODevice::ReadOnly));
        reader.write(png.readAll());
        reader.closeWriteChannel();
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitCode(), 2);
        const QString error = QString::fromUtf8(reader.readAllStandardError());
        QVERIFY2(error.contains(QStringLiteral("tesseract-ocr-eng")), qPrintable(error));
        // The code needs no language data: it is still printed.
        QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()), link + QLatin1Char('\n'));
    }
};

QTEST_MAIN(CaptureText)
#include "tst_e2e_capture_text.moc"
