/*
 * Hands out the records of a capture file one by one. open() counts the whole records, seek()
 * optionally moves to another one, and next() returns a view into a buffer that readPiece()
 * refills from a recording. A simulation file is loaded whole at opening, so its record comes from
 * memory. A read or seek failure is kept and stops next() until the file is opened again.
 */
#include "core/export/recordreader.h"

#include "core/files/capturefile.h"
#include "core/files/textfile.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace tracory {

MaybeFailure RecordReader::open(const QString &path, RecordKind kind)
{
    // Everything from an earlier file is reset first, so a failed open leaves no records and
    // next() returns empty. The failure itself is returned here, not kept for failure().
    m_kind = kind;
    m_file.close();
    m_records = m_fileBytes = m_wholeBytes = 0;
    m_nextRecord = m_pieceFirst = m_pieceRecords = 0;
    m_failure.reset();
    // A pipe in the place of the file would block the open until a writer came.
    if (auto refused = refuseNonRegularFile(path))
        return refused;
    return kind == RecordKind::Spectrum ? openSimulation(path) : openRecording(path);
}

MaybeFailure RecordReader::openRecording(const QString &path)
{
    m_file.setFileName(path);
    errno = 0;
    // Unbuffered: every piece goes straight into the reader's own buffer.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fileFailure(errno, path);
    m_fileBytes = m_file.size();
    // Integer division drops a torn last record from the count.
    m_records = m_fileBytes / kRecordBytes;
    m_wholeBytes = m_records * kRecordBytes;
    m_piece.resize(std::size_t(kPieceRecords) * kRecordBytes);
    return std::nullopt;
}

MaybeFailure RecordReader::openSimulation(const QString &path)
{
    SimulationSamples simulation = readSimulationSamples(path);
    if (simulation.failure)
        return simulation.failure;
    // Both lengths are set alike, so torn() is false for a simulation file.
    m_fileBytes = m_wholeBytes = QFileInfo(path).size();
    m_records = 1;
    m_pieceRecords = 1;
    m_piece.assign(simulation.samples.begin(), simulation.samples.end());
    return std::nullopt;
}

MaybeFailure RecordReader::seek(qint64 index)
{
    // An index past the end is clamped to the record count, after which next() returns empty.
    m_nextRecord = std::clamp<qint64>(index, 0, m_records);
    if (m_kind == RecordKind::Spectrum)
        return std::nullopt;
    m_pieceFirst = m_nextRecord;
    // An empty piece makes the next call of next() read from the new position instead of using old
    // bytes.
    m_pieceRecords = 0;
    errno = 0;
    if (!m_file.seek(m_nextRecord * kRecordBytes))
        m_failure = fileFailure(errno, m_file.fileName());
    return m_failure;
}

bool RecordReader::readPiece()
{
    // The last piece is shorter: 600 records are read as 256, 256 and 88. The file position must
    // already be at m_nextRecord, which reading in order and seek() ensure.
    const qint64 count = std::min<qint64>(kPieceRecords, m_records - m_nextRecord);
    const qint64 wanted = count * kRecordBytes;
    qint64 got = 0;
    auto *buffer = reinterpret_cast<char *>(m_piece.data());
    // One read may return less than asked, so it is repeated until the piece is full.
    while (got < wanted) {
        errno = 0;
        const qint64 n = m_file.read(buffer + got, wanted - got);
        if (n <= 0) {
            // The file was cut while it was read: what is gone is a failure
            // too, for the records promised at opening are not all there.
            m_failure = n < 0 ? fileFailure(errno, m_file.fileName()) : failureOf(FailureNumber::kPastEndOfFile);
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
