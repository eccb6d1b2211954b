// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

// A frameless window showing a picture, shown full screen as the desktop
// the captures of a Wayland scenario see.
class PatternWindow : public QWidget {
public:
    explicit PatternWindow(const QImage& image) : picture(image)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Shows picture instead (the desktop changes under a scenario).
    void setPicture(const QImage& image)
    {
        picture = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
    }

private:
    QImage picture;
};
