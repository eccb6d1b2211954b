// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/delaymenu.h"

#include "platform/platform.h"
#include "platform/windowsource.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

DelayMenu::DelayMenu(QWidget* parent) : QMenu(parent)
{
    // One submenu a mode: the region (first, as it always was), the whole
    // desktop, and the window that has the focus when the time is up (so a
    // menu or tooltip opened meanwhile is in the picture).
    const std::pair<CaptureRequest::Mode, bool> modes[] = {
        {CaptureRequest::Mode::Region, true},
        {CaptureRequest::Mode::FullScreen, true},
        {CaptureRequest::Mode::ActiveWindow, Platform::windows()->listsWindows()}};
    for (const auto& [mode, offered] : modes) {
        QMenu* modeMenu = addMenu(QString());
        modeMenu->menuAction()->setData(int(mode));
        modeMenu->menuAction()->setVisible(offered);
        for (const int seconds : {3, 5, 10}) {
            QAction* action = modeMenu->addAction(QString());
            action->setData(seconds);
            connect(action, &QAction::triggered, this,
                    [this, mode = mode, seconds] { emit captureAfterRequested(seconds, mode); });
        }
    }
}

void DelayMenu::retranslate()
{
    // The texts keep the translation context of the tray that first held them.
    setTitle(QCoreApplication::translate("TrayIcon", "Capture a&fter"));
    for (QAction* modeEntry : actions()) {
        switch (CaptureRequest::Mode(modeEntry->data().toInt())) {
        case CaptureRequest::Mode::FullScreen:
            modeEntry->setText(QCoreApplication::translate("TrayIcon", "&Full screen"));
            break;
        case CaptureRequest::Mode::ActiveWindow:
            modeEntry->setText(QCoreApplication::translate("TrayIcon", "&Active window"));
            break;
        default:
            modeEntry->setText(QCoreApplication::translate("TrayIcon", "&Region"));
            break;
        }
        for (QAction* action : modeEntry->menu()->actions())
            action->setText(
                QCoreApplication::translate("TrayIcon", "%1 s").arg(action->data().toInt()));
    }
}

QIcon DelayMenu::countdownIcon(int secondsLeft)
{
    const int side = 64;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd3, 0x2f, 0x2f));
    painter.drawEllipse(QRectF(2, 2, side - 4, side - 4));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(secondsLeft > 9 ? 30 : 40);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(secondsLeft));
    painter.end();
    return QIcon(picture);
}
