// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/areaframe.h"

#include <QObject>
#include <memory>
#include <vector>

class AreaFrameWindow;
class QScreen;

// The outline where clients cannot place windows: one see-through
// full-screen window on each screen that the outlined rectangle touches,
// following the screens as they come and go.
class OverlayAreaFrame : public QObject, public AreaFrame {
    Q_OBJECT
public:
    OverlayAreaFrame();
    ~OverlayAreaFrame() override;

    void setArea(const QRect& area) override;
    void show() override;
    void close() override;
    QList<QWidget*> windows() const override;

private:
    void sync();
    void rebuild();
    void forget(QScreen* screen);

    std::vector<std::unique_ptr<AreaFrameWindow>> shown;
    QRect area;
    bool visible = false;
};
