// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/namepattern.h"

#include <gtest/gtest.h>

using namespace tracory;

// Runs a table of name and wildcard pairs through matchesWildcard, then checks how namePatterns
// splits a list and which patterns it refuses.
TEST(NamePattern, WildcardsMatchWholeNamesByThePlatformsCaseRule)
{
    const struct
    {
        const char *name;
        const char *wildcard;
        Qt::CaseSensitivity nameCase;
        // A.TRX.BAK fails *.TRX because the wildcard must reach the end of the name; [1]* matches
        // [1].TRX because brackets are plain characters, not a set.
        bool matches;
    } cases[] = {
        {"S070707143005B.TRX", "*.TRX", Qt::CaseSensitive, true},
        {"S070707143005B.TRX", "D*.TRX", Qt::CaseSensitive, false},
        {"D020107090503B.TRX", "D*.TRX", Qt::CaseSensitive, true},
        {"x.trx", "*.TRX", Qt::CaseSensitive, false},
        {"x.trx", "*.TRX", Qt::CaseInsensitive, true},
        {"A.TRX.BAK", "*.TRX", Qt::CaseSensitive, false},
        {"ABC.TRX", "A?C.TRX", Qt::CaseSensitive, true},
        {"AC.TRX", "A?C.TRX", Qt::CaseSensitive, false},
        {"A.B.TRX", "*.*.TRX", Qt::CaseSensitive, true},
        {".TRX", "*.TRX", Qt::CaseSensitive, true},
        {"[1].TRX", "[1]*", Qt::CaseSensitive, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(matchesWildcard(QString::fromLatin1(c.name), QString::fromLatin1(c.wildcard), c.nameCase), c.matches)
            << c.name << " against " << c.wildcard;
    }
    // The blank part between the semicolons is dropped, so three parts give two patterns.
    EXPECT_EQ(namePatterns(QStringLiteral("*.BAK; ;*.TRX")), (QStringList{"*.BAK", "*.TRX"}));
    // Path separators of either platform, a drive colon and the dot names give a false result
    // instead of a list.
    for (const char *refused : {"../*.TRX", "a/b", "a\\b", "C:*.TRX", "..", "."})
        EXPECT_FALSE(namePatterns(QString::fromLatin1(refused))) << refused;
}
