// SPDX-License-Identifier: GPL-3.0-or-later
#include "captureoptions.h"
#include "capturerun.h"
#include "exitcodes.h"
#include "interruption.h"
#include "standardoutput.h"

#include <QCoreApplication>

#include <cstdio>

using namespace tracory;

namespace {

void complain(const QString &text)
{
    std::fprintf(stderr, "tracory-capture: %s\n", text.toLocal8Bit().constData());
}

// Help and the version go to standard output like any answer of the tool,
// and a failure to write them is told as for the path of a recording.
int answer(const QString &text)
{
    if (const QString failure = writeStandardOutput(text.toLocal8Bit()); !failure.isEmpty()) {
        complain(QStringLiteral("standard output cannot be written: ") + failure);
        return kExitStandardOutputFailed;
    }
    return kExitDone;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tracory-capture"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRACORY_VERSION));
    catchInterruptions();

    if (const QString unreadable = unreadableArgument(argc, argv); !unreadable.isEmpty()) {
        complain(unreadable);
        return kExitUsage;
    }
    const ParsedRequest parsed = parseRequest(QCoreApplication::arguments());
    if (parsed.help)
        return answer(usageText());
    if (parsed.version)
        return answer(QStringLiteral("tracory-capture %1\n").arg(QStringLiteral(TRACORY_VERSION)));
    if (!parsed.error.isEmpty()) {
        complain(parsed.error + QStringLiteral("\nTry tracory-capture --help."));
        return kExitUsage;
    }
    CaptureRun run(parsed.request);
    return run.exec();
}
