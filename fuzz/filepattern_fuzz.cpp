// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's file-name patterns: the greedy wildcard matcher agrees with a plain table of
// which name prefixes match which wildcard prefixes, in either letter-case rule; every name
// matches itself taken as a wildcard; and a pattern list is refused exactly when one of its
// parts would name a place outside the folder, the parts kept reading back as themselves.

#include "fuzzsupport.h"
#include "core/files/namepattern.h"

#include <cstring>
#include <vector>

using namespace tracory;

namespace {

// match[i][j]: the first i characters of the name match the first j of the wildcard.
bool matchesByTable(const QString &name, const QString &wildcard, Qt::CaseSensitivity nameCase)
{
    const auto same = [nameCase](QChar a, QChar b) {
        return nameCase == Qt::CaseSensitive ? a == b : a.toCaseFolded() == b.toCaseFolded();
    };
    const qsizetype n = name.size();
    const qsizetype w = wildcard.size();
    std::vector<std::vector<char>> match(n + 1, std::vector<char>(w + 1, 0));
    match[0][0] = 1;
    for (qsizetype j = 1; j <= w; ++j)
        match[0][j] = match[0][j - 1] && wildcard[j - 1] == QLatin1Char('*');
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= w; ++j) {
            const QChar c = wildcard[j - 1];
            if (c == QLatin1Char('*'))
                match[i][j] = match[i][j - 1] || match[i - 1][j];
            else
                match[i][j] = match[i - 1][j - 1] && (c == QLatin1Char('?') || same(c, name[i - 1]));
        }
    }
    return match[n][w];
}

bool namesAnotherPlace(const QString &part)
{
    return part.contains(QLatin1Char('/')) || part.contains(QLatin1Char('\\')) || part.contains(QLatin1Char(':'))
           || part.contains(QChar(0)) || part == QLatin1String(".") || part == QLatin1String("..");
}

// Latin-1 reaches every ASCII pattern easily; UTF-16 reaches every character, lone surrogates and
// the letters whose case folding is not one to one among them.
QString textOf(const QByteArray &bytes, bool wide)
{
    if (!wide)
        return QString::fromLatin1(bytes);
    QString text(bytes.size() / 2, Qt::Uninitialized);
    std::memcpy(text.data(), bytes.constData(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    return text;
}

void checkPatternList(const QString &pattern)
{
    const std::optional<QStringList> parts = namePatterns(pattern);
    bool anyRefused = false;
    for (const QString &raw : pattern.split(QLatin1Char(';')))
        anyRefused = anyRefused || namesAnotherPlace(raw.trimmed());
    FUZZ_CHECK(parts.has_value() == !anyRefused);
    if (!parts)
        return;
    for (const QString &part : *parts)
        FUZZ_CHECK(!part.isEmpty() && part == part.trimmed() && !part.contains(QLatin1Char(';')));
    FUZZ_CHECK(namePatterns(parts->join(QLatin1Char(';'))) == parts);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t flags = input.byte();
    const Qt::CaseSensitivity nameCase = flags & 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool wide = flags & 2;
    const QString name = textOf(input.bytes(input.byte()), wide);
    const QString wildcard = textOf(input.rest(), wide);

    FUZZ_CHECK(matchesWildcard(name, wildcard, nameCase) == matchesByTable(name, wildcard, nameCase));
    FUZZ_CHECK(matchesWildcard(wildcard, name, nameCase) == matchesByTable(wildcard, name, nameCase));
    FUZZ_CHECK(matchesWildcard(name, name, nameCase));
    checkPatternList(wildcard);
    return 0;
}
