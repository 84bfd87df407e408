// The model's setters for what the tool box edits, kept apart from the rest
// of the model as the tool box's part of it.
#include "core/model/tracorymodel.h"

namespace tracory {

namespace {

// True when the field took a new value; the caller then tells the views.
template <typename T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void TracoryModel::setToolTarget(int target)
{
    if (assign(m_toolBox.ToolTarget, target))
        Q_EMIT ToolTargetChanged(target);
}

void TracoryModel::setToolBiasRange(int range)
{
    if (assign(m_toolBox.BiasRange, range))
        Q_EMIT ToolBiasRangeChanged(range);
}

void TracoryModel::setBaudCode(int code)
{
    if (assign(m_toolBox.BaudCode, code))
        Q_EMIT BaudCodeChanged(code);
}

void TracoryModel::setChanGain(int channel, int value)
{
    if (assign(m_state.ChanGain[channel], value))
        Q_EMIT ChanGainChanged(channel, value);
}

void TracoryModel::setChanBias(int channel, int value)
{
    if (assign(m_state.ChanBias[channel], value))
        Q_EMIT ChanBiasChanged(channel, value);
}

void TracoryModel::setBiasValue(int range, int channel, int value)
{
    if (assign(m_state.BiasValue[range][channel], value))
        Q_EMIT BiasValueChanged(range, channel, value);
}

void TracoryModel::setRegChanged(int flag)
{
    if (assign(m_state.RegChanged, flag))
        Q_EMIT RegChangedChanged(flag);
}

void TracoryModel::setBaudrate(double baud)
{
    if (assign(m_state.Baudrate, baud))
        Q_EMIT BaudrateChanged(baud);
}

void TracoryModel::setComPort(int port)
{
    if (assign(m_state.ComPort, port))
        Q_EMIT ComPortChanged(port);
}

} // namespace tracory
