// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <array>
#include <cstddef>

namespace tracory {

// Connects the handler of a control array, which receives the element's
// index. The change signals used here fire only when a value really changes,
// so a value assigned in code runs the handler exactly when a user's click
// would.

// Options: the handler runs for the option that became selected.
template <typename Button, std::size_t N, typename Handler>
void onOptionSelected(const std::array<Button *, N> &options, Handler handler)
{
    for (std::size_t i = 0; i < N; ++i) {
        QObject::connect(options[i], &Button::toggled, options[i], [handler, i](bool on) {
            if (on)
                handler(int(i));
        });
    }
}

// Check boxes: the handler runs at every change of state.
template <typename Box, std::size_t N, typename Handler>
void onBoxToggled(const std::array<Box *, N> &boxes, Handler handler)
{
    for (std::size_t i = 0; i < N; ++i)
        QObject::connect(boxes[i], &Box::toggled, boxes[i], [handler, i] { handler(int(i)); });
}

} // namespace tracory
