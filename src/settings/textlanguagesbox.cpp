// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/textlanguagesbox.h"

#include "recognition/recognitionlanguages.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>

// Each installed language gets one checkbox, checked when its code is among the chosen ones. The
// code is kept in the box's "code" property, which store and retranslate read back.
TextLanguagesBox::TextLanguagesBox(QWidget* parent) : QGroupBox(parent)
{
    auto* layout = new QHBoxLayout(this);
    const QStringList chosen = RecognitionLanguages::chosen();
    for (const QString& code : RecognitionLanguages::installed()) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("text_language_") + code);
        box->setProperty("code", code);
        box->setChecked(chosen.contains(code));
        connect(box, &QCheckBox::toggled, this, &TextLanguagesBox::store);
        layout->addWidget(box);
        boxes << box;
    }
    missing = new QLabel(this);
    missing->setWordWrap(true);
    // The label is shown only when no language box was made; its text is set in retranslate.
    missing->setVisible(boxes.isEmpty());
    layout->addWidget(missing, 1);
    retranslate();
}

void TextLanguagesBox::store()
{
    // The whole list is rebuilt from every box, not just the one toggled, so the stored choice
    // always matches all the boxes.
    QStringList codes;
    for (QCheckBox* box : boxes)
        if (box->isChecked())
            codes << box->property("code").toString();
    if (codes.isEmpty()) {
        // Text is always read in some language: the box just cleared stays.
        auto* cleared = qobject_cast<QCheckBox*>(sender());
        // sender() is null when store is called directly, and then nothing is stored.
        if (cleared) {
            // The blocker stops the re-check from emitting toggled and calling store again; the
            // stored list was never changed.
            const QSignalBlocker quiet(cleared);
            cleared->setChecked(true);
        }
        return;
    }
    RecognitionLanguages::store(codes);
}

void TextLanguagesBox::retranslate()
{
    setTitle(tr("Languages of Capture text"));
    for (QCheckBox* box : boxes)
        box->setText(RecognitionLanguages::displayName(box->property("code").toString()));
    QString error;
    // usable is called with an empty list only for its error text; an empty error leaves the label
    // blank.
    RecognitionLanguages::usable({}, &error);
    missing->setText(error);
}

void TextLanguagesBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QGroupBox::changeEvent(event);
}
