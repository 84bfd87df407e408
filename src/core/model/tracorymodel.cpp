// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/tracorymodel.h"

#include "core/drawing/spectrum.h"
#include "core/files/captureread.h"
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "core/model/assignfield.h"
#include "core/model/settingsinforce.h"
#include "core/unit/frontend.h"
#include "core/unit/protocol.h"

#include <QDir>

#include <algorithm>

namespace tracory {

// Holds the program's state and announces its changes, so that the views and the front-end bytes
// follow one source. A setter that goes through assignField emits its signal only for a value that
// differs, which ends a loop between a view and the model. The constructor connects the front-end
// signals to the click handlers; these put a gain or bias pot value in force, mark the settings
// for sending and rebuild the bytes for the unit. Being connected first, they run before a view's
// directly connected slot. The plain setters near the end store without a signal.
TracoryModel::TracoryModel(QObject *parent) : QObject(parent)
{
    // The front-end handlers follow the values, so that a click and a value
    // set in code run them alike, once per real change.
    connect(this, &TracoryModel::ACChanged, this, [this](int c) { AC_Click(c); });
    connect(this, &TracoryModel::ATNChanged, this, [this](int c) { ATN_Click(c); });
    connect(this, &TracoryModel::gainStepChanged, this, [this](int c, int step) {
        if (c == 0)
            Gain1_Click(step);
        else
            Gain2_Click(step);
    });
    // The pot bytes follow the pot settings, whoever changes them.
    connect(this, &TracoryModel::ChanGainChanged, this, &TracoryModel::ChangePots);
    connect(this, &TracoryModel::ChanBiasChanged, this, &TracoryModel::ChangePots);
    connect(this, &TracoryModel::biasRangeChanged, this, [this](int c, int range) {
        if (c == 0)
            bias1_Click(range);
        else
            Bias2_Click(range);
    });
}

void TracoryModel::setAC(int channel, bool ticked)
{
    if (assignField(m_AC[channel], ticked))
        Q_EMIT ACChanged(channel, ticked);
}

void TracoryModel::setATN(int channel, bool ticked)
{
    if (assignField(m_ATN[channel], ticked))
        Q_EMIT ATNChanged(channel, ticked);
}

void TracoryModel::setGainStep(int channel, int step)
{
    // The held step is optional: while it is empty, even step 0 differs and is announced.
    if (assignField(m_gainStep[channel], std::optional<int>(step)))
        Q_EMIT gainStepChanged(channel, step);
}

void TracoryModel::setBiasRange(int channel, int range)
{
    if (assignField(m_biasRange[channel], std::optional<int>(range)))
        Q_EMIT biasRangeChanged(channel, range);
}

void TracoryModel::setChan(int channel, bool ticked)
{
    if (assignField(m_Chan[channel], ticked))
        Q_EMIT ChanChanged(channel, ticked);
}

void TracoryModel::setCapturing(bool running)
{
    if (assignField(m_capturing, running))
        Q_EMIT capturingChanged(running);
}

void TracoryModel::setSaveFlag(bool on)
{
    if (assignField(m_state.SaveFlag, on))
        Q_EMIT SaveFlagChanged(on);
}

void TracoryModel::setText1(const QString &text)
{
    if (assignField(m_Text1, text))
        Q_EMIT Text1Changed(text);
}

void TracoryModel::setText4(const QString &text)
{
    if (assignField(m_Text4, text))
        Q_EMIT Text4Changed(text);
}

void TracoryModel::setSync(bool on)
{
    if (assignField(m_Sync, on))
        Q_EMIT SyncChanged(on);
}

void TracoryModel::setSyncDir(int edge)
{
    if (assignField(m_SyncDir, std::optional<int>(edge)))
        Q_EMIT SyncDirChanged(edge);
}

void TracoryModel::setSyncTrig(int level)
{
    if (assignField(m_SyncTrig, level))
        Q_EMIT SyncTrigChanged(level);
}

void TracoryModel::setWidthScroll(int position)
{
    if (assignField(m_WidthScroll, position))
        Q_EMIT WidthScrollChanged(position);
}

void TracoryModel::setStartSlider1(int position)
{
    if (assignField(m_StartSlider1, position))
        Q_EMIT StartSlider1Changed(position);
}

void TracoryModel::setPeakOn(bool on)
{
    if (assignField(m_PeakOn, on))
        Q_EMIT PeakOnChanged(on);
}

void TracoryModel::setGridOn(bool on)
{
    if (assignField(m_GridOn, on))
        Q_EMIT GridOnChanged(on);
}

void TracoryModel::setOffset(int channel, int position)
{
    // An unmoved slider leaves PCOffset alone. Position 100 gives -28 and 128 gives 0; the offset
    // is in place before the signal, so a slot that redraws uses it.
    if (!assignField(m_Offset[channel], position))
        return;
    // What the trace drawing adds to each sample follows the slider.
    m_state.PCOffset[channel] = position - 128;
    Q_EMIT OffsetChanged(channel, position);
}

void TracoryModel::setPicrate(int option)
{
    if (assignField(m_picrate, std::optional<int>(option)))
        Q_EMIT picrateChanged(option);
}

void TracoryModel::setSyncChan(int channel)
{
    if (assignField(m_state.SyncChan, channel))
        Q_EMIT SyncChanChanged(channel);
}

void TracoryModel::setChanColour(int index, std::int32_t colour)
{
    if (assignField(m_state.ChanColour[index], colour))
        Q_EMIT ChanColourChanged(index, colour);
}

void TracoryModel::setScreenColour(std::int32_t colour)
{
    if (assignField(m_state.ScreenColour, colour))
        Q_EMIT ScreenColourChanged(colour);
}

// --- The display path in force ---

void TracoryModel::setMode(DisplayPathKind mode)
{
    if (assignField(m_state.Mode, mode))
        Q_EMIT ModeChanged(mode);
}

void TracoryModel::setDisplayPath(DisplayPathKind path)
{
    if (assignField(m_state.DisplayPath, path))
        Q_EMIT DisplayPathChanged(path);
}

void TracoryModel::storeCapture(const Capture &capture)
{
    // The capture's own mode decides the split, not the state's Mode, which may have changed
    // since. Both buffers are filled before the one signal, so that no listener sees halves of two
    // captures.
    const CaptureChannels channels = splitCapture(capture.bytes, capture.mode);
    m_state.ChanData[0] = channels.first;
    m_state.ChanData[1] = channels.second;
    Q_EMIT captureStored();
}

void TracoryModel::requestRedraw()
{
    Q_EMIT redrawRequested();
}

void TracoryModel::ChangeReg()
{
    // The register byte comes from the four ticks alone; the pot bytes are rebuilt with it, so
    // that both match the model after a single call.
    m_state.PCBReg[0] = registerByte({AC(0), AC(1)}, {ATN(0), ATN(1)});
    ChangePots();
}

void TracoryModel::ChangePots()
{
    m_state.Pot = potBytes(m_state.ChanGain, m_state.ChanBias);
}

MaybeFailure TracoryModel::SaveSettings() const
{
    // The name resolves against the working folder at the time of the call. A failed write leaves
    // the old settings file as it was, and the failure goes back to the caller.
    return replaceFile(QDir::current().filePath(kSettingsFileName), formatSettings(settingsInForce(*this)));
}

// --- The loaded capture file ---

void TracoryModel::storeLoadedCapture(const LoadedCapture &loaded)
{
    // When nothing was read, the channel buffers keep what they held.
    if (!loaded.read)
        return;
    ChannelBuffers &buffers = m_state.ChanData;
    const std::size_t count = std::min(loaded.buffers.size(), buffers.size());
    for (std::size_t i = 0; i < count; ++i)
        buffers[i] = loaded.buffers[i];
    // A load that broke off keeps what it read, with older contents in the buffers behind it. Only
    // a complete load clears those: with 2 buffers loaded, ChanData 2 to 32 become empty.
    if (loaded.failure)
        return;
    for (std::size_t i = count; i < buffers.size(); ++i)
        buffers[i].clear();
}

void TracoryModel::announceLoadedFile(const QString &path, const QString &name, bool whole)
{
    Q_EMIT captureFileLoaded(path, name, whole);
}

void TracoryModel::setLoadedFile(const QString &caption)
{
    if (assignField(m_LoadedFile, caption))
        Q_EMIT LoadedFileChanged(caption);
}

void TracoryModel::setRefreshIt(bool offered)
{
    if (assignField(m_RefreshIt, offered))
        Q_EMIT RefreshItChanged(offered);
}

void TracoryModel::assignStartupDefaults()
{
    // The qualifier is needed, as the method's own name hides the free function. The plain fields
    // go first, then a default record is applied on top of them.
    tracory::assignStartupDefaults(m_state);
    // What a first run saves; the settings file, once read, overrides it.
    applySettings(SettingsRecord{});
}

// Values that no view shows.

void TracoryModel::setErrorContext(const QString &context)
{
    m_state.ErrorContext = context;
}

void TracoryModel::setErrText(const QString &advice)
{
    m_state.ErrText = advice;
}

void TracoryModel::setBrowsePath(const QString &path)
{
    m_state.BrowsePath = path;
}

void TracoryModel::setDefaultDrive(const QString &drive)
{
    m_state.DefaultDrive = drive;
}

void TracoryModel::clearHistory()
{
    m_state.HistoryCount = 0;
    m_state.History.fill(QString());
}

void TracoryModel::appendHistory(const QString &entry)
{
    // Entry 0 stays empty, so the count rises before it serves as the index: the first entry goes
    // to 1, the hundredth to 100. Further entries are dropped without a report.
    if (m_state.HistoryCount < AppState::kHistoryCapacity)
        m_state.History[++m_state.HistoryCount] = entry;
}

HistoryAdd TracoryModel::addToHistory(const Volumes &volumes, const QString &folder)
{
    return applyHistoryAddRule(m_state, volumes, folder);
}

QList<QString> TracoryModel::tidyHistory()
{
    return tracory::tidyHistory(m_state);
}

void TracoryModel::setFileSlot(int slot)
{
    m_state.FileSlot = slot;
}

void TracoryModel::setPrevFileSlot(int slot)
{
    m_state.PrevFileSlot = slot;
}

void TracoryModel::setPicRate(int code)
{
    m_state.PicRate = code;
}

void TracoryModel::setTraceStart(double start)
{
    m_state.TraceStart = start;
}

void TracoryModel::setFFTSize(int size)
{
    m_state.FFTSize = size;
}

void TracoryModel::fillSpecInput()
{
    // The input is taken from buffer 0 as it stands; a capture stored later needs another call.
    tracory::fillSpecInput(m_state.ChanData[0], m_state.SpecInput);
}

void TracoryModel::setChanData(int index, const QByteArray &bytes)
{
    // The index must lie in 0 to 32. No signal tells the views, unlike storeCapture.
    m_state.ChanData[index] = bytes;
}

void TracoryModel::frontEndChanged()
{
    // The flag asks for a send before the next fetch; the bytes are rebuilt at once, so that they
    // are ready for it.
    setRegChanged(true);
    ChangeReg();
}

void TracoryModel::AC_Click(int)
{
    frontEndChanged();
}

void TracoryModel::ATN_Click(int)
{
    frontEndChanged();
}

void TracoryModel::Gain1_Click(int index)
{
    // The pot value goes in before the bytes are rebuilt, since ChangePots reads it.
    // frontEndChanged runs even when two steps share a pot value, so that a new step still marks
    // the settings for sending.
    setChanGain(0, m_state.GainValue[index]);
    frontEndChanged();
}

void TracoryModel::Gain2_Click(int index)
{
    setChanGain(1, m_state.GainValue[index]);
    frontEndChanged();
}

void TracoryModel::bias1_Click(int index)
{
    // BiasValue numbers its channels from 1, so channel 0 reads column 1: range 1 ("+/-5V") takes
    // BiasValue[1][1].
    setChanBias(0, m_state.BiasValue[index][1]);
    frontEndChanged();
}

void TracoryModel::Bias2_Click(int index)
{
    // Channel 1 reads column 2 of the range's row.
    setChanBias(1, m_state.BiasValue[index][2]);
    frontEndChanged();
}

} // namespace tracory
