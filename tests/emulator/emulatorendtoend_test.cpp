// SPDX-License-Identifier: GPL-3.0-or-later
// The real emulator binary over its pseudo-terminal, driven the way the front end drives a port.

#include "emulatorprocess.h"
#include "serialline.h"
#include "signalmodel.h"
#include "unitprotocol.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr milliseconds kSilence(200); // how long a test waits to be sure nothing comes

// The seven bytes of the exchange in sending order. As the unit echoes each one, the same list
// serves as the request and as the expected reply; the byte at index i belongs to step i + 1.
Bytes exchangeBytes(const UnitSettings &settings)
{
    return { 'S', settings.reg, settings.pots[0], settings.pots[1], settings.pots[2],
             settings.pots[3], settings.mode };
}

UnitSettings settingsOf(std::uint8_t reg, std::array<std::uint8_t, 4> pots, std::uint8_t mode)
{
    UnitSettings settings;
    settings.reg = reg;
    settings.pots = pots;
    settings.mode = mode;
    return settings;
}

// The configuration exchange as the front end runs it: one byte, then its echo.
Bytes configure(SerialLine &line, const UnitSettings &settings)
{
    Bytes replies;
    for (std::uint8_t byte : exchangeBytes(settings)) {
        // Nothing is checked here: a missing or wrong echo makes the returned bytes differ from
        // exchangeBytes(settings), which the callers compare.
        const Bytes reply = line.ask(byte);
        replies.insert(replies.end(), reply.begin(), reply.end());
    }
    return replies;
}

// "G", then sixteen "B"; every block must be 258 bytes ending CR LF. Returns the samples.
Bytes fetch(SerialLine &line)
{
    EXPECT_EQ(line.ask('G'), Bytes { 'R' });
    Bytes samples;
    for (int block = 1; block <= kBlocksPerCapture; ++block) {
        const Bytes reply = line.ask('B', kBlockBytes);
        EXPECT_EQ(reply.size(), std::size_t(kBlockBytes)) << "block " << block;
        // EXPECT_EQ only records the failure and goes on, so this return keeps the two index reads
        // below inside the reply. The caller then gets fewer samples than a capture holds.
        if (reply.size() != std::size_t(kBlockBytes))
            return samples;
        EXPECT_EQ(reply[kBlockBytes - 2], kCr) << "block " << block;
        EXPECT_EQ(reply[kBlockBytes - 1], kLf) << "block " << block;
        // The CR LF is left out, so sixteen blocks of 258 bytes give 16 * 256 = 4096 samples, laid
        // out as makeCapture returns them.
        samples.insert(samples.end(), reply.begin(), reply.end() - 2);
    }
    return samples;
}

// Gives each test a temporary folder of its own for the port links, so that tests do not meet each
// other's COM2. The folder is removed after the test body, when the emulator and lines held in its
// local variables are already destroyed.
class EmulatorEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/unit-emulator-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }

    void TearDown() override
    {
        // With an error_code the removal reports a failure instead of throwing, and a leftover
        // folder does not fail the test.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // Starts an emulator that puts its link into the test's folder. Unless `paced` is set, replies
    // are not held back to the line speed, which keeps the tests short. The caller owns the
    // process and has to keep the pointer for as long as it needs the port.
    std::unique_ptr<EmulatorProcess> start(std::vector<std::string> args, bool paced = false)
    {
        args.insert(args.begin(), { "--dir", m_dir });
        if (!paced)
            args.push_back("--no-pacing");
        auto process = std::make_unique<EmulatorProcess>(args);
        // An ASSERT is not possible in a function that returns a value, so a failed start is only
        // recorded here; tests that cannot go on without the emulator assert isReady() themselves.
        EXPECT_TRUE(process->isReady()) << "the emulator printed no terminal path";
        return process;
    }

    std::string port(const std::string &name = "COM2") const { return m_dir + "/" + name; }

    bool linkExists(const std::string &name = "COM2") const
    {
        // symlink_status looks at the link itself and not at its target, so a link left dangling
        // by a finished emulator still counts as existing.
        return fs::is_symlink(fs::symlink_status(port(name)));
    }

    std::string m_dir;
};

// One set of settings for each mode. The last sends 13 and 10, the codes of CR and LF, as pot
// values: a terminal that translates line ends would alter them, and the echo would no longer
// match.
const UnitSettings kModeCases[] = {
    settingsOf(0, { 127, 192, 127, 192 }, kModeScope),
    settingsOf(6, { 170, 192, 127, 128 }, kModeSpectrum),
    settingsOf(15, { 0, 13, 10, 255 }, kModeDigital),
};

} // namespace

TEST_F(EmulatorEndToEnd, LinksItsPortAndServesCapturesInEachModeAcrossReopening)
{
    const auto emulator = start({});
    ASSERT_TRUE(emulator->isReady());
    ASSERT_TRUE(linkExists());
    EXPECT_EQ(fs::read_symlink(port()).string(), emulator->slavePath());

    // A new session per mode, as the front end opens the port at every Start and closes it at Stop.
    std::uint64_t captureIndex = 0;
    for (const UnitSettings &settings : kModeCases) {
        SCOPED_TRACE("mode " + std::to_string(settings.mode));
        SerialLine line(port(), 9600);
        ASSERT_TRUE(line.isOpen());
        EXPECT_EQ(configure(line, settings), exchangeBytes(settings));
        // The index runs on through the sessions: the three modes expect captures 0, 1 and 2, so
        // closing and reopening the port must not set the emulator's count back.
        EXPECT_EQ(fetch(line), makeCapture(settings, captureIndex++));
    }
}

TEST_F(EmulatorEndToEnd, AnswersRequestsHoweverTheyAreChunked)
{
    const auto emulator = start({});
    SerialLine line(port(), 9600);
    ASSERT_TRUE(line.isOpen());
    const UnitSettings settings = kModeCases[1];
    Bytes requests = exchangeBytes(settings);
    requests.insert(requests.end(), { 'G', 'B', 'B' });
    // All ten request bytes go out in one write, without waiting for any echo; the replies must
    // still come complete and in the order of the requests.
    ASSERT_TRUE(line.send(requests));

    Bytes expected = exchangeBytes(settings);
    expected.push_back('R');
    const Bytes capture = makeCapture(settings, 0);
    for (int block = 0; block < 2; ++block) {
        expected.insert(expected.end(), capture.begin() + block * kBlockSamples,
                        capture.begin() + (block + 1) * kBlockSamples);
        expected.insert(expected.end(), { kCr, kLf });
    }
    // Seven echoes, one R and two blocks of 258 make 524 bytes. Asking for one more lets a surplus
    // byte show up as a difference; without one, the read ends by its time limit.
    EXPECT_EQ(line.read(expected.size() + 1, kSilence), expected);
}

TEST_F(EmulatorEndToEnd, AnswersNothingAtAnotherSpeed)
{
    const auto emulator = start({});
    for (int baud : { 19200, 38400, 57600, 115200 }) {
        SerialLine line(port(), baud);
        ASSERT_TRUE(line.isOpen());
        EXPECT_TRUE(line.ask('G', 1, kSilence).empty()) << baud;
    }
    // The answer at 9600 shows that the emulator was running all along and that the silence before
    // came from the speed.
    SerialLine line(port(), 9600);
    EXPECT_EQ(line.ask('G'), Bytes { 'R' });
}

TEST_F(EmulatorEndToEnd, MovesToTheNewSpeedAfterEchoingItsCode)
{
    struct Case
    {
        std::uint8_t code;
        int baud; // where the unit listens afterwards
        bool echoed;
    };
    // Code 0 is the refused one: it gets no echo and the unit stays at 9600.
    const Case cases[] = { { 21, 57600, true }, { 10, 115200, true }, { 64, 19200, true },
                           { 0, 9600, false } };
    for (const Case &c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        // A new emulator for every case, since the changed speed outlasts the closing of the port
        // and would carry over into the next one.
        const auto emulator = start({});
        {
            // The inner block closes this line before the port is opened again at another speed.
            SerialLine line(port(), 9600);
            EXPECT_EQ(line.ask('V'), Bytes { 'V' });
            EXPECT_EQ(line.ask(c.code, 1, kSilence), c.echoed ? Bytes { c.code } : Bytes {});
        }
        // After a change the old speed must be dead. For code 0 the old speed is still the right
        // one, so the check would fail there.
        if (c.baud != 9600) {
            SerialLine old(port(), 9600);
            EXPECT_TRUE(old.ask('G', 1, kSilence).empty());
        }
        SerialLine line(port(), c.baud);
        EXPECT_EQ(line.ask('G'), Bytes { 'R' });
        EXPECT_EQ(line.ask('B', kBlockBytes).size(), std::size_t(kBlockBytes));
    }
}

TEST_F(EmulatorEndToEnd, StartsAtTheChosenSpeed)
{
    const auto emulator = start({ "--speed", "115200" });
    // Line speed belongs to the terminal and not to the descriptor, so `slow` has to be asked
    // before `fast` opens the same port at 115200.
    SerialLine slow(port(), 9600);
    EXPECT_TRUE(slow.ask('G', 1, kSilence).empty());
    SerialLine fast(port(), 115200);
    EXPECT_EQ(fast.ask('G'), Bytes { 'R' });
}

TEST_F(EmulatorEndToEnd, SilentUnitNeverAnswers)
{
    const auto emulator = start({ "--silent" });
    SerialLine line(port(), 9600);
    EXPECT_TRUE(line.ask('S', 1, kSilence).empty());
    EXPECT_TRUE(line.ask('G', 1, kSilence).empty());
}

TEST_F(EmulatorEndToEnd, WrongEchoStrikesTheChosenStep)
{
    const UnitSettings settings = kModeCases[0];
    const Bytes sent = exchangeBytes(settings);
    // Steps count from 1. With step 3, the bytes at index 0 and 1 come back unchanged and the one
    // at index 2 comes back as something else. A wrong echo is still exactly one byte, never
    // silence.
    for (int step = kStepStart; step <= kStepMode; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const auto emulator = start({ "--wrong-echo", std::to_string(step) });
        SerialLine line(port(), 9600);
        for (int i = 0; i < step; ++i) {
            const Bytes reply = line.ask(sent[i]);
            ASSERT_EQ(reply.size(), 1u);
            if (i + 1 < step)
                EXPECT_EQ(reply[0], sent[i]);
            else
                EXPECT_NE(reply[0], sent[i]);
        }
    }
}

TEST_F(EmulatorEndToEnd, SampleFetchFaults)
{
    struct Case
    {
        std::vector<std::string> args;
        int capture; // the first capture the fault strikes, from 1
        int block;   // the block that goes wrong; 0: the "G" gets no "R"
        std::size_t length;
        Bytes ending;
    };
    // With "--fault-every 2" the first capture stays good and the second is struck. A short block
    // keeps its CR LF and only lacks samples; a bad ending keeps the full length and has the two
    // bytes swapped.
    const Case cases[] = {
        { { "--no-ready" }, 1, 0, 0, {} },
        { { "--no-ready", "--fault-every", "2" }, 2, 0, 0, {} },
        { { "--short-block", "5" }, 1, 5, kShortBlockSamples + 2, { kCr, kLf } },
        { { "--bad-ending", "2" }, 1, 2, kBlockBytes, { kLf, kCr } },
        { { "--fault-every", "2", "--bad-ending", "1" }, 2, 1, kBlockBytes, { kLf, kCr } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const auto emulator = start(c.args);
        SerialLine line(port(), 9600);
        EXPECT_EQ(configure(line, kModeCases[0]), exchangeBytes(kModeCases[0]));
        // Fetches the good captures that precede the fault; for a fault in the first capture the
        // loop does not run.
        for (int capture = 1; capture < c.capture; ++capture)
            EXPECT_EQ(fetch(line).size(), std::size_t(kCaptureBytes)) << "good capture " << capture;

        if (c.block == 0) {
            EXPECT_TRUE(line.ask('G', 1, kSilence).empty());
            continue;
        }
        EXPECT_EQ(line.ask('G'), Bytes { 'R' });
        for (int block = 1; block < c.block; ++block)
            EXPECT_EQ(line.ask('B', kBlockBytes).size(), std::size_t(kBlockBytes));
        // A whole block is asked for even where a short one is due, so that read ends only when
        // the 300 ms are over.
        const Bytes faulty = line.ask('B', kBlockBytes, milliseconds(300));
        // This has to be an ASSERT: the next line steps two bytes back from the end, which needs a
        // reply that long.
        ASSERT_EQ(faulty.size(), c.length);
        EXPECT_EQ(Bytes(faulty.end() - 2, faulty.end()), c.ending);
    }
}

TEST_F(EmulatorEndToEnd, HangsUpAfterTheChosenBlocksAndRemovesItsLink)
{
    const auto emulator = start({ "--hang-up-after", "3" });
    SerialLine line(port(), 9600);
    EXPECT_EQ(line.ask('G'), Bytes { 'R' });
    for (int block = 1; block <= 3; ++block)
        EXPECT_EQ(line.ask('B', kBlockBytes).size(), std::size_t(kBlockBytes)) << block;
    // Waiting for the exit comes before looking at the link, as the removal is only certain to be
    // done once the process has ended.
    EXPECT_EQ(emulator->waitForExit(milliseconds(3000)), 0);
    EXPECT_FALSE(linkExists());
    // The line opened before the hang-up is still held here, so this shows what a front end sees:
    // no more bytes, and the hang-up reported.
    EXPECT_TRUE(line.ask('B', kBlockBytes, kSilence).empty());
    EXPECT_TRUE(line.hungUp());
}

TEST_F(EmulatorEndToEnd, RemovesItsLinkWhenStopped)
{
    for (int signal : { SIGINT, SIGTERM, SIGHUP }) {
        SCOPED_TRACE(signal);
        const auto emulator = start({});
        ASSERT_TRUE(linkExists());
        SerialLine line(port(), 9600); // a front end still holding the port does not keep it alive
        emulator->signal(signal);
        // Exit code 0 means that the emulator handled the signal and ended in order, rather than
        // being killed by it.
        EXPECT_EQ(emulator->waitForExit(milliseconds(2000)), 0);
        EXPECT_FALSE(linkExists());
    }
}

TEST_F(EmulatorEndToEnd, EndsWhenItsParentIsGone)
{
    const pid_t parent = fork();
    ASSERT_GE(parent, 0);
    // The child only stands in for a parent process. It must never leave this loop, or it would
    // run on through the tests as a second copy of the test program.
    if (parent == 0) {
        for (;;)
            pause();
    }
    const auto emulator = start({ "--parent", std::to_string(parent) });
    EXPECT_FALSE(emulator->waitForExit(milliseconds(300)));
    EXPECT_TRUE(linkExists());
    kill(parent, SIGKILL);
    // Without this wait the killed child would remain as a zombie, whose process id still exists,
    // and a check for that id would go on finding it.
    waitpid(parent, nullptr, 0);
    EXPECT_EQ(emulator->waitForExit(milliseconds(2000)), 0);
    EXPECT_FALSE(linkExists());
}

TEST_F(EmulatorEndToEnd, ReleasesAPortLeftInExclusiveUse)
{
    const auto emulator = start({});
    // A front end that claimed the port and died without closing it properly.
    const int dead = ::open(port().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(dead, 0);
    // The claim is a flag of the terminal and not of this descriptor. The emulator keeps the other
    // side open, so the flag outlives the close that follows.
    ASSERT_EQ(ioctl(dead, TIOCEXCL), 0);
    ::close(dead);

    bool released = false;
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(3000);
    while (!released && std::chrono::steady_clock::now() < deadline) {
        // Without the right to override it, opening fails outright while the claim stands.
        const int probe = ::open(port().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (probe >= 0) {
            int exclusive = 1;
            // A privileged process can open the port in spite of the claim, so an open that
            // succeeds proves nothing; the flag itself has to read 0.
            released = ioctl(probe, TIOCGEXCL, &exclusive) == 0 && exclusive == 0;
            ::close(probe);
        }
        if (!released)
            std::this_thread::sleep_for(milliseconds(50));
    }
    EXPECT_TRUE(released);
    SerialLine line(port(), 9600);
    EXPECT_EQ(line.ask('G'), Bytes { 'R' });
}

TEST_F(EmulatorEndToEnd, PacesRepliesAtTheLineSpeed)
{
    constexpr int kBaud = 38400;
    const auto emulator = start({ "--speed", std::to_string(kBaud) }, true);
    SerialLine line(port(), kBaud);
    // The G is answered before the clock starts, so that only the block is timed.
    EXPECT_EQ(line.ask('G'), Bytes { 'R' });
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(line.ask('B', kBlockBytes).size(), std::size_t(kBlockBytes));
    const auto took = std::chrono::steady_clock::now() - begin;
    // Ten bits go over the line for each byte: 258 * 10 * 1,000,000 / 38400 gives 67187
    // microseconds. The block must therefore take at least about 65 ms and less than about 1.17 s.
    const auto lineTime = std::chrono::microseconds(kBlockBytes * 10LL * 1'000'000 / kBaud);
    EXPECT_GE(took, lineTime - milliseconds(2));
    EXPECT_LT(took, 10 * (lineTime + milliseconds(50))); // late on a loaded machine, never this late
}

TEST_F(EmulatorEndToEnd, ReplacesAStaleLinkUnderTheChosenName)
{
    // The target does not exist, as with a link whose emulator is gone. Creating a link over an
    // existing name fails, so the emulator has to remove this one first.
    fs::create_symlink("/nonexistent/tty", port("COM1"));
    const auto emulator = start({ "--link", "COM1" });
    ASSERT_TRUE(emulator->isReady());
    EXPECT_EQ(fs::read_symlink(port("COM1")).string(), emulator->slavePath());
    EXPECT_FALSE(linkExists("COM2"));
    SerialLine line(port("COM1"), 9600);
    EXPECT_EQ(line.ask('G'), Bytes { 'R' });
}

TEST_F(EmulatorEndToEnd, HelpAndCommandLineErrors)
{
    const auto help = EmulatorProcess::runToEnd({ "--help" }, milliseconds(2000));
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--hang-up-after"), std::string::npos);

    // The exchange has only seven steps, so 9 is refused as a command line error with code 2,
    // before any link is made; a folder that does not exist gives code 1 below.
    const auto wrong = EmulatorProcess::runToEnd({ "--dir", m_dir, "--wrong-echo", "9" },
                                                 milliseconds(2000));
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.output, "");
    EXPECT_FALSE(linkExists());

    const auto noFolder = EmulatorProcess::runToEnd({ "--dir", m_dir + "/missing" },
                                                    milliseconds(2000));
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_EQ(noFolder.output, "");
}
