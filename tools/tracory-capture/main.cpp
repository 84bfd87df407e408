/*
 * Entry point of the capture tool: it parses the arguments, answers help and version on standard
 * output, and otherwise hands the request to a CaptureRun whose result becomes the exit code. A
 * refused command line ends with kExitUsage before any run is built.
 */
#include "captureoptions.h"
#include "capturerun.h"
#include "exitcodes.h"
#include "interruption.h"

#include <QCoreApplication>

#include <cstdio>

using namespace tracory;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tracory-capture"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRACORY_VERSION));

    const ParsedRequest parsed = parseRequest(QCoreApplication::arguments());
    if (parsed.help) {
        std::fputs(usageText().toLocal8Bit().constData(), stdout);
        return kExitDone;
    }
    if (parsed.version) {
        std::printf("tracory-capture %s\n", TRACORY_VERSION);
        return kExitDone;
    }
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "tracory-capture: %s\nTry tracory-capture --help.\n",
                     parsed.error.toLocal8Bit().constData());
        return kExitUsage;
    }
    // Installed before the run is constructed, so an interruption during its preparation raises
    // the flag instead of killing the process.
    catchInterruptions();
    CaptureRun run(parsed.request);
    return run.exec();
}
