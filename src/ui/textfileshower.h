// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

#include <QString>

namespace tracory {

// Something that shows a text file to the user without the caller waiting.
// A window that offers notes asks through this, so that a test can see what
// would have been shown and make the showing fail.
class TextFileShower
{
public:
    virtual ~TextFileShower() = default;
    // A failure only when the file cannot be shown at all.
    virtual MaybeFailure show(const QString &path) = 0;
};

} // namespace tracory
