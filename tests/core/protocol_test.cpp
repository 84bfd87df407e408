// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unit/protocol.h"
#include "scriptedserial.h"

#include <gtest/gtest.h>

using namespace tracory;

namespace {

// Tests the byte exchange with the unit over a scripted serial port, whose script answers a sent
// byte with a reply while the port keeps what was sent. openSerial makes an opened port from a
// script, sendConfiguration or fetchCapture runs over it, and the test then checks the outcome,
// the bytes sent and the port settings left behind. A WatcherLog handed to a fetch records its
// progress and can ask for a stop. The last test needs no port: it splits a made-up capture into
// channels.
const Configuration kConfiguration{10, {127, 192, 127, 192}, 0};

// A unit that answers the configuration with echoes but garbles one byte.
ScriptedSerial::Script echoExcept(int garbledStep, QByteArray garbled)
{
    // Steps count from 1 and the S is the first: 2 is the register, 3 to 6 the four pots, 7 the
    // mode. An empty garbled reply plays silence. The counter lives in the closure, so a script
    // that has run goes on counting.
    return [step = 0, garbledStep, garbled](char sent) mutable -> QByteArray {
        return ++step == garbledStep ? garbled : QByteArray(1, sent);
    };
}

ScriptedSerial openSerial(ScriptedSerial::Script script)
{
    ScriptedSerial serial(std::move(script));
    serial.setPortOpen(true);
    return serial;
}

// What a fetch told, each call with what had been sent by then; it asks for
// a stop once the given number of blocks is in (-1: never).
struct WatcherLog final : FetchWatcher
{
    explicit WatcherLog(const ScriptedSerial &serial, int stopAfter = -1) : serial(serial), stopAfter(stopAfter) {}
    void ready() override { calls << QStringLiteral("ready after ") + QString::fromLatin1(serial.sent); }
    void blockRead(int blocks) override
    {
        calls << QStringLiteral("%1 blocks").arg(blocks);
        lastBlocks = blocks;
    }
    // lastBlocks starts at 0, so a stopAfter of 0 asks for the stop before any block is in.
    bool stopRequested() override { return stopAfter >= 0 && lastBlocks >= stopAfter; }

    // A reference, so that ready() sees the bytes sent by the time of the call; the port has to
    // outlive the log.
    const ScriptedSerial &serial;
    int stopAfter;
    int lastBlocks = 0;
    QStringList calls;
};

} // namespace

TEST(ConfigurationExchange, SendsEveryByteAndClearsAfterwards)
{
    ScriptedSerial serial = openSerial(wellBehavedUnit());
    const ConfigurationOutcome outcome = sendConfiguration(serial, {15, {0, 255, 128, 1}, 2});
    EXPECT_TRUE(outcome.ok);
    // The length is given because the third byte is zero and would end the string there.
    EXPECT_EQ(serial.sent, QByteArray("S\x0F\x00\xFF\x80\x01\x02", 7));
    EXPECT_EQ(serial.log.first(2), (QStringList{QStringLiteral("open"), QStringLiteral("clear")}));
    EXPECT_EQ(serial.log.last(), QStringLiteral("clear"));
    EXPECT_EQ(serial.ReadCount, 1);
}

// The messages the user sees, byte for byte.
TEST(ConfigurationExchange, FailureMessages)
{
    const QString head = QStringLiteral("An error occured - Point B\r\n");
    const struct
    {
        const char *name;
        ScriptedSerial::Script unit;
        // A wrong reply stands twice in the message, as its character or as its decimal value in
        // angle brackets: 0x0B gives <11><11>. 0xC0 is shown as a character, 127 as a number, and
        // the mode as a plain digit.
        QString message;
        QByteArray sent;
    } cases[] = {
        {"a silent unit", [](char) { return QByteArray(); },
         head + QStringLiteral("Sent S Received  Timeout exceeded"), "S"},
        {"X for S", [](char) { return QByteArray("X"); }, head + QStringLiteral("Sent S Received XX"), "S"},
        {"a wrong register echo", echoExcept(2, "\x0B"),
         head + QStringLiteral("Sent PCBReg(0) <10> Received <11><11>"), QByteArray("S\x0A", 2)},
        {"a zero for S", [](char) { return QByteArray(1, '\0'); }, head + QStringLiteral("Sent S Received <0><0>"),
         "S"},
        {"a wrong echo of a DEL pot byte", echoExcept(3, "~"),
         head + QStringLiteral("Sent Pot(A) <127> Received ~~"), QByteArray("S\x0A\x7F", 3)},
        {"a wrong echo of the second pot", echoExcept(4, "Q"),
         head + QStringLiteral("Sent Pot(A) ") + QChar(0xC0) + QStringLiteral(" Received QQ"),
         QByteArray("S\x0A\x7F\xC0", 4)},
        {"no echo of the mode", echoExcept(7, ""),
         head + QStringLiteral("Sent Mode 0 Received  Timeout exceeded"), QByteArray("S\x0A\x7F\xC0\x7F\xC0\x00", 7)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case is const, so its script is copied here and an echoExcept counter starts from 0.
        ScriptedSerial serial = openSerial(c.unit);
        const ConfigurationOutcome outcome = sendConfiguration(serial, kConfiguration);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(configurationFailureMessage(outcome).toStdString(), c.message.toStdString());
        // Nothing after the failing step is sent.
        EXPECT_EQ(serial.sent, c.sent);
    }
}

TEST(SampleFetch, SixteenBlocksMakeOneCapture)
{
    ScriptedSerial serial = openSerial(wellBehavedUnit());
    WatcherLog watcher(serial);
    const FetchOutcome fetch = fetchCapture(serial, &watcher);
    ASSERT_EQ(fetch.status, FetchStatus::Captured);
    // Ready after the R, before the first block; then each block as it is in.
    QStringList expected{QStringLiteral("ready after G")};
    for (int b = 1; b <= 16; ++b)
        expected << QStringLiteral("%1 blocks").arg(b);
    EXPECT_EQ(watcher.calls, expected);
    EXPECT_EQ(serial.sent, "G" + QByteArray(16, 'B'));
    // Sixteen blocks of 256 samples. Asserted, because the index 13 * 256 = 3328 below must be in
    // range.
    ASSERT_EQ(fetch.capture.size(), 4096);
    for (int b = 0; b < 16; ++b)
        EXPECT_EQ(fetch.capture.mid(256 * b, 256), blockOfUnit(b).left(256)) << b;
    // Block 13 holds 13 and 10 among its samples at positions 0 and 253: they are data.
    EXPECT_EQ(fetch.capture[13 * 256], '\x0D');
    // 256 samples and the two bytes that end a block.
    EXPECT_EQ(serial.ReadCount, 258);
    EXPECT_EQ(serial.ReadTimeLimit, 5);
}

TEST(SampleFetch, BadRepliesEndTheCycle)
{
    const struct
    {
        const char *name;
        std::function<QByteArray(int block)> block; // what block n comes as
        QByteArray ready;
        FetchStatus status;
        // Counts the block that fails: a bad block with index 3 is the fourth one asked for.
        int blocksAsked;
    } cases[] = {
        {"no R", [](int b) { return blockOfUnit(b); }, "", FetchStatus::NotReady, 0},
        {"a wrong R", [](int b) { return blockOfUnit(b); }, "X", FetchStatus::NotReady, 0},
        {"a short block", [](int b) { return b == 3 ? blockOfUnit(b).left(200) : blockOfUnit(b); }, "R",
         FetchStatus::BadBlock, 4},
        {"a block ending LF CR", [](int b) { return b == 5 ? blockOfUnit(b).left(256) + "\n\r" : blockOfUnit(b); },
         "R", FetchStatus::BadBlock, 6},
        {"a long block", [](int b) { return b == 0 ? blockOfUnit(b).left(256) + "xx\r\n" : blockOfUnit(b); }, "R",
         FetchStatus::BadBlock, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Anything but a G takes the next block, so the index follows the number of requests. A
        // new closure per case starts again at block 0.
        ScriptedSerial serial = openSerial([&, block = 0](char sent) mutable -> QByteArray {
            if (sent == 'G')
                return c.ready;
            return c.block(block++);
        });
        // The value a configuration exchange leaves behind; the fetch has to work from there.
        serial.ReadCount = 1;
        const FetchOutcome fetch = fetchCapture(serial);
        EXPECT_EQ(fetch.status, c.status);
        // Good blocks that came before the bad one are not handed out: the short block case drops
        // three.
        EXPECT_TRUE(fetch.capture.isEmpty());
        EXPECT_EQ(serial.sent.count('B'), c.blocksAsked);
    }
}

TEST(SampleFetch, AStopEndsTheFetchBeforeTheNextBlockAndDropsWhatCame)
{
    // A stop is seen between blocks only: never with a reply half read.
    for (int stopAfter : {0, 1, 7, 15}) {
        SCOPED_TRACE(stopAfter);
        ScriptedSerial serial = openSerial(wellBehavedUnit());
        WatcherLog watcher(serial, stopAfter);
        const FetchOutcome fetch = fetchCapture(serial, &watcher);
        EXPECT_EQ(fetch.status, FetchStatus::Stopped);
        EXPECT_TRUE(fetch.capture.isEmpty());
        EXPECT_EQ(serial.sent, "G" + QByteArray(stopAfter, 'B'));
        EXPECT_EQ(watcher.lastBlocks, stopAfter);
    }
    // Asked for once the last block is in, it comes too late: the capture is whole.
    ScriptedSerial serial = openSerial(wellBehavedUnit());
    WatcherLog watcher(serial, 16);
    EXPECT_EQ(fetchCapture(serial, &watcher).status, FetchStatus::Captured);
}

TEST(SampleFetch, ADeviceThatGoesAwayIsALinkFailure)
{
    ScriptedSerial serial = openSerial(wellBehavedUnit());
    // A whole cycle takes 17 sends, the G and sixteen B, so the link goes while blocks are still
    // being fetched.
    serial.failAfterSends = 5;
    const FetchOutcome fetch = fetchCapture(serial);
    EXPECT_EQ(fetch.status, FetchStatus::LinkFailed);
    ASSERT_TRUE(fetch.linkFailure);
}

TEST(SampleFetch, CapturesSplitByMode)
{
    QByteArray capture;
    // Values rise by one every 16 samples, so the first 2048 hold 0 to 127 and the rest 128 to
    // 255: swapped halves or a split at the wrong place would show.
    for (int i = 0; i < 4096; ++i)
        capture += char(i / 16);
    for (int mode : {0, 1}) {
        const CaptureChannels b = splitCapture(capture, displayPathOfNumber(mode));
        EXPECT_EQ(b.first, capture.left(2048));
        EXPECT_EQ(b.second, capture.mid(2048));
    }
    // Digital has no second channel: the whole capture goes to the first.
    const CaptureChannels digital = splitCapture(capture, DisplayPathKind::Digital);
    EXPECT_EQ(digital.first, capture);
    EXPECT_TRUE(digital.second.isEmpty());
}
