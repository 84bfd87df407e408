// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/colourvalue.h"

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace tracory {

// The colour a value stands for; system colours come from the palette.
QColor colourFromValue(std::int32_t value, const QPalette &palette);
QColor colourFromValue(std::int32_t value);

// The 0x00BBGGRR value of a colour.
std::int32_t valueFromColour(const QColor &colour);

} // namespace tracory
