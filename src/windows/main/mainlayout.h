// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/displaypathkind.h"
#include "ui/formbuilder.h"

#include <QSizeF>

#include <vector>

namespace tracory {

// The main window as designed: its client size and every control's row.
inline const QSizeF kMainDesignTwips(11910, 8625);
inline const QString kMainCaption = QStringLiteral("Halvo Tracory 07JUL07  - prev 18AUG06");

// Where the digital strips stand across the window, in every arrangement.
inline constexpr double kDigitalStripLeft = 200;
inline constexpr double kDigitalStripWidth = 11264;

std::vector<ControlSpec> mainWindowDesign();

// What a display path sets on the main window when it comes into force: which
// controls it shows and hides, and where it places those it moves. A control
// the path does not name keeps what it had before.
std::vector<ControlPlacement> displayPathPlacements(DisplayPathKind path);

} // namespace tracory
