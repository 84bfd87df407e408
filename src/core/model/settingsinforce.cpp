// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/settingsinforce.h"

#include "core/model/tracorymodel.h"

namespace tracory {

SettingsRecord settingsInForce(const TracoryModel &model)
{
    return model.settings();
}

void applySettingsRecord(const SettingsRecord &record, TracoryModel &model)
{
    model.applySettings(record);
}

void finishSettingsRead(TracoryModel &model)
{
    model.finishSettingsRead();
}

} // namespace tracory
