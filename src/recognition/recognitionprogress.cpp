// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/recognitionprogress.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
// finish() stops the timer, so a reading that ends within this delay never shows the window.
constexpr int showAfterMs = 300;
}

// A tool window kept on top of others; the label, bar, button and timer are its children and are
// deleted with it.
RecognitionProgress::RecognitionProgress(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), label(new QLabel(this)),
      bar(new QProgressBar(this)), cancelButton(new QPushButton(this)), showLater(new QTimer(this))
{
    setObjectName(QStringLiteral("recognition_progress"));
    cancelButton->setObjectName(QStringLiteral("bt_cancel_recognition"));
    bar->setRange(0, 100);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar, 1);
    layout->addWidget(cancelButton);
    connect(cancelButton, &QPushButton::clicked, this, &RecognitionProgress::cancelRequested);
    showLater->setSingleShot(true);
    showLater->setInterval(showAfterMs);
    // adjustSize() comes first so width() and height() are final. The window goes 16 px below and
    // right of the pointer, then is pulled back inside the screen: a 200 px wide window with the
    // pointer at x=1900 on a 1920 px screen lands at x=1919-200=1719.
    connect(showLater, &QTimer::timeout, this, [this] {
        adjustSize();
        QPoint at = QCursor::pos() + QPoint(16, 16);
        if (const QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
            const QRect area = screen->availableGeometry();
            at.setX(qMin(at.x(), area.right() - width()));
            at.setY(qMin(at.y(), area.bottom() - height()));
        }
        move(at);
        show();
    });
    retranslate();
}

// Resets the bar and restarts the delay; the window appears only when the timer fires.
void RecognitionProgress::start()
{
    bar->setValue(0);
    showLater->start();
}

void RecognitionProgress::setProgress(int percent)
{
    bar->setValue(percent);
}

void RecognitionProgress::finish()
{
    // Stops the timer before hiding, so a pending show cannot bring the window back after the
    // reading has ended.
    showLater->stop();
    hide();
}

void RecognitionProgress::keyPressEvent(QKeyEvent* event)
{
    // Escape does what the button does; other keys go to QWidget.
    if (event->key() == Qt::Key_Escape)
        emit cancelRequested();
    else
        QWidget::keyPressEvent(event);
}

void RecognitionProgress::retranslate()
{
    setWindowTitle(tr("Reading text"));
    label->setText(tr("Reading text..."));
    cancelButton->setText(tr("Cancel"));
}

void RecognitionProgress::changeEvent(QEvent* event)
{
    // Re-runs retranslate() so the texts follow a switch of the interface language.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
