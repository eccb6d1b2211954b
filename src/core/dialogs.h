// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QVariant>
#include <functional>

// The one way the application opens modal dialogs. A test installs a
// responder that answers them instead of a person; without one the real
// dialog is shown.
struct DialogRequest {
    enum Kind { Message, OpenFile, SaveFile, Color, Text, Folder, Password };
    Kind kind = Message;
    QString title;
    QString text;    // message text, or the file filter / input label
    QString initial; // start directory / initial colour name / initial text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    Qt::TextFormat format = Qt::AutoText; // of a message text
    QString checkBox;                     // a message's check box ("Don't ask again"); empty: none
};

class Dialogs {
public:
    // Answer: a QMessageBox::StandardButton (int) for messages, a path for
    // file dialogs (empty = cancelled), a QColor (invalid = cancelled), a
    // QString for text and password input (null = cancelled).
    using Responder = std::function<QVariant(const DialogRequest&)>;
    static void setResponder(Responder responder);

    static QMessageBox::StandardButton
    message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            Qt::TextFormat format = Qt::AutoText);
    // message() with a check box labelled checkLabel under the text; checked
    // tells whether it was ticked. A responder answers an int (the button,
    // box not ticked) or a map {"button": int, "checked": bool}.
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title,
                                                const QString& text, const QString& checkLabel,
                                                bool* checked);
    // The box message() shows when no responder answers; the caller owns it.
    static QMessageBox* messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                   const QString& text, QMessageBox::StandardButtons buttons,
                                   Qt::TextFormat format);
    static QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                                const QString& filter);
    static QString folder(QWidget* parent, const QString& title, const QString& dir);
    static QString saveFileName(QWidget* parent, const QString& title, const QString& path,
                                const QString& filter);
    static QColor color(const QColor& initial, QWidget* parent, const QString& title);
    static QString text(QWidget* parent, const QString& title, const QString& label,
                        const QString& initial, bool* ok);
    // A masked field that can be shown, under label.
    static QString password(QWidget* parent, const QString& title, const QString& label, bool* ok);
};
