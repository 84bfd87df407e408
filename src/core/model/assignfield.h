// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tracory {

// Gives field a new value; true when it changed, so that the model's setters
// tell their views only of real changes.
template <typename T>
bool assignField(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace tracory
