// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/settingsfile.h"

namespace tracory {

class TracoryModel;

// The settings file's road into and out of the model, for the readers and
// writers of the file; each is the model's own method of that name.

// The settings in force, all from the model: TracoryModel::settings().
SettingsRecord settingsInForce(const TracoryModel &model);

// Puts a record read from the file in force: TracoryModel::applySettings().
void applySettingsRecord(const SettingsRecord &record, TracoryModel &model);

// What follows a complete read: TracoryModel::finishSettingsRead().
void finishSettingsRead(TracoryModel &model);

} // namespace tracory
