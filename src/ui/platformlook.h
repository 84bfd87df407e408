// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tracory {

// Gives the application the look its windows are drawn for, once the
// application object exists. The windows colour their buttons (the green
// Start, the red Stop), their colour squares and their scroll troughs; the
// native Windows style draws over those, so there the Fusion style and its
// own palette stand in, which draw them as on Linux. Elsewhere it does nothing.
void usePlatformLook();

} // namespace tracory
