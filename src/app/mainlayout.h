#pragma once

#include "ui/formbuilder.h"

#include <QSizeF>

#include <vector>

// The main window as designed: its client size and every control's row.
inline const QSizeF kMainDesignTwips(11910, 8625);
inline const QString kMainCaption = QStringLiteral("Halvo Tracory 07JUL07  - prev 18AUG06");

std::vector<ControlSpec> mainWindowDesign();
