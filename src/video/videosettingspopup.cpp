// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/videosettingspopup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalMapper>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// Name of the dynamic property on each button that holds its value; buttonOf finds buttons by it.
const char* valueProperty = "zorvaneValue";

// One row of checkable buttons whose clicks the mapper turns into their values.
QButtonGroup* addRow(QWidget* owner, QVBoxLayout* layout,
                     const QList<QPair<QString, QString>>& buttons, QSignalMapper* mapper)
{
    // Exclusive: checking one button of the row unchecks the others.
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    // text is what the button shows, value what it stores and reports.
    for (const auto& [text, value] : buttons) {
        auto* button = new QPushButton(text, owner);
        button->setCheckable(true);
        button->setProperty(valueProperty, value);
        group->addButton(button);
        row->addWidget(button);
        // Each click goes through the mapper, which emits mappedString with the value registered
        // below.
        QObject::connect(button, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
        mapper->setMapping(button, value);
    }
    layout->addLayout(row);
    return group;
}

} // namespace

VideoSettingsPopup::VideoSettingsPopup(QWidget* parent) : QWidget(parent)
{
    // A translucent, frameless tool window, so only the rounded black frame is seen and it stays
    // above the recorder.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::CustomizeWindowHint | Qt::NoDropShadowWindowHint);
    setFixedSize(100, 100);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("popupFrame"));
    // The checked button of each row turns red; the "*" rule sets 11px text for everything in the
    // frame.
    frame->setStyleSheet(QStringLiteral(
        "#popupFrame { background-color: #000; border-radius: 5px; }"
        "* { font-size: 11px; }"
        "QLabel { color: #fff; }"
        "QPushButton { background-color: #acacac; border: none; border-radius: 3px; }"
        "QPushButton:hover { background-color: #c0c0c0; }"
        "QPushButton:checked { background-color: #F62B2B; }"));
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);

    formatLabel = new QLabel(frame);
    layout->addWidget(formatLabel);
    auto* formatMapper = new QSignalMapper(this);
    // Clicking "MP4" reports "mp4", "GIF" reports "gif".
    formats = addRow(frame, layout, {{"MP4", "mp4"}, {"GIF", "gif"}}, formatMapper);
    // Only clicks reach the mappers, so checkFormat's setChecked emits no formatChosen.
    connect(formatMapper, &QSignalMapper::mappedString, this, &VideoSettingsPopup::formatChosen);

    framerateLabel = new QLabel(frame);
    layout->addWidget(framerateLabel);
    auto* framerateMapper = new QSignalMapper(this);
    // Frame rates are reported as strings too: "5", "15" or "25".
    framerates = addRow(frame, layout, {{"5", "5"}, {"15", "15"}, {"25", "25"}}, framerateMapper);
    connect(framerateMapper, &QSignalMapper::mappedString, this,
            &VideoSettingsPopup::framerateChosen);
    // Sets the label texts a first time; later they follow language changes.
    retranslate();
}

QAbstractButton* VideoSettingsPopup::buttonOf(const QButtonGroup* group, const QString& value)
{
    // A linear search by the stored value; nullptr when no button carries it.
    for (QAbstractButton* button : group->buttons()) {
        if (button->property(valueProperty).toString() == value)
            return button;
    }
    return nullptr;
}

void VideoSettingsPopup::checkFormat(const QString& value)
{
    // An unknown value leaves the row's current check as it is.
    if (QAbstractButton* button = buttonOf(formats, value))
        button->setChecked(true);
}

void VideoSettingsPopup::checkFramerate(const QString& value)
{
    if (QAbstractButton* button = buttonOf(framerates, value))
        button->setChecked(true);
}

QAbstractButton* VideoSettingsPopup::formatButton(const QString& value) const
{
    return buttonOf(formats, value);
}

QAbstractButton* VideoSettingsPopup::framerateButton(const QString& value) const
{
    return buttonOf(framerates, value);
}

void VideoSettingsPopup::changeEvent(QEvent* event)
{
    // Only the two label texts are translated again; the button texts are fixed.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void VideoSettingsPopup::retranslate()
{
    formatLabel->setText(tr("Format:"));
    framerateLabel->setText(tr("Framerate:"));
}
