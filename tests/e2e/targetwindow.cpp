// SPDX-License-Identifier: GPL-3.0-or-later
#include "targetwindow.h"

#include "e2esession.h"

#include <QPainter>
#include <QRegularExpression>

TargetWindow::TargetWindow(const QString& title, const QRect& geometry)
{
    setTitle(title);
    setGeometry(geometry);
}

// Computed from the window's current size, so compare grabs only once the size is final; e.g.
// pixel (40, 10) is qRgb(24, 50, 150), since 280 wraps to 24.
QImage TargetWindow::pattern() const
{
    QImage image(size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
    return image;
}

void TargetWindow::setColour(const QColor& c)
{
    colour = c;
    update();
}

void TargetWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Until setColour gives a valid colour, the pattern is drawn.
    if (colour.isValid())
        painter.fillRect(QRect(QPoint(0, 0), size()), colour);
    else
        painter.drawImage(0, 0, pattern());
}

QRect TargetWindow::clientOnScreen() const
{
    const QString info = E2eSession::run(QStringLiteral("xwininfo"),
                                         {QStringLiteral("-id"), QString::number(winId())});
    // Reads the integer after a label; a missing label gives 0.
    const auto number = [&info](const char* label) {
        const QRegularExpression re(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    // xwininfo omits IsViewable until the window is mapped; the empty rect lets callers poll.
    if (!info.contains(QLatin1String("IsViewable")))
        return {};
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                 number("Height"));
}

QRect TargetWindow::frameOnScreen() const
{
    AppWindow window;
    window.id = quint32(winId());
    window.geometry = clientOnScreen();
    // No visible client area means no frame either.
    if (window.geometry.isEmpty())
        return {};
    return E2eSession::frameGeometry(window);
}
