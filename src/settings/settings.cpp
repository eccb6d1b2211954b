// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include "api/cloudpages.h"
#include "core/appsettings.h"
#include "core/dialogs.h"
#include "core/settingsstore.h"
#include "settings/languagelist.h"
#include "settings/savingpage.h"
#include "settings/sharingpage.h"
#include "settings/textlanguagesbox.h"
#include "settings/videopage.h"
#include "ui_settings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QTabBar>

// Builds the window from the form, adds the Sharing, Saving and Video pages and the text-language
// box, loads each setting into its widget and connects its changes to storage.
Settings::Settings(QNetworkAccessManager* network, QWidget* parent)
    : QWidget(parent), ui(new Ui::Settings), api(network)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // Keys typed for a new hotkey go to this off-screen field, so no button
    // reacts to them.
    focusSink = new QLineEdit(this);
    focusSink->setObjectName(QStringLiteral("hotkey_focus_sink"));
    focusSink->setReadOnly(true);
    // The negative position keeps the field out of view while it can still hold focus.
    focusSink->setGeometry(-300, -300, 10, 10);
    // The region hotkey button is the one selected at start.
    currentHotButton = ui->bt_regionHot;
    showHotkeys();
    focusSink->installEventFilter(this);

    // Signed in only when the stored flag is exactly 1; that decides whether login and register or
    // logout show.
    const bool signedIn = AppSettings::text(Keys::isAuth) == QLatin1String("1");
    ui->bt_login->setVisible(!signedIn);
    ui->bt_register->setVisible(!signedIn);
    ui->bt_logout->setVisible(signedIn);

    ui->show_loupe->setChecked(AppSettings::value(Keys::showLoupe).toBool());
    ui->watch_clipboard->setChecked(AppSettings::value(Keys::watchClipboard).toBool());
    sharing = new SharingPage(ui->tabWidget);
    sharing->setObjectName(QStringLiteral("tab_sharing"));
    // Pages go in at fixed indices; their titles come from retranslate.
    ui->tabWidget->insertTab(SharingTab, sharing, QString());
    auto* saving = new SavingPage(ui->tabWidget);
    saving->setObjectName(QStringLiteral("tab_saving"));
    ui->tabWidget->insertTab(SavingTab, saving, QString());
    auto* video = new VideoPage(ui->tabWidget);
    video->setObjectName(QStringLiteral("tab_video"));
    ui->tabWidget->insertTab(VideoTab, video, QString());
    const std::pair<QCheckBox*, const SettingKey*> toggles[] = {
        {ui->include_pointer, &Keys::includePointer},
        {ui->title_in_name, &Keys::titleInFileName},
        {ui->adjustable_selection, &Keys::adjustableSelection},
        {ui->show_selection_size, &Keys::showSelectionSize},
        {ui->draw_over_annotations, &Keys::drawOverAnnotations},
        {ui->send_statistics, &Keys::sendStatistics},
        {ui->desktop_notifications, &Keys::desktopNotifications},
        {ui->show_window_at_start, &Keys::showWindowAtStart}};
    // Each box loads its setting and stores every toggle; the lambda holds a copy of the key
    // pointer.
    for (const auto& [box, key] : toggles) {
        box->setChecked(AppSettings::value(*key).toBool());
        connect(box, &QCheckBox::toggled, this,
                [key = key](bool checked) { AppSettings::setValue(*key, checked); });
    }
    textLanguages = new TextLanguagesBox(ui->tab_0);
    textLanguages->setObjectName(QStringLiteral("text_languages"));
    // Added as a new last row spanning both columns of the General grid.
    ui->generalLayout->addWidget(textLanguages, ui->generalLayout->rowCount(), 0, 1, 2);
    retranslate();
    // Filled after retranslate; fillLanguages also selects the stored language.
    fillLanguages();
    // A language that could not be loaded is put back: the list follows.
    SettingsStore::instance().watch(Keys::languageFile, this, &Settings::showCurrentLanguage);
    // Signed out elsewhere (the server's word through the push channel, a
    // refused token): the Account tab says so at once.
    SettingsStore::instance().watch(Keys::token, this, &Settings::followSignOut);

    // General opens first; the connection comes after, so this first selection does not call
    // changeTab.
    ui->tabWidget->setCurrentIndex(GeneralTab);
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &Settings::changeTab);

    const QString editor = AppSettings::text(Keys::externalEditor);
    if (!editor.isEmpty())
        showEditor(editor);
    reloadUserInfo();
}

Settings::~Settings()
{
    // Ends any running hotkey capture before the widgets are destroyed.
    endCapture();
    delete login;
    delete ui;
}

void Settings::retranslate()
{
    ui->verion->setText(tr("ver: %1").arg(QCoreApplication::applicationVersion()));
    ui->tabWidget->setTabText(SharingTab, tr("Sharing"));
    ui->tabWidget->setTabText(SavingTab, tr("Saving"));
    ui->tabWidget->setTabText(VideoTab, tr("Video"));
    // The label is HTML with a [?] link; both parts are escaped so characters in a translation or
    // the address cannot break the markup.
    ui->label_6->setText(QStringLiteral("%1 <a href=\"%2\">[?]</a>")
                             .arg(tr("Watch clipboard").toHtmlEscaped(),
                                  CloudPages::watchClipboardFaqUrl().toString().toHtmlEscaped()));
    showClipboardNote();
    const QString editor = AppSettings::text(Keys::externalEditor);
    // Only the part after the last slash is shown.
    if (!editor.isEmpty())
        ui->selected_program->setText(editor.section(QLatin1Char('/'), -1));
}

void Settings::fillLanguages()
{
    for (const LanguageEntry& entry : LanguageList::scan(LanguageList::folder())) {
        // The built-in entry gets no code data, so its code reads as empty; every item keeps its
        // name part under FileNameRole.
        if (entry.code.isEmpty())
            ui->lang_list->addItem(entry.label);
        else
            ui->lang_list->addItem(entry.label, entry.code);
        ui->lang_list->setItemData(ui->lang_list->count() - 1, entry.name, FileNameRole);
    }
    showCurrentLanguage();
}

void Settings::showCurrentLanguage()
{
    // A stored value such as Deutsch.de.qm gives Deutsch, matched against FileNameRole; no match
    // leaves the selection as it was.
    const QString current = AppSettings::text(Keys::languageFile).section(QLatin1Char('.'), 0, 0);
    const int index = ui->lang_list->findData(current, FileNameRole, Qt::MatchExactly);
    if (index >= 0)
        ui->lang_list->setCurrentIndex(index);
}

void Settings::on_lang_list_activated(int index)
{
    const QString name = ui->lang_list->itemData(index, FileNameRole).toString();
    const QString code = ui->lang_list->itemData(index).toString();
    // Stored as name.code.qm, e.g. Deutsch.de.qm, with the code saved on its own; changeLang tells
    // the owner to load it.
    AppSettings::setValue(Keys::languageFile, QStringLiteral("%1.%2.qm").arg(name, code));
    AppSettings::setValue(Keys::language, code);
    emit changeLang();
}

void Settings::on_bt_choose_editor_clicked()
{
    const QString path =
        Dialogs::openFileName(this, tr("Choose image editor"), QString(), QString());
    if (path.isEmpty())
        return;
    AppSettings::setValue(Keys::externalEditor, path);
    showEditor(path);
}

void Settings::showEditor(const QString& path)
{
    ui->selected_program->setText(path.section(QLatin1Char('/'), -1));
    // The system's icon for the chosen file, at 16 by 16 pixels.
    const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    ui->selected_editor_icon->setPixmap(icon.pixmap(16, 16));
    ui->selected_editor_icon->show();
    ui->remove_external_editor->show();
}

void Settings::on_remove_external_editor_clicked()
{
    AppSettings::setValue(Keys::externalEditor, QString());
    ui->selected_program->setText(tr("Editor not selected"));
    ui->selected_editor_icon->hide();
    ui->remove_external_editor->hide();
}

void Settings::on_show_loupe_clicked(bool checked)
{
    AppSettings::setValue(Keys::showLoupe, checked);
}

void Settings::on_watch_clipboard_clicked(bool checked)
{
    AppSettings::setValue(Keys::watchClipboard, checked);
}

void Settings::setCurrentTab(int index)
{
    ui->tabWidget->setCurrentIndex(index);
}

void Settings::changeTab(int)
{
    // Every tab shares the window's one size: switching keeps it.
    fitWindow();
}

// Sizes the window for the largest page, not just the shown one, so every tab fits the same size.
void Settings::fitWindow()
{
    QWidget* current = ui->tabWidget->currentWidget();
    if (!current)
        return;
    // Every page is set to Preferred in both directions before the layout is activated, so the
    // sizes read below come from fresh hints.
    for (int i = 0; i < ui->tabWidget->count(); ++i)
        ui->tabWidget->widget(i)->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    ui->tabWidget->updateGeometry();
    layout()->activate();
    // What the window has around a page: frame, margins, tab bar.
    const QSize around = size() - current->size();
    // The largest page with every tab title readable: the tab widget's own
    // hint leaves the titles to its scroll buttons.
    QSize fit = sizeHint();
    const int tabs = ui->tabWidget->tabBar()->sizeHint().width() + around.width();
    fit.setWidth(qMax(fit.width(), tabs));
    // A wrapped text (longer in some languages) needs more lines when its
    // page is narrower than it would like.
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        QWidget* page = ui->tabWidget->widget(i);
        fit.setWidth(qMax(fit.width(), page->minimumSizeHint().width() + around.width()));
        // Example: a margin of 40 by 80 around the page and a page needing 400 pixels of height at
        // the chosen width give a height of at least 480.
        const int height = page->hasHeightForWidth()
                               ? page->heightForWidth(fit.width() - around.width())
                               : page->sizeHint().height();
        fit.setHeight(qMax(fit.height(), around.height() + height));
    }
    // Never smaller than the window's minimum size hint.
    resize(fit.expandedTo(minimumSizeHint()));
}

void Settings::showEvent(QShowEvent* event)
{
    fitWindow();
    QWidget::showEvent(event);
}

void Settings::closeEvent(QCloseEvent* event)
{
    // The close is refused: the window only hides and can be shown again, and closeSettings tells
    // the owner.
    hide();
    event->ignore();
    emit closeSettings();
}

void Settings::hideEvent(QHideEvent* event)
{
    // A hidden window takes no keys: Print goes back to the desktop.
    cancelCapture();
    QWidget::hideEvent(event);
}

void Settings::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Form texts are reset first; the calls after it restore texts the form does not hold, and
        // the window is refitted for the new text lengths.
        ui->retranslateUi(this);
        retranslate();
        showHotkeys();
        reloadUserInfo();
        fitWindow();
    }
    QWidget::changeEvent(event);
}
