// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tracory {

// The tool box's program-wide variables. They outlive the window, which is
// discarded at every closing and built afresh at the next opening.
struct ToolBoxState
{
    int ToolTarget = 0; // colour target: 0 channel 1, 1 channel 2, 2 the screen
    int BiasRange = 0;  // the BiasValue row the bias slider edits: 0 "+5V", 1 "+/-5V"
    int BaudCode = 0;   // code byte of the last speed found for the unit's baud change
};

} // namespace tracory
