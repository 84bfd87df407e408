// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/appstate.h"

#include <QString>

namespace tracory {

// Puts a statement in ErrorContext, the line a failure report shows for the
// step that failed, for the life of the scope, and empties it when the scope
// ends, whichever way it is left. A report made inside the scope shows the
// statement; nothing after the scope finds it stale.
//
// It empties ErrorContext rather than restoring what was there before, as the
// procedures always have: a procedure run inside another (a folder change
// inside a drive change) leaves no context behind for the outer one either.
class ErrorContextScope
{
public:
    ErrorContextScope(AppState &state, const QString &context) : m_state(state) { m_state.ErrorContext = context; }
    ~ErrorContextScope() { m_state.ErrorContext.clear(); }
    ErrorContextScope(const ErrorContextScope &) = delete;
    ErrorContextScope &operator=(const ErrorContextScope &) = delete;

private:
    AppState &m_state;
};

} // namespace tracory
