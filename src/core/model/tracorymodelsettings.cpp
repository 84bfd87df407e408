// SPDX-License-Identifier: GPL-3.0-or-later
// The model's part of the settings file: the values only the file holds, and
// the record the file is written from and read into, each value moved by the
// settings table.
#include "core/model/tracorymodel.h"

#include "core/files/settingsfile.h"

#include <algorithm>

namespace tracory {

void TracoryModel::setGainValue(int step, int value)
{
    m_state.GainValue[step] = value;
}

void TracoryModel::setScaleCalib(int mode, int value)
{
    m_state.ScaleCalib[mode] = value;
}

void TracoryModel::setChansOn(int chans)
{
    m_state.ChansOn = chans;
}

SettingsRecord TracoryModel::settings() const
{
    SettingsRecord record;
    for (const SettingLine &setting : settingLines())
        setting.place.toRecord(record, setting.place.fromModel(*this));
    return record;
}

void TracoryModel::applySettings(const SettingsRecord &record)
{
    for (const SettingLine &setting : settingLines())
        setting.place.toModel(*this, setting.place.fromRecord(record));
}

void TracoryModel::finishSettingsRead()
{
    // The ticks follow the value read. The channel boxes' handler rewrites
    // ChansOn as each tick changes, which must not decide the other tick.
    const int chansRead = ChansOn();
    for (int c = 0; c < 2; ++c)
        setChan(c, (chansRead & (1 << c)) != 0);
    for (const SettingLine &setting : settingLines()) {
        const SettingRange &range = setting.range;
        if (range.rule != SettingRange::Rule::Clamp)
            continue;
        const double value = std::get<double>(setting.place.fromModel(*this));
        setting.place.toModel(*this, std::clamp<double>(value, range.low, range.high));
    }
    setWidthScroll(ScaleCalib(0));
    setScreenColour(ChanColour(2));
}

} // namespace tracory
