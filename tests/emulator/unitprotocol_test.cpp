// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalmodel.h"
#include "unitprotocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

// Drives the unit's protocol byte by byte, without a real port or clock: each received byte is
// passed with a time, and the returned reply is checked. A configuration exchange is seven bytes,
// each echoed; `G` is answered by `R`, and each `B` fetches one block of samples ending in CR LF.
// Samples are compared with makeCapture for the same settings and capture number. Tests use fresh
// units because settings, capture count and fault progress carry over from one byte to the next.
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;

// Feeds bytes at one moment and joins the replies.
Bytes feed(UnitProtocol &unit, const Bytes &bytes, milliseconds now = milliseconds(0))
{
    // Just the reply bytes are kept; tests of newBaud or hangUp call receive directly.
    Bytes out;
    for (std::uint8_t byte : bytes) {
        const UnitReply reply = unit.receive(byte, now);
        out.insert(out.end(), reply.bytes.begin(), reply.bytes.end());
    }
    return out;
}

// The order is fixed: the request letter, the register, the four pots and the mode. The protocol
// tells these bytes apart by position alone.
Bytes exchangeBytes(const UnitSettings &settings)
{
    return { 'S', settings.reg, settings.pots[0], settings.pots[1], settings.pots[2],
             settings.pots[3], settings.mode };
}

// Runs "G" and sixteen "B"; returns the joined samples after checking every block's framing.
Bytes fetchCapture(UnitProtocol &unit)
{
    // EXPECT is used rather than ASSERT, as ASSERT's bare return does not compile in a function
    // that returns a value.
    EXPECT_EQ(feed(unit, { 'G' }), Bytes { 'R' });
    Bytes samples;
    for (int block = 1; block <= kBlocksPerCapture; ++block) {
        const Bytes reply = feed(unit, { 'B' });
        SCOPED_TRACE("block " + std::to_string(block));
        EXPECT_EQ(reply.size(), std::size_t(kBlockBytes));
        // Guards the iterator arithmetic below: with fewer than two bytes, `end() - 2` would lie
        // before the beginning.
        if (reply.size() < 2)
            continue;
        EXPECT_EQ(reply[reply.size() - 2], kCr);
        EXPECT_EQ(reply.back(), kLf);
        samples.insert(samples.end(), reply.begin(), reply.end() - 2);
    }
    return samples;
}

UnitSettings settingsOf(std::uint8_t reg, std::array<std::uint8_t, 4> pots, std::uint8_t mode)
{
    UnitSettings settings;
    settings.reg = reg;
    settings.pots = pots;
    settings.mode = mode;
    return settings;
}

// Data bytes that look like control characters or requests, to show that they are taken by
// position within an exchange.
const UnitSettings kExchangeCases[] = {
    settingsOf(0, { 127, 192, 127, 192 }, 0),
    settingsOf(15, { 0, 255, 13, 10 }, 1),  // CR and LF as pot values are plain data
    settingsOf(10, { 233, 128, 48, 'S' }, 2), // an "S" inside the exchange is a pot byte
};

} // namespace

TEST(UnitProtocol, EchoesEveryConfigurationByteAndTakesTheSettings)
{
    for (const UnitSettings &wanted : kExchangeCases) {
        SCOPED_TRACE("mode " + std::to_string(wanted.mode));
        UnitProtocol unit;
        const Bytes sent = exchangeBytes(wanted);
        // Every byte comes back unchanged, the leading `S` included, so the joined replies equal
        // what was sent.
        EXPECT_EQ(feed(unit, sent), sent);
        EXPECT_EQ(unit.settings(), wanted);
    }
}

TEST(UnitProtocol, CaptureIsSixteenFramedBlocksOfTheModesLayout)
{
    for (const UnitSettings &settings : kExchangeCases) {
        SCOPED_TRACE("mode " + std::to_string(settings.mode));
        UnitProtocol unit;
        feed(unit, exchangeBytes(settings));
        // The unit numbers its captures from 0, so the second fetch must match capture 1. Reusing
        // one unit also shows that the settings survive a finished capture.
        EXPECT_EQ(fetchCapture(unit), makeCapture(settings, 0));
        EXPECT_EQ(fetchCapture(unit), makeCapture(settings, 1));
        EXPECT_EQ(unit.capturesStarted(), 2);
    }
}

TEST(UnitProtocol, BlocksWithoutGoOrPastTheSixteenthBeginTheNextCapture)
{
    UnitProtocol unit;
    Bytes samples;
    // Thirty-two block requests without any `G`: the first sixteen must give capture 0, and the
    // seventeenth must begin capture 1. The unit was never configured, so the default settings
    // apply.
    for (int block = 0; block < 2 * kBlocksPerCapture; ++block) {
        const Bytes reply = feed(unit, { 'B' });
        ASSERT_EQ(reply.size(), std::size_t(kBlockBytes));
        samples.insert(samples.end(), reply.begin(), reply.end() - 2);
    }
    Bytes expected = makeCapture(UnitSettings {}, 0);
    const Bytes second = makeCapture(UnitSettings {}, 1);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(samples, expected);
}

TEST(UnitProtocol, IgnoresBytesItDoesNotKnow)
{
    UnitProtocol unit;
    // Requests are case-sensitive, and stray bytes get no reply. The `G` that follows shows that
    // none of them left the unit in the middle of an exchange.
    EXPECT_TRUE(feed(unit, { 's', 'g', 'b', 0, kCr, kLf, 255, 'X' }).empty());
    EXPECT_EQ(feed(unit, { 'G' }), Bytes { 'R' });
}

TEST(UnitProtocol, AbandonsAHalfDoneExchangeAfterAPause)
{
    struct Case
    {
        milliseconds pause;
        Bytes reply; // to a "G" after "S" and the register byte
    };
    // The time limit lies between the two pauses. `S` and the register arrive at 1000 ms; a `G` at
    // 1400 ms is echoed as the first pot byte, while at 1600 ms it is a new request and gets `R`.
    const Case cases[] = {
        { milliseconds(400), { 'G' } }, // still configuring: the "G" is taken as a pot byte
        { milliseconds(600), { 'R' } }, // given up: a fresh request
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pause.count());
        UnitProtocol unit;
        feed(unit, { 'S', 3 }, milliseconds(1000));
        EXPECT_EQ(feed(unit, { 'G' }, milliseconds(1000) + c.pause), c.reply);
    }
}

TEST(UnitProtocol, SpeedCodeIsEchoedAndNamesTheNewSpeed)
{
    struct Case
    {
        std::uint8_t code;
        int baud; // 0: not a code, so no answer and no change
    };
    // The last two cases are not speed codes. A second `V` is refused like any other wrong code
    // and does not begin a new speed request.
    const Case cases[] = { { 79, 9600 }, { 64, 19200 }, { 32, 38400 }, { 21, 57600 },
                           { 10, 115200 }, { 0, 0 }, { 'V', 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.code));
        UnitProtocol unit;
        EXPECT_EQ(feed(unit, { 'V' }), Bytes { 'V' });
        const UnitReply reply = unit.receive(c.code, milliseconds(0));
        EXPECT_EQ(reply.newBaud, c.baud);
        // The echo and the speed change come in the same reply, so the receiver of the reply
        // learns both at once.
        EXPECT_EQ(reply.bytes, c.baud ? Bytes { c.code } : Bytes {});
        EXPECT_EQ(feed(unit, { 'G' }), Bytes { 'R' }); // back to plain requests either way
    }
}

TEST(UnitProtocol, WrongEchoFaultGarblesExactlyTheChosenStep)
{
    const UnitSettings wanted = kExchangeCases[1];
    const Bytes sent = exchangeBytes(wanted);
    for (int step = kStepStart; step <= kStepMode; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        FaultSettings faults;
        faults.wrongEchoStep = step;
        UnitProtocol unit(faults);
        // Steps count from 1 while `sent` is indexed from 0: for step 3, bytes 0 and 1 are echoed
        // correctly and byte 2 is garbled. Nothing is sent after the wrong echo.
        for (int i = 0; i < step; ++i) {
            const UnitReply reply = unit.receive(sent[i], milliseconds(0));
            ASSERT_EQ(reply.bytes.size(), 1u);
            if (i + 1 < step)
                EXPECT_EQ(reply.bytes[0], sent[i]);
            else
                EXPECT_NE(reply.bytes[0], sent[i]);
        }
        // Holds even for the last step, where the unit has already received all seven bytes.
        EXPECT_EQ(unit.settings(), UnitSettings {}); // nothing of the failed exchange is kept
        EXPECT_EQ(feed(unit, { 'G' }), Bytes { 'R' });
    }
}

TEST(UnitProtocol, SilentUnitNeverAnswers)
{
    FaultSettings faults;
    faults.silent = true;
    UnitProtocol unit(faults);
    Bytes everything = exchangeBytes(kExchangeCases[0]);
    // Covers every kind of request: a full exchange, a capture start, a block and a speed change
    // with a valid code.
    everything.insert(everything.end(), { 'G', 'B', 'V', 21 });
    EXPECT_TRUE(feed(unit, everything).empty());
}

TEST(UnitProtocol, CaptureFaultsStrikeTheChosenBlockOfEveryNthCapture)
{
    struct Case
    {
        const char *name;
        FaultSettings faults;
        int block;
        std::size_t length;
        Bytes ending;
    };
    // A block number of 0 leaves that fault off, so each case exercises one kind of fault.
    auto faults = [](int shortBlock, int badEnding, int every) {
        FaultSettings f;
        f.shortBlock = shortBlock;
        f.badEndingBlock = badEnding;
        f.faultEvery = every;
        return f;
    };
    // A short block loses samples but keeps its CR LF, hence the two bytes added to its length; a
    // bad ending keeps the full length and swaps the two bytes.
    const Case cases[] = {
        { "short first block", faults(1, 0, 1), 1, kShortBlockSamples + 2, { kCr, kLf } },
        { "short last block", faults(16, 0, 1), 16, kShortBlockSamples + 2, { kCr, kLf } },
        { "LF CR ending", faults(0, 5, 1), 5, kBlockBytes, { kLf, kCr } },
        { "every second capture", faults(0, 2, 2), 2, kBlockBytes, { kLf, kCr } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UnitProtocol unit(c.faults);
        for (int capture = 1; capture <= 4; ++capture) {
            // Captures count from 1 here: with faultEvery at 2, captures 2 and 4 are struck and 1
            // and 3 must be normal.
            const bool strikes = capture % c.faults.faultEvery == 0;
            EXPECT_EQ(feed(unit, { 'G' }), Bytes { 'R' });
            for (int block = 1; block <= kBlocksPerCapture; ++block) {
                const Bytes reply = feed(unit, { 'B' });
                const bool faulty = strikes && block == c.block;
                EXPECT_EQ(reply.size(), faulty ? c.length : std::size_t(kBlockBytes))
                        << "capture " << capture << " block " << block;
                // Must come before the ending is read, since `end() - 2` needs two bytes; ASSERT
                // stops the test here.
                ASSERT_GE(reply.size(), 2u);
                const Bytes ending = faulty ? c.ending : Bytes { kCr, kLf };
                EXPECT_EQ(Bytes(reply.end() - 2, reply.end()), ending)
                        << "capture " << capture << " block " << block;
            }
        }
    }
}

TEST(UnitProtocol, NoReadyFaultLeavesGoUnansweredOnStrikingCaptures)
{
    FaultSettings faults;
    faults.noReady = true;
    faults.faultEvery = 2;
    UnitProtocol unit(faults);
    EXPECT_EQ(feed(unit, { 'G' }), Bytes { 'R' });
    // The unanswered `G` still counts as a capture. If it did not, the third `G` would be the
    // second capture again and stay silent too.
    EXPECT_TRUE(feed(unit, { 'G' }).empty());
    EXPECT_EQ(feed(unit, { 'G' }), Bytes { 'R' });
}

TEST(UnitProtocol, HangsUpOnceTheChosenNumberOfBlocksIsOut)
{
    // With 0 the first request already hangs up without data, and 17 passes the end of the first
    // capture, so the count runs across captures.
    for (int limit : { 0, 1, 17 }) {
        SCOPED_TRACE("after " + std::to_string(limit));
        FaultSettings faults;
        faults.hangUpAfterBlocks = limit;
        UnitProtocol unit(faults);
        for (int block = 1; block <= limit; ++block) {
            const UnitReply reply = unit.receive('B', milliseconds(0));
            EXPECT_EQ(reply.bytes.size(), std::size_t(kBlockBytes));
            // The flag comes with the last permitted block, so that block is still delivered
            // before the line closes.
            EXPECT_EQ(reply.hangUp, block == limit);
        }
        const UnitReply after = unit.receive('B', milliseconds(0));
        EXPECT_TRUE(after.bytes.empty());
        EXPECT_TRUE(after.hangUp);
        // The refused request must not be counted as a block sent.
        EXPECT_EQ(unit.blocksSent(), limit);
    }
}
