// SPDX-License-Identifier: GPL-3.0-or-later
#include "unitprotocol.h"

#include "signalmodel.h"
#include "speedcodes.h"

namespace {

// Answers the unit's wire protocol as a state machine fed one byte at a time through receive(). An
// idle unit takes a command byte; "S" and "V" switch the state so that the following bytes count
// as data, while "G" and "B" are answered at once from the capture buffer. Replies are only
// returned, so sending them, changing speed and hanging up are left to the caller.
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;

} // namespace

UnitProtocol::UnitProtocol(const FaultSettings &faults)
    : m_faults(faults)
{
    // faultStrikes() divides by this, so zero must not get through.
    if (m_faults.faultEvery < 1)
        m_faults.faultEvery = 1;
}

UnitReply UnitProtocol::receive(std::uint8_t byte, std::chrono::milliseconds now)
{
    // Compare before m_lastByteAt is overwritten; a gap of exactly 500 ms still continues the
    // exchange.
    if (m_state != State::Idle && now - m_lastByteAt > kExchangeTimeout)
        m_state = State::Idle;
    m_lastByteAt = now;
    if (m_faults.silent)
        return {};

    switch (m_state) {
    case State::Idle:
        return idleByte(byte);
    case State::Configuring:
        return configByte(byte);
    case State::SpeedCode:
        return speedCodeByte(byte);
    }
    return {};
}

UnitReply UnitProtocol::idleByte(std::uint8_t byte)
{
    switch (byte) {
    case 'S':
        m_state = State::Configuring;
        m_step = kStepRegister;
        // Collect into a copy, so an abandoned exchange leaves m_settings untouched.
        m_incoming = m_settings;
        return echo(byte, kStepStart);
    case 'G':
        return startCapture();
    case 'B':
        return nextBlock();
    case 'V':
        m_state = State::SpeedCode;
        return { { byte } };
    default:
        // The firmware ignores anything it does not know, line noise included.
        return {};
    }
}

UnitReply UnitProtocol::configByte(std::uint8_t byte)
{
    const int step = m_step;
    if (step == kStepRegister)
        m_incoming.reg = byte;
    else if (step == kStepMode)
        m_incoming.mode = byte;
    else
        m_incoming.pots[step - kStepFirstPot] = byte;

    // echo() may drop the state to Idle, so a garbled echo, even at the mode step, returns before
    // the settings are committed.
    UnitReply reply = echo(byte, step);
    if (m_state != State::Configuring)
        return reply;
    if (step == kStepMode) {
        m_settings = m_incoming;
        m_state = State::Idle;
    } else {
        ++m_step;
    }
    return reply;
}

UnitReply UnitProtocol::speedCodeByte(std::uint8_t byte)
{
    // Cleared before the lookup, so an unknown code also ends the exchange.
    m_state = State::Idle;
    const auto baud = baudForCode(byte);
    if (!baud)
        return {}; // an unknown code leaves the unit where it was, saying nothing
    return { { byte }, *baud, false };
}

UnitReply UnitProtocol::echo(std::uint8_t byte, int step)
{
    if (step != m_faults.wrongEchoStep)
        return { { byte } };
    // A unit that garbles a byte forgets the exchange; the front end gives up on it anyway.
    m_state = State::Idle;
    // The cast wraps 255 to 0.
    return { { static_cast<std::uint8_t>(byte + 1) } };
}

UnitReply UnitProtocol::startCapture()
{
    ++m_captures;
    m_capture = makeCapture(m_settings, static_cast<std::uint64_t>(m_captures - 1));
    m_nextBlock = 0;
    // The capture is already in place, so "B" still fetches its blocks when the "R" is withheld.
    if (m_faults.noReady && faultStrikes())
        return {};
    return { { 'R' } };
}

UnitReply UnitProtocol::nextBlock()
{
    // m_blocksSent runs across captures; a limit of 0 hangs up on the first "B" without data.
    const int hangUpAfter = m_faults.hangUpAfterBlocks;
    if (hangUpAfter >= 0 && m_blocksSent >= hangUpAfter)
        return { {}, 0, true };

    // A "B" without a "G" first, or past the sixteenth block, begins the next capture.
    if (m_capture.empty() || m_nextBlock >= kBlocksPerCapture) {
        ++m_captures;
        m_capture = makeCapture(m_settings, static_cast<std::uint64_t>(m_captures - 1));
        m_nextBlock = 0;
    }

    const int blockNumber = m_nextBlock + 1;
    // Ask only after a new capture may have been counted above, since the answer depends on its
    // number.
    const bool strikes = faultStrikes();
    const int samples = strikes && m_faults.shortBlock == blockNumber ? kShortBlockSamples
                                                                      : kBlockSamples;
    const bool badEnding = strikes && m_faults.badEndingBlock == blockNumber;

    UnitReply reply;
    // Offsets use the full block size even after a short block: block 3 starts at sample 512
    // regardless.
    const auto first = m_capture.begin() + m_nextBlock * kBlockSamples;
    reply.bytes.assign(first, first + samples);
    reply.bytes.push_back(badEnding ? kLf : kCr);
    reply.bytes.push_back(badEnding ? kCr : kLf);

    ++m_nextBlock;
    ++m_blocksSent;
    reply.hangUp = hangUpAfter >= 0 && m_blocksSent >= hangUpAfter;
    return reply;
}

bool UnitProtocol::faultStrikes() const
{
    // With faultEvery 3, captures 3, 6 and 9 are struck.
    return m_captures % m_faults.faultEvery == 0;
}
