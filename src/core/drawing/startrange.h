// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/displaypathkind.h"

namespace tracory {

// The largest start offset the start slider offers: the plotted window of
// the path (100 x PicRate samples in Scope, 20 x PicRate in Digital) stays
// inside a buffer of the given length. An empty buffer counts as a full
// capture of the path (2048 samples a channel in Scope, 4096 in Digital).
int startSliderMaximum(DisplayPathKind mode, int picRate, int bufferLength);

} // namespace tracory
