#include "app/tracory.h"
#include "windows/main/tracorymain.h"
#include "core/files/clock.h"
#include "core/options/commandline.h"
#include "ui/messenger.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

using namespace tracory;

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before the application object is made, which needs a display:
    // help, the version and a wrong command line need none.
    const CommandLine line = parseCommandLine(argumentsOf(argc, argv), QDir::currentPath());
    if (!line.start) {
        print(stdout, line.output);
        print(stderr, line.error);
        return line.exitCode;
    }
    // Every file of the program is found in, and written to, the current folder.
    if (!QDir::setCurrent(line.start->workDir)) {
        print(stderr, QStringLiteral("tracory: cannot change into the folder '%1'.\n").arg(line.start->workDir));
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tracory"));
    // Closing the main window ends the program, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);

    DialogMessenger messenger;
    SystemClock clock;
    Tracory tracory({messenger, clock, nullptr, nullptr, nullptr, nullptr, line.start->ports});
    messenger.setBoxParent(&tracory.main());
    if (tracory.load() == Tracory::LoadOutcome::Ended)
        return 1;
    tracory.main().showFillingScreen();
    return QApplication::exec();
}
