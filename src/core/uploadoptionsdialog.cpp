// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/uploadoptionsdialog.h"

#include "core/settingskeys.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The texts are the Sharing tab's, in its translation context.
QString sharing(const char* text)
{
    // The lookup matches on the exact source text, so each string must be written as the Sharing
    // tab writes it to reuse its translation.
    return QCoreApplication::translate("SharingPage", text);
}

} // namespace

UploadOptionsDialog::UploadOptionsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("upload_options"));
    // The same string in the same context as UploadConsent's cloud title, so both share one
    // translation.
    setWindowTitle(QCoreApplication::translate("UploadConsent", "Upload to Zorvane Cloud"));
    // The widgets start from the Sharing settings, and nothing in this dialog writes them back.
    const UploadRules preset = UploadRules::fromSettings();
    auto* form = new QFormLayout(this);

    expiry = new QComboBox(this);
    expiry->setObjectName(QStringLiteral("upload_expiry"));
    // The item data is the seconds as text, the form UploadRules::expirySeconds keeps.
    const std::pair<const char*, const char*> choices[] = {{"0", "Always"},
                                                           {"3600", "1 hour"},
                                                           {"86400", "1 day"},
                                                           {"604800", "1 week"},
                                                           {"2592000", "30 days"}};
    for (const auto& [seconds, text] : choices)
        expiry->addItem(sharing(text), QString::fromLatin1(seconds));
    // findData() gives -1 for a setting not among these choices; qMax then selects index 0,
    // "Always".
    expiry->setCurrentIndex(qMax(0, expiry->findData(preset.expirySeconds)));
    form->addRow(sharing("Links work for:"), expiry);

    views = new QSpinBox(this);
    views->setObjectName(QStringLiteral("upload_max_views"));
    // At 0, the spin box shows "No limit" instead of the number.
    views->setRange(0, Keys::uploadMaxViews.maximum);
    views->setSpecialValueText(sharing("No limit"));
    views->setValue(preset.maxViews);
    form->addRow(sharing("Views per link:"), views);

    // The password always starts empty because none is stored.
    password = new QLineEdit(this);
    password->setObjectName(QStringLiteral("upload_password"));
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QCoreApplication::translate("UploadProgress", "Password"), password);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

UploadRules UploadOptionsDialog::rules() const
{
    // askPassword stays false here, since any password is taken directly from the field. Read
    // after the dialog is accepted.
    UploadRules chosen;
    chosen.expirySeconds = expiry->currentData().toString();
    chosen.maxViews = views->value();
    chosen.password = password->text();
    return chosen;
}
