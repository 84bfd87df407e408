// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/namepattern.h"

namespace tracory {

std::optional<QStringList> namePatterns(const QString &pattern)
{
    QStringList parts;
    for (const QString &raw : pattern.split(QLatin1Char(';'))) {
        const QString part = raw.trimmed();
        if (part.isEmpty())
            continue;
        // One bad part refuses the whole pattern, whatever came before it: "*.TRX;../x" gives
        // nothing at all, while "" or ";" gives an empty list.
        if (part.contains(QLatin1Char('/')) || part.contains(QLatin1Char('\\')) || part.contains(QLatin1Char(':'))
            || part.contains(QChar(0)) || part == QLatin1String(".") || part == QLatin1String(".."))
            return std::nullopt;
        parts.append(part);
    }
    return parts;
}

bool matchesWildcard(const QString &name, const QString &wildcard, Qt::CaseSensitivity nameCase)
{
    // Greedy matching with one point to return to: the last "*" seen and
    // where in the name it began to stand for characters.
    qsizetype n = 0;
    qsizetype w = 0;
    qsizetype starAt = -1;
    qsizetype resumeAt = 0;
    auto same = [nameCase](QChar a, QChar b) {
        return nameCase == Qt::CaseSensitive ? a == b : a.toCaseFolded() == b.toCaseFolded();
    };
    while (n < name.size()) {
        // Tested before the plain comparison, since a name may itself hold a "*" that would use up
        // the wildcard's star as one ordinary character.
        if (w < wildcard.size() && wildcard[w] == QLatin1Char('*')) {
            starAt = w++;
            resumeAt = n;
        } else if (w < wildcard.size() && (wildcard[w] == QLatin1Char('?') || same(wildcard[w], name[n]))) {
            ++w;
            ++n;
        } else if (starAt >= 0) {
            // The last star takes one more character and matching starts again just after it. For
            // "*.TRX" on "A.B.TRX" the first dot matches, "B" fails against "T", and the retries
            // reach the second dot.
            w = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can stand for nothing, may remain: "A*" matches
    // "A", "A?" does not.
    while (w < wildcard.size() && wildcard[w] == QLatin1Char('*'))
        ++w;
    return w == wildcard.size();
}

} // namespace tracory
