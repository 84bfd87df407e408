// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/recordstep.h"

#include "core/files/capturefile.h"
#include "core/files/captureread.h"
#include "core/files/textfile.h"

#include <QFile>

#include <cerrno>

namespace tracory {

// Finds a record in a capture file by arithmetic and reads only that one: records lie back to
// back, kRecordBytes apart, so the index times that size is the offset. Failures come back inside
// the result. The samples read this way can then be cut into the blocks of a loaded capture.
qint64 wholeRecordCount(qint64 fileLength)
{
    return fileLength > 0 ? fileLength / kRecordBytes : 0;
}

SteppedRecord readRecordAt(const QString &path, qint64 index)
{
    SteppedRecord result;
    if (auto refused = refuseNonRegularFile(path)) {
        result.failure = refused;
        return result;
    }
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        result.failure = fileFailure(errno, path);
        return result;
    }
    const qint64 at = index * kRecordBytes;
    if (index < 0 || at + kRecordBytes > file.size()) {
        result.failure = failureOf(FailureNumber::kPastEndOfFile);
        return result;
    }
    errno = 0;
    if (!file.seek(at)) {
        result.failure = fileFailure(errno, path);
        return result;
    }
    QByteArray samples = file.read(kCaptureBytes);
    // The size was checked above, so a short read without a file error means that the file shrank
    // in between.
    if (samples.size() < kCaptureBytes) {
        result.failure = file.error() != QFileDevice::NoError ? fileFailure(errno, path)
                                                               : failureOf(FailureNumber::kPastEndOfFile);
        return result;
    }
    result.samples = std::move(samples);
    return result;
}

LoadedCapture loadedRecordOf(const QByteArray &samples)
{
    LoadedCapture loaded;
    loaded.read = true;
    for (qsizetype at = 0; at + kRecordingBlockBytes <= samples.size(); at += kRecordingBlockBytes)
        loaded.buffers.push_back(samples.mid(at, kRecordingBlockBytes));
    return loaded;
}

} // namespace tracory
