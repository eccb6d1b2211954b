// SPDX-License-Identifier: GPL-3.0-or-later
// The Hot Keys tab: a click on a hotkey button arms it, and the next key
// combination typed is shown live and stored.
#include "core/appsettings.h"
#include "platform/hotkeybackend.h"
#include "platform/platform.h"
#include "core/dialogs.h"
#include "settings/desktopshortcuts.h"
#include "settings/hookkeybord.h"
#include "settings/settings.h"
#include "ui_settings.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// The modifiers a hotkey may carry; other modifier bits, such as keypad, are dropped from what is
// shown and stored.
constexpr Qt::KeyboardModifiers sequenceModifiers =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

// These keys never end a capture: processKey shows them as a partial combination and keeps
// waiting.
bool isModifierOnly(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_AltGr:
    case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

// The native text of a key code with modifiers; modifiers alone read as
// their names ("Ctrl", "Ctrl+Shift").
QString sequenceText(int code)
{
    // A code with any non-modifier bit keeps its text unchanged; only a modifiers-only code loses
    // the trailing separator.
    QString text = QKeySequence(code).toString(QKeySequence::NativeText);
    if ((code & ~int(sequenceModifiers)) == 0 && text.endsWith(QLatin1Char('+')))
        text.chop(1);
    return text;
}

// Settings hold keys as PortableText and the buttons show NativeText. A value that reads as no key
// gives an empty text, which showHotkeys shows as "Not set".
QString storedText(const SettingKey& key)
{
    return QKeySequence::fromString(AppSettings::text(key), QKeySequence::PortableText)
        .toString(QKeySequence::NativeText);
}

} // namespace

// This order matches HotkeyFieldIndex and hotkeyActive, so index i names the same field in all
// three. Reordering one without the others mislabels buttons and warnings.
QVector<Settings::HotkeyField> Settings::hotkeyFields() const
{
    return {{ui->bt_regionHot, &Keys::regionCapture},
            {ui->bt_fullHot, &Keys::fullScreenCapture},
            {ui->bt_windowHot, &Keys::windowCapture},
            {ui->bt_activeHot, &Keys::activeWindowCapture},
            {ui->bt_lastHot, &Keys::lastRegionCapture},
            {ui->bt_textHot, &Keys::textCapture},
            {ui->bt_scrollHot, &Keys::scrollCapture}};
}

// Each button's warning state comes back from hotkeyActive. After that, showHotkeyBinding
// overrides every button when the desktop binds the keys.
void Settings::showHotkeys()
{
    const QVector<HotkeyField> fields = hotkeyFields();
    for (int i = 0; i < fields.size(); ++i) {
        const QString key = storedText(*fields[i].key);
        fields[i].button->setText(key.isEmpty() ? tr("Not set") : key);
        showHotkeyState(fields[i].button, hotkeyActive[i]);
    }
    showHotkeyBinding();
}

// Only a Program binding leaves the buttons usable; any other binding disables every one of them.
void Settings::showHotkeyBinding()
{
    const HotkeyBackend::Binding binding = Platform::hotkeys()->binding();
    if (binding == HotkeyBackend::Binding::Program)
        return;
    // The keys are not the program's to change here: the buttons say where,
    // and which command a key of the desktop's can run instead.
    const QVector<HotkeyField> fields = hotkeyFields();
    // Indexed by field. The full-screen and text entries are never read, because their own
    // branches come first.
    const char* const commands[] = {"zorvane --capture-region", "zorvane capture full",
                                    "zorvane capture window", "zorvane capture active",
                                    "zorvane capture last", "", "zorvane capture scroll"};
    for (int i = 0; i < fields.size(); ++i) {
        QPushButton* button = fields[i].button;
        button->setEnabled(false);
        button->setIcon(QIcon());
        if (binding == HotkeyBackend::Binding::Desktop)
            button->setText(tr("%1: set in the desktop's settings").arg(button->text()));
        else if (i == FullScreenHotkey)
            button->setText(tr("None: the tray menu captures the full screen here"));
        else if (i == TextHotkey)
            button->setText(tr("None: the tray menu captures text here"));
        else
            button->setText(tr("None: bind a key to %1 in the desktop's keyboard settings")
                                .arg(QLatin1String(commands[i])));
        // The tooltip repeats the text, which may be too long for the button.
        button->setToolTip(button->text());
    }
    if (binding == HotkeyBackend::Binding::None)
        offerDesktopShortcuts();
}

void Settings::offerDesktopShortcuts()
{
    using namespace DesktopShortcuts;
    const Desktop desktop = current();
    // The object name marks the added widget. showHotkeys runs on every arming, and the widget is
    // still added only once. Other desktops get nothing.
    if (desktop == Desktop::Other || findChild<QWidget*>(QStringLiteral("desktop_shortcuts")))
        return;
    // New rows go below the existing grid rows and span both columns.
    const int row = ui->hotkeysLayout->rowCount();
    if (desktop == Desktop::Wlroots) {
        // The compositor's own configuration binds keys: the lines to paste.
        auto* lines = new QPlainTextEdit(ui->tab_1);
        lines->setObjectName(QStringLiteral("desktop_shortcuts"));
        lines->setReadOnly(true);
        lines->setPlainText(swayLines().join(QLatin1Char('\n')));
        // About five lines tall; the rest of the lines scroll.
        lines->setMaximumHeight(lines->fontMetrics().lineSpacing() * 5);
        auto* note = new QLabel(tr("Add these lines to the compositor's configuration "
                                   "(~/.config/sway/config) and reload it:"),
                                ui->tab_1);
        note->setWordWrap(true);
        ui->hotkeysLayout->addWidget(note, row, 0, 1, 2);
        ui->hotkeysLayout->addWidget(lines, row + 1, 0, 1, 2);
        return;
    }
    // GNOME: its own keyboard shortcuts, written only when the user asks.
    auto* button = new QPushButton(ui->tab_1);
    button->setObjectName(QStringLiteral("desktop_shortcuts"));
    // The text follows inGnome() on each call, so after a click it offers whatever action is now
    // possible.
    const auto showState = [button] {
        button->setText(inGnome() ? tr("Remove Zorvane's keys from GNOME's shortcuts")
                                  : tr("Add these keys to GNOME's keyboard shortcuts…"));
    };
    showState();
    // Removal asks nothing. Adding first lists every binding that has keys and goes on only on
    // Yes. A failure reports its error, and the text is refreshed either way.
    connect(button, &QPushButton::clicked, this, [this, showState] {
        QString error;
        bool done;
        if (inGnome()) {
            done = removeFromGnome(&error);
        } else {
            QStringList keys;
            for (const Binding& b : bindings())
                if (!b.keys.isEmpty())
                    keys << QStringLiteral("%1: %2").arg(b.keys, b.name);
            if (Dialogs::message(this, QMessageBox::Question, tr("Keyboard shortcuts"),
                                 tr("GNOME lets no program take keys of its own. Add these to "
                                    "GNOME's keyboard shortcuts (Settings → Keyboard), where "
                                    "they can be changed or removed?\n\n%1\n\nGNOME's own "
                                    "screenshot keys that are the same are set aside until "
                                    "these are removed.")
                                     .arg(keys.join(QLatin1Char('\n'))),
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
            done = addToGnome(&error);
        }
        if (!done)
            Dialogs::message(this, QMessageBox::Warning, QString(),
                             tr("GNOME's keyboard shortcuts could not be changed: %1").arg(error));
        showState();
    });
    ui->hotkeysLayout->addWidget(button, row, 0, 1, 2);
}

void Settings::setHotkeyActive(bool region, bool fullScreen)
{
    setHotkeyActive(RegionHotkey, region);
    setHotkeyActive(FullScreenHotkey, fullScreen);
}

// field must be a HotkeyFieldIndex value. The flag is kept so that later showHotkeys calls redraw
// the same state.
void Settings::setHotkeyActive(int field, bool active)
{
    hotkeyActive[field] = active;
    showHotkeyState(hotkeyFields()[field].button, active);
}

// An active key clears both icon and tooltip. showHotkeys calls this before showHotkeyBinding, so
// that binding's tooltip wins.
void Settings::showHotkeyState(QPushButton* button, bool active)
{
    button->setIcon(active ? QIcon() : style()->standardIcon(QStyle::SP_MessageBoxWarning));
    button->setToolTip(active ? QString()
                              : tr("Not active: another program uses this key. "
                                   "Click to choose another one."));
}

// A button's checked state is the arming flag: armCapture sets it, and endCapture and
// cancelCapture clear it.
bool Settings::isCapturingHotkey() const
{
    for (const HotkeyField& field : hotkeyFields())
        if (field.button->isChecked())
            return true;
    return false;
}

void Settings::on_bt_regionHot_clicked()
{
    armCapture(ui->bt_regionHot);
}

void Settings::on_bt_fullHot_clicked()
{
    armCapture(ui->bt_fullHot);
}

void Settings::on_bt_windowHot_clicked()
{
    armCapture(ui->bt_windowHot);
}

void Settings::on_bt_activeHot_clicked()
{
    armCapture(ui->bt_activeHot);
}

void Settings::on_bt_lastHot_clicked()
{
    armCapture(ui->bt_lastHot);
}

void Settings::on_bt_textHot_clicked()
{
    armCapture(ui->bt_textHot);
}

// Qt toggles a checkable button before it emits clicked, so isChecked here already gives the state
// after the click.
void Settings::armCapture(QPushButton* clicked)
{
    for (const HotkeyField& field : hotkeyFields())
        if (field.button != clicked)
            field.button->setChecked(false);
    currentHotButton = clicked;
    if (!clicked->isChecked()) {
        // A second click on the armed button disarms it.
        cancelCapture();
        return;
    }
    // The other buttons get their stored texts back, including one left showing a partial
    // combination.
    showHotkeys();
    // Key presses then reach focusSink, which eventFilter watches, and the keyboard hook delivers
    // them as well through processKey.
    focusSink->setFocus(Qt::OtherFocusReason);
    HookKeybord::instance()->install();
    // UniqueConnection stops repeated arming from connecting processKey twice.
    connect(HookKeybord::instance(), &HookKeybord::keyPress, this, &Settings::processKey,
            Qt::UniqueConnection);
}

void Settings::endCapture()
{
    HookKeybord* hook = HookKeybord::instance();
    // The hook is uninstalled only when a connection was really removed, so each uninstall matches
    // the install made in armCapture.
    if (disconnect(hook, &HookKeybord::keyPress, this, &Settings::processKey))
        hook->uninstall();
    currentHotButton->setChecked(false);
}

void Settings::cancelCapture()
{
    // Does nothing when no button is armed and no hook is installed.
    if (!isCapturingHotkey() && !HookKeybord::instance()->isInstalled())
        return;
    endCapture();
    for (const HotkeyField& field : hotkeyFields())
        field.button->setChecked(false);
    // Nothing was chosen: the buttons show the keys that stay.
    showHotkeys();
}

// For example, holding Ctrl+Shift shows "Ctrl+Shift" and returns. Pressing S then gives
// Ctrl|Shift|S, which ends the capture and stores "Ctrl+Shift+S". A release arrives with key 0,
// which only redraws the text.
void Settings::processKey(int key, Qt::KeyboardModifiers mods)
{
    const bool modifierOnly = isModifierOnly(key);
    const int code = (modifierOnly ? 0 : key) | int(mods & sequenceModifiers);
    currentHotButton->setText(sequenceText(code));
    // A key with no portable name also keeps the capture open.
    if (modifierOnly || QKeySequence(key).toString(QKeySequence::PortableText).isEmpty())
        return;
    endCapture();
    const QVector<HotkeyField> fields = hotkeyFields();
    for (int i = 0; i < fields.size(); ++i) {
        // Only the field of currentHotButton is written.
        if (fields[i].button != currentHotButton)
            continue;
        AppSettings::setValue(*fields[i].key,
                              QKeySequence(code).toString(QKeySequence::PortableText));
        // A new key gets its chance when the window closes.
        setHotkeyActive(i, true);
    }
}

bool Settings::eventFilter(QObject* watched, QEvent* event)
{
    // The filter takes part only for focusSink while a button is armed.
    if (watched != focusSink || !currentHotButton->isChecked())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* press = static_cast<QKeyEvent*>(event);
        // Digits and letters by their key, so Shift+1 stays 1.
        int key = Platform::hotkeys()->plainKey(press->nativeScanCode());
        // plainKey gives 0 when it cannot map the scan code, and Qt's own key is used then.
        if (key == 0)
            key = press->key();
        const Qt::KeyboardModifiers mods = press->modifiers();
        // Without a modifier, Tab is left to move focus and Escape cancels. With a modifier, both
        // become hotkey candidates.
        if ((mods & sequenceModifiers) == Qt::NoModifier) {
            if (key == Qt::Key_Tab)
                return false;
            if (key == Qt::Key_Escape) {
                cancelCapture();
                return true;
            }
        }
        press->accept();
        processKey(key, mods);
    } else if (event->type() == QEvent::KeyRelease) {
        // A release carries the modifiers still held, so the button text shrinks as keys are let
        // go.
        processKey(0, static_cast<QKeyEvent*>(event)->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}
