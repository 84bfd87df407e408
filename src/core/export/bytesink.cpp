/*
 * Gathers output bytes into a buffer of 4 MiB and passes it to a QSaveFile each time it fills,
 * with the remainder going out in commit. The first failure is kept in m_failure; later writes
 * then do nothing, and commit returns it. Calls run open, write, commit, and an object destroyed
 * before its commit drops the output.
 */
#include "core/export/bytesink.h"

#include "core/files/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tracory {

OutputFile::OutputFile(const QString &path) : m_file(path)
{
    m_piece.reserve(kPieceBytes);
}

OutputFile::~OutputFile()
{
    // After a successful commit the file is closed, so this does nothing then.
    cancel();
}

MaybeFailure OutputFile::open()
{
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        m_failure = fileFailure(errno, m_file.fileName());
    return m_failure;
}

void OutputFile::write(std::string_view bytes)
{
    if (m_failure)
        return;
    while (!bytes.empty()) {
        // Never 0, because a full piece is flushed and cleared before the next turn: 5 MiB given
        // to an empty piece become 4 MiB written and 1 MiB kept.
        const std::size_t room = kPieceBytes - m_piece.size();
        const std::size_t n = std::min(room, bytes.size());
        m_piece.insert(m_piece.end(), bytes.data(), bytes.data() + n);
        bytes.remove_prefix(n);
        if (m_piece.size() == kPieceBytes)
            flushPiece();
        if (m_failure)
            return;
    }
}

void OutputFile::flushPiece()
{
    if (m_piece.empty() || m_failure)
        return;
    errno = 0;
    const qint64 written = m_file.write(m_piece.data(), qint64(m_piece.size()));
    if (written != qint64(m_piece.size())) {
        // A write that falls short without a reason is a full disk in practice.
        m_failure = fileFailure(errno != 0 ? errno : ENOSPC, m_file.fileName());
        m_file.cancelWriting();
    }
    m_piece.clear();
}

MaybeFailure OutputFile::commit()
{
    flushPiece();
    if (m_failure) {
        cancel();
        return m_failure;
    }
    errno = 0;
    if (!m_file.commit())
        m_failure = fileFailure(errno != 0 ? errno : ENOSPC, m_file.fileName());
    return m_failure;
}

void OutputFile::cancel()
{
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit(); // with the writing cancelled, this only removes the temporary file
    }
}

} // namespace tracory
