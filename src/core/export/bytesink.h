#pragma once

#include "core/failures/failure.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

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

// An output file that appears whole or not at all: the bytes go to a
// temporary file in the target's folder, which commit() renames into place.
// They are gathered into pieces of a few MiB and each piece goes out in an
// unbuffered write, so that a full disk is seen at the write that meets it;
// after the first failure nothing more is written, and commit() reports it
// and removes the temporary file.
class OutputFile final : public ByteSink
{
public:
    explicit OutputFile(const QString &path);
    ~OutputFile() override;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    MaybeFailure open();
    void write(std::string_view bytes) override;
    // Writes what is gathered and renames the file into place.
    MaybeFailure commit();
    // Drops the temporary file; the target stays as it was.
    void cancel();

    static constexpr std::size_t kPieceBytes = 4 << 20;

private:
    void flushPiece();

    QSaveFile m_file;
    std::vector<char> m_piece;
    MaybeFailure m_failure;
};

} // namespace tracory
