// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tracory {

// The name patterns of a file-list pattern such as "*.TRX" or "*.BAK;*.TRX":
// the parts between semicolons, trimmed, empty parts left out. A pattern is
// a name pattern only: a part that holds a path separator, a drive colon or
// a NUL, or that is "." or "..", would name a place other than the folder
// shown, and the whole pattern is refused (nothing).
std::optional<QStringList> namePatterns(const QString &pattern);

// Whether a file name matches one wildcard: "*" stands for any run of
// characters (none included), "?" for exactly one; everything else stands
// for itself.
bool matchesWildcard(const QString &name, const QString &wildcard, Qt::CaseSensitivity nameCase);

} // namespace tracory
