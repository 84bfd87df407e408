/*
 * Carries out one export request as a chain of checks followed by the writing, and stops at the
 * first step that fails. The steps share the job's members: each leaves behind what later ones
 * read, such as the chosen format, the opened reader, the layout of the records and the output
 * names. Writing then takes one of three routes: a stream of records through a sample writer, a
 * sigrok session, or a set of pictures. The outcome starts as done, so only a failing step sets
 * its status, while the record count and the output names are filled in after a successful write.
 */
#include "core/export/export.h"

#include "core/export/bytesink.h"
#include "core/export/pictures.h"
#include "core/export/recordreader.h"
#include "core/export/samplewriters.h"
#include "core/export/sigroksession.h"
#include "core/files/textfile.h"

#include <QFileInfo>

#include <memory>

namespace tracory {

namespace {

struct FormatName
{
    ExportFormat format;
    const char *name;
};

// One table serves both directions, and since formatOfPath looks suffixes up here too, each name
// doubles as the file extension of its format.
constexpr FormatName kFormats[] = {
    {ExportFormat::Csv, "csv"}, {ExportFormat::Vcd, "vcd"}, {ExportFormat::Sigrok, "sr"},
    {ExportFormat::Wav, "wav"}, {ExportFormat::Png, "png"},
};

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Gives null for the two formats that are not streamed. ExportJob::write sends those elsewhere,
// which is why writeStream uses the result without a test; a new streamed format needs a case
// here.
std::unique_ptr<SampleWriter> streamWriter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Csv: return std::make_unique<CsvWriter>();
    case ExportFormat::Vcd: return std::make_unique<VcdWriter>();
    case ExportFormat::Wav: return std::make_unique<WavWriter>();
    case ExportFormat::Sigrok:
    case ExportFormat::Png: break;
    }
    return nullptr;
}

// One export from the checks to the last byte; each step returns false once
// the outcome is decided.
class ExportJob
{
public:
    explicit ExportJob(const ExportRequest &request) : m_request(request) {}

    ExportOutcome run()
    {
        // The order matters: fitFormat needs the kind from the opened reader, chooseRecords needs
        // the format and the record count, and checkOutputs needs the chosen records to name the
        // pictures. No output is opened before all six have passed.
        if (checkRequest() && chooseFormat() && openInput() && fitFormat() && chooseRecords() && checkOutputs())
            write();
        return m_outcome;
    }

private:
    // Returns false so that a step can record its failure and end in one statement. Warnings
    // gathered earlier stay in the outcome.
    bool fail(ExportStatus status, const QString &message)
    {
        m_outcome.status = status;
        m_outcome.message = message;
        m_outcome.outputs.clear();
        return false;
    }

    bool failReading(const Failure &failure)
    {
        return fail(ExportStatus::InputUnreadable,
                    QStringLiteral("cannot read %1: %2").arg(m_request.input, failure.description));
    }

    bool failWriting(const QString &path, const Failure &failure)
    {
        return fail(ExportStatus::WriteFailed, QStringLiteral("cannot write %1: %2").arg(path, failure.description));
    }

    bool checkRequest();
    bool chooseFormat();
    bool openInput();
    bool fitFormat();
    bool chooseRecords();
    bool checkOutputs();
    bool checkOutput(const QString &path);
    void write();
    bool writeStream();
    bool writeSession();
    bool writePictures();
    void progressed(qint64 done);

    // Held by reference, so the request must outlive the job; exportRecording runs the job to its
    // end within the call.
    const ExportRequest &m_request;
    ExportOutcome m_outcome;
    ExportFormat m_format = ExportFormat::Csv;
    RecordReader m_reader;
    ExportLayout m_layout;
    QStringList m_outputs;
};

bool ExportJob::checkRequest()
{
    if (m_request.output.isEmpty())
        return fail(ExportStatus::BadUsage, QStringLiteral("no output file is named"));
    // A rate of 0 passes, as chooseRecords replaces it with the default of the kind. A record of 0
    // passes below in the same way and selects all records.
    if (m_request.rateHz < 0)
        return fail(ExportStatus::BadUsage, QStringLiteral("the sample rate must be above 0 Hz"));
    if (m_request.record < 0)
        return fail(ExportStatus::BadUsage, QStringLiteral("records are counted from 1"));
    return true;
}

bool ExportJob::chooseFormat()
{
    // A format named in the request wins over the extension, so an output called data.txt is
    // accepted when the request says CSV.
    const std::optional<ExportFormat> format = m_request.format ? m_request.format : formatOfPath(m_request.output);
    if (!format) {
        return fail(ExportStatus::UnfitFormat,
                    QStringLiteral("cannot tell the format from the name %1: the formats are csv, vcd, sr, wav "
                                   "and png")
                        .arg(m_request.output));
    }
    m_format = *format;
    return true;
}

bool ExportJob::openInput()
{
    // A file that cannot be read is reported as such, whatever its name.
    if (auto refused = refuseNonRegularFile(m_request.input))
        return failReading(*refused);
    if (auto unreadable = probeReadable(m_request.input))
        return failReading(*unreadable);
    const std::optional<RecordKind> kind = recordKindOfPath(m_request.input);
    if (!kind) {
        return fail(ExportStatus::UnknownKind,
                    QStringLiteral("cannot tell what %1 holds: a recording's name begins with S (Scope) or D "
                                   "(Digital) and ends in .TRX, a simulation file's ends in .QSM")
                        .arg(m_request.input));
    }
    if (auto failure = m_reader.open(m_request.input, *kind))
        return failReading(*failure);
    if (m_reader.recordCount() == 0) {
        return fail(ExportStatus::InputUnreadable, QStringLiteral("%1 holds no whole record (%2 bytes)")
                                                       .arg(m_request.input)
                                                       .arg(m_reader.fileBytes()));
    }
    return true;
}

bool ExportJob::fitFormat()
{
    const RecordKind kind = m_reader.kind();
    if (m_format == ExportFormat::Wav && kind == RecordKind::Digital) {
        return fail(ExportStatus::UnfitFormat,
                    QStringLiteral("WAV holds analogue channels, and %1 is a Digital recording").arg(m_request.input));
    }
    // Past this test a PNG export has a picturer, which writePictures relies on when it
    // dereferences the pointer.
    if (m_format == ExportFormat::Png && !m_request.picturer) {
        return fail(ExportStatus::UnfitFormat,
                    QStringLiteral("PNG pictures need the windows' drawing, which is not linked here"));
    }
    return true;
}

bool ExportJob::chooseRecords()
{
    const qint64 records = m_reader.recordCount();
    // The request counts from 1, so with 5 whole records number 5 passes and 6 is refused.
    if (m_request.record > records) {
        return fail(ExportStatus::NoSuchRecord, QStringLiteral("%1 holds %2 whole record(s); there is no record %3")
                                                    .arg(m_request.input)
                                                    .arg(records)
                                                    .arg(m_request.record));
    }
    m_layout.kind = m_reader.kind();
    // From here on records count from 0: a request for record 3 gives firstRecord 2 and
    // recordCount 1, and a request for 0 gives firstRecord 0 and the count of the whole file.
    m_layout.firstRecord = m_request.record > 0 ? m_request.record - 1 : 0;
    m_layout.recordCount = m_request.record > 0 ? 1 : records;
    m_layout.rateHz = m_request.rateHz > 0 ? m_request.rateHz : defaultSampleRate(m_layout.kind);
    m_layout.source = fileName(m_request.input);
    // Must follow the filling of the layout, from which dataBytes works out the size.
    if (m_format == ExportFormat::Wav && WavWriter::dataBytes(m_layout) > WavWriter::kMostDataBytes) {
        return fail(ExportStatus::UnfitFormat,
                    QStringLiteral("the records chosen hold %1 sample bytes, more than a WAV file can hold")
                        .arg(WavWriter::dataBytes(m_layout)));
    }
    // With one byte a sample, the WAV header's 32-bit byte rate is rate times channels. Dividing
    // the limit instead of multiplying the rate avoids overflow: for two channels the highest rate
    // accepted is 2147483647 Hz. Digital recordings were refused in fitFormat, before this
    // division.
    if (m_format == ExportFormat::Wav && m_layout.rateHz > 0xFFFFFFFFll / analogueChannels(m_layout.kind))
        return fail(ExportStatus::UnfitFormat, QStringLiteral("a WAV file cannot hold so high a sample rate"));
    // A torn end is a warning and not a failure. If the whole records end at byte 8192 of 8200,
    // the message names 8192 and the 8 bytes left out, even when a single earlier record was
    // chosen.
    if (m_reader.torn()) {
        m_outcome.warnings.append(
            QStringLiteral("%1 ends in a torn record: the whole records end at byte %2, and the %3 byte(s) after "
                           "them are left out")
                .arg(m_request.input)
                .arg(m_reader.wholeBytes())
                .arg(m_reader.fileBytes() - m_reader.wholeBytes()));
    }
    return true;
}

bool ExportJob::checkOutput(const QString &path)
{
    const QFileInfo output(path);
    // Canonical paths resolve links and relative parts, so the input is recognised under another
    // spelling too. This comes before the test of force, which therefore cannot override it. A
    // path that does not exist has an empty canonical form, hence the exists() test first.
    if (output.exists() && output.canonicalFilePath() == QFileInfo(m_request.input).canonicalFilePath())
        return fail(ExportStatus::OutputRefused, QStringLiteral("%1 is the input itself").arg(path));
    if (output.isDir())
        return fail(ExportStatus::OutputRefused, QStringLiteral("%1 is a folder").arg(path));
    // A link whose target is missing does not count as existing, so isSymLink is asked as well to
    // keep such a link from being replaced without force.
    if ((output.exists() || output.isSymLink()) && !m_request.force)
        return fail(ExportStatus::OutputRefused, QStringLiteral("%1 exists already and is kept").arg(path));
    return true;
}

bool ExportJob::checkOutputs()
{
    m_outputs = m_format == ExportFormat::Png
        ? pictureNames(m_request.output, m_layout.firstRecord, m_layout.recordCount)
        : QStringList{m_request.output};
    // Every name is checked before the first picture is drawn, so one refused name stops the whole
    // set with nothing written.
    for (const QString &path : m_outputs) {
        if (!checkOutput(path))
            return false;
    }
    return true;
}

void ExportJob::progressed(qint64 done)
{
    // The total is the number of records chosen, not the number in the file. Only the stream route
    // reports through here; the other two are handed the progress object itself.
    if (m_request.progress)
        m_request.progress->progressed(done, m_layout.recordCount);
}

void ExportJob::write()
{
    bool written = false;
    switch (m_format) {
    case ExportFormat::Sigrok: written = writeSession(); break;
    case ExportFormat::Png: written = writePictures(); break;
    default: written = writeStream(); break;
    }
    // When a route returns false it has already recorded its failure through fail, so nothing is
    // left to do here.
    if (written) {
        m_outcome.records = m_layout.recordCount;
        m_outcome.outputs = m_outputs;
    }
}

bool ExportJob::writeStream()
{
    const QString &path = m_outputs.front();
    OutputFile out(path);
    if (auto failure = out.open())
        return failWriting(path, *failure);
    if (auto failure = m_reader.seek(m_layout.firstRecord))
        return failReading(*failure);
    std::unique_ptr<SampleWriter> writer = streamWriter(m_format);
    writer->begin(out, m_layout);
    for (qint64 done = 0; done < m_layout.recordCount; ++done) {
        const std::span<const std::uint8_t> samples = m_reader.next();
        // An empty span before the count is reached means the input gave out early. If the reader
        // has no failure of its own to tell, it is reported as the end of the file. Returning here
        // leaves the output uncommitted, and its destructor drops the temporary file.
        if (samples.empty())
            return failReading(m_reader.failure().value_or(failureOf(FailureNumber::kPastEndOfFile)));
        writer->record(out, samples);
        progressed(done + 1);
    }
    writer->end(out);
    // The writers get no result from the sink, so a write that failed during the loop is first
    // reported here.
    if (auto failure = out.commit())
        return failWriting(path, *failure);
    return true;
}

bool ExportJob::writeSession()
{
    const QString &path = m_outputs.front();
    // The session writer is given the input's path rather than the job's reader, and its failure
    // says which side it arose on, which decides the status and the path named.
    if (const auto failure = writeSigrokSession(m_request.input, m_layout, path, m_request.progress))
        return failure->reading ? failReading(failure->failure) : failWriting(path, failure->failure);
    return true;
}

bool ExportJob::writePictures()
{
    // The pictures are drawn from the reader's current position on, so it must stand at the first
    // chosen record to match the first output name.
    if (auto failure = m_reader.seek(m_layout.firstRecord))
        return failReading(*failure);
    const auto written =
        writeRecordPictures(m_reader, *m_request.picturer, m_outputs, m_request.progress, m_layout.recordCount);
    if (!written.failure)
        return true;
    if (written.reading)
        return failReading(*written.failure);
    if (written.drawing)
        return fail(ExportStatus::WriteFailed, QStringLiteral("cannot draw the picture for %1").arg(written.path));
    // With neither flag set, the failure is one of writing, and written.path names the picture
    // concerned.
    return failWriting(written.path, *written.failure);
}

} // namespace

std::optional<ExportFormat> formatNamed(const QString &name)
{
    for (const FormatName &known : kFormats) {
        if (name.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
            return known.format;
    }
    return std::nullopt;
}

std::optional<ExportFormat> formatOfPath(const QString &path)
{
    // The suffix is what follows the last dot, so run.1.csv gives csv. A name without one yields
    // no format, and chooseFormat then refuses the request unless it named a format itself.
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? std::nullopt : formatNamed(suffix);
}

QString formatName(ExportFormat format)
{
    for (const FormatName &known : kFormats) {
        if (known.format == format)
            return QLatin1String(known.name);
    }
    return {};
}

ExportOutcome exportRecording(const ExportRequest &request)
{
    return ExportJob(request).run();
}

} // namespace tracory
