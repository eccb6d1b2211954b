// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/pensettings.h"

#include "core/appsettings.h"

PenSettings PenSettings::load()
{
    PenSettings pen;
    pen.size = SettingsStore::instance().number(Keys::sizeTool);
    pen.color = QColor(AppSettings::text(Keys::colorTool));
    if (!pen.color.isValid())
        pen.color = QColor(QString::fromLatin1(Keys::colorTool.defaultText));
    return pen;
}

void PenSettings::store() const
{
    AppSettings::setValue(Keys::sizeTool, size);
    AppSettings::setValue(Keys::colorTool, color.name());
}
