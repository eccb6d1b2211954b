// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/scaleenvironment.h"

namespace {
const char* const scalingVariables[] = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                        "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
                                        "QT_DEVICE_PIXEL_RATIO", "QT_USE_PHYSICAL_DPI"};
} // namespace

ScaleEnvironment ScaleEnvironment::suspend()
{
    ScaleEnvironment env;
    for (const char* name : scalingVariables) {
        // Only variables that are set are saved and removed, so restore() puts back exactly those;
        // one set to an empty value still counts as set and comes back empty.
        if (qEnvironmentVariableIsSet(name)) {
            env.saved.append({QByteArray(name), qgetenv(name)});
            qunsetenv(name);
        }
    }
    return env;
}

void ScaleEnvironment::restore() const
{
    // Nothing is removed from saved, so a second call sets the same values again.
    for (const auto& variable : saved)
        qputenv(variable.first.constData(), variable.second);
}
