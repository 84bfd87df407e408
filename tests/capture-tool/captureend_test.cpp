// SPDX-License-Identifier: GPL-3.0-or-later
#include "capturetoolsupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr std::array<std::uint8_t, 4> kDefaultPots{127, 192, 127, 192};

qint64 sizeOf(const QString &path)
{
    return QFileInfo(path).size();
}

} // namespace

// Ctrl+C (and SIGTERM) end the run after the capture in hand: exit code 0, and the recording
// holds only whole records, each the unit's capture in order. The unit is paced at 115200
// baud, so the signal comes in the middle of a capture.
class CaptureToolInterrupted : public ::testing::TestWithParam<int>
{
};

TEST_P(CaptureToolInterrupted, LeavesOnlyWholeRecords)
{
    UnitFolder folder;
    ASSERT_TRUE(folder.startUnit({"--speed", "115200"}, "COM2", true));
    const QString recording = folder.file(QStringLiteral("Srun.TRX"));
    QProcess tool;
    tool.setWorkingDirectory(folder.path());
    tool.start(QStringLiteral(TRACORY_CAPTURE_PATH), {"--speed", "115200", "-o", "Srun.TRX"});
    ASSERT_TRUE(tool.waitForStarted(10000));

    QElapsedTimer waited;
    waited.start();
    while (sizeOf(recording) < 2 * 4098 && waited.elapsed() < 20000 && tool.state() == QProcess::Running)
        QThread::msleep(20);
    // Held still while the records are counted and the signal is sent, so
    // that however late this test runs, the count is the one the signal
    // meets.
    const pid_t pid = pid_t(tool.processId());
    ::kill(pid, SIGSTOP);
    const qint64 seen = sizeOf(recording) / 4098;
    ::kill(pid, GetParam());
    ::kill(pid, SIGCONT);
    ASSERT_GE(seen, 2) << tool.readAllStandardError().toStdString();
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
    const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("(stopped by request)"))) << err.toStdString();

    const QByteArray bytes = folder.read(QStringLiteral("Srun.TRX"));
    EXPECT_EQ(bytes.size() % 4098, 0);
    const std::vector<QByteArray> records = recordsOf(bytes);
    // At most the capture in hand when the signal came.
    EXPECT_GE(qint64(records.size()), seen);
    EXPECT_LE(qint64(records.size()), seen + 1);
    for (std::uint64_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i], expectedRecord(unitSettings(0, kDefaultPots, 0), i)) << i;
}

INSTANTIATE_TEST_SUITE_P(Signals, CaptureToolInterrupted, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

// --duration ends the run once that time has passed, the capture in hand finished. A capture
// at 115200 baud takes about 0.36 s of line time, which the paced unit never beats, so the
// records cannot outnumber the line time the run lasted, however busy the machine is.
TEST(CaptureTool, DurationEndsTheRunAfterItsTime)
{
    constexpr qint64 kCaptureLineMs = 355; // 16 blocks of 258 bytes and the exchanges, at 10 bits a byte
    UnitFolder folder;
    ASSERT_TRUE(folder.startUnit({"--speed", "115200"}, "COM2", true));
    QElapsedTimer took;
    took.start();
    const ToolRun run = runTool(folder.path(), {"--speed", "115200", "--duration", "1.2", "-o", "Srun.TRX"});
    const qint64 elapsed = took.elapsed();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const qint64 records = folder.read(QStringLiteral("Srun.TRX")).size() / 4098;
    EXPECT_GE(records, 1);
    EXPECT_LE(records, elapsed / kCaptureLineMs + 1);
    EXPECT_GE(elapsed, 1200);
    // The time and the capture in hand, with ten times headroom.
    EXPECT_LT(elapsed, 10 * (1200 + kCaptureLineMs));
}
