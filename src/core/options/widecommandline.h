// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <optional>

namespace tracory {

// The program's arguments, its own name first, as Windows keeps them: in
// UTF-16. There argv holds a copy in the ANSI code page, where a name in
// another script ("Ω", "测量") becomes question marks or a look-alike and no
// longer names its file. Empty elsewhere: argv is the system's own there.
std::optional<QStringList> wideCommandLine();

} // namespace tracory
