// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drawing/startrange.h"

#include <algorithm>

namespace tracory {

int startSliderMaximum(DisplayPathKind mode, int picRate, int bufferLength)
{
    if (mode == DisplayPathKind::Digital) {
        const int length = bufferLength > 0 ? bufferLength : 4096;
        return std::max(0, length - 20 * picRate);
    }
    // The scope's window runs from its start over 100 x PicRate further
    // samples, and stops before the buffer's last position.
    const int length = bufferLength > 0 ? bufferLength : 2048;
    return std::max(0, length - 1 - 100 * picRate);
}

} // namespace tracory
