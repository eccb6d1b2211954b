// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The editor's zoom controls: zoom out, the zoom in percent, zoom in, and
// the whole picture in the window or its pixels at 100 %. It only asks; the
// owner zooms and tells it the zoom to show.
class ZoomBar : public QWidget {
    Q_OBJECT
public:
    explicit ZoomBar(QWidget* parent = nullptr);

    // Shows zoom (1 = 100 %).
    void showZoom(qreal zoom);

signals:
    void zoomOutRequested();
    void zoomInRequested();
    void fitRequested();
    void actualSizeRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    QPushButton* button(const char* name);
    void retranslate();

    QPushButton* outButton;
    QLabel* percent;
    QPushButton* inButton;
    QPushButton* fitButton;
    QPushButton* actualButton;
};
