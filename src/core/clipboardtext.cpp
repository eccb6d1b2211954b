// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clipboardtext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

bool onWayland()
{
    // Matches plain "wayland" as well as names that only start with it.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool windowShown()
{
    // True when any top-level window is visible and exposed, that is, has a surface the compositor
    // shows; then a direct setText is enough.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWindow* w) { return w->isVisible() && w->isExposed(); });
}

// Carries a text to the clipboard: once the compositor shows it, the text
// is handed over, and a moment later the window goes.
class ClipboardCarrier : public QWidget {
public:
    explicit ClipboardCarrier(const QString& text) : text(text)
    {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        resize(1, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The first paint means the compositor shows the window, and handedOver stops later paints
        // from scheduling again. The text is set after 100 ms; 500 ms later the window closes and,
        // with WA_DeleteOnClose, deletes itself.
        if (handedOver)
            return;
        handedOver = true;
        QTimer::singleShot(100, this, [this] {
            QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
            QTimer::singleShot(500, this, &QWidget::close);
        });
    }

private:
    QString text;
    bool handedOver = false;
};

} // namespace

void ClipboardText::set(const QString& text)
{
    // Off Wayland, or while a window is shown, the text is set at once. Otherwise the carrier owns
    // itself and is deleted when it closes.
    if (!onWayland() || windowShown()) {
        QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
        return;
    }
    (new ClipboardCarrier(text))->show();
}
