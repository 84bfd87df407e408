// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/options/commandline.h"

#include "core/files/ownfolder.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace tracory {

namespace {

// The options QGuiApplication and QApplication take from the command line
// (and from argv) when they are made. They are known here only to be passed
// over: the line is read before the application object exists.
struct QtOption
{
    const char *name;
    // When true, the parser takes the following argument as this option's value. In "-platform
    // offscreen", a false here would leave "offscreen" as a positional argument, which
    // parseCommandLine refuses.
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true}, {"geometry", true},
    {"title", true}, {"icon", true}, {"session", true}, {"style", true}, {"stylesheet", true},
    {"display", true}, {"name", true}, {"visual", true}, {"qmljsdebugger", true},
    {"reverse", false}, {"testability", false}, {"widgetcount", false}, {"nograb", false},
    {"dograb", false}, {"sync", false},
};

// Each name is declared through addOptions and looked up again in parseCommandLine, so both go
// through one constant. QCommandLineParser answers isSet for a name it does not know with false
// and a warning.
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");
const QString kWorkDir = QStringLiteral("workdir");
const QString kOwnFolder = QStringLiteral("own-folder");
const QString kCom1 = QStringLiteral("com1");
const QString kCom2 = QStringLiteral("com2");

// Where --own-folder keeps the files, as the help names it.
#ifdef Q_OS_WIN
#define TRACORY_OWN_FOLDER_PLACE "in the user's documents (Documents\\Tracory)"
#else
// A macro and not a constant, because the help text joins it to its neighbours as adjacent string
// literals inside QStringLiteral.
#define TRACORY_OWN_FOLDER_PLACE "in the home folder (~/Tracory)"
#endif

// Declares everything the parser accepts. An option missing here makes parse fail as unknown, even
// if Qt itself would take it later.
void addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Tracory, the desktop front end of the serial measuring unit.\n\n"
                       "Qt's own options (-platform NAME, -style NAME, -geometry WxH+X+Y, -reverse, ...) "
                       "are taken as well."));
    // Help and version are declared as ordinary options, so parsing only records them and
    // parseCommandLine decides what is printed and with which exit code.
    parser.addOption({{QStringLiteral("h"), kHelp}, QStringLiteral("Shows this help and ends.")});
    parser.addOption({{QStringLiteral("v"), kVersion}, QStringLiteral("Shows the version and ends.")});
    parser.addOption({kWorkDir,
                      QStringLiteral("The folder Tracory keeps its files in (settings, history, recordings, "
                                     "COM1 and COM2 links). Default: the current folder."),
                      QStringLiteral("DIR")});
    parser.addOption({kOwnFolder,
                      QStringLiteral("Keeps the files in Tracory's own folder " TRACORY_OWN_FOLDER_PLACE
                                     ", made at the first start with the browser's notes copied in. "
                                     "The desktop's menu starts Tracory so.")});
    parser.addOption({kCom1, QStringLiteral("The device for Com1, before a COM1 link in the folder."),
                      QStringLiteral("DEVICE")});
    parser.addOption({kCom2, QStringLiteral("The device for Com2, before a COM2 link in the folder."),
                      QStringLiteral("DEVICE")});
    for (const QtOption &qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        // A value name is what makes QCommandLineOption expect a value; without one the option is
        // a plain switch.
        if (qt.takesValue)
            option.setValueName(QStringLiteral("VALUE"));
        // Hidden from the option list because the description above already sums these up in one
        // sentence.
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // Qt's options have one dash and whole words: "-platform" is not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
}

QString programName(const QStringList &arguments)
{
    // Only the last part of the path is kept, so "/usr/bin/tracory" gives "tracory". value(0)
    // yields an empty string for an empty list, which leads to the fixed name below.
    const QString name = QFileInfo(arguments.value(0)).fileName();
    return name.isEmpty() ? QStringLiteral("tracory") : name;
}

// Leaves start empty, which is how the caller tells an immediate end from a program start.
CommandLine ending(int exitCode, const QString &output, const QString &error = {})
{
    CommandLine line;
    line.exitCode = exitCode;
    line.output = output;
    line.error = error;
    return line;
}

// The text in what must bring its own full stop, since a line break follows it. A stray word x
// gives "tracory: unexpected argument 'x'." and then the hint to use --help.
CommandLine usageError(const QStringList &arguments, const QString &what)
{
    const QString name = programName(arguments);
    return ending(kCommandLineExitCode, {},
                  name + QStringLiteral(": ") + what + QStringLiteral("\nTry '") + name
                      + QStringLiteral(" --help' for the options.\n"));
}

QString helpText(const QCommandLineParser &parser, const QStringList &arguments)
{
    // Qt names the program in the usage line only through an application
    // object, and there is none yet.
    const QString text = parser.helpText();
    // Everything before the first line break is Qt's own usage line, replaced by the one built
    // here. The cut starts at the break itself, so the rest follows on a new line.
    return QStringLiteral("Usage: ") + programName(arguments) + QStringLiteral(" [options]")
        + text.mid(text.indexOf(QLatin1Char('\n')));
}

// Why the folder cannot be worked in, or nothing when it can.
std::optional<QString> workDirProblem(const QString &given, const QFileInfo &folder)
{
    // The message quotes the folder as the user typed it, not the path it was resolved to.
    const QString named = QStringLiteral("the folder '") + given + QStringLiteral("' (--workdir)");
    // QFileInfo follows symbolic links, so a link whose target is gone is also reported as not
    // existing.
    if (!folder.exists())
        return named + QStringLiteral(" does not exist");
    if (!folder.isDir())
        return named + QStringLiteral(" is not a folder");
    // On Unix a folder needs the execute permission to be entered and the read permission to be
    // listed, so both are asked for.
    if (!folder.isReadable() || !folder.isExecutable())
        return named + QStringLiteral(" cannot be opened: permission denied");
    return std::nullopt;
}

QString devicePath(const QString &device, const QString &launchFolder)
{
    return namedDevicePath(device, launchFolder);
}

} // namespace

QString versionText()
{
    // TRACORY_VERSION has to be defined as a string literal, because QStringLiteral accepts
    // nothing else.
    return QStringLiteral("Tracory ") + QStringLiteral(TRACORY_VERSION);
}

// The checks run in a fixed order and the first that applies decides the result. Help and version
// come before the folder and device checks, so "--help --workdir nowhere" still prints the help,
// while an unknown option beside --help is a usage error.
CommandLine parseCommandLine(const QStringList &arguments, const QString &launchFolder, const QString &homeFolder)
{
    QCommandLineParser parser;
    addOptions(parser);
    // parse only reports failure, whereas process would print and exit by itself and needs the
    // application object.
    if (!parser.parse(arguments))
        return usageError(arguments, parser.errorText());
    if (parser.isSet(kHelp))
        return ending(0, helpText(parser, arguments));
    if (parser.isSet(kVersion))
        return ending(0, versionText() + QLatin1Char('\n'));
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return usageError(arguments, QStringLiteral("unexpected argument '") + extra.first() + QStringLiteral("'."));

    StartOptions options;
    options.workDir = QDir::cleanPath(QDir(launchFolder).absolutePath());
    if (parser.isSet(kWorkDir)) {
        const QString given = parser.value(kWorkDir);
        // An explicitly empty value, as in "--workdir=", passes the parser, so it is caught here
        // before it is joined to the launch folder.
        if (given.isEmpty())
            return usageError(arguments, QStringLiteral("--workdir needs a folder."));
        // A relative folder is joined to launchFolder and an absolute one is used as it stands:
        // "data" started from /tmp becomes /tmp/data.
        const QFileInfo folder(QDir(launchFolder), given);
        if (const auto problem = workDirProblem(given, folder))
            return usageError(arguments, *problem + QLatin1Char('.'));
        options.workDir = QDir::cleanPath(folder.absoluteFilePath());
    }
    if (parser.isSet(kOwnFolder)) {
        // The --workdir folder has been examined by now, so a bad folder is reported ahead of this
        // conflict.
        if (parser.isSet(kWorkDir))
            return usageError(arguments, QStringLiteral("--workdir and --own-folder name two folders; give one."));
        if (homeFolder.isEmpty())
            return usageError(arguments, QStringLiteral("--own-folder keeps the files in the folder Tracory of the home "
                                                        "folder, and HOME names none (it is unset, empty or no "
                                                        "absolute path); set HOME, or give --workdir."));
        // Replaces the launch folder set above. The folder may not exist yet, so workDirProblem is
        // not asked; the flag below tells the caller that it has to be made.
        options.workDir = ownFolderIn(homeFolder);
        options.ownFolder = true;
    }
    // The numbers are the keys in ports. A port whose option is not given gets no entry.
    for (const auto &[port, option] : {std::pair{1, kCom1}, std::pair{2, kCom2}}) {
        if (!parser.isSet(option))
            continue;
        const QString device = parser.value(option);
        if (device.isEmpty())
            return usageError(arguments, QStringLiteral("--") + option + QStringLiteral(" needs a device."));
        // Resolved against the launch folder and not workDir, so that a relative device means the
        // same with or without --workdir.
        options.ports.insert(port, devicePath(device, launchFolder));
    }
    CommandLine line;
    // A filled start marks success; the exit code stays 0 and both texts stay empty.
    line.start = options;
    return line;
}

} // namespace tracory
