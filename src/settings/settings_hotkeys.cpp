// SPDX-License-Identifier: GPL-3.0-or-later
// The Hot Keys tab: a click on a hotkey button arms it, and the next key
// combination typed is shown live and stored.
#include "core/appsettings.h"
#include "platform/hotkeybackend.h"
#include "platform/platform.h"
#include "settings/hookkeybord.h"
#include "settings/settings.h"
#include "ui_settings.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

namespace {

constexpr Qt::KeyboardModifiers sequenceModifiers =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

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
    QString text = QKeySequence(code).toString(QKeySequence::NativeText);
    if ((code & ~int(sequenceModifiers)) == 0 && text.endsWith(QLatin1Char('+')))
        text.chop(1);
    return text;
}

QString storedText(const SettingKey& key)
{
    return QKeySequence::fromString(AppSettings::text(key), QKeySequence::PortableText)
        .toString(QKeySequence::NativeText);
}

} // namespace

void Settings::showHotkeys()
{
    ui->bt_regionHot->setText(storedText(Keys::regionCapture));
    ui->bt_fullHot->setText(storedText(Keys::fullScreenCapture));
    showHotkeyState(ui->bt_regionHot, regionActive);
    showHotkeyState(ui->bt_fullHot, fullScreenActive);
    showHotkeyBinding();
}

void Settings::showHotkeyBinding()
{
    const HotkeyBackend::Binding binding = Platform::hotkeys()->binding();
    if (binding == HotkeyBackend::Binding::Program)
        return;
    // The keys are not the program's to change here: the buttons say where.
    for (QPushButton* button : {ui->bt_regionHot, ui->bt_fullHot}) {
        button->setEnabled(false);
        button->setIcon(QIcon());
        if (binding == HotkeyBackend::Binding::Desktop)
            button->setText(tr("%1: set in the desktop's settings").arg(button->text()));
        else if (button == ui->bt_regionHot)
            button->setText(tr("None: bind a key to %1 in the desktop's keyboard settings")
                                .arg(QStringLiteral("zorvane --capture-region")));
        else
            button->setText(tr("None: the tray menu captures the full screen here"));
        button->setToolTip(button->text());
    }
}

void Settings::setHotkeyActive(bool region, bool fullScreen)
{
    regionActive = region;
    fullScreenActive = fullScreen;
    showHotkeyState(ui->bt_regionHot, regionActive);
    showHotkeyState(ui->bt_fullHot, fullScreenActive);
}

void Settings::showHotkeyState(QPushButton* button, bool active)
{
    button->setIcon(active ? QIcon() : style()->standardIcon(QStyle::SP_MessageBoxWarning));
    button->setToolTip(active ? QString()
                              : tr("Not active: another program uses this key. "
                                   "Click to choose another one."));
}

bool Settings::isCapturingHotkey() const
{
    return ui->bt_regionHot->isChecked() || ui->bt_fullHot->isChecked();
}

void Settings::on_bt_regionHot_clicked()
{
    armCapture(ui->bt_regionHot, ui->bt_fullHot);
}

void Settings::on_bt_fullHot_clicked()
{
    armCapture(ui->bt_fullHot, ui->bt_regionHot);
}

void Settings::armCapture(QPushButton* clicked, QPushButton* other)
{
    other->setChecked(false);
    currentHotButton = clicked;
    if (!clicked->isChecked()) {
        // A second click on the armed button disarms it.
        cancelCapture();
        return;
    }
    showHotkeys();
    focusSink->setFocus(Qt::OtherFocusReason);
    HookKeybord::instance()->install();
    connect(HookKeybord::instance(), &HookKeybord::keyPress, this, &Settings::processKey,
            Qt::UniqueConnection);
}

void Settings::endCapture()
{
    HookKeybord* hook = HookKeybord::instance();
    if (disconnect(hook, &HookKeybord::keyPress, this, &Settings::processKey))
        hook->uninstall();
    currentHotButton->setChecked(false);
}

void Settings::cancelCapture()
{
    if (!isCapturingHotkey() && !HookKeybord::instance()->isInstalled())
        return;
    endCapture();
    ui->bt_regionHot->setChecked(false);
    ui->bt_fullHot->setChecked(false);
    // Nothing was chosen: the buttons show the keys that stay.
    showHotkeys();
}

void Settings::processKey(int key, Qt::KeyboardModifiers mods)
{
    const bool modifierOnly = isModifierOnly(key);
    const int code = (modifierOnly ? 0 : key) | int(mods & sequenceModifiers);
    currentHotButton->setText(sequenceText(code));
    if (modifierOnly || QKeySequence(key).toString(QKeySequence::PortableText).isEmpty())
        return;
    endCapture();
    const bool region = currentHotButton->objectName() == QLatin1String("bt_regionHot");
    AppSettings::setValue(region ? Keys::regionCapture : Keys::fullScreenCapture,
                          QKeySequence(code).toString(QKeySequence::PortableText));
    // A new key gets its chance when the window closes.
    if (region)
        regionActive = true;
    else
        fullScreenActive = true;
    showHotkeyState(currentHotButton, true);
}

bool Settings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != focusSink || !currentHotButton->isChecked())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* press = static_cast<QKeyEvent*>(event);
        // Digits and letters by their key, so Shift+1 stays 1.
        int key = Platform::hotkeys()->plainKey(press->nativeScanCode());
        if (key == 0)
            key = press->key();
        const Qt::KeyboardModifiers mods = press->modifiers();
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
        processKey(0, static_cast<QKeyEvent*>(event)->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}
