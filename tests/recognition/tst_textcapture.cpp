// SPDX-License-Identifier: GPL-3.0-or-later
// Capture text once the picture is there, on a real display: the reading
// runs beside the event loop with a progress window, can be cancelled
// (button or Escape), puts the codes (QR and bar codes) and text on the
// clipboard, says so, and opens a code's web address when the notification
// is clicked.
#include "core/appsettings.h"
#include "editor/screenshot.h"
#include "recognition/recognitionprogress.h"
#include "recognition/textcapture.h"
#include "recognition/textrecognizer.h"
#include "settings/textlanguagesbox.h"
#include "testenv.h"
#include "textpictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A page of English text big enough that its reading takes a while.
QImage page()
{
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("Line %1 of a long page of text that takes a while to read.")
                     .arg(i + 1);
    return TextPictures::text(lines, 16, TextPictures::Background::Busy, 1400);
}

} // namespace

class TextCaptureTest : public QObject {
    Q_OBJECT

    QTemporaryDir bin;

private slots:
    void initTestCase()
    {
        AppSettings::setValue(Keys::textLanguages, QStringLiteral("eng"));
        // The browser: a stand-in that writes down what it was asked to open.
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened\"\n");
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + qgetenv("PATH"));
    }

    void textAndCodeGoToTheClipboard()
    {
        const QImage words = TextPictures::text({QStringLiteral("Meeting notes for Friday")}, 18,
                                                TextPictures::Background::Plain);
        const QImage code = TextPictures::qrCode("https://example.org/notes", 3);
        QImage picture(words.width() + code.width(), code.height(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, 0, words);
        painter.drawImage(words.width(), 0, code);
        painter.end();

        TextCapture capture;
        QSignalSpy done(&capture, &TextCapture::finished);
        QSignalSpy notices(&capture, &TextCapture::notification);
        capture.readPicture(QPixmap::fromImage(picture));
        QVERIFY(capture.recognizer()->isRunning());
        QVERIFY(done.wait(30000));
        const QString copied = done.first().first().toString();
        QVERIFY2(copied.startsWith(QStringLiteral("https://example.org/notes\n")),
                 qPrintable(copied));
        QVERIFY2(copied.contains(QStringLiteral("Meeting notes for Friday")), qPrintable(copied));
        QVERIFY(TestEnv::waitFor(
            [&] { return QApplication::clipboard()->text(QClipboard::Clipboard) == copied; }));
        QCOMPARE(notices.size(), 1);
        const QString notice = notices.first().first().toString();
        QVERIFY2(
            notice.startsWith(QStringLiteral("Text copied: https://example.org/notes Meeting")),
            qPrintable(notice));
        QVERIFY(notice.contains(QStringLiteral("Click here to open https://example.org/notes")));

        // A click on the notification opens the address, once.
        QCOMPARE(capture.offeredLink(), QUrl(QStringLiteral("https://example.org/notes")));
        capture.openOfferedLink();
        QFile opened(bin.filePath(QStringLiteral("opened")));
        QVERIFY(TestEnv::waitFor([&] { return opened.exists() && opened.size() > 0; }, 10000));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), QByteArray("https://example.org/notes\n"));
        QVERIFY(!capture.offeredLink().isValid());
    }

    // The editor's Copy text: Ctrl+Shift+C reads the picture as it is shown,
    // annotations and all, as the program wires it.
    void editorCopiesItsText()
    {
        Screenshot editor;
        TextCapture capture;
        connect(&editor, &Screenshot::copyTextRequested, &capture, &TextCapture::readPicture);
        QSignalSpy done(&capture, &TextCapture::finished);
        editor.openPicture(QPixmap::fromImage(TextPictures::text(
            {QStringLiteral("Invoice number 4471")}, 20, TextPictures::Background::Plain)));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.activateWindow();
        QVERIFY(TestEnv::waitFor([&] { return editor.isActiveWindow(); }));
        QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(done.wait(30000));
        QVERIFY2(done.first().first().toString().contains(QStringLiteral("Invoice number 4471")),
                 qPrintable(done.first().first().toString()));
        // The Copy button's context menu offers the same.
        QVERIFY(editor.findChild<QPushButton*>(QStringLiteral("bt_copy"))->contextMenuPolicy() ==
                Qt::CustomContextMenu);
    }

    void nothingFoundIsSaid()
    {
        QImage blank(300, 120, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        TextCapture capture;
        QSignalSpy notices(&capture, &TextCapture::notification);
        QSignalSpy done(&capture, &TextCapture::finished);
        capture.readPicture(QPixmap::fromImage(blank));
        QVERIFY(done.wait(30000));
        QCOMPARE(done.first().first().toString(), QString());
        QCOMPARE(notices.first().first().toString(),
                 QStringLiteral("No text was found in the picture."));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    // A product's bar code (EAN-13) is read like a QR code: its digits first.
    void barCodeIsRead()
    {
        const QImage code = TextPictures::ean13("400638133393");
        QVERIFY(!code.isNull());
        TextCapture capture;
        QSignalSpy done(&capture, &TextCapture::finished);
        capture.readPicture(QPixmap::fromImage(code));
        QVERIFY(done.wait(30000));
        const QString copied = done.first().first().toString();
        QVERIFY2(copied.startsWith(QStringLiteral("4006381333931")), qPrintable(copied));
        // Digits are no address to open.
        QVERIFY(!capture.offeredLink().isValid());
    }

    void progressWindowCancels_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Escape") << true;
    }

    void progressWindowCancels()
    {
        QFETCH(bool, escape);
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        TextCapture capture;
        QSignalSpy done(&capture, &TextCapture::finished);
        QSignalSpy progress(capture.recognizer(), &TextRecognizer::progress);
        QElapsedTimer clock;
        clock.start();
        capture.readPicture(QPixmap::fromImage(page()));
        RecognitionProgress* window = capture.progressWindow();
        QVERIFY(TestEnv::waitFor([&] { return window->isVisible(); }, 10000));
        // The reading is under way and says so (a loaded or sanitized build
        // may take long to get further).
        QVERIFY(TestEnv::waitFor([&] { return !progress.isEmpty(); }, 60000));
        QVERIFY(done.isEmpty());
        if (escape) {
            window->activateWindow();
            QVERIFY(TestEnv::waitFor([&] { return window->isActiveWindow(); }));
            QTest::keyClick(window, Qt::Key_Escape);
        } else {
            QTest::mouseClick(
                window->findChild<QPushButton*>(QStringLiteral("bt_cancel_recognition")),
                Qt::LeftButton);
        }
        // The window goes at once; the reading itself stops at the engine's
        // next look at the cancel flag, which in layout analysis can be
        // seconds away on a loaded, sanitized run.
        QVERIFY(!window->isVisible());
        QVERIFY(done.count() == 1 || done.wait(60000));
        QCOMPARE(done.first().first().toString(), QString());
        QVERIFY(!window->isVisible());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void cancelStopsTheWorkEarly()
    {
        // The same page read to its end, then cancelled at once: the
        // cancelled reading ends long before a whole one would.
        TextRecognizer reader;
        QSignalSpy finished(&reader, &TextRecognizer::finished);
        QElapsedTimer whole;
        whole.start();
        reader.recognize(page(), {QStringLiteral("eng")});
        QVERIFY(finished.wait(240000));
        const qint64 wholeMs = whole.elapsed();
        const RecognitionResult full = finished.first().first().value<RecognitionResult>();
        QVERIFY(!full.cancelled);
        QVERIFY(full.text.contains(QStringLiteral("Line 40")));

        QSignalSpy progress(&reader, &TextRecognizer::progress);
        QElapsedTimer cancelled;
        cancelled.start();
        reader.recognize(page(), {QStringLiteral("eng")});
        QVERIFY(TestEnv::waitFor([&] { return !progress.isEmpty(); }, 60000));
        reader.cancel();
        QVERIFY(finished.wait(10000));
        const RecognitionResult result = finished.last().first().value<RecognitionResult>();
        QVERIFY(result.cancelled);
        QVERIFY(result.text.isEmpty());
        QVERIFY2(cancelled.elapsed() < wholeMs,
                 qPrintable(QStringLiteral("%1 ms cancelled, %2 ms whole")
                                .arg(cancelled.elapsed())
                                .arg(wholeMs)));
    }

    void languageChoiceInSettings()
    {
        // Nothing stored: the interface language plus English.
        AppSettings::setValue(Keys::textLanguages, QString());
        AppSettings::setValue(Keys::language, QStringLiteral("ru"));
        TextLanguagesBox box;
        const auto check = [&box](const char* code) {
            return box.findChild<QCheckBox*>(QStringLiteral("text_language_") + code);
        };
        QVERIFY(check("eng") && check("rus") && check("deu"));
        QVERIFY(check("rus")->isChecked());
        QVERIFY(check("eng")->isChecked());
        QVERIFY(!check("deu")->isChecked());
        QCOMPARE(check("deu")->text(), QStringLiteral("German"));
        check("deu")->click();
        QCOMPARE(AppSettings::text(Keys::textLanguages), QStringLiteral("deu+eng+rus"));
        check("rus")->click();
        check("eng")->click();
        QCOMPARE(AppSettings::text(Keys::textLanguages), QStringLiteral("deu"));
        // The last one stays: text is always read in some language.
        check("deu")->click();
        QVERIFY(check("deu")->isChecked());
        QCOMPARE(AppSettings::text(Keys::textLanguages), QStringLiteral("deu"));
        AppSettings::setValue(Keys::textLanguages, QStringLiteral("eng"));
        AppSettings::setValue(Keys::language, QStringLiteral("en"));
    }

    void missingLanguageDataIsSaid()
    {
        QTemporaryDir empty;
        qputenv("TESSDATA_PREFIX", QFile::encodeName(empty.path()));
        TextCapture capture;
        QSignalSpy notices(&capture, &TextCapture::notification);
        QSignalSpy done(&capture, &TextCapture::finished);
        capture.readPicture(QPixmap::fromImage(
            TextPictures::text({QStringLiteral("Hello")}, 20, TextPictures::Background::Plain)));
        QVERIFY(done.wait(10000));
        qunsetenv("TESSDATA_PREFIX");
        QVERIFY2(notices.first().first().toString().contains(QStringLiteral("tesseract-ocr-eng")),
                 qPrintable(notices.first().first().toString()));
    }
};

QTEST_MAIN(TextCaptureTest)
#include "tst_textcapture.moc"
