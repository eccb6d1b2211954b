// SPDX-License-Identifier: GPL-3.0-or-later
// Shows one tray icon and nothing else. Built a second time with
// NETWORK_REQUEST defined, it also makes one HTTP request at start, as any
// tray program that talks to a server at start-up must: that is the floor
// for a program that has to be online from its start. Built with
// BALLOON_MESSAGE defined, it shows one message in the tray's balloon at
// start: the floor for a first start that says something there.
#include <QApplication>
#include <QSystemTrayIcon>
#ifdef NETWORK_REQUEST
#include <QNetworkAccessManager>
#include <QNetworkReply>
#endif

int main(int argc, char* argv[])
{
#ifdef BALLOON_MESSAGE
    // As zorvane does: a window shown would load the GL driver otherwise.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
#endif
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QSystemTrayIcon icon(QIcon(QStringLiteral(":/favicon.ico")));
    icon.show();
#ifdef BALLOON_MESSAGE
    icon.showMessage(QStringLiteral("Tray"), QStringLiteral("Click the icon to begin."));
#endif
#ifdef NETWORK_REQUEST
    // A closed port on loopback, as the benchmark runs without a server.
    QNetworkAccessManager network;
    QNetworkReply* reply =
        network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:9/"))));
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
#endif
    return app.exec();
}
