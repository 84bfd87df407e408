// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/bytesink.h"

#include "core/export/stagedfile.h"

#include <algorithm>

namespace tracory {

// Gathers bytes into pieces of a set size and writes each full one to the descriptor. What is left
// goes out only at flush(), which a caller must therefore call last.
DescriptorSink::DescriptorSink(int fd, std::size_t pieceBytes, const std::atomic<bool> *stop)
    : m_fd(fd), m_pieceBytes(pieceBytes), m_stop(stop)
{
    m_piece.reserve(m_pieceBytes);
}

void DescriptorSink::write(std::string_view bytes)
{
    while (!bytes.empty() && m_error == 0) {
        const std::size_t room = m_pieceBytes - m_piece.size();
        const std::size_t n = std::min(room, bytes.size());
        m_piece.insert(m_piece.end(), bytes.data(), bytes.data() + n);
        bytes.remove_prefix(n);
        if (m_piece.size() == m_pieceBytes)
            writePiece();
    }
}

void DescriptorSink::writePiece()
{
    if (m_error == 0 && !m_piece.empty())
        m_error = writeWhole(m_fd, m_piece.data(), m_piece.size(), m_stop);
    // Emptied after a failure too; clear() keeps the capacity, so the next piece needs no new
    // allocation.
    m_piece.clear();
}

int DescriptorSink::flush()
{
    writePiece();
    return m_error;
}

} // namespace tracory
