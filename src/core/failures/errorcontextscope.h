// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/tracorymodel.h"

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
    ErrorContextScope(TracoryModel &model, const QString &context) : m_model(model)
    {
        m_model.setErrorContext(context);
    }
    ~ErrorContextScope() { m_model.setErrorContext(QString()); }
    ErrorContextScope(const ErrorContextScope &) = delete;
    ErrorContextScope &operator=(const ErrorContextScope &) = delete;

private:
    TracoryModel &m_model;
};

} // namespace tracory
