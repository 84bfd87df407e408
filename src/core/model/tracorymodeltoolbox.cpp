// SPDX-License-Identifier: GPL-3.0-or-later
// The model's setters for what the tool box edits, kept apart from the rest
// of the model as the tool box's part of it.
#include "core/model/tracorymodel.h"

#include "core/model/assignfield.h"

namespace tracory {

void TracoryModel::setToolTarget(int target)
{
    m_toolBox.ToolTarget = target;
}

void TracoryModel::setToolBiasRange(int range)
{
    m_toolBox.BiasRange = range;
}

void TracoryModel::setBaudCode(int code)
{
    m_toolBox.BaudCode = code;
}

void TracoryModel::setChanGain(int channel, int value)
{
    // Unlike a gain option, this neither marks the settings for sending nor recomputes the pot
    // bytes. That is left to the caller, through setRegChanged and ChangePots.
    if (assignField(m_state.ChanGain[channel], value))
        Q_EMIT ChanGainChanged(channel, value);
}

void TracoryModel::setChanBias(int channel, int value)
{
    if (assignField(m_state.ChanBias[channel], value))
        Q_EMIT ChanBiasChanged(channel, value);
}

void TracoryModel::setBiasValue(int range, int channel, int value)
{
    // Only the calibration table changes. ChanBias took its value from the table when a range was
    // chosen, and it keeps that value here.
    if (assignField(m_state.BiasValue[range][channel], value))
        Q_EMIT BiasValueChanged(range, channel, value);
}

void TracoryModel::setRegChanged(bool pending)
{
    m_state.RegChanged = pending;
}

void TracoryModel::setBaudrate(double baud)
{
    if (assignField(m_state.Baudrate, baud))
        Q_EMIT BaudrateChanged(baud);
}

void TracoryModel::setComPort(int port)
{
    if (assignField(m_state.ComPort, port))
        Q_EMIT ComPortChanged(port);
}

} // namespace tracory
