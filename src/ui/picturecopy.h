// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <vector>

class QWidget;

namespace tracory {

// A control's picture as it paints itself, children (overlay lines, text
// boxes) included, at the device pixel ratio of its screen.
QImage renderedPicture(QWidget &control);

// The pictures of several controls in one image, one below the other in the
// order given, each whole (none overlaps its neighbour), left-aligned on
// white where they differ in width.
QImage stackedPictures(const std::vector<QWidget *> &controls);

// Puts the image on the desktop's clipboard.
void copyImageToClipboard(const QImage &image);

} // namespace tracory
