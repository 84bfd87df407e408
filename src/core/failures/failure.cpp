// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/failures/failure.h"

#include <cerrno>

namespace tracory {

namespace {

QString describe(int number)
{
    using namespace FailureNumber;
    switch (number) {
    case kOverflow: return QStringLiteral("Number too large (overflow)");
    case kFileNotFound: return QStringLiteral("File not found");
    case kDeviceIo: return QStringLiteral("Input/output error on the device");
    case kDiskFull: return QStringLiteral("Disk full");
    case kPastEndOfFile: return QStringLiteral("Read past the end of the file");
    case kTooManyFiles: return QStringLiteral("Too many files open");
    case kDeviceUnavailable: return QStringLiteral("Device not available");
    case kPermissionDenied: return QStringLiteral("Permission denied");
    case kDiskNotReady: return QStringLiteral("Disk not ready");
    case kPathFileAccess: return QStringLiteral("Path or file cannot be accessed");
    case kPathNotFound: return QStringLiteral("Path not found");
    case kInvalidValue: return QStringLiteral("Value not accepted by the control");
    case kLinkLost: return QStringLiteral("The link to the unit was lost");
    default: return QStringLiteral("Unexpected failure");
    }
}

} // namespace

// Failure compares number and description together. RecordingFile::openUnheld relies on that to
// tell recordingHeldElsewhere() from a plain kPermissionDenied, which has the same number, so the
// two texts must stay different.
Failure failureOf(int number)
{
    return {number, describe(number)};
}

// The result is a failure whatever the code, 0 included, so call this only once an operation is
// known to have failed.
Failure failureFromErrno(int errnoValue)
{
    using namespace FailureNumber;
    switch (errnoValue) {
    case ENOENT: return failureOf(kFileNotFound);
    // With these three the path itself cannot be followed: a part of it is no folder, it is too
    // long, or its symbolic links loop.
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return failureOf(kPathNotFound);
    case EACCES:
    case EPERM: return failureOf(kPermissionDenied);
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case EBUSY: return failureOf(kPathFileAccess);
    case ENOSPC:
#ifdef EDQUOT // not in every C library's errno (mingw's has no quotas)
    case EDQUOT:
#endif
    // A file at its size limit is reported like a full disk, since neither can take more bytes.
    case EFBIG: return failureOf(kDiskFull);
    case EIO: return failureOf(kDeviceIo);
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM // Linux's word for a drive with no disk in it
    case ENOMEDIUM:
#endif
        return failureOf(kDeviceUnavailable);
    // On Linux EWOULDBLOCK has the same value, so a separate case for it would not compile there.
    case EAGAIN: return failureOf(kDiskNotReady);
    case EMFILE:
    case ENFILE: return failureOf(kTooManyFiles);
    default: return failureOf(kPathFileAccess);
    }
}

} // namespace tracory
