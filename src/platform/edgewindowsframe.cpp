// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/edgewindowsframe.h"

#include <QWidget>

EdgeWindowsFrame::EdgeWindowsFrame(const QList<QWidget*>& edges)
{
    // Each edge is held by a QPointer, so a window its owner deletes reads as null and is skipped
    // below.
    for (QWidget* edge : edges)
        this->edges.append(edge);
}

void EdgeWindowsFrame::show()
{
    for (QWidget* edge : qAsConst(edges))
        if (edge)
            edge->show();
}

void EdgeWindowsFrame::close()
{
    for (QWidget* edge : qAsConst(edges))
        if (edge)
            edge->close();
}

// Only edges that are still alive and visible count, so the list is empty before show() and after
// close().
QList<QWidget*> EdgeWindowsFrame::windows() const
{
    QList<QWidget*> shown;
    for (QWidget* edge : edges)
        if (edge && edge->isVisible())
            shown.append(edge);
    return shown;
}
