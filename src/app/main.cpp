// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tracory.h"
#include "windows/main/tracorymain.h"
#include "core/files/clock.h"
#include "core/files/ownfolder.h"
#include "core/options/commandline.h"
#include "core/options/widecommandline.h"
#include "ui/messenger.h"
#include "ui/platformlook.h"
#include "core/files/windowsapi.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <iterator>

using namespace tracory;

namespace {

// The program's name, in the title of its message boxes too.
const QString kProgramName = QStringLiteral("Tracory");

QStringList argumentsOf(int argc, char *argv[])
{
    if (const std::optional<QStringList> wide = wideCommandLine())
        return *wide;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The folder the program's own file lies in, before an application object
// could tell: the installed data is found from there.
QString programFolder(const char *argv0)
{
#ifdef Q_OS_WIN
    // Windows' own word: argv[0] may be a bare name found on the path, and
    // "/proc" would name a folder of the current drive (under Wine, the
    // Linux one, which tells of Wine's loader).
    wchar_t path[32768];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    if (length > 0 && length < std::size(path))
        return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
#else
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return QFileInfo(self.canonicalFilePath()).absolutePath();
#endif
    return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
}

// Started from the menu there is no terminal to read standard error: the
// reason is shown in a box as well.
int refuseOwnFolder(int argc, char *argv[], const QString &problem)
{
    print(stderr, QStringLiteral("tracory: ") + problem + QStringLiteral(".\n"));
    QApplication application(argc, argv);
    usePlatformLook();
    DialogMessenger messenger(kProgramName);
    messenger.showMessage(MessageIcon::Critical, QStringLiteral("Tracory cannot start: ") + problem + QLatin1Char('.'));
    return 1;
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
    if (line.start->ownFolder) {
        const OwnFolderPreparation prepared = prepareOwnFolder(
            line.start->workDir, findInstalledNotes(programFolder(argv[0]), QStringLiteral(TRACORY_DATA_FROM_BIN)));
        if (prepared.problem)
            return refuseOwnFolder(argc, argv, *prepared.problem);
        if (prepared.warning)
            print(stderr, QStringLiteral("tracory: ") + *prepared.warning + QStringLiteral(".\n"));
    }
    // Every file of the program is found in, and written to, the current folder.
    if (!QDir::setCurrent(line.start->workDir)) {
        print(stderr, QStringLiteral("tracory: cannot change into the folder '%1'.\n").arg(line.start->workDir));
        return 1;
    }

    QApplication application(argc, argv);
    usePlatformLook();
    QApplication::setApplicationName(kProgramName);
    // Closing the main window ends the program, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);

    DialogMessenger messenger(kProgramName);
    SystemClock clock;
    Tracory tracory({messenger, clock, nullptr, nullptr, nullptr, nullptr, line.start->ports});
    messenger.setBoxParent(&tracory.main());
    if (tracory.load() == Tracory::LoadOutcome::Ended)
        return 1;
    tracory.main().showFillingScreen();
    return QApplication::exec();
}
