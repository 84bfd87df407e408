// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unitsettings.h"

#include <chrono>
#include <cstdint>
#include <vector>

inline constexpr int kBlocksPerCapture = 16;
inline constexpr int kBlockSamples = 256;
inline constexpr int kBlockBytes = kBlockSamples + 2;
inline constexpr int kShortBlockSamples = 128;

// Steps of the configuration exchange, numbered as the fault option counts them.
inline constexpr int kStepStart = 1;   // "S"
inline constexpr int kStepRegister = 2;
inline constexpr int kStepFirstPot = 3; // 3..6
inline constexpr int kStepMode = 7;

// Misbehaviour on request. The block and ready faults strike only captures whose number (from 1)
// is a multiple of faultEvery, so a front end can be shown good captures between bad ones.
struct FaultSettings
{
    bool silent = false;
    int wrongEchoStep = 0;     // 1..7, 0 = none
    bool noReady = false;
    int shortBlock = 0;        // 1..16, 0 = none
    int badEndingBlock = 0;    // 1..16, 0 = none
    int faultEvery = 1;
    int hangUpAfterBlocks = -1; // < 0 = never

    bool operator==(const FaultSettings &) const = default;
};

// What the unit does in answer to one received byte. A speed change or a hang-up takes effect
// once `bytes` are on the line.
struct UnitReply
{
    std::vector<std::uint8_t> bytes;
    int newBaud = 0; // 0 = no change
    bool hangUp = false;
};

// The unit's side of the wire protocol, one received byte at a time, so it is indifferent to how
// the bytes were chunked. It knows nothing of line speeds: the caller drops bytes that came at a
// speed the unit is not listening at.
class UnitProtocol
{
public:
    // A half-done exchange is abandoned after this long without a byte, so a front end that gave
    // up half way is understood when it starts again.
    static constexpr std::chrono::milliseconds kExchangeTimeout { 500 };

    explicit UnitProtocol(const FaultSettings &faults = {});

    UnitReply receive(std::uint8_t byte, std::chrono::milliseconds now);

    const UnitSettings &settings() const { return m_settings; }
    int capturesStarted() const { return m_captures; }
    int blocksSent() const { return m_blocksSent; }

private:
    enum class State { Idle, Configuring, SpeedCode };

    UnitReply idleByte(std::uint8_t byte);
    UnitReply configByte(std::uint8_t byte);
    UnitReply speedCodeByte(std::uint8_t byte);
    UnitReply startCapture();
    UnitReply nextBlock();
    UnitReply echo(std::uint8_t byte, int step);
    bool faultStrikes() const;

    FaultSettings m_faults;
    State m_state = State::Idle;
    int m_step = 0;
    std::chrono::milliseconds m_lastByteAt { 0 };
    UnitSettings m_settings;
    UnitSettings m_incoming;
    std::vector<std::uint8_t> m_capture;
    int m_nextBlock = 0;
    int m_captures = 0;
    int m_blocksSent = 0;
};
