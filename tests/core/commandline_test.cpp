// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/options/commandline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "coresupport.h"

#include <gtest/gtest.h>


using namespace tracory;

namespace {

// "@" in the tables stands for the folder the program is started in, where
// relative paths are taken from; the home folder is "@/home".
QString expand(QString text, const QString &launch)
{
    // QString::replace changes the string in place, so text is taken by value and the tables stay
    // as they are.
    return text.replace(QLatin1Char('@'), launch);
}

// A command line the program starts with.
struct StartCase
{
    const char *name;
    QStringList arguments; // after the program's name
    QString workDir;
    // Keyed by port number, with the device path as the value; "@" is expanded here too.
    PortDevices ports;
    bool ownFolder = false; // the folder is to be made as the program's own
};

// Relative device paths count from the launch folder even when --workdir is given: with it set to
// sub, pts/7 still becomes @/pts/7. Devices are not looked up, so the paths need not exist. Nor
// does @/home exist, as the fixture does not make it; --own-folder yields a path and a flag, while
// --workdir must name a folder that is there.
const StartCase kStartCases[] = {
    {"NoOptionsStartInTheCurrentFolder", {}, "@", {}},
    {"WorkDirIsTakenFromTheLaunchFolder", {"--workdir", "sub"}, "@/sub", {}},
    {"WorkDirWithEqualsAndAbsolute", {"--workdir=@/sub/"}, "@/sub", {}},
    {"Com1Alone", {"--com1", "/dev/ttyUSB0"}, "@", {{1, "/dev/ttyUSB0"}}},
    {"Com2RelativeIsFromTheLaunchFolderNotTheWorkDir", {"--workdir", "sub", "--com2", "pts/7"}, "@/sub",
     {{2, "@/pts/7"}}},
    {"BothPortsAndTheWorkDir", {"--com2", "/dev/pts/3", "--workdir", "sub", "--com1", "../x/../COM9"}, "@/sub",
     {{1, "@/../COM9"}, {2, "/dev/pts/3"}}},
    {"OwnFolderIsOneInTheHomeFolder", {"--own-folder"}, "@/home/Tracory", {}, true},
    {"OwnFolderBesidePortsAndQtsOptions", {"-platform", "offscreen", "--own-folder", "--com2", "pts/2"},
     "@/home/Tracory", {{2, "@/pts/2"}}, true},
    {"QtsOwnOptionsArePassedOver",
     {"-platform", "offscreen", "--com2", "/dev/pts/4", "-style=fusion", "-reverse", "-geometry", "800x600+0+0"},
     "@", {{2, "/dev/pts/4"}}},
};

// A command line that ends the program at once.
struct EndCase
{
    const char *name;
    QStringList arguments; // after the program's name
    int exitCode;
    // Compared by contains, while error has to match in full.
    QString output; // a part of standard output; empty: nothing at all
    QString error;  // all of standard error; empty: nothing at all
};

// Must stand above kEndCases: objects of one source file are initialised in the order of their
// definitions, and the table builds its texts from this one.
const QString kTry = QStringLiteral("\nTry 'tracory --help' for the options.\n");

// Ending on request gives code 0 and text on standard output; a mistake gives code 2 and text on
// standard error alone. An unknown option wins over --help beside it. The messages repeat the
// folder as it was typed, 'gone' and not its full path.
const EndCase kEndCases[] = {
    {"Help", {"--help"}, 0, "Usage: tracory [options]\n", {}},
    {"HelpShortAfterOtherOptions", {"--workdir", "sub", "-h"}, 0, "--com2 <DEVICE>", {}},
    {"Version", {"--version"}, 0, "Tracory " TRACORY_EXPECTED_VERSION "\n", {}},
    {"UnknownOption", {"--bogus"}, 2, {}, "tracory: Unknown option 'bogus'." + kTry},
    {"UnknownOptionBesideHelp", {"--help", "-x"}, 2, {}, "tracory: Unknown option 'x'." + kTry},
    {"WorkDirWithoutValue", {"--workdir"}, 2, {}, "tracory: Missing value after '--workdir'." + kTry},
    {"Com2WithoutValue", {"--com1", "/dev/ttyS0", "--com2"}, 2, {}, "tracory: Missing value after '--com2'." + kTry},
    {"WorkDirMissing", {"--workdir", "gone"}, 2, {}, "tracory: the folder 'gone' (--workdir) does not exist." + kTry},
    {"WorkDirIsAFile", {"--workdir", "afile"}, 2, {},
     "tracory: the folder 'afile' (--workdir) is not a folder." + kTry},
    {"WorkDirEmpty", {"--workdir="}, 2, {}, "tracory: --workdir needs a folder." + kTry},
    {"Com1Empty", {"--com1", ""}, 2, {}, "tracory: --com1 needs a device." + kTry},
    {"OwnFolderAndWorkDir", {"--own-folder", "--workdir", "sub"}, 2, {},
     "tracory: --workdir and --own-folder name two folders; give one." + kTry},
    {"OwnFolderTakesNoValue", {"--own-folder=sub"}, 2, {}, "tracory: Unexpected value after '--own-folder'." + kTry},
    {"AnArgumentThatIsNoOption", {"COM2"}, 2, {}, "tracory: unexpected argument 'COM2'." + kTry},
};

// A launch folder holding a folder "sub" and a file "afile".
class LaunchFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // half-made folder.
        ASSERT_TRUE(launch.isValid());
        ASSERT_TRUE(QDir(launch.path()).mkdir(QStringLiteral("sub")));
        QFile file(launch.filePath(QStringLiteral("afile")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The program's name as the shell gives it, then the arguments.
    CommandLine parse(const QStringList &arguments) const
    {
        QStringList line{QStringLiteral("/usr/local/bin/tracory")};
        for (const QString &argument : arguments)
            line << expand(argument, here());
        // The home folder is a path below the launch folder, so the real home folder of whoever
        // runs the tests plays no part.
        return parseCommandLine(line, here(), here() + QStringLiteral("/home"));
    }
    QString here() const { return QDir::cleanPath(launch.path()); }

    QTemporaryDir launch;
};

// WithParamInterface adds GetParam to a fixture that has no parameter of its own, which leaves
// LaunchFolder free for the plain TEST_F below.
class CommandLineStarts : public LaunchFolder, public ::testing::WithParamInterface<StartCase>
{
};

class CommandLineEnds : public LaunchFolder, public ::testing::WithParamInterface<EndCase>
{
};

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    // GoogleTest makes this a part of the test's name, so the names in a table must be unique and
    // hold just letters, digits and underscores.
    return info.param.name;
}

} // namespace

TEST_P(CommandLineStarts, WithTheFolderAndThePortsGiven)
{
    const StartCase &c = GetParam();
    const CommandLine line = parse(c.arguments);
    ASSERT_TRUE(line.start) << line.error.toStdString();
    EXPECT_EQ(line.start->workDir, QDir::cleanPath(expand(c.workDir, here())));
    PortDevices ports;
    for (auto port = c.ports.begin(); port != c.ports.end(); ++port)
        ports.insert(port.key(), QDir::cleanPath(QDir(here()).absoluteFilePath(expand(port.value(), here()))));
    EXPECT_EQ(line.start->ports, ports);
    EXPECT_EQ(line.start->ownFolder, c.ownFolder);
    // Never the home folder itself.
    EXPECT_NE(line.start->workDir, here() + QStringLiteral("/home"));
    EXPECT_TRUE(line.output.isEmpty());
    EXPECT_TRUE(line.error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineStarts, ::testing::ValuesIn(kStartCases), caseName<StartCase>);

TEST_P(CommandLineEnds, WithTheirExitCodeAndText)
{
    const EndCase &c = GetParam();
    const CommandLine line = parse(c.arguments);
    EXPECT_FALSE(line.start);
    EXPECT_EQ(line.exitCode, c.exitCode);
    // An empty text is contained in any other, so contains alone would accept output where none
    // may come.
    if (c.output.isEmpty())
        EXPECT_TRUE(line.output.isEmpty()) << line.output.toStdString();
    else
        EXPECT_TRUE(line.output.contains(c.output)) << line.output.toStdString();
    EXPECT_EQ(line.error.toStdString(), c.error.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineEnds, ::testing::ValuesIn(kEndCases), caseName<EndCase>);

TEST(CommandLineHelp, StartsWithTheUsageAndListsNoQtOption)
{
    const CommandLine line = parseCommandLine({QStringLiteral("tracory"), QStringLiteral("--help")}, QDir::tempPath());
    EXPECT_TRUE(line.output.startsWith(QStringLiteral("Usage: tracory [options]\n"))) << line.output.toStdString();
    for (const char *option :
         {"--help", "--version", "--workdir <DIR>", "--own-folder", "--com1 <DEVICE>", "--com2 <DEVICE>"})
        EXPECT_TRUE(line.output.contains(QLatin1String(option))) << option;
    // Qt's options are passed over, not offered as the program's own.
    EXPECT_FALSE(line.output.contains(QStringLiteral("--platform"))) << line.output.toStdString();
}

// Without a home folder there is no own folder in it: --own-folder is refused, saying why,
// rather than made in the root folder; --workdir still starts.
TEST_F(LaunchFolder, TheOwnFolderWithoutAHomeIsRefused)
{
    const CommandLine refused = parseCommandLine({QStringLiteral("tracory"), QStringLiteral("--own-folder")}, here(), {});
    EXPECT_FALSE(refused.start);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.error.toStdString(),
              "tracory: --own-folder keeps the files in the folder Tracory of the home folder, and HOME names none (it "
              "is unset, empty or no absolute path); set HOME, or give --workdir." + kTry.toStdString());
    const CommandLine started =
        parseCommandLine({QStringLiteral("tracory"), QStringLiteral("--workdir"), QStringLiteral("sub")}, here(), {});
    ASSERT_TRUE(started.start) << started.error.toStdString();
    EXPECT_EQ(started.start->workDir, here() + QStringLiteral("/sub"));
}

TEST_F(LaunchFolder, AFolderThatCannotBeEnteredIsRefused)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "a Windows folder's rights are its access list, which the permission bits do not set";
#endif
    if (runsAsRoot())
        GTEST_SKIP() << "root enters any folder";
    const QString locked = launch.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    const CommandLine line = parse({QStringLiteral("--workdir"), QStringLiteral("locked")});
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(line.start);
    EXPECT_EQ(line.exitCode, 2);
    EXPECT_TRUE(line.error.startsWith(QStringLiteral("tracory: the folder 'locked' (--workdir) cannot be opened")))
        << line.error.toStdString();
}

// On Windows a port's own name is the port, for every number: it reaches the
// port by "\\.\COMn", the one name that works for COM10 and above too. A
// name of no port, and every name elsewhere, is a file taken from the launch
// folder. With no device named, port n is the platform's n-th port.
TEST_F(LaunchFolder, APortsOwnNameIsThePortOnWindowsAndAFileElsewhere)
{
    const struct
    {
        const char *given;
        const char *onWindows; // "@" is the launch folder
        const char *elsewhere;
    } cases[] = {
        {"COM12", "\\\\.\\COM12", "@/COM12"},
        {"com3", "\\\\.\\COM3", "@/com3"},
        {"\\\\.\\COM12", "\\\\.\\COM12", "@/\\\\.\\COM12"},
        {"COM0", "@/COM0", "@/COM0"},
        {"COMPORT", "@/COMPORT", "@/COMPORT"},
        {"sub/COM2", "@/sub/COM2", "@/sub/COM2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
#ifdef Q_OS_WIN
        const QString expected = expand(QString::fromLatin1(c.onWindows), here());
#else
        const QString expected = expand(QString::fromLatin1(c.elsewhere), here());
#endif
        const CommandLine line = parse({QStringLiteral("--com2"), QString::fromLatin1(c.given)});
        ASSERT_TRUE(line.start) << line.error.toStdString();
        EXPECT_EQ(line.start->ports.value(2), expected);
        EXPECT_EQ(namedDevicePath(QString::fromLatin1(c.given), here()), expected);
    }
#ifdef Q_OS_WIN
    EXPECT_EQ(portDevicePath(12, here()), QStringLiteral("\\\\.\\COM12"));
    EXPECT_EQ(portDevicePath(2, here()), QStringLiteral("\\\\.\\COM2"));
#else
    EXPECT_EQ(portDevicePath(12, here()), QStringLiteral("/dev/ttyS11"));
#endif
}
