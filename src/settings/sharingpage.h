// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

// The Sharing tab: how long an upload's links work, how many views they
// give, a password per upload, the question before an upload, and which
// link goes to the clipboard. Each choice is stored as it is made.
class SharingPage : public QWidget {
    Q_OBJECT
public:
    explicit SharingPage(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* expiryLabel;
    QComboBox* expiry;
    QLabel* viewsLabel;
    QSpinBox* views;
    QCheckBox* askPassword;
    QCheckBox* askBefore;
    QLabel* linkLabel;
    QComboBox* link;
};
