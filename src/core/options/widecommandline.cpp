// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/options/widecommandline.h"

#include "core/files/windowsapi.h"

#ifdef Q_OS_WIN
#include <shellapi.h>
#endif

namespace tracory {

// Asks Windows for the process's command line and splits it into Qt strings; a failed split, or
// another platform, gives nothing.
std::optional<QStringList> wideCommandLine()
{
#ifdef Q_OS_WIN
    int count = 0;
    LPWSTR *words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr)
        return std::nullopt;
    QStringList arguments;
    for (int i = 0; i < count; ++i)
        arguments.append(QString::fromWCharArray(words[i]));
    // One LocalFree releases pointers and strings together, so it must follow the copying loop.
    LocalFree(words);
    return arguments;
#else
    return std::nullopt;
#endif
}

} // namespace tracory
