// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tracory {

class TracoryModel;
struct MainControls;

// The main window's LoadedFile label and RefreshIt button show the model's
// loaded capture file: the label its caption, or its design text while the
// caption is empty; the button is there while the refresh is offered.
void bindLoadedFile(TracoryModel &model, MainControls &controls);

} // namespace tracory
