// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/shortcuthints.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace ShortcutHints {

void complete(QWidget* root)
{
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        const QKeySequence keys = button->shortcut();
        if (keys.isEmpty())
            continue;
        // NativeText renders the keys in the platform's own notation.
        const QString shown = keys.toString(QKeySequence::NativeText);
        const QString tip = button->toolTip();
        // A rich-text tooltip is reduced to plain text. A tooltip rewritten below therefore loses
        // its markup.
        const QString plain =
            Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
        // Named already, or a key hint of the form's own in its place.
        if (plain.contains(QLatin1Char('(') + shown + QLatin1Char(')')) ||
            plain.trimmed().endsWith(QLatin1Char(')')))
            continue;
        // With key E and the tooltip "Ellipse", the result is "Ellipse (E)"; an empty tooltip
        // becomes just "(E)".
        const QString hint = QStringLiteral("(%1)").arg(shown);
        button->setToolTip(plain.isEmpty() ? hint : plain.trimmed() + QLatin1Char(' ') + hint);
    }
}

} // namespace ShortcutHints
