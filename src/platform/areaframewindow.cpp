// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/areaframewindow.h"

#include "platform/waylandsurface.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

AreaFrameWindow::AreaFrameWindow(QScreen* screen) : screen(screen)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                   Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    retranslate();
}

void AreaFrameWindow::setArea(const QRect& area)
{
    if (area == recorded)
        return;
    recorded = area;
    update();
}

void AreaFrameWindow::showOnScreen()
{
    if (!screen)
        return;
    winId();
    windowHandle()->setScreen(screen);
    setGeometry(screen->geometry());
    show();
    // KWin keeps an on-screen display above everything, full-screen windows
    // included, and lets it choose its place. Elsewhere the compositor puts
    // a full-screen window on the screen it is given (a client cannot place
    // it any other way) and keeps it on top while it is the newest.
    if (!WaylandSurface::makeOnScreenDisplay(windowHandle(), screen->geometry().topLeft()))
        showFullScreen();
    // The toolkit's no-input flag does not reach the compositor.
    WaylandSurface::passInputThrough(windowHandle());
}

void AreaFrameWindow::paintEvent(QPaintEvent*)
{
    if (!screen || recorded.isEmpty())
        return;
    // The look of the edge windows elsewhere: a black band with a white line
    // along each of its sides, so that it shows on a dark desktop as on a
    // light one.
    const QRect inner = recorded.translated(-screen->geometry().topLeft());
    const QRect outer = inner.adjusted(-edge, -edge, edge, edge);
    QPainter painter(this);
    painter.fillRect(outer, Qt::black);
    painter.setPen(Qt::white);
    painter.drawRect(outer.adjusted(0, 0, -1, -1));
    painter.drawRect(inner.adjusted(-1, -1, 0, 0));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(inner, Qt::transparent);
}

void AreaFrameWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void AreaFrameWindow::retranslate()
{
    setWindowTitle(tr("Recorded area"));
}
