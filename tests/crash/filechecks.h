// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Judges the program's files as a crash left them. Each returns what is
// wrong with the bytes, or nothing when the file is whole.

using Fault = std::optional<QString>;

// The settings file: exactly 37 lines, each ended by CR LF, that read
// without a failure and that the program would write back byte for byte.
Fault settingsFault(const QByteArray &bytes);

// The history file as the browser writes it: every line a non-empty entry
// ended by CR LF, in strictly ascending order, at least minEntries of them,
// every one of `required` among them and each naming a folder that exists.
Fault historyFault(const QByteArray &bytes, int minEntries, const QStringList &required,
                   const std::function<bool(const QString &)> &folderExists);

// A recording: a whole number of records, each one closed by CR LF.
Fault recordingFault(const QByteArray &bytes);
