// SPDX-License-Identifier: GPL-3.0-or-later
#include "bytepacer.h"

#include <gtest/gtest.h>

namespace {

using Clock = BytePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

const Clock::time_point kStart = Clock::time_point {} + std::chrono::hours(1);

// Line time of `count` characters, rounded up to the next nanosecond.
nanoseconds lineTime(long long count, int baud)
{
    return nanoseconds((count * 10'000'000'000LL + baud - 1) / baud);
}

} // namespace

TEST(BytePacer, LetsEachByteOutOnceItsTenBitsHavePassed)
{
    for (int baud : { 9600, 38400, 115200 }) {
        SCOPED_TRACE(baud);
        BytePacer pacer;
        pacer.setBaud(baud);
        pacer.add(258, kStart);
        EXPECT_EQ(pacer.release(kStart), 0u);
        ASSERT_TRUE(pacer.nextRelease());
        EXPECT_NEAR((*pacer.nextRelease() - kStart).count(), lineTime(1, baud).count(), 1);
        EXPECT_EQ(pacer.release(kStart + lineTime(1, baud)), 1u);
        EXPECT_EQ(pacer.release(kStart + lineTime(99, baud) + lineTime(1, baud) / 2), 98u);
        EXPECT_EQ(pacer.release(kStart + std::chrono::seconds(1)), 159u);
        EXPECT_EQ(pacer.pending(), 0u);
        EXPECT_FALSE(pacer.nextRelease());
    }
}

TEST(BytePacer, ManyLateWakeUpsDoNotDrift)
{
    // 9600 baud does not divide a second evenly; polling every 0.7 ms must still keep to the
    // totals reckoned from the start.
    BytePacer pacer;
    pacer.setBaud(9600);
    pacer.add(4129, kStart);
    std::size_t total = 0;
    for (Clock::time_point t = kStart; t < kStart + milliseconds(4000); t += microseconds(700)) {
        total += pacer.release(t);
        ASSERT_EQ(total, std::size_t((t - kStart).count() * 9600 / 10'000'000'000LL));
    }
}

TEST(BytePacer, StartsAfreshAfterAnIdleLine)
{
    BytePacer pacer;
    pacer.setBaud(9600);
    pacer.add(1, kStart);
    EXPECT_EQ(pacer.release(kStart + milliseconds(2)), 1u);
    // Idle for a second: the next reply must not come out at once as if it had been waiting.
    const Clock::time_point later = kStart + std::chrono::seconds(1);
    pacer.add(3, later);
    EXPECT_EQ(pacer.release(later), 0u);
    EXPECT_EQ(pacer.release(later + lineTime(2, 9600)), 2u);
}

TEST(BytePacer, BytesQueuedWhileSendingFollowWithoutAGap)
{
    BytePacer pacer;
    pacer.setBaud(9600);
    pacer.add(2, kStart);
    pacer.add(2, kStart + microseconds(500));
    EXPECT_EQ(pacer.release(kStart + lineTime(4, 9600)), 4u);
}

TEST(BytePacer, NewSpeedAppliesFromTheEndOfTheLastByte)
{
    BytePacer pacer;
    pacer.setBaud(9600);
    pacer.add(1, kStart);
    EXPECT_EQ(pacer.release(kStart + lineTime(1, 9600)), 1u);
    pacer.setBaud(115200);
    pacer.add(10, kStart + lineTime(1, 9600));
    EXPECT_EQ(pacer.release(kStart + lineTime(1, 9600) + lineTime(10, 115200)), 10u);
}

TEST(BytePacer, DisabledPacerLetsEverythingOutAtOnce)
{
    BytePacer pacer(false);
    pacer.add(4129, kStart);
    EXPECT_TRUE(pacer.nextRelease());
    EXPECT_LE(*pacer.nextRelease(), kStart);
    EXPECT_EQ(pacer.release(kStart), 4129u);
    EXPECT_FALSE(pacer.nextRelease());
}

TEST(BytePacer, StaysExactFarPastADayOfSending)
{
    // The line time of `count` characters, whole seconds first so that nothing overflows: the end of
    // the count-th byte, rounded down to the nanosecond.
    const auto endOf = [](std::uint64_t count, std::uint64_t baud) {
        const std::uint64_t bits = count * 10;
        return nanoseconds(static_cast<std::int64_t>(bits / baud * 1'000'000'000 + bits % baud * 1'000'000'000 / baud));
    };
    // 9.2 * 10^8 bytes is where ten bits a byte in nanoseconds outgrows a signed 64-bit count.
    const struct
    {
        int baud;
        std::uint64_t sent;
    } cases[] = {
        { 115200, 2'000'000'000 },      // two days
        { 9600, 1'000'000'000'000 },    // thirty-three years
        { 115200, 7'777'777'777'777 },  // twenty-one years
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent);
        BytePacer pacer;
        pacer.setBaud(c.baud);
        pacer.add(c.sent + 2, kStart);
        ASSERT_EQ(pacer.release(kStart + endOf(c.sent, c.baud)), c.sent);
        ASSERT_TRUE(pacer.nextRelease());
        ASSERT_EQ(*pacer.nextRelease(), kStart + endOf(c.sent + 1, c.baud));
        ASSERT_EQ(pacer.release(kStart + endOf(c.sent + 1, c.baud) - nanoseconds(1)), 0u);
        ASSERT_EQ(pacer.release(kStart + endOf(c.sent + 1, c.baud)), 1u);
        ASSERT_EQ(pacer.pending(), 1u);
    }
}

TEST(BytePacer, RunsEndWithTheirReplyAndHoldNoByteBackMoreThanAHundredthOfIt)
{
    const struct
    {
        int baud;
        std::size_t reply;
        std::size_t run; // bytes a run holds
    } cases[] = {
        { 9600, 1, 1 },      // an echo goes alone
        { 115200, 99, 1 },   // a hundredth of it is less than a byte
        { 9600, 258, 3 },    // a block: the first of a run waits two byte times, 0.8 % of the block
        { 115200, 258, 3 },
        { 115200, 4129, 42 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.baud) + " baud, " + std::to_string(c.reply) + " bytes");
        BytePacer pacer;
        pacer.setBaud(c.baud);
        pacer.add(c.reply, kStart);
        // A second reply queued behind: no run reaches into it.
        pacer.add(c.reply, kStart);
        const nanoseconds allowed = lineTime(c.reply, c.baud) / 100;
        std::size_t out = 0;
        while (out < c.reply) {
            ASSERT_TRUE(pacer.nextRun());
            const Clock::time_point at = *pacer.nextRun();
            const std::size_t run = std::min(c.run, c.reply - out);
            // The moment the run's last byte is due: all of it goes then, the reply's last
            // byte at its own time.
            EXPECT_NEAR((at - kStart).count(), lineTime(out + run, c.baud).count(), 1);
            ASSERT_EQ(pacer.release(at), run);
            // Its first byte came due no longer ago than allowed.
            EXPECT_LE((at - kStart) - lineTime(out + 1, c.baud), allowed);
            out += run;
        }
        EXPECT_EQ(pacer.pending(), c.reply);
    }
}

TEST(BytePacer, AClearedPacerHasNoRunsLeft)
{
    BytePacer pacer;
    pacer.setBaud(9600);
    pacer.add(258, kStart);
    pacer.clear();
    EXPECT_FALSE(pacer.nextRun());
    pacer.add(1, kStart + milliseconds(1));
    ASSERT_TRUE(pacer.nextRun());
    EXPECT_EQ(*pacer.nextRun(), *pacer.nextRelease());
}
