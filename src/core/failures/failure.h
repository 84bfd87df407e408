// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace tracory {

// A failure caught by the program: a number in the style of the classic
// run-time library (the advice of the message window is chosen by it) and a
// description for the user.
struct Failure
{
    int number = 0;
    QString description;

    friend bool operator==(const Failure &, const Failure &) = default;
};

// The failure numbers the program uses.
namespace FailureNumber {
inline constexpr int kInvalidCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kBadFileName = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kPastEndOfFile = 62;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
inline constexpr int kInvalidValue = 380;
// The serial link's own failures, numbered clear of the run-time library's.
inline constexpr int kLinkLost = 8020;
} // namespace FailureNumber

// The failure with the given number and its standard description.
Failure failureOf(int number);

// Maps an operating-system error code (errno) onto a failure.
Failure failureFromErrno(int errnoValue);

// The outcome of an operation that can fail: empty on success.
using MaybeFailure = std::optional<Failure>;

} // namespace tracory
