// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/drawing/pictureaxes.h"
#include "core/export/exportunits.h"
#include "core/export/recordkind.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

namespace tracory {

// Capture files out to other tools: a recording (".TRX", every record in
// order, or one of them) or a simulation file (".QSM") as
// - CSV: a header row, then a row a sample (record, sample, time, counts or lines);
// - VCD: a value change dump for waveform viewers and sigrok-cli;
// - a sigrok session (".sr") for sigrok-cli and PulseView;
// - WAV: 8-bit unsigned PCM of the analogue channels, the bytes unchanged;
// - PNG: the picture the main window draws of a record in its display path.
// The records follow one another in time at the sample rate given, or that
// of the recording's note, or the default (see exportunits.h); the analogue
// channels' volts come from the same places. Everything is streamed:
// memory stays the same however long the recording is.
//
// Paths are taken as systempath.h decodes them from the system's bytes, so
// that a file whose name is no UTF-8 can be named; a name Qt decoded is the
// same name here.

enum class ExportFormat { Csv, Vcd, Sigrok, Wav, Png };

// "csv", "vcd", "sr", "wav", "png", in any letter case.
std::optional<ExportFormat> formatNamed(const QString &name);
// By the output's extension, as formatNamed reads it.
std::optional<ExportFormat> formatOfPath(const QString &path);
QString formatName(ExportFormat format);

// The outcome of an export, and the exit code of the tool that ran it.
enum class ExportStatus : int {
    Done = 0,            // also when a torn last record was left out (see warnings)
    BadUsage = 2,        // the request itself is wrong: no output, a rate of 0
    InputUnreadable = 3, // missing, unreadable, no whole record, cut while read
    UnknownKind = 4,     // the name is neither a recording's nor a simulation file's
    UnfitFormat = 5,     // no format known by that name, or none for this kind
    NoSuchRecord = 6,    // the record asked for is not in the file
    OutputRefused = 7,   // the output exists (and force is off), or appeared while it was written,
                         // or is the input, a folder, or no regular file (a pipe, a device, a socket)
    WriteFailed = 8,     // the output (or standard output) could not be written: a full disk, no folder
    Interrupted = 9,     // stopped on request (see ExportRequest::stop): nothing was put in place
};

// The output that stands for standard output: CSV, VCD and WAV only, as
// they are written in one pass (WAV's sizes are known from the records).
inline constexpr char kStandardOutput[] = "-";

// Told how far an export has come: records done of the records in all, and
// when every output is written whole in its temporary, just before the
// first is put in place (where the tool's test hook comes in).
class ExportProgress
{
public:
    virtual ~ExportProgress() = default;
    virtual void progressed(qint64 done, qint64 total) = 0;
    virtual void placing() {}
};

// Draws the picture of one record as the main window draws it in the display
// path of the record's kind, and gives it as PNG bytes (empty when it could
// not). The drawing lives with the windows, so the core only asks for it.
class RecordPicturer
{
public:
    virtual ~RecordPicturer() = default;
    virtual QByteArray png(RecordKind kind, std::span<const std::uint8_t> samples) = 0;
    // The same picture framed for a report: its axes in seconds and volts
    // (or the lines' names), the file and record, the front end (pictureaxes.h).
    virtual QByteArray annotatedPng(RecordKind kind, std::span<const std::uint8_t> samples,
                                    const PictureNotes &notes) = 0;
};

struct ExportRequest
{
    QString input;                       // the capture file; its name gives the kind
    QString output;                      // the file written, or kStandardOutput
    std::optional<ExportFormat> format;  // empty: from the output's extension
    qint64 record = 0;                   // 0: every record, in order; n: record n alone, from 1
    std::int64_t rateHz = 0;             // 0: the recording's note, else the default (see exportunits.h)
    QString settingsDir;                 // the front end where no note tells it; empty: the program's defaults
    FrontEndChoices frontEnd;            // over the note's and the settings' front end
    bool readNote = true;                // the recording's note is looked for
    bool annotate = false;               // PNG only: the pictures framed with their axes
    bool force = false;                  // replace an output that exists (a regular file; through
                                         // a symbolic link, the file it leads to)
    RecordPicturer *picturer = nullptr;  // needed for PNG only
    ExportProgress *progress = nullptr;  // optional
    // Once set (by a signal handler, say), the export stops at the next
    // record or picture, even in a write that waits on a pipe, removes its
    // temporaries and ends Interrupted. Optional.
    const std::atomic<bool> *stop = nullptr;
};

struct ExportOutcome
{
    ExportStatus status = ExportStatus::Done;
    QString message;      // why it failed, naming the file; empty when done
    QStringList warnings; // what was done otherwise than asked, and the temporaries of a killed export cleared away
    QStringList told;     // where the rate and the volts come from, and what a reader of the format should know
    qint64 records = 0;   // the records exported
    QStringList outputs;  // the files written
    bool forceReplaces = false; // refused for a file in the way, which force would replace

    bool done() const { return status == ExportStatus::Done; }
    int exitCode() const { return int(status); }
};

// Exports the request's input; nothing of an output is left behind unless it
// is complete, and an existing output stays as it was unless force is set.
// PNG writes one picture when one record is chosen (or the file holds only
// one) under the output's own name; with several, one each, named like the
// output with "-<record>" before the extension (shot-1.png, shot-2.png, ...,
// numbers padded to the same width).
//
// Each output is written to a temporary in the folder of the file it
// becomes (see stagedfile.h for its name) and put in place when it is
// whole: without force by a rename that replaces nothing, so that a file
// that appeared meanwhile is kept (OutputRefused); with force over the
// regular file there, or the one a symbolic link leads to (the link stays).
// A series of pictures goes into place only once all of it is written. An
// output that is no regular file is never replaced, force or not. The
// temporaries of an earlier export of the same outputs that was killed are
// removed first, and told among the warnings.
//
// This is the whole of the export; the command-line tool only reads the
// options into a request, and a program that has just written a recording
// can hand it on in the same way:
//     ExportRequest request;
//     request.input = recordingPath;
//     request.output = QStringLiteral("capture.sr");
//     const ExportOutcome outcome = exportRecording(request);
//     if (!outcome.done()) ... outcome.message, outcome.exitCode()
ExportOutcome exportRecording(const ExportRequest &request);

} // namespace tracory
