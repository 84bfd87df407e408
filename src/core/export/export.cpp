// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/export.h"

#include "core/export/bytesink.h"
#include "core/export/pictures.h"
#include "core/export/recordreader.h"
#include "core/export/samplewriters.h"
#include "core/export/sigroksession.h"
#include "core/export/stagedfile.h"
#include "core/export/systempath.h"

#include <QFileInfo>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif
#include <vector>

namespace tracory {

namespace {

// Runs one export of a recording, from the request to the finished files. exportRecording builds
// an ExportJob, whose run() takes the checks in a fixed order, each relying on members that
// earlier ones set: the format, the open reader, the layout, the outputs. Samples are written
// after the checks, either straight to standard output or into staged files that are put in place
// once they are complete. A step that cannot go on records status and message in the shared
// outcome and returns false, which ends the chain. The format lookups at the end share one table
// of names.
struct FormatName
{
    ExportFormat format;
    const char *name;
};

// A format missing here could not be chosen by name or suffix, and formatName() would return an
// empty string for it. The names are also the file suffixes, since formatOfPath() looks them up
// here.
constexpr FormatName kFormats[] = {
    {ExportFormat::Csv, "csv"}, {ExportFormat::Vcd, "vcd"}, {ExportFormat::Sigrok, "sr"},
    {ExportFormat::Wav, "wav"}, {ExportFormat::Png, "png"},
};

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Null for the two formats that are not written record by record through a sink. writeRecords()
// uses the result without a test; that holds because fitFormat() refuses both for standard output
// and write() sends them to stage functions of their own.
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

// Where the system has file numbers, device and inode decide, so a hard link to the input under
// another name is recognised too. The caller tests output.exists first, because the numbers mean
// something only for a file that is there.
bool sameFile(const OutputTarget &output, const QString &input, const struct stat &inputInfo)
{
#ifdef Q_OS_WIN
    // Windows' stat gives no file numbers: the names the system resolves them to tell.
    Q_UNUSED(inputInfo);
    const QString outputName = QFileInfo(output.path).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist. Without the first test, two
    // empty names would compare equal and pass for one file.
    return !outputName.isEmpty() && outputName.compare(QFileInfo(input).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#else
    Q_UNUSED(input);
    return output.info.st_dev == inputInfo.st_dev && output.info.st_ino == inputInfo.st_ino;
#endif
}

bool isStandardOutput(const QString &output)
{
    return output == QLatin1String(kStandardOutput);
}

// What a failed write to standard output says. A pipe whose reader has gone
// ends the tool by SIGPIPE unless that is ignored; then it is told here.
Failure standardOutputFailure(int error)
{
    if (error == EPIPE)
        return {FailureNumber::kDeviceIo, QStringLiteral("Broken pipe (the reading program has ended)")};
    return failureFromErrno(error);
}

// One export from the checks to the last byte; each step returns false once
// the outcome is decided.
class ExportJob
{
public:
    explicit ExportJob(const ExportRequest &request) : m_request(request) {}

    // The && chain stops at the first step that returns false, with the outcome already filled in.
    // The order counts: fitFormat() needs the kind from the open reader, chooseRecords() its
    // record count, and checkOutputs() the record range from which picture names are made.
    ExportOutcome run()
    {
        if (checkRequest() && chooseFormat() && openInput() && fitFormat() && chooseRecords() && checkOutputs())
            write();
        // What was not put in place goes: the staged files remove their temporaries.
        m_staged.clear();
        return m_outcome;
    }

private:
    // Returns false in every case, so a step can end with "return fail(...)". Warnings and
    // forceReplaces survive the call, which lets checkOutput() set the flag just before it fails.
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

    // For files this is reached only before placeAll() starts, and that makes the promise that
    // nothing was put in place true. Bytes sent to standard output cannot be taken back, hence the
    // separate message. A series is named by its first and last output.
    bool interrupted()
    {
        if (m_toStandardOutput)
            return fail(ExportStatus::Interrupted, QStringLiteral("stopped on request: standard output holds a part of the export"));
        const QString outputs = m_outputs.size() > 1
            ? QStringLiteral("%1 ... %2 are as they were").arg(m_outputs.front(), m_outputs.back())
            : QStringLiteral("%1 is as it was").arg(m_request.output);
        return fail(ExportStatus::Interrupted, QStringLiteral("stopped on request: nothing was put in place, and ") + outputs);
    }

    // A null stop means that the export cannot be stopped. The same flag goes to the sinks, so
    // that a write that waits ends as well.
    bool stopped() const { return m_request.stop && m_request.stop->load(); }

    bool checkRequest();
    bool chooseFormat();
    bool openInput();
    bool fitFormat();
    bool chooseRecords();
    bool chooseUnits();
    bool checkOutputs();
    bool checkOutput(const QString &path);
    void write();
    bool writeRecords(DescriptorSink &sink, const QString &name);
    bool writeToStandardOutput();
    bool stageStream();
    bool stageSession();
    bool stagePictures();
    bool placeAll();
    void progressed(qint64 done);

    // A reference, not a copy: the request must outlive the job. exportRecording() keeps to this
    // by building and running the job in one expression.
    const ExportRequest &m_request;
    ExportOutcome m_outcome;
    ExportFormat m_format = ExportFormat::Csv;
    bool m_toStandardOutput = false;
    // Taken when the input is opened and compared with each existing output by sameFile().
    struct stat m_inputInfo {};
    RecordReader m_reader;
    ExportLayout m_layout;
    // The names as requested, used in messages, while m_targets holds what they resolve to.
    // m_outputs, m_targets and m_staged run in parallel, and placeAll() relies on index i meaning
    // the same output. For standard output the last two stay empty.
    QStringList m_outputs;
    std::vector<OutputTarget> m_targets;
    std::vector<std::unique_ptr<StagedFile>> m_staged;
};

bool ExportJob::checkRequest()
{
    if (m_request.output.isEmpty())
        return fail(ExportStatus::BadUsage, QStringLiteral("no output file is named"));
    if (m_request.rateHz < 0)
        return fail(ExportStatus::BadUsage, QStringLiteral("the sample rate must be above 0 Hz"));
    // 0 passes and stands for the whole recording; a number above 0 picks that one record.
    if (m_request.record < 0)
        return fail(ExportStatus::BadUsage, QStringLiteral("records are counted from 1"));
    m_toStandardOutput = isStandardOutput(m_request.output);
    return true;
}

bool ExportJob::chooseFormat()
{
    if (m_toStandardOutput && !m_request.format) {
        return fail(ExportStatus::BadUsage,
                    QStringLiteral("standard output has no name to tell the format by: give the format, csv, vcd "
                                   "or wav"));
    }
    // A format given in the request wins over the suffix: a file named out.txt with Csv requested
    // is written as CSV.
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
    if (auto unreadable = probeCaptureFile(m_request.input))
        return failReading(*unreadable);
    statPath(m_request.input, m_inputInfo);
    const std::optional<RecordKind> kind = recordKindOfPath(m_request.input);
    if (!kind) {
        return fail(ExportStatus::UnknownKind,
                    QStringLiteral("cannot tell what %1 holds: a recording's name begins with S (Scope) or D "
                                   "(Digital) and ends in .TRX, a simulation file's ends in .QSM")
                        .arg(m_request.input));
    }
    if (auto failure = m_reader.open(m_request.input, *kind))
        return failReading(*failure);
    // Later steps can count on at least one record, and with it on a record range that is not
    // empty.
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
    if (m_toStandardOutput && (m_format == ExportFormat::Sigrok || m_format == ExportFormat::Png)) {
        return fail(ExportStatus::UnfitFormat,
                    QStringLiteral("%1 cannot go to standard output, only CSV, VCD and WAV: name a file")
                        .arg(m_format == ExportFormat::Png ? QStringLiteral("a PNG picture")
                                                           : QStringLiteral("a sigrok session")));
    }
    if (m_request.annotate && m_format != ExportFormat::Png) {
        return fail(ExportStatus::BadUsage,
                    QStringLiteral("--annotate frames PNG pictures; %1 has no picture to frame")
                        .arg(formatName(m_format).toUpper()));
    }
    // stagePictures() dereferences the picturer without a test of its own, so a PNG export must
    // not get past this point without one.
    if (m_format == ExportFormat::Png && !m_request.picturer) {
        return fail(ExportStatus::UnfitFormat,
                    QStringLiteral("PNG pictures need the windows' drawing, which is not linked here"));
    }
    return true;
}

bool ExportJob::chooseRecords()
{
    const qint64 records = m_reader.recordCount();
    if (m_request.record > records) {
        return fail(ExportStatus::NoSuchRecord, QStringLiteral("%1 holds %2 whole record(s); there is no record %3")
                                                    .arg(m_request.input)
                                                    .arg(records)
                                                    .arg(m_request.record));
    }
    m_layout.kind = m_reader.kind();
    // The request counts records from 1, the layout from 0. Record 3 gives firstRecord 2 and
    // recordCount 1; record 0 gives firstRecord 0 and the count of all whole records.
    m_layout.firstRecord = m_request.record > 0 ? m_request.record - 1 : 0;
    m_layout.recordCount = m_request.record > 0 ? 1 : records;
    // Has to come after the record range, which it passes on, and before the VCD and WAV limits
    // below, which test the rate it chooses.
    if (!chooseUnits())
        return false;
    m_layout.source = fileName(m_request.input);
    if (m_format == ExportFormat::Vcd && m_layout.rateHz > VcdTime::kMostRateHz) {
        return fail(ExportStatus::BadUsage,
                    QStringLiteral("a VCD file times its samples in femtoseconds at the finest, so it can hold "
                                   "rates up to %1 Hz, not %2 Hz")
                        .arg(VcdTime::kMostRateHz)
                        .arg(m_layout.rateHz));
    }
    if (m_format == ExportFormat::Wav && WavWriter::dataBytes(m_layout) > WavWriter::kMostDataBytes) {
        return fail(ExportStatus::UnfitFormat,
                    QStringLiteral("the records chosen hold %1 sample bytes, more than a WAV file can hold")
                        .arg(WavWriter::dataBytes(m_layout)));
    }
    // Rate times channels has to fit in 32 bits. Dividing the limit avoids an overflow in the
    // product: two channels allow up to 2147483647 Hz. The divisor is not 0 here, because
    // fitFormat() has refused Digital recordings for WAV.
    if (m_format == ExportFormat::Wav && m_layout.rateHz > 0xFFFFFFFFll / analogueChannels(m_layout.kind))
        return fail(ExportStatus::UnfitFormat, QStringLiteral("a WAV file cannot hold so high a sample rate"));
    // A torn end is a warning and not a failure, since the whole records can still be exported. If
    // they end at byte 8192 of a file of 10000 bytes, the message tells of 1808 bytes left out.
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

bool ExportJob::chooseUnits()
{
    UnitSources sources;
    sources.rateHz = m_request.rateHz;
    sources.settingsDir = m_request.settingsDir;
    sources.frontEnd = m_request.frontEnd;
    sources.readNote = m_request.readNote;
    ExportUnits units = chooseExportUnits(m_request.input, m_layout.kind, m_reader.recordCount(), m_layout.firstRecord,
                                          m_layout.recordCount, sources);
    if (!units.error.isEmpty())
        return fail(ExportStatus::BadUsage, units.error);
    m_layout.rateHz = units.rateHz;
    m_layout.scales = std::move(units.scales);
    // The window's own picture says nothing in seconds or volts; the framed one does.
    if (m_format != ExportFormat::Png || m_request.annotate)
        m_outcome.told = units.told;
    // Warnings are kept for every format, also for the plain picture whose told lines were dropped
    // above.
    m_outcome.warnings += units.warnings;
    if (m_format == ExportFormat::Vcd && m_layout.kind != RecordKind::Digital) {
        m_outcome.told << QStringLiteral("sigrok-cli and PulseView read only 1-bit wires from a VCD file, not these "
                                         "8-bit counts: give --format sr for them (with the volts)");
    }
    return true;
}

// Refuses what can be known before any sample is written; place() looks again later, because a
// file may appear or change in the meantime. The test of force comes last on purpose: the input
// itself, a folder and a device are refused even with force.
bool ExportJob::checkOutput(const QString &path)
{
    const OutputTarget target = resolveOutput(path);
    if (target.error != 0)
        return failWriting(path, systemFailure(target.error, path));
    if (target.exists && sameFile(target, m_request.input, m_inputInfo))
        return fail(ExportStatus::OutputRefused, QStringLiteral("%1 is the input itself").arg(path));
    if (target.exists && S_ISDIR(target.info.st_mode))
        return fail(ExportStatus::OutputRefused, QStringLiteral("%1 is a folder").arg(path));
    // Replacing a pipe, a device or a socket by a file would break whatever
    // uses it (as root, /dev/null itself), and writing into one is no export.
    if (target.exists && !S_ISREG(target.info.st_mode)) {
        const QString what = target.link ? QStringLiteral("%1 leads to %2, which").arg(path, target.path) : path;
        return fail(ExportStatus::OutputRefused,
                    QStringLiteral("%1 is not a regular file (a pipe, a device or a socket) and is never replaced")
                        .arg(what));
    }
    // A link counts as existing even when what it leads to does not, so a dangling link too is
    // replaced only with force.
    if ((target.exists || target.link) && !m_request.force) {
        // Marks a refusal that force would lift. The refusals above leave it unset, because force
        // does not change them.
        m_outcome.forceReplaces = true;
        return fail(ExportStatus::OutputRefused, QStringLiteral("%1 exists already and is kept").arg(path));
    }
    m_targets.push_back(target);
    return true;
}

bool ExportJob::checkOutputs()
{
    if (m_toStandardOutput) {
        m_outputs = QStringList{m_request.output};
        return true;
    }
    // Pictures go out as a series, with names derived from the record range; the other formats
    // write one file under the name given.
    m_outputs = m_format == ExportFormat::Png
        ? pictureNames(m_request.output, m_layout.firstRecord, m_layout.recordCount)
        : QStringList{m_request.output};
    // The whole series is checked before a StagedFile is made, so one refused name stops the
    // export early.
    for (const QString &path : m_outputs) {
        if (!checkOutput(path))
            return false;
    }
    QStringList targets;
    for (const OutputTarget &target : m_targets) {
        targets.append(target.path);
        // The mode of the file about to be replaced is handed to the staged file. A new name has
        // none to pass on, and info is not read for it.
        const std::optional<mode_t> mode =
            target.exists ? std::optional<mode_t>(target.info.st_mode) : std::nullopt;
        m_staged.push_back(std::make_unique<StagedFile>(target.path, mode));
    }
    // Reached only when every output has passed its check, so a refused export removes nothing.
    for (const QString &stale : removeStaleTemporaries(targets)) {
        m_outcome.warnings.append(
            QStringLiteral("removed %1, the temporary of an export that was ended before it finished").arg(stale));
    }
    return true;
}

void ExportJob::progressed(qint64 done)
{
    if (m_request.progress)
        m_request.progress->progressed(done, m_layout.recordCount);
}

void ExportJob::write()
{
    bool written = false;
    if (m_toStandardOutput) {
        written = writeToStandardOutput();
    } else {
        switch (m_format) {
        case ExportFormat::Sigrok: written = stageSession(); break;
        case ExportFormat::Png: written = stagePictures(); break;
        default: written = stageStream(); break;
        }
        if (written && m_request.progress)
            m_request.progress->placing();
        // The last look at the stop flag. Up to here only temporaries have been written;
        // placeAll() does not ask again, so a stop cannot cut a series in the middle of being
        // placed.
        written = written && (stopped() ? interrupted() : placeAll());
    }
    // No step sets a status for success: a finished export leaves it as ExportOutcome initialises
    // it and adds the records and outputs.
    if (written) {
        m_outcome.records = m_layout.recordCount;
        m_outcome.outputs = m_outputs;
    }
}

// Passes the chosen records one at a time from the reader through the writer to the sink. Writers
// do not report write errors; the sink remembers the first one, the loop condition sees it, and
// flush() hands it over at the end.
bool ExportJob::writeRecords(DescriptorSink &sink, const QString &name)
{
    if (auto failure = m_reader.seek(m_layout.firstRecord))
        return failReading(*failure);
    std::unique_ptr<SampleWriter> writer = streamWriter(m_format);
    writer->begin(sink, m_layout);
    for (qint64 done = 0; done < m_layout.recordCount && sink.error() == 0; ++done) {
        if (stopped())
            return interrupted();
        const std::span<const std::uint8_t> samples = m_reader.next();
        // An empty span means that no record came. If the reader has stored no failure of its own,
        // this is told as reading past the end of the file.
        if (samples.empty())
            return failReading(m_reader.failure().value_or(failureOf(FailureNumber::kPastEndOfFile)));
        writer->record(sink, samples);
        progressed(done + 1);
    }
    // Also called when a write error has ended the loop; the sink then takes no more bytes, so
    // nothing is added to the output.
    writer->end(sink);
    // Gives back an error that ended the loop as well as one from the last piece, so this one test
    // covers both.
    if (const int error = sink.flush()) {
        // A stop that ends a waiting write arrives here as an error. Asking the flag first tells
        // it as an interruption and not as a failed write.
        if (stopped())
            return interrupted();
        return m_toStandardOutput ? fail(ExportStatus::WriteFailed, QStringLiteral("cannot write standard output: %1")
                                                                        .arg(standardOutputFailure(error).description))
                                  : failWriting(name, systemFailure(error, name));
    }
    return true;
}

bool ExportJob::writeToStandardOutput()
{
#ifdef Q_OS_WIN
    // Binary, or every LF of the output would go out as CR LF.
    ::_setmode(STDOUT_FILENO, O_BINARY);
#endif
    DescriptorSink sink(STDOUT_FILENO, DescriptorSink::kPipePieceBytes, m_request.stop);
    return writeRecords(sink, m_request.output);
}

bool ExportJob::stageStream()
{
    const QString &name = m_outputs.front();
    StagedFile &file = *m_staged.front();
    if (auto failure = file.create())
        return failWriting(name, *failure);
    DescriptorSink sink(file.descriptor(), DescriptorSink::kFilePieceBytes, m_request.stop);
    if (!writeRecords(sink, name))
        return false;
    // Has to follow writeRecords(), which flushes the sink: bytes still gathered in memory would
    // not be in the temporary yet.
    if (auto failure = file.finish())
        return failWriting(name, *failure);
    return true;
}

bool ExportJob::stageSession()
{
    const QString &name = m_outputs.front();
    StagedFile &file = *m_staged.front();
    if (auto failure = file.create())
        return failWriting(name, *failure);
    // The archive writer gets the input by its path, so m_reader is not positioned here as it is
    // for the other formats.
    if (const auto failure = writeSigrokArchive(m_request.input, m_layout, file.descriptor(), m_request.progress,
                                                m_request.stop)) {
        if (failure->interrupted)
            return interrupted();
        return failure->reading ? failReading(failure->failure) : failWriting(name, failure->failure);
    }
    if (auto failure = file.finish())
        return failWriting(name, *failure);
    return true;
}

bool ExportJob::stagePictures()
{
    if (auto failure = m_reader.seek(m_layout.firstRecord))
        return failReading(*failure);
    // The layout goes along only for annotated pictures; a null pointer asks for the plain ones.
    const PicturesWritten written = drawRecordPictures(m_reader, *m_request.picturer, m_staged, m_request.progress,
                                                       m_layout.recordCount, m_request.stop,
                                                       m_request.annotate ? &m_layout : nullptr);
    if (written.interrupted)
        return interrupted();
    if (!written.failure)
        return true;
    // Turns the path that failed back into the name from the request. indexOf() gives -1 for a
    // path that is not in the list, and value() then falls back to the path itself.
    const QString name = m_outputs.value(int(m_outputs.indexOf(written.path)), written.path);
    if (written.reading)
        return failReading(*written.failure);
    if (written.drawing)
        return fail(ExportStatus::WriteFailed, QStringLiteral("cannot draw the picture for %1").arg(name));
    return failWriting(name, *written.failure);
}

bool ExportJob::placeAll()
{
    const Placing how = m_request.force ? Placing::Replace : Placing::KeepExisting;
    for (std::size_t i = 0; i < m_staged.size(); ++i) {
        const PlaceOutcome placed = m_staged[i]->place(how);
        if (placed.placed())
            continue;
        // Without force the ones placed so far were new files: they go again,
        // so that a series goes in whole or not at all.
        if (how == Placing::KeepExisting) {
            // Stops before i, because the file now at that name is not the export's own. If the
            // third of five fails, i is 2 and files 0 and 1 are removed; the others were not
            // placed, and their temporaries go when run() clears m_staged.
            for (std::size_t k = 0; k < i; ++k)
                unlinkPath(m_staged[k]->target());
        }
        const QString &name = m_outputs[qsizetype(i)];
        switch (placed.result) {
        case PlaceOutcome::Result::Appeared:
            m_outcome.forceReplaces = true;
            return fail(ExportStatus::OutputRefused,
                        QStringLiteral("%1 appeared while the export was written, and is kept").arg(name));
        case PlaceOutcome::Result::NotRegular:
            return fail(ExportStatus::OutputRefused,
                        QStringLiteral("%1 became something other than a regular file while the export was "
                                       "written, and is never replaced")
                            .arg(name));
        default:
            return failWriting(name, placed.failure);
        }
    }
    return true;
}

} // namespace

// Letter case is ignored, but the whole name has to match: "CSV" is found, "cs" is not.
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
    // suffix() is what follows the last dot: "run.1.csv" gives "csv". A name without a dot gives
    // an empty suffix and so no format.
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
