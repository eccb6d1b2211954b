// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

// Asks for a password: a label that says what it is for, a masked field
// that can be shown while typing, OK and Cancel. A window of its own in the
// desktop's usual look, whoever asks.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(const QString& title, const QString& label, QWidget* parent = nullptr);

    QString password() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTexts();

    QLabel* prompt;
    QLineEdit* field;
    QCheckBox* reveal;
};
