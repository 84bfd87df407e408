#include "app/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

// Qt reports only that an operation failed; the reason is in errno right
// after the failing call. When errno says nothing (another layer reset it),
// the file system itself tells the likely reason.
Failure fileFailure(int savedErrno, const QString &path)
{
    const QFileInfo info(path);
    // The system says "no such file" for a missing folder on the way too.
    if (savedErrno == ENOENT && !info.absoluteDir().exists())
        return failureOf(FailureNumber::kPathNotFound);
    if (savedErrno != 0)
        return failureFromErrno(savedErrno);
    if (!info.absoluteDir().exists())
        return failureOf(FailureNumber::kPathNotFound);
    if (!info.exists())
        return failureOf(FailureNumber::kFileNotFound);
    if (info.isDir())
        return failureOf(FailureNumber::kPathFileAccess);
    return failureOf(FailureNumber::kPermissionDenied);
}

MaybeFailure refuseNonRegularFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return std::nullopt;
    if (info.isDir())
        return failureOf(FailureNumber::kPathFileAccess);
    return Failure{FailureNumber::kPathFileAccess,
                   QStringLiteral("Not an ordinary file (a pipe, a device or a socket)")};
}

namespace {

bool openForReading(QFile &file, MaybeFailure &failure)
{
    if ((failure = refuseNonRegularFile(file.fileName())))
        return false;
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        failure = fileFailure(errno, file.fileName());
        return false;
    }
    return true;
}

} // namespace

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(bytes.mid(start));
    return lines;
}

TextLines readTextLines(const QString &path, int maxLines)
{
    TextLines result;
    QFile file(path);
    if (!openForReading(file, result.failure))
        return result;

    // Read in chunks and stop as soon as enough lines are complete, so that a
    // huge file put in the place of a small one is never read whole.
    constexpr qint64 kChunk = 16 * 1024;
    QByteArray pending;
    bool atEnd = false;
    for (;;) {
        qsizetype start = 0;
        for (qsizetype i = 0; i < pending.size() && result.lines.size() < maxLines; ++i) {
            const char c = pending[i];
            if (c != '\r' && c != '\n')
                continue;
            if (c == '\r' && i + 1 == pending.size() && !atEnd)
                break; // its LF may start the next chunk
            result.lines.append(pending.mid(start, i - start));
            if (c == '\r' && i + 1 < pending.size() && pending[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        pending.remove(0, start);
        if (result.lines.size() >= maxLines)
            break;
        if (atEnd) {
            if (!pending.isEmpty())
                result.lines.append(pending);
            break;
        }
        errno = 0;
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                result.failure = fileFailure(errno, path);
                break;
            }
            atEnd = true;
        }
        pending += chunk;
    }
    return result;
}

MaybeFailure probeReadable(const QString &path)
{
    QFile file(path);
    MaybeFailure failure;
    if (openForReading(file, failure))
        file.close();
    return failure;
}

MaybeFailure replaceFile(const QString &path, const QByteArray &bytes)
{
    if (auto refused = refuseNonRegularFile(path))
        return refused;

    QSaveFile file(path);
    errno = 0;
    // Unbuffered, so that a write that does not reach the disk fails at once
    // instead of being reported as success by a later commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fileFailure(errno, path);
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int savedErrno = errno;
        file.cancelWriting();
        return fileFailure(savedErrno != 0 ? savedErrno : ENOSPC, path);
    }
    errno = 0;
    if (!file.commit())
        return fileFailure(errno, path);
    return std::nullopt;
}
