// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/ownfolder.h"
#include "core/unit/halvoserial.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

namespace tracory {

// What the program starts with, from its command line.
struct StartOptions
{
    QString workDir;   // the folder the program keeps its files in, absolute
    PortDevices ports; // devices named for Com1 and Com2
    // --own-folder: workDir is the program's own folder in the home folder,
    // to be made (with the notes) before the program starts in it.
    bool ownFolder = false;
};

// The command line read: either the program starts with the options, or it
// ends at once with the exit code after printing its text.
struct CommandLine
{
    std::optional<StartOptions> start;
    int exitCode = 0;
    QString output; // for standard output: help, version
    QString error;  // for standard error: what was wrong with the command line
};

// Exit code for a command line the program cannot start with.
constexpr int kCommandLineExitCode = 2;

// Reads the arguments (the program's name first) as given to main, before
// any application object exists. Relative paths are taken from launchFolder,
// the folder the program was started in; --own-folder names a folder in
// homeFolder (by default the user's, as ownFolderParent says), and is refused
// when that is empty (no home is known). Qt's own options (-platform NAME,
// -style NAME, ...) are passed over: the application object takes them later.
CommandLine parseCommandLine(const QStringList &arguments, const QString &launchFolder,
                             const QString &homeFolder = ownFolderParent());

// "Tracory 0.1": the program's name and the version it was built as.
QString versionText();

} // namespace tracory
