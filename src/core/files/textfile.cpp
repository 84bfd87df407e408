// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

namespace tracory {

// Qt reports only that an operation failed; the reason is in errno right
// after the failing call. When errno says nothing (another layer reset it),
// the file system itself tells the likely reason.
Failure fileFailure(int savedErrno, const QString &path)
{
    const QFileInfo info(path);
#ifdef Q_OS_WIN
    // Windows' calls set no errno: the file system tells. A drive letter that
    // names no drive (a card reader with no card, a network drive gone) is
    // the device that is not there, as Windows programs report it.
    const QString absolute = info.absoluteFilePath();
    if (absolute.size() >= 3 && absolute.at(1) == QLatin1Char(':') && !QDir(absolute.left(3)).exists())
        return failureOf(FailureNumber::kDeviceUnavailable);
#endif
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

namespace {

// Cuts a stream of bytes into lines in one pass over it. A line longer than
// kMaxLineBytes keeps its first kMaxLineBytes bytes; the rest of it, up to its
// line end, is skipped, so that neither time nor memory grows with the length
// of one line.
class LineSplitter
{
public:
    LineSplitter(QList<QByteArray> &lines, int maxLines) : m_lines(lines), m_maxLines(maxLines) {}

    bool full() const { return m_lines.size() >= m_maxLines; }

    void feed(const char *data, qsizetype size)
    {
        const char *at = data;
        const char *const end = data + size;
        if (at < end && m_afterCr && *at == '\n')
            ++at; // the LF of a CR LF split between two chunks
        m_afterCr = false;
        while (at < end && !full()) {
            const char *lineEnd = std::find_if(at, end, [](char c) { return c == '\r' || c == '\n'; });
            append(at, lineEnd - at);
            if (lineEnd == end)
                return;
            endLine();
            at = lineEnd + 1;
            if (*lineEnd == '\r') {
                if (at == end)
                    m_afterCr = true;
                else if (*at == '\n')
                    ++at;
            }
        }
    }

    // A last line without a line end counts too.
    void finish()
    {
        if (m_inLine && !full())
            endLine();
    }

private:
    void append(const char *data, qsizetype size)
    {
        if (size == 0)
            return;
        m_inLine = true;
        const qsizetype room = kMaxLineBytes - m_current.size();
        m_current.append(data, std::min(size, room));
    }

    void endLine()
    {
        m_lines.append(m_current);
        m_current.clear();
        m_inLine = false;
    }

    QList<QByteArray> &m_lines;
    const int m_maxLines;
    QByteArray m_current;
    bool m_inLine = false;
    bool m_afterCr = false;
};

} // namespace

TextLines readTextLines(const QString &path, int maxLines, qint64 chunkBytes)
{
    TextLines result;
    QFile file(path);
    if (!openForReading(file, result.failure))
        return result;

    // Read in chunks and stop as soon as enough lines are complete, so that a
    // huge file put in the place of a small one is never read whole.
    const qint64 pieceBytes = std::max<qint64>(chunkBytes, 1);
    QByteArray chunk(pieceBytes, Qt::Uninitialized);
    LineSplitter splitter(result.lines, maxLines);
    while (!splitter.full()) {
        errno = 0;
        const qint64 got = file.read(chunk.data(), pieceBytes);
        if (got < 0) {
            result.failure = fileFailure(errno, path);
            return result;
        }
        if (got == 0) {
            splitter.finish();
            break;
        }
        splitter.feed(chunk.constData(), got);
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

} // namespace tracory
