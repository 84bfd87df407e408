// SPDX-License-Identifier: GPL-3.0-or-later
// tracory-export: a capture file out to CSV, VCD, a sigrok session, WAV or a
// PNG picture. Everything but the picture runs on Qt Core alone; a GUI
// application, on the offscreen platform, is made only when pictures are
// asked for.
#include "options.h"
#include "stopsignals.h"
#include "terminalprogress.h"
#include "testhook.h"
#include "windowpicture.h"
#include "ui/platformlook.h"

#include "core/export/systempath.h"
#include "core/options/widecommandline.h"

#include <QApplication>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace tracory;

namespace {

constexpr char kProgram[] = "tracory-export";

// Names are printed as the system has them, bytes that are no UTF-8 too.
void say(const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", kProgram, encodeSystemPath(text).constData());
}

// Standard error holds the tool's own words only: what Qt tells of itself
// on the way (the offscreen platform's missing runtime folder, fonts) is
// dropped. What makes Qt give up is still told, as the reason the tool ends.
void onQtMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        say(message);
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv, bool picture)
{
    if (!picture)
        return std::make_unique<QCoreApplication>(argc, argv);
    // The window's own picture, the same on any desktop and without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto application = std::make_unique<QApplication>(argc, argv);
    usePlatformLook();
    return application;
}

// Text for standard output, checked: a full disk or a closed pipe there is
// a failure the caller sees in the exit code.
int printed(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size());
    if (written && std::fflush(stdout) == 0)
        return int(ExportStatus::Done);
    const int error = errno != 0 ? errno : EIO;
    say(QStringLiteral("cannot write standard output: %1").arg(failureFromErrno(error).description));
    return int(ExportStatus::WriteFailed);
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(onQtMessage);
    // Decoded so that every name given reaches the file system as it was
    // typed, even one that is no UTF-8; Windows' own are UTF-16.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(decodeSystemPath(QByteArray(argv[i])));
    if (const std::optional<QStringList> wide = wideCommandLine())
        arguments = *wide;
    ExportCommand command = readExportCommand(arguments);

    const auto application = makeApplication(argc, argv, command.picture);
    QCoreApplication::setApplicationName(QLatin1String(kProgram));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRACORY_VERSION));
    switch (command.action) {
    case ExportCommand::Action::Help:
        return printed(exportHelpText());
    case ExportCommand::Action::Version:
        return printed(QStringLiteral("%1 %2\n").arg(QLatin1String(kProgram), QStringLiteral(TRACORY_VERSION)));
    case ExportCommand::Action::Refuse:
        say(command.message);
        std::fprintf(stderr, "Try '%s --help'.\n", kProgram);
        return int(ExportStatus::BadUsage);
    case ExportCommand::Action::Export:
        break;
    }

    catchStopSignals();
    command.request.stop = &stopRequested();
    std::unique_ptr<WindowPicturer> picturer;
    if (command.picture) {
        picturer = std::make_unique<WindowPicturer>();
        command.request.picturer = picturer.get();
    }
    TerminalProgress terminal(kProgram);
    TestHook hook;
    ToolProgress progress(isatty(STDERR_FILENO) ? &terminal : nullptr, hook);
    if (isatty(STDERR_FILENO) || hook.active())
        command.request.progress = &progress;

    const ExportOutcome outcome = exportRecording(command.request);
    terminal.finish();
    // Where the rate and the volts came from, for what was written.
    if (outcome.done()) {
        for (const QString &told : outcome.told)
            say(told);
    }
    for (const QString &warning : outcome.warnings)
        say(QStringLiteral("warning: ") + warning);
    if (!outcome.done()) {
        say(outcome.message);
        if (outcome.forceReplaces)
            std::fprintf(stderr, "%s: --force replaces an output that exists\n", kProgram);
        if (outcome.status == ExportStatus::BadUsage)
            std::fprintf(stderr, "Try '%s --help'.\n", kProgram);
    }
    return outcome.exitCode();
}
