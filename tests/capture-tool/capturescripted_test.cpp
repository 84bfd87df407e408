// SPDX-License-Identifier: GPL-3.0-or-later
#include "capturetoolsupport.h"
#include "linedrain.h"
#include "scriptedunit.h"

#include "core/unit/halvoserial.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <vector>

namespace {

// Runs the tool against the scripted unit, which is told the tool's process as soon as it runs.
ToolRun runAgainst(ScriptedUnit &unit, const QString &folder, const QStringList &arguments)
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(QStringLiteral(TRACORY_CAPTURE_PATH), arguments);
    ToolRun run;
    if (!tool.waitForStarted(10000))
        return run;
    unit.setTool(pid_t(tool.processId()));
    if (tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit)
        run.exitCode = tool.exitCode();
    else
        tool.kill();
    tool.waitForFinished(5000);
    run.out = QString::fromLocal8Bit(tool.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(tool.readAllStandardError());
    return run;
}

} // namespace

// A run started while the unit is still sending the rest of a block that an earlier run asked
// for (that run was killed): what is on the line is read and thrown away until it falls quiet,
// and only then does the configuration exchange begin, so its first echo is the unit's answer.
// The unit goes on sending for 300 bytes after the tool has the port open, whenever that is.
TEST(CaptureToolLine, ARunDrainsWhatTheUnitIsStillSendingBeforeItsConfiguration)
{
    UnitFolder folder;
    ScriptedUnit unit(folder.path(), {.busyAfterOpen = 300, .blockMs = {}, .beforeBlock = {}});
    ASSERT_TRUE(unit.isReady());
    const ToolRun run = runAgainst(unit, folder.path(), {"--count", "1", "-o", "Sdrained.TRX"});
    ASSERT_TRUE(unit.busyWhileOpen());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("the unit was still sending when the run began"))) << run.err.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("Sdrained.TRX")), ScriptedUnit::record(0));
}

// Draining, as the run does it through the serial control: reads of one time unit each until
// one brings nothing, at most so many; the read settings stay as they were.
class ChunkedLine final : public tracory::HalvoSerial
{
public:
    explicit ChunkedLine(std::deque<QByteArray> chunks, int failAtRead = -1)
        : m_chunks(std::move(chunks)), m_failAtRead(failAtRead)
    {
    }
    tracory::MaybeFailure setPortOpen(bool) override { return std::nullopt; }
    bool isPortOpen() const override { return true; }
    void ClearInput() override {}
    void SendText(const QByteArray &) override {}
    QByteArray ReadText() override
    {
        readLimits.push_back({ReadCount, ReadTimeLimit});
        if (int(readLimits.size()) == m_failAtRead)
            m_failure = tracory::Failure{tracory::FailureNumber::kLinkLost, QStringLiteral("gone")};
        if (m_failure || m_chunks.empty())
            return {};
        QByteArray chunk = m_chunks.front();
        m_chunks.pop_front();
        return chunk;
    }
    tracory::MaybeFailure linkFailure() const override { return m_failure; }
    QString deviceOf(int) const override { return QStringLiteral("/dev/chunked"); }

    std::vector<std::pair<int, int>> readLimits; // ReadCount and ReadTimeLimit of each read

private:
    std::deque<QByteArray> m_chunks;
    int m_failAtRead;
    tracory::MaybeFailure m_failure;
};

TEST(LineDrain, ReadsUntilTheLineFallsQuietAtMostSoManyTimes)
{
    const struct
    {
        const char *name;
        std::deque<QByteArray> chunks; // what each read brings, then nothing
        int failAtRead;
        int reads;
        qint64 bytes;
        bool quiet;
    } cases[] = {
        {"QuietAtOnce", {}, -1, 1, 0, true},
        {"TheRestOfABlock", {QByteArray(100, 'x'), QByteArray(158, 'y')}, -1, 3, 258, true},
        {"NeverQuiet", std::deque<QByteArray>(30, QByteArray(8, 'z')), -1, 20, 160, false},
        {"ThePortFails", {QByteArray(8, 'z'), QByteArray(8, 'z'), QByteArray(8, 'z')}, 2, 2, 8, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ChunkedLine line(c.chunks, c.failAtRead);
        line.ReadCount = 1;
        line.ReadTimeLimit = 10;
        const tracory::DrainOutcome drained = tracory::drainLine(line, 1, 20);
        EXPECT_EQ(int(line.readLimits.size()), c.reads);
        EXPECT_EQ(drained.bytes, c.bytes);
        EXPECT_EQ(drained.quiet, c.quiet);
        for (const auto &[count, limit] : line.readLimits) {
            EXPECT_GT(count, 258); // a read is not cut short by its count
            EXPECT_EQ(limit, 1);
        }
        EXPECT_EQ(line.ReadCount, 1);
        EXPECT_EQ(line.ReadTimeLimit, 10);
    }
}

// Ctrl+C in the middle of a capture: the first finishes it and records it whole, and says so;
// a second ends the run at once, before the next block, keeping the records before it and
// dropping the capture in hand. The signals are sent by the unit itself just before a block of
// the second capture goes out, so they come while that capture is in hand, and each has been
// taken by the tool before it reads the block after it (a signal is handled before the call
// that waits for the block returns; two of one kind sent at once would count as one). The
// blocks take a tenth of a second each, so the run waits on the line when it takes note of them.
struct InterruptionCase
{
    const char *name;
    std::vector<std::pair<int, int>> sent; // before which block of the second capture, which signal
    int records;           // whole records in the recording afterwards
    bool secondCaptureWhole; // the unit was asked for all sixteen blocks of the capture in hand
    QStringList messages;
};

void PrintTo(const InterruptionCase &c, std::ostream *os)
{
    *os << c.name;
}

class CaptureToolInterruptions : public ::testing::TestWithParam<InterruptionCase>
{
};

TEST_P(CaptureToolInterruptions, EndTheRunAsTheyAsk)
{
    const InterruptionCase &c = GetParam();
    UnitFolder folder;
    std::atomic<pid_t> tool{0};
    ScriptedUnit::Script script;
    script.blockMs = [](int capture, int) { return capture == 1 ? 100 : 0; };
    script.beforeBlock = [&](int capture, int block) {
        if (capture != 1)
            return;
        // The tool's process is known once it has started, long before its second capture.
        QElapsedTimer waited;
        waited.start();
        while (tool == 0 && waited.elapsed() < 10000)
            QThread::msleep(1);
        for (const auto &[before, signal] : c.sent) {
            if (before == block && tool > 0)
                ::kill(tool, signal);
        }
    };
    ScriptedUnit unit(folder.path(), script);
    ASSERT_TRUE(unit.isReady());

    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(TRACORY_CAPTURE_PATH), {"-o", "Sstopped.TRX"});
    ASSERT_TRUE(process.waitForStarted(10000));
    tool = pid_t(process.processId());
    const bool ended = process.waitForFinished(60000);
    if (!ended)
        process.kill();
    process.waitForFinished(5000);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    ASSERT_TRUE(ended) << err.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    for (const QString &message : c.messages)
        EXPECT_TRUE(err.contains(message)) << "missing: " << message.toStdString() << "\nin: " << err.toStdString();

    QByteArray expected;
    for (int i = 0; i < c.records; ++i)
        expected += ScriptedUnit::record(i);
    EXPECT_EQ(folder.read(QStringLiteral("Sstopped.TRX")), expected);
    EXPECT_EQ(unit.blocksSent(1) == 16, c.secondCaptureWhole) << unit.blocksSent(1);
    EXPECT_EQ(unit.blocksSent(2), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureToolInterruptions,
    ::testing::Values(
        InterruptionCase{"OneCtrlCFinishesTheCaptureInHand", {{1, SIGINT}}, 2, true,
                         {"Finishing the capture in hand, then stopping; Ctrl+C again stops at once",
                          "2 whole records in", "(stopped by request)"}},
        InterruptionCase{"ASecondCtrlCStopsAtOnce", {{1, SIGINT}, {2, SIGINT}}, 1, false,
                         {"Finishing the capture in hand", "Stopping at once: the capture in hand is dropped",
                          "1 whole record in", "(stopped by request)"}},
        InterruptionCase{"SigtermAndCtrlCTogether", {{1, SIGTERM}, {1, SIGINT}}, 1, false,
                         {"Stopping at once", "1 whole record in"}}),
    [](const ::testing::TestParamInfo<InterruptionCase> &info) { return std::string(info.param.name); });
