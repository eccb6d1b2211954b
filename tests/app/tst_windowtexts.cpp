// SPDX-License-Identifier: GPL-3.0-or-later
// Every window laid out in English, Russian and German on a 1280 x 720
// screen with a window manager: the window (frame included) lies on the
// screen and no label or button is narrower or lower than its text needs.
// With ZORVANE_SCREENSHOT_DIR set, each window is also saved as a picture
// of the screen, for a person to look at.
#include "account/loginform.h"
#include "cloud/uploadprogress.h"
#include "core/appsettings.h"
#include "core/passworddialog.h"
#include "editor/screenshot.h"
#include "files/flowlayout.h"
#include "files/lastfiles.h"
#include "httprecorder.h"
#include "settings/settings.h"
#include "testenv.h"
#include "update/updater.h"
#include "video/videorecord.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTranslator>
#include <QtTest>

namespace {

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString sizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The size a label's or button's text takes in widget's font.
QSize textSize(QWidget* widget, const QString& text, bool rich)
{
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(widget->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        return QSize(qCeil(document.idealWidth()), qCeil(document.size().height()));
    }
    QString shown = text;
    if (qobject_cast<QAbstractButton*>(widget))
        shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return widget->fontMetrics().size(0, shown);
}

// What of widget's text does not fit: "" when all of it does.
QString clipping(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().isEmpty())
            return QString();
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            // A wrapping label needs its height at its width.
            const int need = label->heightForWidth(label->width());
            if (need <= label->height())
                return QString();
            return QStringLiteral("%1 px high, its wrapped text needs %2")
                .arg(label->height())
                .arg(need);
        }
        const bool rich =
            label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        const QSize need = textSize(label, label->text(), rich);
        if (need.width() <= room.width() && need.height() <= room.height())
            return QString();
        return QStringLiteral("%1, its text needs %2").arg(sizeText(room.size()), sizeText(need));
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || button->text().isEmpty())
        return QString();
    auto* push = qobject_cast<QPushButton*>(button);
    if (!push) {
        // Check and radio boxes: their hint is indicator plus text.
        const QSize need = button->sizeHint();
        if (need.width() <= button->width() && need.height() <= button->height())
            return QString();
        return QStringLiteral("%1, it needs %2").arg(sizeText(button->size()), sizeText(need));
    }
    // What the style (and style sheet) leaves inside the bevel and padding.
    QStyleOptionButton option;
    option.initFrom(push);
    option.text = push->text();
    option.icon = push->icon();
    option.iconSize = push->iconSize();
    if (push->isFlat())
        option.features |= QStyleOptionButton::Flat;
    const QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    QSize need = textSize(push, push->text(), false);
    if (!push->icon().isNull())
        need.rwidth() += push->iconSize().width() + 4;
    if (need.width() <= room.width() && need.height() <= room.height())
        return QString();
    return QStringLiteral("%1 inside, its text needs %2")
        .arg(sizeText(room.size()), sizeText(need));
}

// Whether widget is shown inside a scroll area's viewport (which clips on
// purpose: what lies outside is scrolled to).
bool scrolled(QWidget* widget, QWidget* window)
{
    for (QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(w))
            return true;
    }
    return false;
}

// Every fault of window's texts and placement, one line each.
QStringList faults(QWidget* window)
{
    QStringList out;
    const QRect screen = window->screen()->availableGeometry();
    if (!screen.contains(window->frameGeometry()))
        out << QStringLiteral("window %1 lies off the screen %2")
                   .arg(rectText(window->frameGeometry()), rectText(screen));
    const QRect inside = window->rect();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || widget->isWindow())
            continue;
        const QString name =
            QStringLiteral("%1 \"%2\"")
                .arg(widget->objectName().isEmpty() ? widget->metaObject()->className()
                                                    : widget->objectName(),
                     widget->property("text").toString().left(40));
        const QString clip = clipping(widget);
        if (!clip.isEmpty())
            out << name + QStringLiteral(": ") + clip;
        if (!scrolled(widget, window)) {
            const QRect placed(widget->mapTo(window, QPoint(0, 0)), widget->size());
            // Parked wholly outside on purpose (a focus sink) is not clipped.
            if (!inside.contains(placed) && inside.intersects(placed))
                out << name + QStringLiteral(" lies outside its window at ") + rectText(placed);
        }
    }
    return out;
}

// Waits until the window manager framed window and placed it.
bool framed(QWidget* window)
{
    // Generous: the window manager is slow when the machine is busy.
    if (!QTest::qWaitForWindowExposed(window, 20000))
        return false;
    // The frame, when the window manager reports it soon; without it the
    // window's own geometry is checked.
    if (!(window->windowFlags() & Qt::FramelessWindowHint))
        TestEnv::waitFor([&] { return window->frameGeometry() != window->geometry(); }, 3000);
    return true;
}

void saveScreen(const QString& name)
{
    const QString folder = qEnvironmentVariable("ZORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name +
                                                         QStringLiteral(".png"));
}

QByteArray filesReply(const QByteArray& base, int count)
{
    QByteArray photos;
    const QList<QByteArray> names = {"holiday-photo-01.png", "Screenshot 2026-12-13 at 10.15.png",
                                     "a.png", ""};
    for (int i = 0; i < count; ++i) {
        const QByteArray id = QByteArray::number(i + 1);
        photos += (i ? "," : "") + QByteArray(R"({"id":")") + id + R"(","image":")" + base + "t/" +
                  id + R"(.png","link":")" + base + "f/" + id + R"(","original_filename":")" +
                  names.at(i % names.size()) + R"("})";
    }
    return R"({"success":"true","photos":[)" + photos + "]}";
}

} // namespace

class TestWindowTexts : public QObject {
    Q_OBJECT
private:
    QNetworkAccessManager network;
    HttpRecorder server;
    QTranslator* translator = nullptr;
    QString language;
    QStringList found; // every fault of every window shown so far
    DialogScript dialogs;

    void useLanguage(const QString& file)
    {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
            translator = nullptr;
        }
        translator = new QTranslator;
        QVERIFY(translator->load(TestEnv::binDir() + QStringLiteral("/languages/") + file));
        QCoreApplication::installTranslator(translator);
    }

    // Waits for the shown window, saves the screen and notes its faults.
    void check(QWidget* window, const QString& what)
    {
        if (!framed(window)) {
            found << what + QStringLiteral(": not shown");
            return;
        }
        // A window that resizes itself does so through the window manager:
        // its faults count once it has settled (or never would).
        TestEnv::waitFor([&] { return faults(window).isEmpty(); }, 3000);
        saveScreen(language + QLatin1Char('-') + what);
        for (const QString& fault : faults(window))
            found << what + QStringLiteral(": ") + fault;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("203"));
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 720));
        const QByteArray base = server.baseUrl().toUtf8();
        server.setHandler([base](const HttpRecorder::Request& request) {
            HttpRecorder::Response answer;
            if (request.target.startsWith("/api/get_last_user_files.php")) {
                answer.body = filesReply(base, 12);
            } else {
                // No user info: the account tab shows a signed-out user.
                answer.body = R"({"success":"false"})";
            }
            return answer;
        });
        TestEnv::pointEndpointsAt(server.baseUrl());
        AppSettings::setValue(Keys::token, QStringLiteral("token"));
        AppSettings::setValue(Keys::userId, QStringLiteral("7"));
    }

    void cleanupTestCase() { delete translator; }

    void windowsFitTheirTexts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("en") << "English.en.qm";
        QTest::newRow("ru") << "Russian.ru.qm";
        QTest::newRow("de") << "Deutsch.de.qm";
    }

    void windowsFitTheirTexts()
    {
        QFETCH(QString, file);
        language = QString::fromLatin1(QTest::currentDataTag());
        found.clear();
        useLanguage(file);

        {
            Settings window(&network);
            window.show();
            // The account's texts (a signed-out user here) come with the reply.
            auto* info = window.findChild<QLabel*>(QStringLiteral("user_info"));
            const QString loading = QCoreApplication::translate("Settings", "Loading...");
            QTRY_VERIFY(info->text() != loading);
            auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                check(&window, QStringLiteral("settings-%1").arg(tab));
            }
        }
        {
            LoginForm window(&network);
            window.show();
            check(&window, QStringLiteral("login"));
        }
        {
            // A narrow picture gives the editor its smallest width; with an
            // external editor chosen its button joins the toolbar.
            QPixmap picture(40, 300);
            picture.fill(Qt::darkCyan);
            for (const bool withExternal : {false, true}) {
                AppSettings::setValue(Keys::externalEditor,
                                      withExternal ? QStringLiteral("/bin/true") : QString());
                Screenshot window;
                window.showCapture(picture);
                const QString what =
                    withExternal ? QStringLiteral("editor-external") : QStringLiteral("editor");
                check(&window, what);
                auto* slider = window.findChild<QSlider*>(QStringLiteral("horizontalSlider"));
                if (slider->width() < slider->minimumSizeHint().width() || slider->width() < 60)
                    found << what + QStringLiteral(": the size slider is %1 px wide")
                                        .arg(slider->width());
            }
            AppSettings::setValue(Keys::externalEditor, QString());
        }
        {
            UploadProgress window;
            window.show();
            check(&window, QStringLiteral("upload"));
        }
        {
            // The question an upload asks when the settings want a password.
            PasswordDialog window(
                QCoreApplication::translate("UploadProgress", "Password"),
                QCoreApplication::translate("UploadProgress",
                                            "A password for the screenshot (empty: none):"));
            window.show();
            check(&window, QStringLiteral("upload-password"));
        }
        {
            VideoRecord window;
            window.show();
            check(&window, QStringLiteral("recorder"));
        }
        {
            Updater window(&network, false);
            window.show();
            check(&window, QStringLiteral("updater"));
        }
        {
            LastFiles window(&network);
            QSignalSpy listed(&window, &LastFiles::listShown);
            window.show();
            QVERIFY(listed.wait(10000));
            check(&window, QStringLiteral("files"));

            // The removal question, shown as the application shows it: its
            // title is not cut and it names the file.
            dialogs.clear();
            dialogs.answer(int(QMessageBox::No));
            window.bt_remove_click(QStringLiteral("2"));
            QCOMPARE(dialogs.asked().size(), 1);
            const QString title = dialogs.asked()[0].title;
            const QString text = dialogs.asked()[0].text;
            if (!text.contains(QStringLiteral("Screenshot 2026-12-13 at 10.15.png")))
                found << QStringLiteral("remove: the question does not name the file: ") + text;
            QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                            &window);
            box.show();
            check(&box, QStringLiteral("remove"));
            // The frame's title bar holds the title and its three buttons.
            const int titleNeeds = box.fontMetrics().horizontalAdvance(title) + 3 * 24;
            if (box.frameGeometry().width() < titleNeeds)
                found << QStringLiteral("remove: %1 px wide, its title needs %2")
                             .arg(box.frameGeometry().width())
                             .arg(titleNeeds);
        }
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QCOMPARE(dialogs.asked().size(), 1);
    }

    // The English translation words what the source texts say awkwardly.
    void englishWording()
    {
        useLanguage(QStringLiteral("English.en.qm"));
        Settings settings(&network);
        auto* tabs = settings.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        tabs->setCurrentIndex(Settings::AccountTab);
        settings.show();
        auto* name = settings.findChild<QLabel*>(QStringLiteral("user_name"));
        QTRY_COMPARE(name->text(), QStringLiteral("You are not signed in"));
        QVERIFY(name->isVisible());

        Screenshot editor;
        QPixmap picture(300, 200);
        picture.fill(Qt::white);
        editor.showCapture(picture);
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* square = editor.findChild<QPushButton*>(QStringLiteral("bt_tool_square"));
        QVERIFY(square->isVisible());
        QTextDocument tip;
        tip.setHtml(square->toolTip());
        QCOMPARE(tip.toPlainText(), QStringLiteral("Rectangle (4)\nHold Ctrl to draw a filled "
                                                   "rectangle"));
    }
};

QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
