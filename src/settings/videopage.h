// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;

// The Video tab: the sound of MP4 recordings (none, the desktop's, the
// microphone or both) and which of the sound server's microphones, listed
// by their descriptions each time the tab is shown. A GIF has no sound: the
// choice is greyed out while GIF is the recorder's format. Each choice is
// stored as it is made.
class VideoPage : public QWidget {
    Q_OBJECT
public:
    explicit VideoPage(QWidget* parent = nullptr);

    // Asks the sound server for its microphones again.
    void listMicrophones();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void showFormat();
    void showSoundChoice();

    QGroupBox* soundBox;
    QLabel* soundLabel;
    QComboBox* sound;
    QLabel* microphoneLabel;
    QComboBox* microphone;
    QLabel* note;
};
