// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>

namespace {
Dialogs::Responder& responder()
{
    static Dialogs::Responder r;
    return r;
}
} // namespace

void Dialogs::setResponder(Responder r)
{
    responder() = std::move(r);
}

QMessageBox::StandardButton Dialogs::message(QWidget* parent, QMessageBox::Icon icon,
                                             const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             Qt::TextFormat format)
{
    // Untitled, a box would show the executable's lower-case name.
    const QString shown = title.isEmpty() ? QStringLiteral("Zorvane") : title;
    if (responder()) {
        DialogRequest r{DialogRequest::Message, shown, text, {}, icon, buttons};
        return static_cast<QMessageBox::StandardButton>(responder()(r).toInt());
    }
    QMessageBox box(icon, shown, text, buttons, parent);
    box.setTextFormat(format);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString Dialogs::openFileName(QWidget* parent, const QString& title, const QString& dir,
                              const QString& filter)
{
    if (responder())
        return responder()({DialogRequest::OpenFile, title, filter, dir}).toString();
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString Dialogs::saveFileName(QWidget* parent, const QString& title, const QString& path,
                              const QString& filter)
{
    if (responder())
        return responder()({DialogRequest::SaveFile, title, filter, path}).toString();
    return QFileDialog::getSaveFileName(parent, title, path, filter);
}

QColor Dialogs::color(const QColor& initial, QWidget* parent, const QString& title)
{
    if (responder())
        return responder()({DialogRequest::Color, title, {}, initial.name()}).value<QColor>();
    return QColorDialog::getColor(initial, parent, title);
}

QString Dialogs::text(QWidget* parent, const QString& title, const QString& label,
                      const QString& initial, bool* ok)
{
    if (responder()) {
        const QString answer = responder()({DialogRequest::Text, title, label, initial}).toString();
        if (ok)
            *ok = !answer.isNull();
        return answer;
    }
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, ok);
}
