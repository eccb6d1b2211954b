// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/sharingpage.h"

#include "core/appsettings.h"
#include "settings/uploadersbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// Item data of the expiry box, in the same order as the texts set in retranslate. The stored
// setting is one of these strings.
const char* const expirySeconds[] = {"0", "3600", "86400", "604800", "2592000"};
// Item data of the link box. Items 0 and 1 get their texts in retranslate in this order.
const char* const linkKinds[] = {"file", "share"};

// A stored value that matches no item selects the first item.
void selectData(QComboBox* box, const QString& value)
{
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

// Items start with empty texts, and retranslate names them. Stored values are loaded before the
// signals are connected, so loading writes nothing back to the settings.
SharingPage::SharingPage(QWidget* parent) : QWidget(parent)
{
    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    expiryLabel = new QLabel(this);
    expiry = new QComboBox(this);
    expiry->setObjectName(QStringLiteral("upload_expiry"));
    for (const char* seconds : expirySeconds)
        expiry->addItem(QString(), QString::fromLatin1(seconds));
    form->addRow(expiryLabel, expiry);

    viewsLabel = new QLabel(this);
    views = new QSpinBox(this);
    views->setObjectName(QStringLiteral("upload_max_views"));
    // 0 is the lowest value, and it shows as the special "No limit" text.
    views->setRange(0, Keys::uploadMaxViews.maximum);
    form->addRow(viewsLabel, views);

    askPassword = new QCheckBox(this);
    askPassword->setObjectName(QStringLiteral("upload_ask_password"));
    form->addRow(askPassword);
    askBefore = new QCheckBox(this);
    askBefore->setObjectName(QStringLiteral("ask_before_upload"));
    form->addRow(askBefore);

    linkLabel = new QLabel(this);
    link = new QComboBox(this);
    link->setObjectName(QStringLiteral("upload_link"));
    for (const char* kind : linkKinds)
        link->addItem(QString(), QString::fromLatin1(kind));
    form->addRow(linkLabel, link);
    form->addRow(new UploadersBox(this));
    retranslate();

    selectData(expiry, AppSettings::text(Keys::uploadExpiry));
    views->setValue(AppSettings::value(Keys::uploadMaxViews).toInt());
    askPassword->setChecked(AppSettings::value(Keys::uploadAskPassword).toBool());
    askBefore->setChecked(AppSettings::value(Keys::askBeforeUpload).toBool());
    selectData(link, AppSettings::text(Keys::uploadLink));

    // activated fires only on a user's choice, never on selectData. The chosen item's data string
    // is what gets stored.
    connect(expiry, qOverload<int>(&QComboBox::activated), this,
            [this] { AppSettings::setValue(Keys::uploadExpiry, expiry->currentData()); });
    // Every step of the spin box is stored at once.
    connect(views, qOverload<int>(&QSpinBox::valueChanged), this,
            [](int value) { AppSettings::setValue(Keys::uploadMaxViews, value); });
    connect(askPassword, &QCheckBox::toggled, this,
            [](bool on) { AppSettings::setValue(Keys::uploadAskPassword, on); });
    connect(askBefore, &QCheckBox::toggled, this,
            [](bool on) { AppSettings::setValue(Keys::askBeforeUpload, on); });
    connect(link, qOverload<int>(&QComboBox::activated), this,
            [this] { AppSettings::setValue(Keys::uploadLink, link->currentData()); });
}

// Runs at construction and on each language change. Texts are set by index, so expiryTexts needs
// as many entries as expirySeconds.
void SharingPage::retranslate()
{
    expiryLabel->setText(tr("Links work for:"));
    const QString expiryTexts[] = {tr("Always"), tr("1 hour"), tr("1 day"), tr("1 week"),
                                   tr("30 days")};
    for (int i = 0; i < expiry->count(); ++i)
        expiry->setItemText(i, expiryTexts[i]);
    viewsLabel->setText(tr("Views per link:"));
    views->setSpecialValueText(tr("No limit"));
    askPassword->setText(tr("Ask for a password for each upload"));
    askBefore->setText(tr("Ask before uploading"));
    linkLabel->setText(tr("Link to copy:"));
    link->setItemText(0, tr("The file"));
    link->setItemText(1, tr("The share page (previews in chats)"));
}

void SharingPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // The base handler still runs for every event type, language changes included.
    QWidget::changeEvent(event);
}
