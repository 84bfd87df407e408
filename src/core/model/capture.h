// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace tracory {

// One complete capture as the unit sends it: the mode it was taken in (the
// number the unit was told: 0 scope, 1 spectrum, 2 logic lines) and its 4096
// samples.
struct Capture
{
    int mode = 0;
    QByteArray bytes;
};

} // namespace tracory
