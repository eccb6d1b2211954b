// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/homewindow.h"

#include "core/dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QVBoxLayout>

HomeWindow::HomeWindow(QMenu* menu, QAction* skipped, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/icon_main.png")));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    for (QAction* action : menu->actions()) {
        if (action == skipped)
            continue;
        if (action->isSeparator()) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            layout->addWidget(line);
            continue;
        }
        // The entry itself: its text, state and visibility follow the
        // menu's (a language switch, a delayed capture counting down).
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setAutoRaise(true);
        // A submenu (Capture after) opens at a click.
        if (action->menu())
            button->setPopupMode(QToolButton::InstantPopup);
        layout->addWidget(button);
    }
    layout->addStretch();
    retranslate();
}

void HomeWindow::retranslate()
{
    setWindowTitle(tr("Zorvane Capture"));
    // Wide enough for the whole title beside the title bar's buttons: a
    // desktop that draws no frame of its own (GNOME, with Qt's decoration)
    // otherwise cuts it to the width of the entries.
    QFont bold = font();
    bold.setBold(true);
    const int titleButtons = 3 * 2 * QFontMetrics(bold).height();
    setMinimumWidth(QFontMetrics(bold).horizontalAdvance(windowTitle()) + titleButtons);
}

void HomeWindow::present()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void HomeWindow::showBehind()
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    lower();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void HomeWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void HomeWindow::closeEvent(QCloseEvent* event)
{
    // With the tray icon shown (asked now: a tray may have come since) the
    // window only goes out of the way, as the editor does.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        event->accept();
        return;
    }
    // Without it the window is the program's only way in: closing the last
    // window of a program means quitting it on such a desktop, so that is
    // what it does, asked first, as the hotkeys go with it.
    event->ignore();
    if (Dialogs::message(this, QMessageBox::Question, tr("Quit Zorvane?"),
                         tr("There is no tray icon on this desktop: closing this window quits "
                            "Zorvane, and its capture hotkeys stop working. Quit Zorvane?"),
                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        emit quitRequested();
}
