// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated unit's request parser, fed any bytes at any pace under any faults: every reply is
// nothing, one byte, or a framed block; a block is the next piece of the capture that the signal
// model makes for the settings in force when the capture began; the settings change only at the
// end of a whole configuration exchange and then hold exactly its bytes; a speed change answers
// only a known code; a silent unit says nothing at all. The input's head chooses the faults, the
// rest is pairs of a byte and the pause before it.

#include "fuzzsupport.h"
#include "signalmodel.h"
#include "speedcodes.h"
#include "unitprotocol.h"

#include <algorithm>
#include <vector>


namespace {

FaultSettings faultsOf(FuzzInput &input)
{
    FaultSettings faults;
    const std::uint8_t flags = input.byte();
    faults.silent = (flags & 0x07) == 0x07; // rarely, or nothing else would be seen
    faults.noReady = flags & 0x08;
    faults.wrongEchoStep = (flags >> 4) % 8;
    faults.shortBlock = input.byte() % 17;
    faults.badEndingBlock = input.byte() % 17;
    faults.faultEvery = input.byte() % 4; // 0 stands for 1 too
    const std::uint8_t hangUp = input.byte();
    faults.hangUpAfterBlocks = hangUp < 0x80 ? hangUp : -1;
    return faults;
}

// Pauses mostly around the exchange time-out, now and then far beyond it.
std::chrono::milliseconds pauseOf(std::uint8_t code)
{
    return std::chrono::milliseconds(code < 0xF0 ? code * 4 : (code - 0xEF) * 100'000);
}

bool isBlock(const std::vector<std::uint8_t> &bytes)
{
    if (bytes.size() != kBlockBytes && bytes.size() != kShortBlockSamples + 2)
        return false;
    const std::uint8_t cr = bytes[bytes.size() - 2];
    const std::uint8_t lf = bytes[bytes.size() - 1];
    return (cr == '\r' && lf == '\n') || (cr == '\n' && lf == '\r');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const FaultSettings faults = faultsOf(input);
    UnitProtocol unit(faults);

    std::vector<std::uint8_t> received;
    std::vector<std::uint8_t> capture; // the capture being sent, as the signal model makes it
    UnitSettings captureSettings;
    int blockInCapture = 0;
    bool hungUp = false;
    std::chrono::milliseconds now {0};
    // Making a capture is most of the cost of a run; eight of them reach every fault setting
    // (a fault every third capture, a hang-up after up to 127 blocks), so a run ends there.
    constexpr int kMostCaptures = 8;
    while (!input.atEnd() && !hungUp && unit.capturesStarted() <= kMostCaptures) {
        const std::uint8_t byte = input.byte();
        now += pauseOf(input.byte());
        received.push_back(byte);

        const UnitSettings settingsBefore = unit.settings();
        const int capturesBefore = unit.capturesStarted();
        const int blocksBefore = unit.blocksSent();
        const UnitReply reply = unit.receive(byte, now);
        hungUp = reply.hangUp;

        if (faults.silent) {
            FUZZ_CHECK(reply.bytes.empty() && !reply.hangUp && reply.newBaud == 0);
            continue;
        }
        FUZZ_CHECK(reply.bytes.size() <= 1 || isBlock(reply.bytes));
        FUZZ_CHECK(!reply.hangUp || byte == 'B');

        // A speed code is echoed and takes the speed it stands for, and nothing else changes speed.
        if (reply.newBaud != 0) {
            FUZZ_CHECK(isUnitSpeed(reply.newBaud) && baudForCode(byte) == reply.newBaud);
            FUZZ_CHECK(reply.bytes == std::vector<std::uint8_t>{byte});
            FUZZ_CHECK(received.size() >= 2 && received[received.size() - 2] == 'V');
        }

        if (unit.settings() != settingsBefore) {
            FUZZ_CHECK(received.size() >= 7 && received[received.size() - 7] == 'S');
            const std::uint8_t *bytes = &received[received.size() - 6];
            const UnitSettings taken {bytes[0], {bytes[1], bytes[2], bytes[3], bytes[4]}, bytes[5]};
            FUZZ_CHECK(unit.settings() == taken);
            FUZZ_CHECK(reply.bytes == std::vector<std::uint8_t>{byte});
        }

        const int started = unit.capturesStarted() - capturesBefore;
        FUZZ_CHECK(started == 0 || started == 1);
        if (started == 1) {
            FUZZ_CHECK(byte == 'G' || byte == 'B');
            // Made when its first block goes out: most captures of an input never send one.
            captureSettings = unit.settings();
            capture.clear();
            blockInCapture = 0;
        }
        if (byte == 'G' && started == 1)
            FUZZ_CHECK(reply.bytes.empty() || reply.bytes == std::vector<std::uint8_t>{'R'});

        const bool block = isBlock(reply.bytes);
        FUZZ_CHECK(unit.blocksSent() - blocksBefore == (block ? 1 : 0));
        if (block) {
            FUZZ_CHECK(byte == 'B' && blockInCapture < kBlocksPerCapture);
            if (capture.empty())
                capture = makeCapture(captureSettings, static_cast<std::uint64_t>(unit.capturesStarted() - 1));
            const std::size_t samples = reply.bytes.size() - 2;
            const auto first = capture.begin() + blockInCapture * kBlockSamples;
            FUZZ_CHECK(std::equal(reply.bytes.begin(), reply.bytes.begin() + samples, first));
            ++blockInCapture;
        }
    }
    return 0;
}
