// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/sigroksession.h"

#include "core/export/export.h"
#include "core/export/recordreader.h"
#include "core/export/stagedfile.h"
#include "core/export/systempath.h"

#include <zip.h>


#include <algorithm>
#include <array>
#include <optional>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <unistd.h>
#include <vector>

namespace tracory {

namespace {

// What the chunks share while the archive is written: the first failure to
// read the capture file, and the progress over all of them.
struct SessionState
{
    std::optional<Failure> readFailure;
    bool interrupted = false;
    // May be null, when the writing cannot be stopped; otherwise fillRecord() loads it before each
    // record.
    const std::atomic<bool> *stop = nullptr;
    ExportProgress *progress = nullptr;
    qint64 recordsDone = 0;
    qint64 recordsInAll = 0;

    // Called once for each record a chunk reads, so a record with two analogue channels counts
    // twice, once for each channel's entry.
    void recordRead()
    {
        ++recordsDone;
        if (progress)
            progress->progressed(recordsDone, recordsInAll);
    }
};

// One chunk of the archive: records [first, first + count) of the capture
// file, as logic bytes (channel -1) or as the floats of one analogue channel.
// libzip pulls its bytes while it writes the archive.
class ChunkSource
{
public:
    ChunkSource(QString input, RecordKind kind, qint64 first, qint64 count, int channel,
                const std::vector<ScaleSpan> &scales, SessionState &state)
        : m_input(std::move(input)), m_kind(kind), m_first(first), m_count(count), m_channel(channel),
          m_scales(scales), m_state(state)
    {
    }

    // Told to libzip before any byte is read, so it has to equal what read() hands out in all:
    // m_count records of recordBytes() each. A full chunk of 8192 records is 8192 x 4096 bytes for
    // Digital and 8192 x 2048 x 4 for one Scope channel.
    zip_uint64_t size() const { return zip_uint64_t(m_count) * zip_uint64_t(recordBytes()); }

    // The C-style entry point libzip calls; `self` is the chunk given to zip_source_function() in
    // addChunk().
    static zip_int64_t callback(void *self, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<ChunkSource *>(self)->handle(data, length, command);
    }

private:
    int recordBytes() const
    {
        return m_channel < 0 ? recordSampleBytes(m_kind) : samplesPerChannel(m_kind) * int(sizeof(float));
    }

    zip_int64_t handle(void *data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t open();
    zip_int64_t read(char *data, zip_uint64_t length);
    bool fillRecord();
    void useScaleOf(qint64 record);

    QString m_input;
    RecordKind m_kind;
    qint64 m_first;
    qint64 m_count;
    int m_channel;
    // Held by reference, as is m_state: both must outlive the archive, because libzip calls back
    // as late as zip_close().
    const std::vector<ScaleSpan> &m_scales;
    // The little-endian float of each count's volts on the scale in hand.
    std::array<std::uint32_t, 256> m_volts{};
    // The scale m_volts was worked out for; empty until the first record, so that the first
    // comparison always fills the table.
    std::optional<ChannelScale> m_voltsScale;
    SessionState &m_state;
    std::unique_ptr<RecordReader> m_reader;
    qint64 m_recordsRead = 0;
    std::vector<char> m_record; // the bytes of the record in hand
    // Equal to m_record.size() when the record is used up, which is also the state open() leaves:
    // both are 0, and the first read() fetches a record.
    std::size_t m_taken = 0;    // of which libzip has had these
    zip_error_t m_error{};
};

zip_int64_t ChunkSource::handle(void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command) {
    case ZIP_SOURCE_OPEN:
        return open();
    case ZIP_SOURCE_READ:
        return read(static_cast<char *>(data), length);
    case ZIP_SOURCE_CLOSE:
        // The reader and the buffer go as soon as the entry is done, so that an archive of many
        // chunks does not keep a descriptor and a record for each of them.
        m_reader.reset();
        m_record = {};
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = size();
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m_error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&m_error);
        // libzip owns the chunk through its source, and this is its last call; nothing may touch
        // the object afterwards.
        delete this;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Readable but not seekable: libzip then takes the bytes in one pass from the start, which
        // is all that read() can give.
        return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
        zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_int64_t ChunkSource::open()
{
    m_reader = std::make_unique<RecordReader>();
    MaybeFailure failure = m_reader->open(m_input, m_kind);
    // seek() clamps to the records the file has, so a first record past the end does not fail
    // here; it shows up in fillRecord() as an empty next().
    if (!failure)
        failure = m_reader->seek(m_first);
    if (failure) {
        // libzip only learns that a read failed; the precise reason goes into the shared state,
        // where writeSigrokArchive() picks it up.
        m_state.readFailure = failure;
        zip_error_set(&m_error, ZIP_ER_READ, 0);
        return -1;
    }
    m_recordsRead = 0;
    m_record.clear();
    m_taken = 0;
    return 0;
}

bool ChunkSource::fillRecord()
{
    // Asked once a record, so a stop takes effect within one record. It ends the read the way a
    // failure does, and the flag lets writeSigrokArchive() tell the two apart.
    if (m_state.stop && m_state.stop->load()) {
        m_state.interrupted = true;
        return false;
    }
    const std::span<const std::uint8_t> samples = m_reader->next();
    if (samples.empty()) {
        // An empty span without a failure means that the file now has fewer records than the
        // layout asks for. The entry's size is already promised, so that is an error, not an early
        // end.
        m_state.readFailure = m_reader->failure() ? *m_reader->failure() : failureOf(FailureNumber::kPastEndOfFile);
        return false;
    }
    if (m_channel < 0) {
        m_record.assign(samples.begin(), samples.end());
    } else {
        // The scales go by the record's place in the capture file, not in the chunk: the third
        // record of a chunk that starts at 8192 asks for record 8194. It must come before
        // m_recordsRead is raised.
        useScaleOf(m_first + m_recordsRead);
        const int perChannel = samplesPerChannel(m_kind);
        m_record.resize(std::size_t(perChannel) * sizeof(float));
        // The channels lie one after the other, so with 2048 samples a channel, channel 0 starts
        // at byte 0 and channel 1 at byte 2048. Each count then picks its ready-made four bytes
        // from m_volts.
        const std::uint8_t *channel = samples.data() + std::size_t(m_channel) * std::size_t(perChannel);
        for (int i = 0; i < perChannel; ++i)
            std::memcpy(&m_record[std::size_t(4 * i)], &m_volts[channel[i]], 4);
    }
    m_taken = 0;
    ++m_recordsRead;
    m_state.recordRead();
    return true;
}

void ChunkSource::useScaleOf(qint64 record)
{
    const ChannelScale &scale = scalesFor(m_scales, record)[std::size_t(m_channel)];
    // Records in a row usually share a scale, so the 256 entries are worked out again only when it
    // changes.
    if (m_voltsScale == scale)
        return;
    for (int v = 0; v < 256; ++v) {
        const auto bits = std::bit_cast<std::uint32_t>(float(countToVolts(scale, v)));
        if constexpr (std::endian::native == std::endian::little) {
            m_volts[std::size_t(v)] = bits;
        } else {
            // The low byte goes first in memory, whatever the machine's order, because
            // fillRecord() copies the entries as plain bytes.
            std::uint8_t bytes[4];
            for (int b = 0; b < 4; ++b)
                bytes[b] = std::uint8_t((bits >> (8 * b)) & 0xFF);
            std::memcpy(&m_volts[std::size_t(v)], bytes, 4);
        }
    }
    m_voltsScale = scale;
}

// Fills the request across record borders. With records of 8192 bytes, a request for 10000 takes
// one whole record and 1808 bytes of the next, and the following call goes on from m_taken = 1808.
// A return of 0 tells libzip that the chunk has ended.
zip_int64_t ChunkSource::read(char *data, zip_uint64_t length)
{
    zip_uint64_t given = 0;
    while (given < length) {
        if (m_taken == m_record.size()) {
            if (m_recordsRead == m_count)
                break;
            if (!fillRecord()) {
                // Bytes already copied in this call are dropped with it: the entry cannot be
                // completed, so the whole archive fails.
                zip_error_set(&m_error, ZIP_ER_READ, 0);
                return -1;
            }
        }
        const std::size_t n = std::min<std::size_t>(m_record.size() - m_taken, std::size_t(length - given));
        std::copy_n(m_record.data() + m_taken, n, data + given);
        m_taken += n;
        given += n;
    }
    return zip_int64_t(given);
}

// The archive's own bytes: libzip writes, seeks back to fill in the local
// headers, and commits, into an open file it neither makes nor renames. It
// reads nothing back, for every entry is new, and the file is told to be
// missing so that the archive starts empty.
class ArchiveFile
{
public:
    ArchiveFile(int fd, const std::atomic<bool> *stop) : m_fd(fd), m_stop(stop) { zip_error_init(&m_error); }
    ~ArchiveFile() { zip_error_fini(&m_error); }
    ArchiveFile(const ArchiveFile &) = delete;
    ArchiveFile &operator=(const ArchiveFile &) = delete;

    static zip_int64_t callback(void *self, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<ArchiveFile *>(self)->handle(data, length, command);
    }

    // The errno of a write that failed, 0 if none did.
    int writeError() const { return m_writeError; }

private:
    zip_int64_t handle(void *data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t write(const char *data, zip_uint64_t length);
    zip_int64_t seek(void *data, zip_uint64_t length);
    zip_int64_t refuse(int zipError, int systemError = 0)
    {
        zip_error_set(&m_error, zipError, systemError);
        return -1;
    }

    int m_fd;
    const std::atomic<bool> *m_stop;
    zip_uint64_t m_position = 0;   // where libzip writes next
    // All ones stands for unknown: it matches no real position, so the next write() seeks first.
    zip_uint64_t m_fileOffset = 0; // where the descriptor stands
    zip_uint64_t m_size = 0;
    bool m_committed = false;
    int m_writeError = 0;
    zip_error_t m_error;
};

zip_int64_t ArchiveFile::handle(void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command) {
    case ZIP_SOURCE_STAT: {
        // ENOENT is how a source tells libzip that there is no archive yet, which ZIP_CREATE
        // allows. After the commit the real size is given.
        if (!m_committed)
            return refuse(ZIP_ER_READ, ENOENT);
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = m_size;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_BEGIN_WRITE:
        m_position = m_size = 0;
        // Truncating does not move the descriptor's offset, so it is marked unknown and the first
        // write seeks to 0.
        m_fileOffset = ~zip_uint64_t(0);
        return ::ftruncate(m_fd, 0) == 0 ? 0 : refuse(ZIP_ER_WRITE, errno);
    case ZIP_SOURCE_WRITE:
        return write(static_cast<const char *>(data), length);
    case ZIP_SOURCE_SEEK_WRITE:
        return seek(data, length);
    case ZIP_SOURCE_TELL_WRITE:
        return zip_int64_t(m_position);
    case ZIP_SOURCE_COMMIT_WRITE:
        m_committed = true;
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        return 0; // the temporary is the caller's to remove
    case ZIP_SOURCE_ACCEPT_EMPTY:
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m_error, data, length);
    case ZIP_SOURCE_FREE:
        return 0; // the object is the caller's
    case ZIP_SOURCE_SUPPORTS:
        // The writable set does not include ACCEPT_EMPTY, so it is added by hand; -1 ends the
        // argument list.
        return ZIP_SOURCE_SUPPORTS_WRITABLE | zip_source_make_command_bitmap(ZIP_SOURCE_ACCEPT_EMPTY, -1);
    default:
        return refuse(ZIP_ER_OPNOTSUPP);
    }
}

zip_int64_t ArchiveFile::write(const char *data, zip_uint64_t length)
{
    // The file's own offset follows the writes; only a seek back moves it.
#ifdef Q_OS_WIN
    // off_t is 32 bits there; an archive grows past 2 GiB.
    if (m_position != m_fileOffset && ::_lseeki64(m_fd, static_cast<long long>(m_position), SEEK_SET) < 0)
#else
    if (m_position != m_fileOffset && ::lseek(m_fd, off_t(m_position), SEEK_SET) < 0)
#endif
        return refuse(ZIP_ER_SEEK, errno);
    m_fileOffset = m_position;
    if (const int error = writeWhole(m_fd, data, std::size_t(length), m_stop)) {
        // Kept apart from m_error so that writeSigrokArchive() can recognise a stop, which it
        // takes from EINTR together with the stop flag.
        m_writeError = error;
        m_fileOffset = ~zip_uint64_t(0); // unknown after a part written
        return refuse(ZIP_ER_WRITE, error);
    }
    m_position += length;
    m_fileOffset = m_position;
    // Rewriting a header near the start must not shrink the size: after 1000 bytes, a write that
    // ends at 30 leaves it at 1000.
    m_size = std::max(m_size, m_position);
    return zip_int64_t(length);
}

zip_int64_t ArchiveFile::seek(void *data, zip_uint64_t length)
{
    // Works out the target from libzip's offset and origin, and sets m_error when it falls outside
    // the bytes written. Only m_position changes here; the descriptor is moved by the next
    // write().
    const zip_int64_t position = zip_source_seek_compute_offset(m_position, m_size, data, length, &m_error);
    if (position < 0)
        return -1;
    m_position = zip_uint64_t(position);
    return 0;
}

// The archive while it is being put together; discarded unless closed.
struct Archive
{
    zip_t *zip = nullptr;
    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
};

Failure writeFailureOf(const zip_error_t *error)
{
    // An error that carries an errno is reported as that system failure; for the others libzip's
    // own text is the message.
    if (zip_error_system_type(error) == ZIP_ET_SYS)
        return failureFromErrno(zip_error_code_system(error));
    return {FailureNumber::kPathFileAccess, QString::fromUtf8(zip_error_strerror(const_cast<zip_error_t *>(error)))};
}

// When the recording was last written; the start of the archive format's
// calendar when that cannot be found.
time_t recordingTime(const QString &input)
{
    constexpr time_t kFirstZipDay = 315532800; // 1980-01-01
    struct stat info;
    // A file dated before 1980 gets the first day too, since the zip date field cannot hold an
    // earlier year.
    return statPath(input, info) && info.st_mtime > kFirstZipDay ? info.st_mtime : kFirstZipDay;
}

// Adds an entry from bytes that the archive copies.
bool addText(zip_t *zip, const char *name, const QByteArray &bytes)
{
    // Allocated with malloc because the source made below releases it with free(), as its last
    // argument of 1 asks. Until that source exists, the copy is still this function's to free.
    void *copy = std::malloc(std::size_t(bytes.size()));
    std::copy_n(bytes.constData(), bytes.size(), static_cast<char *>(copy));
    zip_source_t *source = zip_source_buffer(zip, copy, zip_uint64_t(bytes.size()), 1);
    if (!source) {
        std::free(copy);
        return false;
    }
    if (zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8) < 0) {
        // zip_file_add() takes the source over only when it succeeds; freeing it here frees the
        // copied bytes as well.
        zip_source_free(source);
        return false;
    }
    return true;
}

// Takes over the chunk whatever the outcome. Before a source exists it is deleted directly; from
// then on, freeing the source sends ZIP_SOURCE_FREE, which deletes it, so a delete in the later
// branch would be a second one.
bool addChunk(zip_t *zip, const std::string &name, ChunkSource *chunk)
{
    zip_source_t *source = zip_source_function(zip, &ChunkSource::callback, chunk);
    if (!source) {
        delete chunk;
        return false;
    }
    const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    // The samples compress well and quickly at the fastest level.
    return zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) == 0;
}

} // namespace

QByteArray sigrokMetadata(const ExportLayout &layout)
{
    // The section and version readers of the srzip layout look for.
    QByteArray text = "[global]\nsigrok version=0.5.2\n\n[device 1]\n";
    if (layout.kind == RecordKind::Digital) {
        text += "capturefile=logic-1\ntotal probes=8\n";
        text += "samplerate=" + QByteArray::number(qint64(layout.rateHz)) + "\n";
        // Probes are numbered from 1 but named from 0: bit 0 is "probe1=D0" and bit 7 is
        // "probe8=D7".
        for (int b = 0; b < 8; ++b)
            text += "probe" + QByteArray::number(b + 1) + "=D" + QByteArray::number(b) + "\n";
        text += "unitsize=1\n";
        return text;
    }
    const int channels = analogueChannels(layout.kind);
    text += "samplerate=" + QByteArray::number(qint64(layout.rateHz)) + "\n";
    text += "total analog=" + QByteArray::number(channels) + "\n";
    // The number after "analog" is the same one that stands in the names of the channel's chunks:
    // "analog2=ch2" goes with "analog-1-2-1", "analog-1-2-2" and so on.
    for (int c = 1; c <= channels; ++c)
        text += "analog" + QByteArray::number(c) + "=ch" + QByteArray::number(c) + "\n";
    return text;
}

std::optional<SessionFailure> writeSigrokArchive(const QString &input, const ExportLayout &layout, int fd,
                                                 ExportProgress *progress, const std::atomic<bool> *stop,
                                                 qint64 chunkRecords)
{
    // The state and the ArchiveFile below are declared before the Archive, so they are destroyed
    // after it: discarding the archive still calls back into its sources.
    SessionState state;
    state.progress = progress;
    state.stop = stop;
    const int channels = layout.kind == RecordKind::Digital ? 1 : analogueChannels(layout.kind);
    // Each channel's entries read the capture file on their own, so 10 Scope records make 20 steps
    // of progress, and 10 Digital records make 10.
    state.recordsInAll = layout.recordCount * channels;

    ArchiveFile file(fd, stop);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_function_create(&ArchiveFile::callback, &file, &error);
    Archive archive;
    if (source) {
        // On success the archive owns the source; on failure it is still the caller's to free.
        archive.zip = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive.zip)
            zip_source_free(source);
    }
    if (!archive.zip) {
        // The failure is built before the error is released, because its text comes from that
        // error.
        const Failure failure = writeFailureOf(&error);
        zip_error_fini(&error);
        return SessionFailure{false, false, failure};
    }
    zip_error_fini(&error);
    bool added = addText(archive.zip, "version", "2") && addText(archive.zip, "metadata", sigrokMetadata(layout));
    // Only registers the entries; no sample is read yet. chunkRecords must be above 0 for the loop
    // to advance. 20000 records in chunks of 8192 give chunks 1 to 3 with 8192, 8192 and 3616
    // records.
    for (qint64 first = 0, chunk = 1; added && first < layout.recordCount; first += chunkRecords, ++chunk) {
        const qint64 count = std::min<qint64>(chunkRecords, layout.recordCount - first);
        for (int c = 0; added && c < channels; ++c) {
            const int channel = layout.kind == RecordKind::Digital ? -1 : c;
            const std::string name = channel < 0
                ? "logic-1-" + std::to_string(chunk)
                : "analog-1-" + std::to_string(c + 1) + "-" + std::to_string(chunk);
            added = addChunk(archive.zip, name,
                             new ChunkSource(input, layout.kind, layout.firstRecord + first, count, channel, layout.scales, state));
        }
    }
    // Dated as the recording, not as the moment of the export, so that one
    // recording always gives the same bytes.
    const time_t dated = recordingTime(input);
    for (zip_int64_t i = 0, n = zip_get_num_entries(archive.zip, 0); added && i < n; ++i)
        added = zip_file_set_mtime(archive.zip, zip_uint64_t(i), dated, 0) == 0;
    if (!added)
        return SessionFailure{false, false, writeFailureOf(zip_get_error(archive.zip))};
    // Here the work happens: libzip opens each chunk in turn, compresses what it reads and writes
    // it through ArchiveFile. Success frees the archive, so the pointer is cleared to keep the
    // destructor from discarding it; after a failure it is still open and is discarded on return.
    if (zip_close(archive.zip) == 0) {
        archive.zip = nullptr;
        return std::nullopt;
    }
    // The order of these tests matters. A stop also surfaces as a failed read or write, so it is
    // asked for first; then come the reasons recorded on either side, and libzip's more general
    // error only when neither has one.
    if (state.interrupted || (file.writeError() == EINTR && stop && stop->load()))
        return SessionFailure{false, true, {}};
    if (state.readFailure)
        return SessionFailure{true, false, *state.readFailure};
    if (file.writeError() != 0)
        return SessionFailure{false, false, failureFromErrno(file.writeError())};
    return SessionFailure{false, false, writeFailureOf(zip_get_error(archive.zip))};
}

std::optional<SessionFailure> writeSigrokSession(const QString &input, const ExportLayout &layout,
                                                 const QString &output, ExportProgress *progress,
                                                 qint64 chunkRecords)
{
    StagedFile staged(output);
    if (auto failure = staged.create())
        return SessionFailure{false, false, *failure};
    // Passes no stop flag, so this call runs until it is done or fails. The output is not replaced
    // before the archive is complete.
    if (auto failure = writeSigrokArchive(input, layout, staged.descriptor(), progress, nullptr, chunkRecords))
        return failure;
    const PlaceOutcome placed = staged.place(Placing::Replace);
    if (placed.result == PlaceOutcome::Result::NotRegular)
        return SessionFailure{false, false, failureOf(FailureNumber::kPathFileAccess)};
    if (!placed.placed())
        return SessionFailure{false, false, placed.failure};
    return std::nullopt;
}

} // namespace tracory
