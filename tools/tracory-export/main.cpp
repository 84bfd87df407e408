// tracory-export: a capture file out to CSV, VCD, a sigrok session, WAV or a
// PNG picture. Everything but the picture runs on Qt Core alone; a GUI
// application, on the offscreen platform, is made only when pictures are
// asked for.
#include "options.h"
#include "terminalprogress.h"
#include "windowpicture.h"
#include "ui/platformlook.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace tracory;

namespace {

constexpr char kProgram[] = "tracory-export";

void say(const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", kProgram, text.toLocal8Bit().constData());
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

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    ExportCommand command = readExportCommand(arguments);

    const auto application = makeApplication(argc, argv, command.picture);
    QCoreApplication::setApplicationName(QLatin1String(kProgram));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRACORY_VERSION));
    switch (command.action) {
    case ExportCommand::Action::Help:
        std::fputs(exportHelpText().toLocal8Bit().constData(), stdout);
        return 0;
    case ExportCommand::Action::Version:
        std::printf("%s %s\n", kProgram, TRACORY_VERSION);
        return 0;
    case ExportCommand::Action::Refuse:
        say(command.message);
        std::fprintf(stderr, "Try '%s --help'.\n", kProgram);
        return int(ExportStatus::BadUsage);
    case ExportCommand::Action::Export:
        break;
    }

    std::unique_ptr<WindowPicturer> picturer;
    if (command.picture) {
        picturer = std::make_unique<WindowPicturer>();
        command.request.picturer = picturer.get();
    }
    TerminalProgress progress(kProgram);
    if (isatty(STDERR_FILENO))
        command.request.progress = &progress;

    const ExportOutcome outcome = exportRecording(command.request);
    progress.finish();
    for (const QString &warning : outcome.warnings)
        say(QStringLiteral("warning: ") + warning);
    if (!outcome.done()) {
        say(outcome.message);
        if (outcome.status == ExportStatus::OutputRefused && !command.request.force)
            std::fprintf(stderr, "%s: --force replaces an output that exists\n", kProgram);
    }
    return outcome.exitCode();
}
