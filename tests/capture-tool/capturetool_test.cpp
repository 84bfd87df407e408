// SPDX-License-Identifier: GPL-3.0-or-later
#include "capturetoolsupport.h"
#include "coresupport.h"
#include "signalmodel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a settings file of the defaults sends: AC, no attenuator, gain 128, bias 63.
constexpr std::array<std::uint8_t, 4> kDefaultPots{127, 192, 127, 192};

} // namespace

// A Digital capture of three records: the recording is named as the program names it, holds
// three whole records, each the emulator's capture for the mode byte 2, and the serial line on
// D7 carries the emulator's text.
TEST(CaptureTool, DigitalCaptureRecordsWholeRecordsOfTheLogicLines)
{
    UnitFolder folder;
    ASSERT_TRUE(folder.startUnit());
    const ToolRun run = runTool(folder.path(), {"--path", "digital", "--count", "3", "--progress"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QStringList names = folder.recordings();
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^D\\d{12}B\\.TRX$")).match(names[0]).hasMatch()) << names[0].toStdString();
    EXPECT_EQ(run.out.trimmed(), QDir(folder.path()).absoluteFilePath(names[0]));
    EXPECT_TRUE(run.err.contains(QStringLiteral("3/3 records"))) << run.err.toStdString();

    const QByteArray recording = folder.read(names[0]);
    ASSERT_EQ(recording.size(), 3 * 4098);
    const std::vector<QByteArray> records = recordsOf(recording);
    for (std::uint64_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i], expectedRecord(unitSettings(0, kDefaultPots, 2), i));
        EXPECT_TRUE(serialLineCarries(records[i].first(kCaptureBytes), 7, kSerialBitSamples, kSerialCharSamples,
                                      "TRACORY "));
    }
}

// A Scope capture on a device named by its path, into a file of the user's name: two channels
// of 2048 samples, channel 1 the sine, channel 2 the triangle.
TEST(CaptureTool, ScopeCaptureOnADevicePathIntoANamedFile)
{
    UnitFolder folder;
    ASSERT_TRUE(folder.startUnit({}, "COM1"));
    const QString device = QString::fromStdString(folder.unit()->slavePath());
    const ToolRun run = runTool(folder.path(), {"--port", device, "--path", "scope", "--count", "2", "-o", "Srun.TRX"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(folder.recordings(), QStringList{QStringLiteral("Srun.TRX")});
    EXPECT_EQ(run.out.trimmed(), folder.file(QStringLiteral("Srun.TRX")));

    const QByteArray recording = folder.read(QStringLiteral("Srun.TRX"));
    ASSERT_EQ(recording.size(), 2 * 4098);
    const std::vector<QByteArray> records = recordsOf(recording);
    for (std::uint64_t i = 0; i < 2; ++i)
        EXPECT_EQ(records[i], expectedRecord(unitSettings(0, kDefaultPots, 0), i)) << i;
}

// With --format, or an output of another extension, the captures go straight into that format
// as tracory-export writes it, from a recording that is gone once the file is written: the
// folder holds the output alone.
TEST(CaptureTool, CapturesGoStraightIntoAnExportFormat)
{
    const struct
    {
        const char *name;
        QStringList options;
        QString output; // a regular expression for the file's name
        std::function<void(const QByteArray &)> check;
    } cases[] = {
        {"CSV by the extension", {"-o", "run.csv"}, QStringLiteral("^run\\.csv$"),
         [](const QByteArray &csv) {
             const QList<QByteArray> rows = csv.trimmed().split('\n');
             ASSERT_EQ(rows.size(), 1 + 2 * 2048);
             EXPECT_TRUE(rows[0].startsWith("record,sample,time_s,ch1,ch2"));
             EXPECT_TRUE(rows.last().startsWith("2,2048,"));
         }},
        {"WAV by --format", {"--format", "wav", "-o", "run.wav"}, QStringLiteral("^run\\.wav$"),
         [](const QByteArray &wav) {
             EXPECT_TRUE(wav.startsWith("RIFF"));
             EXPECT_EQ(wav.size(), 44 + 2 * 4096);
         }},
        {"VCD under the program's name", {"--path", "digital", "--format", "vcd"},
         QStringLiteral("^D\\d{12}B\\.vcd$"), [](const QByteArray &vcd) { EXPECT_TRUE(vcd.contains("$enddefinitions")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UnitFolder folder;
        ASSERT_TRUE(folder.startUnit());
        const ToolRun run = runTool(folder.path(), QStringList{"--count", "2"} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        const QStringList outputs = left.filter(QRegularExpression(c.output));
        ASSERT_EQ(outputs.size(), 1) << left.join(' ').toStdString();
        EXPECT_EQ(folder.recordings(), QStringList{});
        EXPECT_TRUE(left.filter(QStringLiteral(".tracory-capture")).isEmpty()) << left.join(' ').toStdString();
        EXPECT_EQ(run.out.trimmed(), folder.file(outputs[0]));
        c.check(folder.read(outputs[0]));
    }
}

// The front-end settings reach the unit: from the settings file of the folder, from the
// options over it, with the gain and bias options taking their values from the file's
// calibration. Each case records one capture and compares it with the emulator's capture for
// the bytes the window would have sent.
struct FrontEndCase
{
    const char *name;
    std::map<int, QByteArray> settingsLines; // lines of the settings file that differ from the defaults
    QStringList options;
    std::uint8_t reg;
    std::array<std::uint8_t, 4> pots;
};

void PrintTo(const FrontEndCase &c, std::ostream *os)
{
    *os << c.name;
}

class CaptureToolFrontEnd : public ::testing::TestWithParam<FrontEndCase>
{
};

TEST_P(CaptureToolFrontEnd, TheUnitCapturesWithTheBytesTheWindowWouldSend)
{
    const FrontEndCase &c = GetParam();
    UnitFolder folder;
    if (!c.settingsLines.empty())
        folder.write(QStringLiteral("TracorySettings.txt"), tracory::settingsFileWith(c.settingsLines));
    ASSERT_TRUE(folder.startUnit());
    const ToolRun run = runTool(folder.path(), QStringList{"--count", "1", "-o", "Sone.TRX"} + c.options);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("Sone.TRX")), expectedRecord(unitSettings(c.reg, c.pots, 0), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureToolFrontEnd,
    ::testing::Values(
        FrontEndCase{"Defaults", {}, {}, 0, kDefaultPots},
        FrontEndCase{"CouplingAndAttenuatorOptions", {}, {"--coupling1", "DC", "--attenuator2", "1/10"}, 0x02 | 0x08,
                     kDefaultPots},
        FrontEndCase{"AllFourSwitches", {},
                     {"--coupling1", "dc", "--coupling2", "DC", "--attenuator1", "10", "--attenuator2", "1/10"}, 15,
                     kDefaultPots},
        // x2 is 85, /10 is 232 in the default calibration; each pot byte is 255 minus the setting.
        FrontEndCase{"GainSteps", {}, {"--gain1", "x2", "--gain2", "/10"}, 0, {170, 192, 23, 192}},
        // +5V is 127 on both channels in the default calibration.
        FrontEndCase{"BiasRanges", {}, {"--bias1", "+5V", "--bias2", "+5v"}, 0, {127, 128, 127, 128}},
        FrontEndCase{"FromTheSettingsFile",
                     {{3, "1\tAC/DC 1"}, {6, "1\tatn 1/10 2"}, {7, "42\tgain 1"}, {10, "100\tbias 2"}}, {}, 0x02 | 0x08,
                     {213, 192, 127, 155}},
        FrontEndCase{"OptionsOverTheSettingsFile", {{3, "1\tAC/DC 1"}, {6, "1\tatn 1/10 2"}},
                     {"--coupling1", "AC", "--attenuator2", "1/1"}, 0, kDefaultPots},
        // The gain step takes the calibration of the file (line 23: x2), the bias range too
        // (line 31: +/-5V of channel 2).
        FrontEndCase{"StepsFromTheFilesCalibration", {{23, "90\tgain value 2 x2"}, {31, "70\tbias value 1 +/-5V"}},
                     {"--gain1", "x2", "--bias2", "+/-5V"}, 0, {165, 192, 127, 185}}),
    [](const ::testing::TestParamInfo<FrontEndCase> &info) { return std::string(info.param.name); });

// The signals themselves respond: channel 1 at gain x2 swings twice as far as at x1, and
// divided by 10 a tenth as far.
TEST(CaptureTool, TheUnitsSignalsFollowGainAndAttenuator)
{
    const auto channel1Swing = [](const QStringList &options) {
        UnitFolder folder;
        EXPECT_TRUE(folder.startUnit());
        const ToolRun run = runTool(folder.path(), QStringList{"--count", "1", "-o", "Sone.TRX"} + options);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray record = folder.read(QStringLiteral("Sone.TRX"));
        return record.size() == 4098 ? peakToPeak(record, 0, 2048) : -1;
    };
    const int x1 = channel1Swing({"--gain1", "x1"});
    const int x2 = channel1Swing({"--gain1", "x2"});
    const int tenth = channel1Swing({"--gain1", "x1", "--attenuator1", "1/10"});
    // A 2 V sine at 25.6 counts a volt: about 102 counts from peak to peak at x1.
    EXPECT_NEAR(x1, 102, 4);
    EXPECT_NEAR(double(x2) / x1, 2.0, 0.1);
    EXPECT_NEAR(tenth, 10, 2);
}

// Com1 and Com2 are found as the program finds them: a COMn link in the settings folder. The
// port comes from the settings file unless --port names one, and the recording goes to the
// folder the tool runs in, not to the settings folder.
struct PortCase
{
    const char *name;
    const char *link;         // the emulator's link in the settings folder
    QByteArray settingsPort;  // line 2 of the settings file; empty: no settings file
    QStringList options;
};

void PrintTo(const PortCase &c, std::ostream *os)
{
    *os << c.name;
}

class CaptureToolPorts : public ::testing::TestWithParam<PortCase>
{
};

TEST_P(CaptureToolPorts, TheRunFindsTheUnit)
{
    const PortCase &c = GetParam();
    UnitFolder settings;
    UnitFolder runIn;
    if (!c.settingsPort.isEmpty())
        settings.write(QStringLiteral("TracorySettings.txt"), tracory::settingsFileWith({{2, c.settingsPort}}));
    ASSERT_TRUE(settings.startUnit({}, c.link));
    const ToolRun run = runTool(runIn.path(), QStringList{"--settings-dir", settings.path(), "--count", "1"} + c.options);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(runIn.recordings().size(), 1);
    EXPECT_TRUE(settings.recordings().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureToolPorts,
                         ::testing::Values(PortCase{"DefaultIsCom2", "COM2", {}, {}},
                                           PortCase{"Com1FromTheSettingsFile", "COM1", "1\tComport val + 1", {}},
                                           PortCase{"Com1ByOption", "COM1", {}, {"--port", "Com1"}},
                                           PortCase{"OptionOverTheSettingsFile", "COM2", "1\tComport val + 1",
                                                    {"--port", "COM2"}}),
                         [](const ::testing::TestParamInfo<PortCase> &info) { return std::string(info.param.name); });
