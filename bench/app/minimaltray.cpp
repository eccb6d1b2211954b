// SPDX-License-Identifier: GPL-3.0-or-later
// Shows one tray icon and nothing else.
#include <QApplication>
#include <QSystemTrayIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QSystemTrayIcon icon(QIcon(QStringLiteral(":/favicon.ico")));
    icon.show();
    return app.exec();
}
