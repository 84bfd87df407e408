// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/recordreader.h"

#include "core/export/systempath.h"
#include "core/files/capturefile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tracory {

namespace {

MaybeFailure refuseNonRegular(const struct stat &info)
{
    if (S_ISDIR(info.st_mode))
        return failureOf(FailureNumber::kPathFileAccess);
    if (!S_ISREG(info.st_mode))
        return Failure{FailureNumber::kPathFileAccess, QStringLiteral("Not an ordinary file (a pipe, a device or a socket)")};
    return std::nullopt;
}

#ifdef Q_OS_WIN
// Binary: Windows' default text mode would take CR LF for LF.
constexpr int kReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
#else
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif

// A folder, a pipe, a device or a socket is refused before it is opened (a
// pipe would block the open until a writer came, which may be never), and
// again once open, in case one was put in the file's place meanwhile.
MaybeFailure openCaptureFile(const QString &path, int &fd)
{
    fd = -1;
    struct stat info;
    if (statPath(path, info)) {
        if (auto refused = refuseNonRegular(info))
            return refused;
    }
    fd = openPath(path, kReadFlags);
    if (fd < 0)
        return systemFailure(errno, path);
    MaybeFailure failure = ::fstat(fd, &info) == 0 ? refuseNonRegular(info) : systemFailure(errno, path);
    if (failure) {
        ::close(fd);
        fd = -1;
    }
    return failure;
}

} // namespace

MaybeFailure probeCaptureFile(const QString &path)
{
    int fd = -1;
    MaybeFailure failure = openCaptureFile(path, fd);
    if (fd >= 0)
        ::close(fd);
    return failure;
}

MaybeFailure RecordReader::open(const QString &path, RecordKind kind)
{
    m_kind = kind;
    m_file.close();
    m_path = path;
    m_records = m_fileBytes = m_wholeBytes = 0;
    m_nextRecord = m_pieceFirst = m_pieceRecords = 0;
    m_failure.reset();
    int fd = -1;
    if (auto failure = openCaptureFile(path, fd))
        return failure;
    // Unbuffered: every piece goes straight into the reader's own buffer.
    if (!m_file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failureOf(FailureNumber::kPathFileAccess);
    }
    m_fileBytes = m_file.size();
    return kind == RecordKind::Spectrum ? readSimulation() : countRecords();
}

MaybeFailure RecordReader::countRecords()
{
    m_records = m_fileBytes / kRecordBytes;
    m_wholeBytes = m_records * kRecordBytes;
    m_piece.resize(std::size_t(kPieceRecords) * kRecordBytes);
    return std::nullopt;
}

// As the loader reads a simulation file: after the header come 1024
// two-byte entries whose second byte is the sample; a file too short for
// them all is cut.
MaybeFailure RecordReader::readSimulation()
{
    QByteArray bytes(kSimulationBytes, Qt::Uninitialized);
    qint64 got = 0;
    while (got < kSimulationBytes) {
        errno = 0;
        const qint64 n = m_file.read(bytes.data() + got, kSimulationBytes - got);
        if (n < 0)
            return systemFailure(errno, m_path);
        if (n == 0)
            return failureOf(FailureNumber::kPastEndOfFile);
        got += n;
    }
    m_piece.resize(kSimulationSamples);
    for (int k = 0; k < kSimulationSamples; ++k)
        m_piece[std::size_t(k)] = std::uint8_t(bytes[kSimulationHeaderBytes + 2 * k + 1]);
    m_wholeBytes = m_fileBytes;
    m_records = 1;
    m_pieceRecords = 1;
    m_file.close();
    return std::nullopt;
}

MaybeFailure RecordReader::seek(qint64 index)
{
    m_nextRecord = std::clamp<qint64>(index, 0, m_records);
    if (m_kind == RecordKind::Spectrum)
        return std::nullopt;
    m_pieceFirst = m_nextRecord;
    m_pieceRecords = 0;
    errno = 0;
    if (!m_file.seek(m_nextRecord * kRecordBytes))
        m_failure = systemFailure(errno, m_path);
    return m_failure;
}

bool RecordReader::readPiece()
{
    const qint64 count = std::min<qint64>(kPieceRecords, m_records - m_nextRecord);
    const qint64 wanted = count * kRecordBytes;
    qint64 got = 0;
    auto *buffer = reinterpret_cast<char *>(m_piece.data());
    while (got < wanted) {
        errno = 0;
        const qint64 n = m_file.read(buffer + got, wanted - got);
        if (n <= 0) {
            // The file was cut while it was read: what is gone is a failure
            // too, for the records promised at opening are not all there.
            m_failure = n < 0 ? systemFailure(errno, m_path) : failureOf(FailureNumber::kPastEndOfFile);
            return false;
        }
        got += n;
    }
    m_pieceFirst = m_nextRecord;
    m_pieceRecords = count;
    return true;
}

std::span<const std::uint8_t> RecordReader::next()
{
    if (m_failure || m_nextRecord >= m_records)
        return {};
    if (m_kind == RecordKind::Spectrum) {
        ++m_nextRecord;
        return {m_piece.data(), m_piece.size()};
    }
    if (m_nextRecord >= m_pieceFirst + m_pieceRecords && !readPiece())
        return {};
    // With a piece starting at record 256, record 300 lies 44 x kRecordBytes into the buffer.
    const std::size_t offset = std::size_t(m_nextRecord - m_pieceFirst) * kRecordBytes;
    ++m_nextRecord;
    return {m_piece.data() + offset, std::size_t(kCaptureBytes)};
}

} // namespace tracory
