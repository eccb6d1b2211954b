// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/uploadrules.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

// "Upload with options": the sharing rules of one upload, set out from the
// Sharing settings; the settings themselves stay as they are.
class UploadOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit UploadOptionsDialog(QWidget* parent = nullptr);

    UploadRules rules() const;

private:
    QComboBox* expiry;
    QSpinBox* views;
    QLineEdit* password;
};
