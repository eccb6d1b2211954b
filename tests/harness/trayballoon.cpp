// SPDX-License-Identifier: GPL-3.0-or-later
#include "trayballoon.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace TrayBalloon {

// Picks the balloon out of the top-level widgets by Qt's own class name QBalloonTip; a hidden
// balloon left over from earlier is skipped.
QWidget* shown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qstrcmp(w->metaObject()->className(), "QBalloonTip") == 0 && w->isVisible())
            return w;
    return nullptr;
}

QStringList texts()
{
    QStringList out;
    if (QWidget* b = shown())
        for (QLabel* l : b->findChildren<QLabel*>())
            out << l->text();
    return out;
}

bool shows(const QString& text)
{
    const QStringList shownTexts = texts();
    // Both the title and the text must be among the labels, so a balloon with that text under
    // another title does not count.
    return shownTexts.contains(QStringLiteral("Zorvane")) && shownTexts.contains(text);
}

} // namespace TrayBalloon
