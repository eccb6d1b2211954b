// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/areaframe.h"

#include <QPointer>

// The outline as separate small windows around the rectangle, placed by
// their owner (the recorder, which also resizes by them); this frame only
// shows and closes them.
class EdgeWindowsFrame : public AreaFrame {
public:
    explicit EdgeWindowsFrame(const QList<QWidget*>& edges);

    void setArea(const QRect&) override {}
    void show() override;
    void close() override;
    QList<QWidget*> windows() const override;

private:
    QList<QPointer<QWidget>> edges;
};
