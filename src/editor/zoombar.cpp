// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/zoombar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// One style sheet string, set on each button that button() makes: a grey rounded border, with
// lighter backgrounds on hover and while pressed.
const QString buttonStyle =
    QStringLiteral("QPushButton{border:1px solid rgb(120, 120, 120); border-radius:4px;"
                   " padding:2px 6px;}"
                   "QPushButton:hover{background-color: rgb(100, 100, 100);}"
                   "QPushButton:pressed{background-color: rgb(130, 130, 130);}");
} // namespace

ZoomBar::ZoomBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    outButton = button("bt_zoom_out");
    // U+2212 is the typographic minus sign, not the hyphen-minus.
    outButton->setText(QStringLiteral("\u2212"));
    percent = new QLabel(this);
    percent->setObjectName(QStringLiteral("zoom_percent"));
    percent->setAlignment(Qt::AlignCenter);
    // Room for "800 %" so that the buttons stay in place.
    percent->setMinimumWidth(percent->fontMetrics().horizontalAdvance(QStringLiteral("8888 %")));
    inButton = button("bt_zoom_in");
    inButton->setText(QStringLiteral("+"));
    fitButton = button("bt_zoom_fit");
    actualButton = button("bt_zoom_actual");
    actualButton->setText(QStringLiteral("100 %"));
    // The order of the addWidget calls, not the order of creation, sets the row left to right:
    // minus, percent, plus, a 4-pixel gap, Fit, 100 %.
    layout->addWidget(outButton);
    layout->addWidget(percent);
    layout->addWidget(inButton);
    layout->addSpacing(4);
    layout->addWidget(fitButton);
    layout->addWidget(actualButton);

    // The buttons only emit requests and never change the shown percent; the owner must call
    // showZoom with the zoom it applied.
    connect(outButton, &QPushButton::clicked, this, &ZoomBar::zoomOutRequested);
    connect(inButton, &QPushButton::clicked, this, &ZoomBar::zoomInRequested);
    connect(fitButton, &QPushButton::clicked, this, &ZoomBar::fitRequested);
    connect(actualButton, &QPushButton::clicked, this, &ZoomBar::actualSizeRequested);
    // Fills the label before the owner reports any zoom, so the bar starts at "100 %".
    showZoom(1.0);
    retranslate();
}

QPushButton* ZoomBar::button(const char* name)
{
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    b->setStyleSheet(buttonStyle);
    b->setCursor(Qt::PointingHandCursor);
    // The canvas keeps the keyboard (the text tool's input among others).
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void ZoomBar::showZoom(qreal zoom)
{
    // Rounds to whole percent: zoom 0.333 shows "33 %", 1.5 shows "150 %" and 8 shows "800 %".
    percent->setText(QStringLiteral("%1 %").arg(qRound(zoom * 100)));
}

void ZoomBar::retranslate()
{
    // Only the tooltips name the shortcuts; nothing in this class binds those keys.
    outButton->setToolTip(tr("Zoom out (Ctrl+-)"));
    inButton->setToolTip(tr("Zoom in (Ctrl++)"));
    fitButton->setText(tr("Fit"));
    fitButton->setToolTip(tr("The whole picture in the window (Ctrl+0)"));
    actualButton->setToolTip(tr("Actual size (Ctrl+1)"));
}

void ZoomBar::changeEvent(QEvent* event)
{
    // The minus, plus and "100 %" texts are set once in the constructor and are not redone here;
    // only these tooltips and the Fit text follow the language.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
