/*
 * Implements the model's setters, which share one path: compare the new value with the stored one,
 * store it if it differs, then emit the matching signal. A view that writes back the value it was
 * just told therefore ends the exchange there.
 */
#include "app/tracorymodel.h"

namespace {

// True when the field took a new value; the caller then tells the views.
template <typename T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    // Stored before the caller emits, so a slot that reads the model back already sees the new
    // value.
    field = value;
    return true;
}

} // namespace

TracoryModel::TracoryModel(QObject *parent) : QObject(parent) {}

void TracoryModel::setAC(int channel, bool ticked)
{
    if (assign(m_AC[channel], ticked))
        Q_EMIT ACChanged(channel, ticked);
}

void TracoryModel::setATN(int channel, bool ticked)
{
    if (assign(m_ATN[channel], ticked))
        Q_EMIT ATNChanged(channel, ticked);
}

void TracoryModel::setGainStep(int channel, int step)
{
    // The channel indexes a two-element array unchecked, so it must be 0 or 1. Steps start at -1:
    // a first call with step 3 emits, a second with 3 does not.
    if (assign(m_gainStep[channel], step))
        Q_EMIT gainStepChanged(channel, step);
}

void TracoryModel::setBiasRange(int channel, int range)
{
    if (assign(m_biasRange[channel], range))
        Q_EMIT biasRangeChanged(channel, range);
}

void TracoryModel::setChan(int channel, bool ticked)
{
    if (assign(m_Chan[channel], ticked))
        Q_EMIT ChanChanged(channel, ticked);
}

void TracoryModel::setCapturing(bool running)
{
    if (assign(m_capturing, running))
        Q_EMIT capturingChanged(running);
}

void TracoryModel::setSaveFlag(int flag)
{
    // This value lives in the shared AppState record, so writing it there directly would bypass
    // the signal.
    if (assign(m_state.SaveFlag, flag))
        Q_EMIT SaveFlagChanged(flag);
}

void TracoryModel::setText1(const QString &text)
{
    if (assign(m_Text1, text))
        Q_EMIT Text1Changed(text);
}

void TracoryModel::setText4(const QString &text)
{
    if (assign(m_Text4, text))
        Q_EMIT Text4Changed(text);
}
