// SPDX-License-Identifier: GPL-3.0-or-later
#include "capturetoolsupport.h"
#include "coresupport.h"

#include <gtest/gtest.h>

namespace {

constexpr std::array<std::uint8_t, 4> kDefaultPots{127, 192, 127, 192};

} // namespace

// Every failure of the exchange ends the run with the program's message and its own exit
// code; the records made before it stay whole, and a run that recorded nothing leaves no file.
struct FaultCase
{
    const char *name;
    std::vector<std::string> unit; // the emulator's fault options; {"none"}: no emulator at all
    QStringList options;
    int exitCode;
    QStringList messages;          // each must stand in standard error
    int recordsKept;
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name;
}

class CaptureToolFaults : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(CaptureToolFaults, EndWithTheProgramsMessageAndTheirCode)
{
    const FaultCase &c = GetParam();
    UnitFolder folder;
    if (c.unit != std::vector<std::string>{"none"}) {
        ASSERT_TRUE(folder.startUnit(c.unit));
    }
    QStringList options = c.options;
    options.replaceInStrings(QStringLiteral("{folder}"), folder.path());
    QStringList messages = c.messages;
    messages.replaceInStrings(QStringLiteral("{folder}"), folder.path());
    const ToolRun run = runTool(folder.path(), options);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    for (const QString &message : messages)
        EXPECT_TRUE(run.err.contains(message)) << "missing: " << message.toStdString() << "\nin: " << run.err.toStdString();

    const QStringList names = folder.recordings();
    if (c.recordsKept == 0) {
        EXPECT_TRUE(names.isEmpty()) << names.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        return;
    }
    ASSERT_EQ(names.size(), 1);
    const QByteArray recording = folder.read(names[0]);
    ASSERT_EQ(recording.size(), c.recordsKept * 4098);
    const std::vector<QByteArray> records = recordsOf(recording);
    for (int i = 0; i < c.recordsKept; ++i)
        EXPECT_EQ(records[i], expectedRecord(unitSettings(0, kDefaultPots, 0), i)) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureToolFaults,
    ::testing::Values(
        FaultCase{"SilentUnit", {"--silent"}, {"--count", "2"}, 4,
                  {"An error occured - Point B\nSent S Received  Timeout exceeded"}, 0},
        // The wrong reply stands twice at the end, as in the window's message.
        FaultCase{"WrongEchoOfS", {"--wrong-echo", "1"}, {"--count", "2"}, 4,
                  {"An error occured - Point B\nSent S Received TT"}, 0},
        FaultCase{"WrongEchoOfTheModeByte", {"--wrong-echo", "7"}, {"--path", "digital", "--count", "2"}, 4,
                  {"Sent Mode 2 Received <3><3>"}, 0},
        // A unit at its start speed does not hear a faster line.
        FaultCase{"UnitAtAnotherSpeed", {}, {"--speed", "115200", "--count", "2"}, 4,
                  {"Sent S Received  Timeout exceeded", "try --speed 9600"}, 0},
        FaultCase{"NoReady", {"--no-ready"}, {"--count", "2", "--retries", "1"}, 6,
                  {"The unit did not answer \"G\" with \"R\"", "no whole capture in 2 fetches in a row"}, 0},
        FaultCase{"ShortBlock", {"--short-block", "5"}, {"--count", "2", "--retries", "0"}, 6,
                  {"came short, long or without its CR LF ending", "no whole capture in 1 fetch"}, 0},
        FaultCase{"BadEnding", {"--bad-ending", "16"}, {"--count", "2", "--retries", "0"}, 6,
                  {"came short, long or without its CR LF ending"}, 0},
        // Sixteen blocks make the first capture; the line goes in the middle of the second.
        FaultCase{"HangUp", {"--hang-up-after", "20"}, {"--count", "5"}, 5,
                  {"The link to the unit on Com2 (", "was lost", "Error number 8020",
                   "Capturing from the unit on Com2 has stopped", "Check the cable",
                   "1 whole record in"},
                  1},
        FaultCase{"NoDevice", {"none"}, {"--port", "{folder}/nothing", "--count", "1"}, 3,
                  {"Com2 ({folder}/nothing) cannot be opened", "Capturing has not started"}, 0},
        FaultCase{"NoPlaceForTheRecording", {}, {"--count", "1", "-o", "{folder}/no/such/folder/Sx.TRX"}, 7,
                  {"The recording file Sx.TRX cannot be created in {folder}/no/such/folder",
                   "Capturing has not started"},
                  0}),
    [](const ::testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

// Captures that break now and then are dropped and the run goes on: the recording holds only
// the whole ones, in order.
TEST(CaptureTool, BrokenCapturesAreDroppedAndTheRunGoesOn)
{
    UnitFolder folder;
    ASSERT_TRUE(folder.startUnit({"--short-block", "3", "--fault-every", "2"}));
    const ToolRun run = runTool(folder.path(), {"--count", "3", "-o", "some.TRX"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QStringLiteral("came short")), 2) << run.err.toStdString();
    const std::vector<QByteArray> records = recordsOf(folder.read(QStringLiteral("some.TRX")));
    ASSERT_EQ(records.size(), 3u);
    // The emulator's captures 2 and 4 (counted from 1) broke.
    for (std::uint64_t i = 0; i < 3; ++i)
        EXPECT_EQ(records[i], expectedRecord(unitSettings(0, kDefaultPots, 0), 2 * i)) << i;
}

// A full disk in the middle of a run: the record that did not fit is cut off, the ones before
// it stay, and the run ends with the engine's message.
TEST(CaptureTool, AFullDiskKeepsTheWholeRecordsBeforeIt)
{
    UnitFolder folder;
    ASSERT_TRUE(folder.startUnit());
    ToolRun run;
    {
        // The limit is inherited by the tool; it stands for the disk filling up.
        const tracory::FileSizeLimit limit(2 * 4098 + 1000);
        ASSERT_TRUE(limit.active());
        run = runTool(folder.path(), {"--count", "5", "-o", "Sfull.TRX"});
    }
    EXPECT_EQ(run.exitCode, 7) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("The last capture could not be added to the recording file Sfull.TRX")))
        << run.err.toStdString();
    const QByteArray recording = folder.read(QStringLiteral("Sfull.TRX"));
    ASSERT_EQ(recording.size(), 2 * 4098);
    EXPECT_EQ(recordsOf(recording)[1], expectedRecord(unitSettings(0, kDefaultPots, 0), 1));
}

// A command line that cannot be used is refused before the port is touched: exit code 2, the
// reason, and no file.
struct UsageCase
{
    const char *name;
    QStringList options;
    QString message;
};

void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << c.name;
}

class CaptureToolUsage : public ::testing::TestWithParam<UsageCase>
{
};

TEST_P(CaptureToolUsage, IsRefusedWithCode2)
{
    const UsageCase &c = GetParam();
    UnitFolder folder;
    folder.write(QStringLiteral("Staken.TRX"), "mine");
    const ToolRun run = runTool(folder.path(), c.options);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    EXPECT_EQ(folder.recordings(), QStringList{QStringLiteral("Staken.TRX")});
    EXPECT_EQ(folder.read(QStringLiteral("Staken.TRX")), "mine");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureToolUsage,
    ::testing::Values(
        UsageCase{"UnknownOption", {"--frobnicate"}, "Unknown option 'frobnicate'"},
        UsageCase{"StrayArgument", {"digital"}, "unexpected argument 'digital'"},
        UsageCase{"UnknownPath", {"--path", "oscilloscope"},
                  "--path takes scope, spectrum or digital, not 'oscilloscope'"},
        UsageCase{"SpeedTheUnitLacks", {"--speed", "14400"},
                  "--speed takes 9600, 19200, 38400, 57600 or 115200, not '14400'"},
        UsageCase{"UnknownGainStep", {"--gain2", "x3"}, "--gain2 takes x10, x5, x2, x1, /2, /5 or /10, not 'x3'"},
        UsageCase{"UnknownCoupling", {"--coupling1", "ACDC"}, "--coupling1 takes AC or DC, not 'ACDC'"},
        UsageCase{"UnknownBiasRange", {"--bias1", "5"}, "--bias1 takes +5V or +/-5V, not '5'"},
        UsageCase{"NoCount", {"--count", "0"}, "--count takes a whole number from 1 up, not '0'"},
        UsageCase{"NoDuration", {"--duration", "-1"}, "--duration takes a number of seconds above 0"},
        UsageCase{"CountAndDuration", {"--count", "3", "--duration", "2"}, "--count and --duration cannot both be given"},
        UsageCase{"ForceWithoutOutput", {"--force"}, "--force replaces an --output file"},
        UsageCase{"NoSettingsFolder", {"--settings-dir", "/no/such/folder"},
                  "the settings folder /no/such/folder does not exist"},
        UsageCase{"SettingsFolderIsAFile", {"--settings-dir", "Staken.TRX"}, "the settings folder Staken.TRX is no folder"},
        UsageCase{"OutputExists", {"-o", "Staken.TRX"}, "Staken.TRX exists; --force replaces it"},
        // The kind's letter goes before the name, and that name is the one that exists.
        UsageCase{"OutputExistsUnderItsKindsName", {"-o", "taken.TRX"}, "Staken.TRX exists; --force replaces it"},
        UsageCase{"UnknownFormat", {"--format", "xls"}, "--format takes csv, vcd, sr, wav or trx, not 'xls'"},
        UsageCase{"NoFormatByThatExtension", {"-o", "run.txt"}, "run.txt is no recording (.TRX) and names no format"},
        UsageCase{"APicture", {"-o", "trace.png"}, "pictures are drawn by tracory-export from a recording"},
        // What the export could not write is refused before the first exchange, not after the run.
        UsageCase{"LogicLinesIntoWav", {"--path", "digital", "-o", "x.wav"},
                  "WAV holds analogue channels, and --path digital records the logic lines"},
        UsageCase{"LogicLinesIntoWavByFormat", {"--path", "digital", "--format", "wav"},
                  "WAV holds analogue channels"},
        UsageCase{"MoreCapturesThanAWavHolds", {"--count", "2000000", "-o", "x.wav"},
                  "a WAV file holds at most 1048575 captures, fewer than --count 2000000"}),
    [](const ::testing::TestParamInfo<UsageCase> &info) { return std::string(info.param.name); });

// --force replaces an existing output, once the unit has answered.
TEST(CaptureTool, ForceReplacesAnExistingOutput)
{
    UnitFolder folder;
    folder.write(QStringLiteral("Staken.TRX"), "mine");
    ASSERT_TRUE(folder.startUnit());
    const ToolRun run = runTool(folder.path(), {"--count", "1", "-o", "Staken.TRX", "--force"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("Staken.TRX")), expectedRecord(unitSettings(0, kDefaultPots, 0), 0));
}

// A settings file that cannot be read does not stop the run; what it says is told, and the
// lines it could not give take their defaults.
TEST(CaptureTool, ARejectedSettingsLineIsToldAndTakesItsDefault)
{
    UnitFolder folder;
    folder.write(QStringLiteral("TracorySettings.txt"),
                 tracory::settingsFileWith({{3, "7\tAC/DC 1"}, {4, "1\tAC/DC 2"}}));
    ASSERT_TRUE(folder.startUnit());
    const ToolRun run = runTool(folder.path(), {"--count", "1", "-o", "Sone.TRX"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("note: TracorySettings.txt: line 3 not accepted")))
        << run.err.toStdString();
    // Line 4 still counts: channel 2 DC coupled.
    EXPECT_EQ(folder.read(QStringLiteral("Sone.TRX")), expectedRecord(unitSettings(0x04, kDefaultPots, 0), 0));
}
