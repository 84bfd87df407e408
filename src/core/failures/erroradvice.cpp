// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/failures/erroradvice.h"

#include "core/failures/failure.h"

namespace tracory {

QString chooseAdvice(int failureNumber, const QString &errorContext, const QString &currentAdvice)
{
    QString advice = currentAdvice;
    switch (failureNumber) {
    case FailureNumber::kOverflow: advice = QStringLiteral("You appear to have found an excessively large number"); break;
    case FailureNumber::kDeviceUnavailable:
    case FailureNumber::kDiskNotReady: advice = QStringLiteral("Drive not ready"); break;
    case FailureNumber::kFileNotFound: advice = QStringLiteral("File not found at stated location"); break;
    case FailureNumber::kDeviceIo: advice = QStringLiteral("There may be something wrong with your disk"); break;
    // failureFromErrno yields kPathFileAccess for error codes it has no case for too, so this text
    // is also the advice for those.
    case FailureNumber::kPermissionDenied:
    case FailureNumber::kPathFileAccess: advice = QStringLiteral("Are you trying to write to a Read-Only disk?"); break;
    case FailureNumber::kPathNotFound:
        advice = QStringLiteral("File Path not found. If you are in Directory and the filter is On, click it Off");
        break;
    case FailureNumber::kLinkLost:
        advice = QStringLiteral("Check the cable, and the USB adapter if there is one, between the PC and the unit, "
                                "and that the unit is switched on; then press Start again");
        break;
    // kDiskFull, kTooManyFiles and kInvalidValue are among the numbers that end here and keep
    // currentAdvice.
    default: break;
    }
    // Tested last, so it wins over the number.
    if (errorContext.left(7).toUpper() == QLatin1String("PROBLEM"))
        advice = QStringLiteral("Drive not ready or your disk is corrupted");
    // left(7) gives back the whole of a shorter text, so an empty context cannot match and the
    // number's choice stands. With kFileNotFound and the context "Problem reading", the first
    // seven letters match and the drive advice replaces "File not found at stated location".
    return advice;
}

} // namespace tracory
