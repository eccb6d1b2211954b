// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// A small window near the pointer while a picture is read: how far it got
// and a button (or Escape) to give up. It appears only when the reading
// takes longer than a moment.
class RecognitionProgress : public QWidget {
    Q_OBJECT
public:
    explicit RecognitionProgress(QWidget* parent = nullptr);

    void start();
    void setProgress(int percent);
    void finish();

signals:
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* label;
    QProgressBar* bar;
    QPushButton* cancelButton;
    QTimer* showLater;
};
