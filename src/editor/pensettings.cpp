// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/pensettings.h"

#include "core/appsettings.h"
#include "editor/drawobject.h"

namespace {
// A colour read from the settings as text; when that text is no valid colour, the key's default
// text is parsed instead.
QColor stored(const SettingKey& key)
{
    const QColor color(AppSettings::text(key));
    return color.isValid() ? color : QColor(QString::fromLatin1(key.defaultText));
}
} // namespace

// Both colours pass through forKind, so the pen loads opaque and the highlighter translucent
// whatever alpha was stored.
PenSettings PenSettings::load()
{
    PenSettings pen;
    pen.size = SettingsStore::instance().number(Keys::sizeTool);
    pen.color = forKind(DrawObject().KindPen, stored(Keys::colorTool));
    pen.highlighter = forKind(DrawObject().KindHighlighter, stored(Keys::highlighterColor));
    return pen;
}

void PenSettings::store() const
{
    AppSettings::setValue(Keys::sizeTool, size);
    AppSettings::setValue(Keys::colorTool, color.name());
    // Only the highlighter's colour is written with its alpha; the pen's name drops it.
    AppSettings::setValue(Keys::highlighterColor, highlighter.name(QColor::HexArgb));
}

QColor PenSettings::forKind(int kind, QColor color)
{
    // Built only to read its kind codes.
    const DrawObject codes;
    if (kind != codes.KindHighlighter)
        color.setAlpha(255);
    else if (color.alpha() == 255)
        color.setAlpha(QColor(QString::fromLatin1(Keys::highlighterColor.defaultText)).alpha());
    return color;
}
