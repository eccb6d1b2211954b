// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window's General tab, its look, its tab sizing and closing.
#include "api/cloudpages.h"
#include "accounttestutil.h"
#include "core/appsettings.h"
#include "settings/languagelist.h"
#include "settings/settings.h"
#include "testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

// Most slots build their own Settings window on the shared network manager and compare its widgets
// with AppSettings. No slot clears the settings between slots, so several write what the window
// must read before constructing it, and some put defaults back at their end so later slots start
// from them.
class TestSettingsWindow : public QObject {
    Q_OBJECT
private:
    // Passed by address to every Settings window. As a member of the test object it outlives each
    // window a slot creates.
    QNetworkAccessManager network;
    // Created in initTestCase and deleted in cleanupTestCase. registerOpensTheSitesPage clears it,
    // then reads back the pages it was asked to open.
    FakeBrowser* browser = nullptr;

    template <typename T> static T* child(QWidget* window, const char* name)
    {
        // findChild returns null when no child has this name and type. A renamed widget then
        // crashes the caller on dereference instead of failing a compare.
        return window->findChild<T*>(QLatin1String(name));
    }
    // The label's text without the places a path may break at.
    static QString text(QWidget* window, const char* name)
    {
        // 0x200B is the zero-width space. oneSizeFitsEveryTab splits the example label on the same
        // character to find its unbreakable pieces.
        return child<QLabel>(window, name)->text().remove(QChar(0x200B));
    }
    static QStringList languages(Settings* window)
    {
        QStringList out;
        auto* list = child<QComboBox>(window, "lang_list");
        // Each entry becomes "shown text=item data", for example "Deutsch=de". One compare then
        // checks labels, codes and order together.
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i) + '=' + list->itemData(i).toString();
        return out;
    }
    static void choose(Settings* window, const QString& language)
    {
        auto* list = child<QComboBox>(window, "lang_list");
        const int index = list->findText(language);
        // When the name is missing, QVERIFY records the failure and returns from this helper only;
        // the calling slot goes on.
        QVERIFY(index >= 0);
        list->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which QComboBox emits only for user
        // interaction. It is emitted by hand so the window's handler runs as it would for a user's
        // pick.
        emit list->activated(index);
    }

private slots:
    void initTestCase()
    {
        // formLooksAsDesigned expects this number in the version label as "ver: 203".
        QCoreApplication::setApplicationVersion(QStringLiteral("203"));
        browser = new FakeBrowser;
        // Every site link checked below starts with this URL, such as label_6's FAQ link and the
        // register pages.
        TestEnv::pointEndpointsAt(QStringLiteral("http://127.0.0.1:1/"));
    }
    void cleanupTestCase() { delete browser; }

    void formLooksAsDesigned()
    {
        Settings window(&network);
        // The designed size is 530x196. oneSizeFitsEveryTab then checks that this one size never
        // changes as tabs are switched.
        QCOMPARE(window.size(), QSize(530, 196));
        QCOMPARE(window.windowTitle(), QStringLiteral("Zorvane settings"));
        QCOMPARE(window.windowModality(), Qt::ApplicationModal);
        // No minimize or maximize buttons, but a close button. closingOnlyHides covers what
        // closing does.
        QVERIFY(!(window.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
        auto* tabs = child<QTabWidget>(&window, "tabWidget");
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->count(), 6);
        QCOMPARE(tabs->tabText(0), QStringLiteral("General"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Hot Keys"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Account"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("Sharing"));
        QCOMPARE(tabs->tabText(4), QStringLiteral("Saving"));
        QCOMPARE(tabs->tabText(5), QStringLiteral("Video"));
        // "verion" is the label's object name as it stands.
        QCOMPARE(text(&window, "verion"), QStringLiteral("ver: 203"));
        QCOMPARE(text(&window, "selected_program"), QStringLiteral("Editor not selected"));
        QVERIFY(text(&window, "label_6").contains("Watch clipboard"));
        QVERIFY(text(&window, "label_6").contains("http://127.0.0.1:1/en/faq/#watch_clipboard"));
        // The clipboard box starts disabled. checkBoxesAreStored has to enable it before it can
        // click it.
        QVERIFY(!child<QCheckBox>(&window, "watch_clipboard")->isEnabled());
        // Visible also without an editor; only a removal hides them.
        QVERIFY(!child<QLabel>(&window, "selected_editor_icon")->isHidden());
        QVERIFY(!child<QPushButton>(&window, "remove_external_editor")->isHidden());
        QCOMPARE(text(&window, "user_name"), QStringLiteral("You are not logined"));
        QVERIFY(child<QPushButton>(&window, "bt_logout")->isHidden());
        QVERIFY(child<QPushButton>(&window, "bt_regionHot")->isCheckable());
    }

    void languageListComesFromTheFolder()
    {
        QTemporaryDir dir;
        // Three .qm files and one other file, created out of order. Only the .qm files are
        // expected back, sorted by file name: Deutsch, Francais, Klingon.
        for (const char* name : {"Francais.fr.qm", "Klingon.xx.qm", "Deutsch.de.qm", "notes.txt"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Each entry's name is the part before the first dot and its code the part after it. Its
        // label is the language's own name for that code.
        const QList<LanguageEntry> found = LanguageList::scan(dir.path());
        QCOMPARE(found.size(), 3);
        QCOMPARE(found.at(0).name, QStringLiteral("Deutsch"));
        QCOMPARE(found.at(0).code, QStringLiteral("de"));
        QCOMPARE(found.at(0).label, QStringLiteral("Deutsch"));
        QCOMPARE(found.at(1).name, QStringLiteral("Francais"));
        QCOMPARE(found.at(1).code, QStringLiteral("fr"));
        // The label comes from the code, not the file: "fr" yields "Français" although the file is
        // spelled "Francais".
        QCOMPARE(found.at(1).label, QString::fromUtf8("Français"));
        // A code no locale knows keeps the file's name.
        QCOMPARE(found.at(2).label, QStringLiteral("Klingon"));

        QTemporaryDir empty;
        const QList<LanguageEntry> none = LanguageList::scan(empty.path());
        // An empty folder still yields one entry, "Default" with an empty code, so the list is
        // never empty.
        QCOMPARE(none.size(), 1);
        QCOMPARE(none.at(0).name, QStringLiteral("Default"));
        QVERIFY(none.at(0).code.isEmpty());
    }

    void choosingALanguageStoresIt()
    {
        // Stored before the window exists, so the window has to pick Russian from the settings
        // when it opens.
        AppSettings::setValue(Keys::languageFile, QStringLiteral("Russian.ru.qm"));
        Settings window(&network);
        // Each language in its own name, in the order of those names; the
        // file's name is what is stored.
        QCOMPARE(languages(&window),
                 (QStringList{"Deutsch=de", "English=en", QString::fromUtf8("Русский=ru")}));
        QCOMPARE(child<QComboBox>(&window, "lang_list")->currentText(),
                 QString::fromUtf8("Русский"));
        // Picking a language emits changeLang once. It stores both the file name, "Deutsch.de.qm",
        // and the code, "de".
        QSignalSpy changed(&window, &Settings::changeLang);
        choose(&window, "Deutsch");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(AppSettings::text(Keys::languageFile), QStringLiteral("Deutsch.de.qm"));
        QCOMPARE(AppSettings::text(Keys::language), QStringLiteral("de"));
    }

    void externalEditorIsChosenAndRemoved()
    {
        // Clears any stored editor so the window opens with none chosen.
        AppSettings::setValue(Keys::externalEditor, QString());
        // The space in the name checks that the label shows the whole file name, "paint tool",
        // without the folder.
        const QString program = QDir::tempPath() + QStringLiteral("/paint tool");
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        Settings window(&network);
        DialogScript script;
        // Answers are queued in order. The first click gets the empty answer and stores nothing;
        // the second click gets the path.
        script.answer(QString()); // cancelled: nothing changes
        script.answer(program);
        QTest::mouseClick(child<QPushButton>(&window, "bt_choose_editor"), Qt::LeftButton);
        QCOMPARE(AppSettings::text(Keys::externalEditor), QString());
        QTest::mouseClick(child<QPushButton>(&window, "bt_choose_editor"), Qt::LeftButton);
        // Both clicks open the same dialog, titled "Choose image editor", with no initial folder
        // and no text.
        QCOMPARE(script.asked().size(), 2);
        QCOMPARE(script.asked().first().title, QStringLiteral("Choose image editor"));
        QVERIFY(script.asked().first().initial.isEmpty());
        QVERIFY(script.asked().first().text.isEmpty());
        QCOMPARE(AppSettings::text(Keys::externalEditor), program);
        QCOMPARE(text(&window, "selected_program"), QStringLiteral("paint tool"));
        // Choosing a program also sets the program's icon in the label.
        QVERIFY(
            !child<QLabel>(&window, "selected_editor_icon")->pixmap(Qt::ReturnByValue).isNull());

        // A new window shows the stored editor.
        {
            // Scoped so this second window is destroyed before the removal below acts on the
            // first.
            Settings again(&network);
            QCOMPARE(text(&again, "selected_program"), QStringLiteral("paint tool"));
        }

        QTest::mouseClick(child<QPushButton>(&window, "remove_external_editor"), Qt::LeftButton);
        QCOMPARE(AppSettings::text(Keys::externalEditor), QString());
        QCOMPARE(text(&window, "selected_program"), QStringLiteral("Editor not selected"));
        // Only a removal hides the icon and the remove button; formLooksAsDesigned shows both
        // visible even without an editor.
        QVERIFY(child<QLabel>(&window, "selected_editor_icon")->isHidden());
        QVERIFY(child<QPushButton>(&window, "remove_external_editor")->isHidden());
    }

    void checkBoxesAreStored()
    {
        // Stored as the integer 1, not a bool. The box must still read it as checked.
        AppSettings::setValue(Keys::showLoupe, 1); // as the overlay writes it
        AppSettings::setValue(Keys::watchClipboard, false);
        Settings window(&network);
        window.show();
        // Waiting for exposure gives the boxes real geometry, so the clicks at x=6 land on their
        // indicators.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* loupe = child<QCheckBox>(&window, "show_loupe");
        auto* watch = child<QCheckBox>(&window, "watch_clipboard");
        QVERIFY(loupe->isChecked());
        QVERIFY(!watch->isChecked());
        // A box without text reacts on its indicator, at the left.
        QTest::mouseClick(loupe, Qt::LeftButton, {}, QPoint(6, loupe->height() / 2));
        QVERIFY(!loupe->isChecked());
        QCOMPARE(AppSettings::value(Keys::showLoupe).toBool(), false);
        watch->setEnabled(true); // as a loaded account does
        QTest::mouseClick(watch, Qt::LeftButton, {}, QPoint(6, watch->height() / 2));
        QCOMPARE(AppSettings::value(Keys::watchClipboard).toBool(), true);
        // The selection's size label is on by default and can be switched off.
        auto* size = child<QCheckBox>(&window, "show_selection_size");
        // Checked by default, although nothing stores the key in this slot.
        QVERIFY(size->isChecked());
        QTest::mouseClick(size, Qt::LeftButton, {}, QPoint(6, size->height() / 2));
        QCOMPARE(AppSettings::value(Keys::showSelectionSize).toBool(), false);
    }

    void sharingChoicesAreStored()
    {
        // 86400 seconds shows as "1 day". Down moves to the next entry, stored as 604800, which is
        // 7 × 86400, one week.
        AppSettings::setValue(Keys::uploadExpiry, "86400");
        AppSettings::setValue(Keys::askBeforeUpload, true);
        Settings window(&network);
        window.setCurrentTab(Settings::SharingTab);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* expiry = child<QComboBox>(&window, "upload_expiry");
        QCOMPARE(expiry->currentText(), QStringLiteral("1 day"));
        auto* ask = child<QCheckBox>(&window, "ask_before_upload");
        QVERIFY(ask->isChecked());
        expiry->setFocus();
        QTest::keyClick(expiry, Qt::Key_Down);
        QCOMPARE(AppSettings::text(Keys::uploadExpiry), QStringLiteral("604800"));
        auto* views = child<QSpinBox>(&window, "upload_max_views");
        // The spin box shows "No limit" at its lowest value; one step up stores 1.
        QCOMPARE(views->text(), QStringLiteral("No limit"));
        views->setFocus();
        QTest::keyClick(views, Qt::Key_Up);
        QCOMPARE(AppSettings::value(Keys::uploadMaxViews).toInt(), 1);
        auto* link = child<QComboBox>(&window, "upload_link");
        link->setFocus();
        QTest::keyClick(link, Qt::Key_Down);
        // Down on the link combo moves to the entry stored as the text "share".
        QCOMPARE(AppSettings::text(Keys::uploadLink), QStringLiteral("share"));
        QTest::mouseClick(ask, Qt::LeftButton, {}, QPoint(6, ask->height() / 2));
        QCOMPARE(AppSettings::value(Keys::askBeforeUpload).toBool(), false);
    }

    void savingChoicesAreStored()
    {
        const QString defaultFolder = TestEnv::desktopDir() + "/Zorvane";
        Settings window(&network);
        window.setCurrentTab(Settings::SavingTab);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The defaults: the desktop's folder, today's names, PNG, the editor.
        auto* folder = child<QLineEdit>(&window, "save_folder");
        // The field stays empty and the default folder appears only as placeholder text, so the
        // stored folder stays empty until one is chosen.
        QCOMPARE(folder->text(), QString());
        QCOMPARE(folder->placeholderText(), defaultFolder);
        auto* pattern = child<QLineEdit>(&window, "file_name_pattern");
        QCOMPARE(pattern->text(), QStringLiteral("screenshot{n}"));
        // The example joins the default folder, the pattern with {n} as 1, and ".png".
        QCOMPARE(text(&window, "file_name_example"),
                 "For example: " + defaultFolder + "/screenshot1.png");
        auto* format = child<QComboBox>(&window, "image_format");
        QCOMPARE(format->currentText(), QStringLiteral("PNG"));
        // Quality is disabled for PNG and becomes enabled once WebP is chosen below.
        QVERIFY(!child<QSpinBox>(&window, "image_quality")->isEnabled());
        QVERIFY(!child<QCheckBox>(&window, "quick_save")->isChecked());
        QVERIFY(child<QCheckBox>(&window, "close_after_save")->isChecked());
        QVERIFY(child<QCheckBox>(&window, "after_capture_editor")->isChecked());

        // A folder chosen in the dialog, a pattern typed, WebP at 70.
        DialogScript dialogs;
        dialogs.answer(TestEnv::root() + "/pictures");
        QTest::mouseClick(child<QPushButton>(&window, "choose_save_folder"), Qt::LeftButton);
        // The dialog is asked for a folder, not a file.
        QCOMPARE(dialogs.asked().first().kind, DialogRequest::Folder);
        QCOMPARE(AppSettings::text(Keys::saveFolder), TestEnv::root() + "/pictures");
        // selectAll makes the typed text replace "screenshot{n}"; the trailing "/" makes it no
        // file name.
        pattern->selectAll();
        QTest::keyClicks(pattern, "%Y {title}/");
        QTest::keyClick(pattern, Qt::Key_Return);
        // Not a name: said, and the stored pattern stays.
        QVERIFY(text(&window, "file_name_example").contains("/"));
        QCOMPARE(AppSettings::text(Keys::fileNamePattern), QStringLiteral("screenshot{n}"));
        // Backspace removes the "/", and Return stores "%Y {title}".
        QTest::keyClick(pattern, Qt::Key_Backspace);
        QTest::keyClick(pattern, Qt::Key_Return);
        QCOMPARE(AppSettings::text(Keys::fileNamePattern), QStringLiteral("%Y {title}"));
        format->setFocus();
        // End selects the last format, shown as "WebP" and stored in lower case as "webp".
        QTest::keyClick(format, Qt::Key_End);
        QCOMPARE(AppSettings::text(Keys::imageFormat), QStringLiteral("webp"));
        // %Y becomes the current year's number and {title} the words "Window title" in the
        // example.
        QCOMPARE(text(&window, "file_name_example"),
                 QStringLiteral("For example: %1/pictures/%2 Window title.webp")
                     .arg(TestEnv::root())
                     .arg(QDate::currentDate().year()));
        auto* quality = child<QSpinBox>(&window, "image_quality");
        QVERIFY(quality->isEnabled());
        quality->setValue(70);
        QCOMPARE(AppSettings::value(Keys::imageQuality).toInt(), 70);
        child<QCheckBox>(&window, "quick_save")->click();
        QVERIFY(AppSettings::value(Keys::quickSave).toBool());
        child<QCheckBox>(&window, "close_after_save")->click();
        QVERIFY(!AppSettings::value(Keys::closeAfterSave).toBool());

        // After a capture: a combination, and never nothing at all.
        auto* editor = child<QCheckBox>(&window, "after_capture_editor");
        // The only checked choice cannot be cleared: the click leaves it checked and "editor"
        // stored.
        editor->click();
        QVERIFY(editor->isChecked());
        QCOMPARE(AppSettings::text(Keys::afterCapture), QStringLiteral("editor"));
        child<QCheckBox>(&window, "after_capture_copy")->click();
        QCOMPARE(AppSettings::text(Keys::afterCapture), QStringLiteral("editor+copy"));
        // Editor off and upload on gives "copy+upload". Adding save then gives "copy+save+upload":
        // the stored order does not follow the order of the clicks.
        editor->click();
        child<QCheckBox>(&window, "after_capture_upload")->click();
        QCOMPARE(AppSettings::text(Keys::afterCapture), QStringLiteral("copy+upload"));
        child<QCheckBox>(&window, "after_capture_save")->click();
        QCOMPARE(AppSettings::text(Keys::afterCapture), QStringLiteral("copy+save+upload"));

        // Opened again, the window shows what was stored.
        Settings again(&network);
        QCOMPARE(child<QComboBox>(&again, "image_format")->currentText(), QStringLiteral("WebP"));
        QCOMPARE(child<QLineEdit>(&again, "file_name_pattern")->text(),
                 QStringLiteral("%Y {title}"));
        QVERIFY(!child<QCheckBox>(&again, "after_capture_editor")->isChecked());
        QVERIFY(child<QCheckBox>(&again, "after_capture_save")->isChecked());
        // Puts back the defaults, since no slot clears settings and later windows would read these
        // values.
        for (const SettingKey* key : {&Keys::saveFolder, &Keys::fileNamePattern,
                                      &Keys::imageFormat, &Keys::imageQuality, &Keys::quickSave,
                                      &Keys::closeAfterSave, &Keys::afterCapture})
            AppSettings::setValue(*key, key->defaultValue());
    }

    void registerOpensTheSitesPage()
    {
        Settings window(&network);
        browser->clear();
        // With Russian chosen, the register page carries no language in its path; with German it
        // gets "/de/".
        choose(&window, QString::fromUtf8("Русский"));
        QTest::mouseClick(child<QPushButton>(&window, "bt_register"), Qt::LeftButton);
        choose(&window, "Deutsch");
        QTest::mouseClick(child<QPushButton>(&window, "bt_register"), Qt::LeftButton);
        // Waits until both pages have been opened before comparing them.
        QVERIFY(browser->waitForOpened(2));
        QCOMPARE(browser->opened(), (QStringList{"http://127.0.0.1:1/users/register/",
                                                 "http://127.0.0.1:1/de/users/register/"}));
        // Without a language code the path keeps its doubled slash.
        QCOMPARE(CloudPages::registerUrl(QString()).toString(),
                 QStringLiteral("http://127.0.0.1:1//users/register/"));
    }

    // One window size for every tab, in every language: the whole tab bar
    // without scroll buttons, each page whole, the Saving tab's example of a
    // long path with it.
    void oneSizeFitsEveryTab_data()
    {
        QTest::addColumn<QString>("file");
        // An empty file name means no translator is installed, leaving the built-in English texts.
        QTest::newRow("en") << QString();
        QTest::newRow("ru") << QStringLiteral("Russian.ru.qm");
        QTest::newRow("de") << QStringLiteral("Deutsch.de.qm");
    }
    void oneSizeFitsEveryTab()
    {
        QFETCH(QString, file);
        QTranslator translator;
        if (!file.isEmpty()) {
            QVERIFY(translator.load(LanguageList::folder() + '/' + file));
            QCoreApplication::installTranslator(&translator);
        }
        // A long folder makes the Saving tab's example long enough to need breaking.
        AppSettings::setValue(Keys::saveFolder,
                              TestEnv::root() + "/a-rather-long-folder-name-for-the-pictures");
        Settings window(&network);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* tabs = child<QTabWidget>(&window, "tabWidget");
        const QSize size = window.size();
        // Ends back on the first tab, so the check also covers returning to it.
        for (int tab : {0, 1, 2, 3, 4, 0}) {
            window.setCurrentTab(tab);
            // Lets the pending layout run before the sizes are read.
            QCoreApplication::processEvents();
            QCOMPARE(window.size(), size);
            QWidget* page = tabs->currentWidget();
            // A tab bar at least as wide as its size hint shows every tab without scroll buttons.
            QVERIFY2(tabs->tabBar()->width() >= tabs->tabBar()->sizeHint().width(),
                     qPrintable(QStringLiteral("tab bar %1 < %2")
                                    .arg(tabs->tabBar()->width())
                                    .arg(tabs->tabBar()->sizeHint().width())));
            // A page whose height depends on its width is checked at its actual width; any other
            // page is checked against its minimum size hint.
            const int needed = page->hasHeightForWidth() ? page->heightForWidth(page->width())
                                                         : page->minimumSizeHint().height();
            QVERIFY2(page->height() >= needed && page->width() >= page->minimumSizeHint().width(),
                     qPrintable(QStringLiteral("tab %1: %2x%3")
                                    .arg(tab)
                                    .arg(page->width())
                                    .arg(page->height())));
        }
        window.setCurrentTab(Settings::SavingTab);
        QCoreApplication::processEvents();
        auto* example = child<QLabel>(&window, "file_name_example");
        QWidget* page = tabs->currentWidget();
        // The label's rectangle is mapped into the page's coordinates, so it can be compared with
        // the page's own rect.
        const QRect shown(example->mapTo(page, QPoint(0, 0)), example->size());
        QVERIFY(page->rect().contains(shown));
        // Each piece that cannot be broken fits on a line, and every line
        // has its room.
        int widest = 0;
        // Splits at spaces and zero-width spaces, the only places the label may break. The widest
        // piece must fit the label's width.
        for (const QString& word : example->text().split(QRegularExpression("[ \u200b]")))
            widest = qMax(widest, example->fontMetrics().horizontalAdvance(word));
        QVERIFY2(
            example->contentsRect().width() >= widest,
            qPrintable(QStringLiteral("%1 < %2").arg(example->contentsRect().width()).arg(widest)));
        QVERIFY(example->height() >= example->heightForWidth(example->width()));
        // Resets the translator and the folder so the next data row starts in English with no
        // folder stored.
        QCoreApplication::removeTranslator(&translator);
        AppSettings::setValue(Keys::saveFolder, QString());
    }

    void closingOnlyHides()
    {
        // A QPointer becomes null if the window is deleted, which the check after the deferred
        // deletes relies on.
        QPointer<Settings> window = new Settings(&network);
        window->show();
        QSignalSpy closed(window.data(), &Settings::closeSettings);
        // close() returns false when the close event is ignored.
        QVERIFY(!window->close()); // the close is ignored
        QCOMPARE(closed.count(), 1);
        QVERIFY(!window->isVisible());
        // Runs any deleteLater the close may have queued, so a window that deleted itself would
        // leave the pointer null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window);
        delete window;
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets here need.
QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
