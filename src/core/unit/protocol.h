// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "core/model/displaypathkind.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace tracory {

class HalvoSerial;

// The two exchanges with the unit, one byte sent and its reply read at once.

inline constexpr int kBlockCount = 16;
inline constexpr int kBlockSamples = 256;
inline constexpr int kBlockBytes = kBlockSamples + 2; // the samples, CR, LF
inline constexpr int kFetchTimeLimit = 5;

// What the configuration exchange sends after "S".
struct Configuration
{
    int registerByte = 0;
    std::array<int, 4> pots{};
    int mode = 0;
};

struct ConfigurationOutcome
{
    bool ok = false;
    QString stepText;      // the failing step: what was sent and what came back
    QByteArray reply;      // the failing step's reply
    MaybeFailure linkFailure; // the port itself failed
};

// "S", the register byte, the four pot bytes and the mode byte, each echoed;
// stops at the first reply that is not the byte sent. The port must be open.
ConfigurationOutcome sendConfiguration(HalvoSerial &serial, const Configuration &configuration);

// The message shown for a failed exchange: the step text, " Timeout exceeded"
// when nothing came back, then the reply once more.
QString configurationFailureMessage(const ConfigurationOutcome &outcome);

// What follows that message when the exchange timed out at a line speed
// other than the unit's start speed: a unit switched off since its speed was
// changed (or never told) hears nothing at the other speed. Asks whether to
// go back to the start speed.
QString speedMismatchQuestion(double lineSpeed);

enum class FetchStatus {
    Captured,   // sixteen whole blocks
    NotReady,   // "G" was not answered by "R"
    BadBlock,   // a block came short, long, or without its CR LF ending
    LinkFailed, // the port itself failed
    Stopped,    // a stop was asked for before the blocks were all in
};

struct FetchOutcome
{
    FetchStatus status = FetchStatus::NotReady;
    QByteArray capture; // the 4096 samples, when captured
    MaybeFailure linkFailure;
};

// Whoever runs a fetch: told how far it has come, and asked before each
// block whether to go on.
class FetchWatcher
{
public:
    virtual ~FetchWatcher() = default;
    // The "R" came; the first block is asked for next.
    virtual void ready() = 0;
    // This many whole blocks are in.
    virtual void blockRead(int blocks) = 0;
    // True ends the fetch before the next block is asked for; the blocks
    // read so far are dropped.
    virtual bool stopRequested() = 0;
};

// "G" answered by "R", then sixteen "B" each answered by one block.
FetchOutcome fetchCapture(HalvoSerial &serial, FetchWatcher *watcher = nullptr);

// One capture as the contents of the first two channel buffers: two channels
// of 2048 samples in Scope and Spectrum, all 4096 in the first (the second
// empty) in Digital.
struct CaptureChannels
{
    QByteArray first;
    QByteArray second;
};
CaptureChannels splitCapture(const QByteArray &capture, DisplayPathKind mode);

} // namespace tracory
