// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tracory {

// The advice line of the message window for a failure: chosen by the failure
// number, except that an operation context beginning with "Problem" (in any
// mix of capitals) always gives the drive advice. With no match the current
// advice stands.
QString chooseAdvice(int failureNumber, const QString &errorContext, const QString &currentAdvice);

} // namespace tracory
