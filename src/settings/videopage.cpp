// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/videopage.h"

#include "core/appsettings.h"
#include "video/soundserver.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The order must match the item indices 0 to 3 whose texts retranslate sets; these strings are the
// values stored for the setting.
const char* const soundChoices[] = {"none", "desktop", "microphone", "both"};

} // namespace

VideoPage::VideoPage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    soundBox = new QGroupBox(this);
    soundBox->setObjectName(QStringLiteral("video_sound"));
    auto* form = new QFormLayout(soundBox);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    soundLabel = new QLabel(soundBox);
    sound = new QComboBox(soundBox);
    sound->setObjectName(QStringLiteral("video_audio"));
    for (const char* choice : soundChoices)
        sound->addItem(QString(), QString::fromLatin1(choice));
    form->addRow(soundLabel, sound);
    microphoneLabel = new QLabel(soundBox);
    microphone = new QComboBox(soundBox);
    microphone->setObjectName(QStringLiteral("video_microphone"));
    form->addRow(microphoneLabel, microphone);
    note = new QLabel(soundBox);
    note->setObjectName(QStringLiteral("video_sound_note"));
    note->setWordWrap(true);
    form->addRow(note);
    layout->addWidget(soundBox);
    layout->addStretch(1);
    retranslate();

    const int index = sound->findData(AppSettings::text(Keys::videoAudio));
    // A stored value that is not in the list gives -1, which falls back to index 0, "none";
    // nothing is written back until the user picks a choice.
    sound->setCurrentIndex(qMax(0, index));
    // Only a user's choice fires activated, so setting the index above stores nothing.
    connect(sound, qOverload<int>(&QComboBox::activated), this, [this] {
        AppSettings::setValue(Keys::videoAudio, sound->currentData());
        showSoundChoice();
    });
    connect(microphone, qOverload<int>(&QComboBox::activated), this,
            [this] { AppSettings::setValue(Keys::videoMicrophone, microphone->currentData()); });
    // showFormat runs again whenever the stored video format changes, which keeps the sound group
    // greyed out exactly while GIF is chosen.
    SettingsStore::instance().watch(Keys::videoFormat, this, &VideoPage::showFormat);
    // The sound server is asked once the tab is shown.
    microphone->addItem(tr("The default microphone"), QString());
    // This runs after the sound index is set, so showSoundChoice sees the stored choice.
    showFormat();
}

void VideoPage::listMicrophones()
{
    // The stored id, not the current selection, decides what is chosen after the list is rebuilt.
    const QString stored = AppSettings::text(Keys::videoMicrophone);
    microphone->clear();
    // The default entry's data is an empty string, matching an empty stored value, so findData
    // selects index 0 for it.
    microphone->addItem(tr("The default microphone"), QString());
    QString error;
    // A source without a description is listed by its name, and the name is always what gets
    // stored.
    for (const SoundServer::Source& source : SoundServer::microphones(&error))
        microphone->addItem(source.description.isEmpty() ? source.name : source.description,
                            source.name);
    // A microphone that is not connected now stays chosen until another is.
    if (!stored.isEmpty() && microphone->findData(stored) < 0)
        microphone->addItem(tr("%1 (not connected)").arg(stored), stored);
    // For example, a stored source that is missing now is appended as "name (not connected)", then
    // found and selected, so nothing changes until the user picks another.
    microphone->setCurrentIndex(qMax(0, microphone->findData(stored)));
    // The tooltip carries the sound server's error; an empty error clears it.
    microphone->setToolTip(error);
}

void VideoPage::showFormat()
{
    const bool gif = AppSettings::text(Keys::videoFormat) == QLatin1String("gif");
    // Disabling the group greys out every control in it, the microphone included, whatever
    // showSoundChoice decides.
    soundBox->setEnabled(!gif);
    note->setVisible(gif);
    showSoundChoice();
}

void VideoPage::showSoundChoice()
{
    const QString choice = sound->currentData().toString();
    microphone->setEnabled(choice == QLatin1String("microphone") ||
                           choice == QLatin1String("both"));
}

void VideoPage::showEvent(QShowEvent* event)
{
    // The list is rebuilt each time the tab is shown, so plugged-in or removed microphones appear
    // without a restart.
    listMicrophones();
    QWidget::showEvent(event);
}

void VideoPage::retranslate()
{
    soundBox->setTitle(tr("Sound"));
    soundLabel->setText(tr("Record:"));
    sound->setItemText(0, tr("No sound"));
    sound->setItemText(1, tr("The desktop's sound"));
    sound->setItemText(2, tr("The microphone"));
    sound->setItemText(3, tr("The desktop's sound and the microphone"));
    microphoneLabel->setText(tr("Microphone:"));
    if (microphone->count() > 0)
        microphone->setItemText(0, tr("The default microphone"));
    note->setText(tr("A GIF has no sound: choose MP4 in the recorder to record sound."));
}

void VideoPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
