// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QImage;

namespace tracory {

class TracoryMain;

// The digital timing ticks as a screen shows them in the Digital path: a
// time scale across the strips, each of the fourteen a dark mark under the
// lowest strip with the window's face between two of them, the first under
// the start of the strips' drawing area and the last under its end.
void expectDigitalTickScale(const QImage &screen, TracoryMain &main);

} // namespace tracory
