// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// Where uploads go: zorvane-cloud and the custom uploaders imported from
// uploader files (Import..., or a file dropped on the settings window), the
// destination for images and the one for other files, and the removal of
// an uploader. Every change is stored at once.
class UploadersBox : public QGroupBox {
    Q_OBJECT
public:
    explicit UploadersBox(QWidget* parent = nullptr);

    // Imports the uploader file at path, saying what is wrong with it when
    // it cannot be used; true when it was added.
    bool importFile(const QString& path);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void reload();
    void importChosen();
    void removeSelected();

    QListWidget* list;
    QPushButton* importButton;
    QPushButton* removeButton;
    QLabel* imagesLabel;
    QComboBox* images;
    QLabel* filesLabel;
    QComboBox* files;
};
