// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/filecard.h"

#include <QPushButton>

const char* FileCard::listStyle()
{
    // The leading dot matches QFrame itself but not subclasses such as QLabel; ".QFrame *" would
    // still border the labels, so the next rule takes it off.
    return ".QFrame, .QFrame * {border: 1px solid grey;border-radius: 10px;}"
           ".QFrame QLabel {border: none;}"
           ".QFrame QPushButton{border: 1px solid grey; padding: 3px;}"
           ".QFrame QPushButton:hover{border: 1px solid black;}"
           ".QFrame QPushButton:pressed{border: 1px solid green;}";
}

QPushButton* FileCard::button(const QIcon& icon, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(icon);
    // As wide as its text needs: the translations are longer than the English.
    button->setIconSize(QSize(15, 15));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString FileCard::cut(const QString& name, int limit)
{
    // A name at or under the limit comes back unchanged, without dots.
    if (name.size() <= limit)
        return name;
    QString kept = name.left(limit);
    // For "ab" followed by an emoji and limit 3, left(3) ends on the emoji's high surrogate; it is
    // chopped, giving "ab...".
    if (kept.at(kept.size() - 1).isHighSurrogate())
        kept.chop(1);
    return kept + QStringLiteral("...");
}
