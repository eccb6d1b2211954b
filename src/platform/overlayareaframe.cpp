// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/overlayareaframe.h"

#include "platform/areaframewindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

// Added screens are picked up by sync; removed ones go through forget before sync runs again.
OverlayAreaFrame::OverlayAreaFrame()
{
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &OverlayAreaFrame::sync);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &OverlayAreaFrame::forget);
}

OverlayAreaFrame::~OverlayAreaFrame() = default;

// setArea, show and close only store their state and let sync bring the windows in line, so they
// may come in any order and repeat.
void OverlayAreaFrame::setArea(const QRect& area)
{
    this->area = area;
    sync();
}

void OverlayAreaFrame::show()
{
    visible = true;
    sync();
}

void OverlayAreaFrame::close()
{
    visible = false;
    sync();
}

// The pointers are not owned and stop being valid once sync, rebuild or forget drops their window.
QList<QWidget*> OverlayAreaFrame::windows() const
{
    QList<QWidget*> list;
    for (const auto& window : shown)
        list.append(window.get());
    return list;
}

// Dropping every window makes sync build fresh ones for the screens' current geometry.
void OverlayAreaFrame::rebuild()
{
    shown.clear();
    sync();
}

void OverlayAreaFrame::forget(QScreen* screen)
{
    // Windows whose covered screen already reads null go too, since they can no longer be matched
    // to any screen.
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [screen](const std::unique_ptr<AreaFrameWindow>& window) {
                                   return window->coveredScreen() == screen ||
                                          !window->coveredScreen();
                               }),
                shown.end());
    sync();
}

void OverlayAreaFrame::sync()
{
    // Grown by the frame's edge on every side: area (100,100 200x50) with edge 3 becomes (97,97
    // 206x56), so a screen touched only by the drawn border still gets a window.
    const QRect outline = area.adjusted(-AreaFrameWindow::edge, -AreaFrameWindow::edge,
                                        AreaFrameWindow::edge, AreaFrameWindow::edge);
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Windows of screens the outline no longer touches go.
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [&](const std::unique_ptr<AreaFrameWindow>& window) {
                                   QScreen* screen = window->coveredScreen();
                                   // Hidden or empty means every window goes; otherwise a window
                                   // stays only while its screen is still listed and still touches
                                   // the outline.
                                   return !visible || area.isEmpty() || !screen ||
                                          !screens.contains(screen) ||
                                          !screen->geometry().intersects(outline);
                               }),
                shown.end());
    if (!visible || area.isEmpty())
        return;
    for (QScreen* screen : screens) {
        if (!screen->geometry().intersects(outline))
            continue;
        auto it = std::find_if(shown.begin(), shown.end(),
                               [screen](const std::unique_ptr<AreaFrameWindow>& window) {
                                   return window->coveredScreen() == screen;
                               });
        // At most one window per screen: a new one is made only when no existing one covers this
        // screen.
        if (it == shown.end()) {
            shown.push_back(std::make_unique<AreaFrameWindow>(screen));
            it = shown.end() - 1;
            // A screen that changes its size or place gets a new window.
            connect(screen, &QScreen::geometryChanged, this, &OverlayAreaFrame::rebuild,
                    Qt::UniqueConnection);
        }
        (*it)->setArea(area);
        // Windows already showing only take the new area.
        if (!(*it)->isVisible())
            (*it)->showOnScreen();
    }
}
