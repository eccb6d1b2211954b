// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/passworddialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(const QString& title, const QString& label, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("password_dialog"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);

    prompt = new QLabel(label, this);
    prompt->setObjectName(QStringLiteral("password_label"));
    // Plain text, so the label is shown as written and never read as rich text.
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);

    field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("password_field"));
    field->setEchoMode(QLineEdit::Password);
    // Wide enough for about 36 average characters in the field's own font.
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 36);
    // The mnemonic of a label with an ampersand moves the focus to the field.
    prompt->setBuddy(field);
    layout->addWidget(field);

    reveal = new QCheckBox(this);
    reveal->setObjectName(QStringLiteral("password_show"));
    // field is the connection's context, so the connection ends if the field is destroyed.
    connect(reveal, &QCheckBox::toggled, field, [this](bool shown) {
        field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    layout->addWidget(reveal);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The checkbox text is set only here and again on each language change.
    applyTexts();
    // Typing goes straight into the field when the dialog opens.
    field->setFocus(Qt::OtherFocusReason);
}

QString PasswordDialog::password() const
{
    return field->text();
}

void PasswordDialog::applyTexts()
{
    reveal->setText(tr("&Show password"));
}

void PasswordDialog::changeEvent(QEvent* event)
{
    // The texts are set again for the new language, and the base class still gets every event.
    if (event->type() == QEvent::LanguageChange)
        applyTexts();
    QDialog::changeEvent(event);
}
