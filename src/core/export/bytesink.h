// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <atomic>
#include <string_view>
#include <vector>

namespace tracory {

// Where a writer's bytes go. Writers hand over large pieces (a record's
// worth at a time), so one call per piece costs nothing worth counting.
class ByteSink
{
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// Collects the bytes in memory, for the tests and for small outputs.
class MemorySink final : public ByteSink
{
public:
    void write(std::string_view bytes) override { m_bytes.append(bytes.data(), qsizetype(bytes.size())); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Bytes out to an open file descriptor: a temporary being written, or
// standard output. They are gathered into pieces and each piece goes out in
// whole unbuffered writes, so that a full disk or a closed pipe is seen at
// the write that meets it; after the first failure nothing more is written,
// and error() tells it. A signal that sets *stop ends a write that waits (on
// a pipe that is not read) as a failure with EINTR.
class DescriptorSink final : public ByteSink
{
public:
    DescriptorSink(int fd, std::size_t pieceBytes, const std::atomic<bool> *stop = nullptr);

    void write(std::string_view bytes) override;
    // Writes what is gathered; the errno of the first failure, 0 if none.
    int flush();
    int error() const { return m_error; }

    // A temporary file's pieces: a few MiB, few writes.
    static constexpr std::size_t kFilePieceBytes = 4 << 20;
    // A pipe's: small enough that the reader begins at once.
    static constexpr std::size_t kPipePieceBytes = 64 << 10;

private:
    void writePiece();

    int m_fd;
    std::size_t m_pieceBytes;
    const std::atomic<bool> *m_stop;
    std::vector<char> m_piece;
    int m_error = 0;
};

} // namespace tracory
