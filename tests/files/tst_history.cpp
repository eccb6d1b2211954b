// SPDX-License-Identifier: GPL-3.0-or-later
// The capture history as a user meets it, on its own X display against a
// real zorvane-cloud on loopback: each way a picture leaves the editor keeps
// it, the history is trimmed to its size, and the History window's buttons
// (clicked with the real pointer) copy to the X clipboard, save, pin, open in
// the editor, upload, delete and open the folder.
#include "app/appcomposition.h"
#include "app/trayicon.h"
#include "appcloud.h"
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "cloudserverprocess.h"
#include "core/appsettings.h"
#include "core/capturehistory.h"
#include "core/historywriter.h"
#include "editor/editordocument.h"
#include "editor/pinwindow.h"
#include "editor/screenshot.h"
#include "fakebrowser.h"
#include "files/historywindow.h"
#include "testenv.h"
#include "testrecords.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

namespace {

QPixmap picture(const QColor& fill, int w = 240, int h = 160)
{
    QPixmap shot(w, h);
    shot.fill(fill);
    QPainter p(&shot);
    p.fillRect(10, 10, 40, 30, Qt::black);
    return shot;
}

void drawLine(EditorDocument* doc)
{
    DrawObject r = TestRecords::line(20, 100, 200, 100, Qt::red, 9);
    doc->truncateRedo();
    r.imageIndex = doc->currentImageIndex();
    doc->objects.append(r);
    doc->recordState();
}

// A press and release of the real pointer in the middle of widget.
void click(QWidget* widget)
{
    QVERIFY(widget);
    // Cards built anew are placed once the layout's pending request is handled.
    QVERIFY(TestEnv::waitFor([&] { return widget->isVisible() && widget->width() > 0; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    QProcess::execute(QStringLiteral("xdotool"),
                      {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    QTest::qWait(50);
    QProcess::execute(QStringLiteral("xdotool"), {"click", "1"});
}

QPushButton* cardButton(HistoryWindow* window, const QString& id, const char* name)
{
    QFrame* card = window->card(id);
    return card ? card->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT
private:
    CloudServerProcess server;

    void clearHistory() { QDir(CaptureHistory::folder()).removeRecursively(); }

private slots:
    void initTestCase()
    {
        AppCloud::prepareProgram();
        QVERIFY2(AppCloud::start(server), qPrintable(server.error()));
        AppSettings::setValue(Keys::askBeforeUpload, false);
    }

    void init() { clearHistory(); }

    void eachWayOutKeepsThePicture()
    {
        AppComposition app;
        Screenshot& editor = *app.editor();
        DialogScript script;

        // Copied, then saved: one picture, one record that went both ways.
        editor.showCapture(picture(Qt::white));
        drawLine(editor.document());
        QVERIFY(QMetaObject::invokeMethod(&editor, "on_bt_copy_clicked"));
        const QString saved = TestEnv::root() + QStringLiteral("/kept.png");
        script.answer(saved);
        QVERIFY(QMetaObject::invokeMethod(&editor, "clickSave"));
        QVERIFY(QFile::exists(saved));
        // Records are written beside the event loop.
        app.history()->waitForDone();
        QVector<CaptureHistory::Record> records = CaptureHistory::load();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).destinations, QStringList({"copied", "saved"}));
        QCOMPARE(records.at(0).savedPath, saved);
        QCOMPARE(records.at(0).size, QSize(240, 160));
        QCOMPARE(rgb(QImage(records.at(0).picturePath())), rgb(QImage(saved)));
        // Owner-only: screenshots show whatever was on the screen.
        QCOMPARE(QFileInfo(CaptureHistory::folder()).permissions() & 0x0077, 0);
        QCOMPARE(QFileInfo(records.at(0).picturePath()).permissions() & 0x0077, 0);

        // Discarded after the question: kept all the same.
        editor.showCapture(picture(Qt::yellow));
        drawLine(editor.document());
        script.clear();
        script.answer(int(QMessageBox::Discard));
        editor.close();
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(editor.isHidden());
        app.history()->waitForDone();
        records = CaptureHistory::load();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).destinations, QStringList({"discarded"}));
        QCOMPARE(rgb(QImage(records.at(0).picturePath())).pixel(100, 100), qRgb(255, 0, 0));

        // Kept in the editor after the question: nothing is recorded.
        editor.showCapture(picture(Qt::green));
        drawLine(editor.document());
        script.clear();
        script.answer(int(QMessageBox::Cancel));
        editor.close();
        QVERIFY(editor.isVisible());
        app.history()->waitForDone();
        QCOMPARE(CaptureHistory::load().size(), 2);

        // Uploaded: kept at once, the link added once the cloud gave it.
        QVERIFY(TestEnv::uploadFromEditor(&editor));
        UploadProgress* box = app.uploads()->boxes().value(0);
        QVERIFY(box);
        app.history()->waitForDone();
        records = CaptureHistory::load();
        QCOMPARE(records.size(), 3);
        QCOMPARE(records.at(0).destinations, QStringList({"uploaded"}));
        const QString id = records.at(0).id;
        QVERIFY(TestEnv::waitFor([&] { return !CaptureHistory::find(id).link.isEmpty(); }, 60000));
        QVERIFY2(CaptureHistory::find(id).link.startsWith(server.baseUrl() + "f/"),
                 qPrintable(CaptureHistory::find(id).link));
    }

    void trimmedToTheSetting_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("kept");
        QTest::newRow("three") << 3 << 3;
        QTest::newRow("more than made") << 50 << 5;
        QTest::newRow("off") << 0 << 0;
    }

    void trimmedToTheSetting()
    {
        QFETCH(int, size);
        QFETCH(int, kept);
        AppSettings::setValue(Keys::historySize, size);
        QStringList ids;
        for (int i = 0; i < 5; ++i) {
            ids << CaptureHistory::add(picture(QColor(i * 40, 0, 0)).toImage(),
                                       QStringLiteral("copied"));
        }
        AppSettings::setValue(Keys::historySize, 50);
        const QVector<CaptureHistory::Record> records = CaptureHistory::load();
        QCOMPARE(records.size(), kept);
        // The newest stay, newest first.
        for (int i = 0; i < kept; ++i)
            QCOMPARE(records.at(i).id, ids.at(4 - i));
        QCOMPARE(QDir(CaptureHistory::folder()).entryList(QDir::Files).size(), kept * 2);
    }

    void windowActions()
    {
        AppComposition app;
        DialogScript script;
        const QPixmap older = picture(Qt::cyan, 200, 120);
        const QPixmap newer = picture(Qt::magenta, 260, 180);
        const QString olderId = CaptureHistory::add(older.toImage(), QStringLiteral("saved"));
        const QString newerId = CaptureHistory::add(newer.toImage(), QStringLiteral("copied"));
        QVERIFY(!olderId.isEmpty() && !newerId.isEmpty());

        // From the tray.
        QAction* entry =
            TestEnv::menuEntry(app.tray()->systemTrayMenu(), QStringLiteral("&History"));
        QVERIFY(entry);
        entry->trigger();
        auto* window = qobject_cast<HistoryWindow*>(QApplication::activeWindow());
        QVERIFY(TestEnv::waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* h = qobject_cast<HistoryWindow*>(w))
                    window = h;
            }
            return window && window->isVisible();
        }));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->cards().size(), 2);
        QCOMPARE(window->cards().first()->objectName(), QStringLiteral("HistoryItem") + newerId);

        // Copy: the X clipboard serves the picture.
        click(cardButton(window, olderId, "bt_copy"));
        QVERIFY(TestEnv::waitFor([&] {
            return rgb(QImage::fromData(TestEnv::clipboardData(QStringLiteral("image/png")),
                                        "PNG")) == rgb(older.toImage());
        }));

        // Save as: a file of the user's.
        const QString saved = TestEnv::root() + QStringLiteral("/again.png");
        script.answer(saved);
        click(cardButton(window, olderId, "bt_save_as"));
        QVERIFY(TestEnv::waitFor([&] { return QFile::exists(saved); }));
        QCOMPARE(rgb(QImage(saved)), rgb(older.toImage()));
        QVERIFY(QFileInfo(saved).permissions() & QFile::ReadGroup);

        // Pin: on the desktop.
        click(cardButton(window, newerId, "bt_pin"));
        PinWindow* pin = nullptr;
        QVERIFY(TestEnv::waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* p = qobject_cast<PinWindow*>(w); p && p->isVisible())
                    pin = p;
            }
            return pin != nullptr;
        }));
        pin->close();

        // Open: in the editor, as the picture to work on.
        click(cardButton(window, newerId, "bt_open"));
        QVERIFY(TestEnv::waitFor(
            [&] { return app.existingEditor() && app.existingEditor()->isVisible(); }));
        QCOMPARE(rgb(app.existingEditor()->document()->screenImage.toImage()),
                 rgb(newer.toImage()));
        app.existingEditor()->hide();
        app.existingEditor()->resetDocument();

        // Upload: the record gets its link.
        click(cardButton(window, olderId, "bt_upload"));
        QVERIFY(
            TestEnv::waitFor([&] { return !CaptureHistory::find(olderId).link.isEmpty(); }, 60000));
        QCOMPARE(CaptureHistory::find(olderId).destinations, QStringList({"saved", "uploaded"}));
        QVERIFY(TestEnv::waitFor(
            [&] { return window->card(olderId)->findChild<QLabel*>("link") != nullptr; }));
        QCOMPARE(CaptureHistory::load().size(), 2);

        // Delete: asked first; No keeps it, Yes removes picture and record.
        script.clear();
        script.answer(int(QMessageBox::No));
        click(cardButton(window, newerId, "bt_delete"));
        QVERIFY(TestEnv::waitFor([&] { return script.asked().size() == 1; }));
        QTest::qWait(100);
        QCOMPARE(window->cards().size(), 2);
        script.answer(int(QMessageBox::Yes));
        click(cardButton(window, newerId, "bt_delete"));
        QVERIFY(TestEnv::waitFor([&] { return window->cards().size() == 1; }));
        QVERIFY(CaptureHistory::find(newerId).id.isEmpty());
        QCOMPARE(QDir(CaptureHistory::folder()).entryList({"*" + newerId + "*"}, QDir::Files),
                 QStringList());

        // The folder: handed to the desktop's file manager.
        FakeBrowser browser;
        click(window->findChild<QPushButton*>(QStringLiteral("bt_open_folder")));
        QVERIFY(browser.waitForOpened(1));
        QCOMPARE(QUrl(browser.opened().first()).toLocalFile(), CaptureHistory::folder());
        window->close();
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
