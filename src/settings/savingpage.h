// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The Saving tab: the folder pictures go to, the pattern of their names
// (with an example below it), quick save, the image format and its
// quality, closing the editor after a save, and what a capture does. Each
// choice is stored as it is made; a pattern only once it can name files.
class SavingPage : public QWidget {
    Q_OBJECT
public:
    explicit SavingPage(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void chooseFolder();
    void storeFolder();
    void patternEdited();
    void keepExampleWhole();
    void storeAfterCapture();
    void showQuality();

    QLabel* folderLabel;
    QLineEdit* folder;
    QPushButton* chooseButton;
    QLabel* patternLabel;
    QLineEdit* pattern;
    QLabel* example;
    QCheckBox* quickSave;
    QLabel* formatLabel;
    QComboBox* format;
    QLabel* qualityLabel;
    QSpinBox* quality;
    // The tallest picture a scrolling capture makes.
    QLabel* scrollHeightLabel;
    QSpinBox* scrollHeight;
    QCheckBox* closeAfterSave;
    QGroupBox* afterBox;
    QCheckBox* afterEditor;
    QCheckBox* afterCopy;
    QCheckBox* afterSave;
    QCheckBox* afterUpload;
};
