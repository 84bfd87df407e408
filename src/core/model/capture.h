// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model/displaypathkind.h"

#include <QByteArray>

namespace tracory {

// One complete capture as the unit sends it: the mode it was taken in (the
// path the unit was told) and its 4096 samples.
struct Capture
{
    DisplayPathKind mode = DisplayPathKind::Scope;
    QByteArray bytes;
};

} // namespace tracory
