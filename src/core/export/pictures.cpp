// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/pictures.h"

#include "core/export/export.h"
#include "core/export/recordreader.h"
#include "core/export/samplewriters.h"
#include "core/unit/gridtiming.h"
#include "core/export/stagedfile.h"
#include "core/export/systempath.h"

#include <QFileInfo>

namespace tracory {

// The names come in record order, one a record, and drawRecordPictures pairs files with records by
// position alone.
QStringList pictureNames(const QString &output, qint64 firstRecord, qint64 count)
{
    if (count == 1)
        return {output};
    const QFileInfo info(output);
    const QString suffix = info.suffix();
    // Only the last extension is cut, with its dot: a.b.png gives the base a.b. Without an
    // extension the number goes at the end of the name.
    const QString base = suffix.isEmpty() ? output : output.left(output.size() - suffix.size() - 1);
    const QString ending = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    // The last number is the widest: firstRecord 8 and count 3 give records 9 to 11, so width 2
    // and -09, -10, -11.
    const int width = int(QString::number(firstRecord + count).size());
    QStringList names;
    for (qint64 record = firstRecord + 1; record <= firstRecord + count; ++record)
        names.append(base + QLatin1Char('-') + QStringLiteral("%1").arg(record, width, 10, QLatin1Char('0')) + ending);
    return names;
}

namespace {

// finish is reached only when every byte is written; an earlier failure returns with the file
// unfinished.
MaybeFailure writePicture(StagedFile &file, const QByteArray &png, const std::atomic<bool> *stop)
{
    if (auto failure = file.create())
        return failure;
    if (const int error = writeWhole(file.descriptor(), png.constData(), std::size_t(png.size()), stop))
        return systemFailure(error, file.target());
    return file.finish();
}

// What the frame of record (from 0) says.
PictureNotes notesOf(const ExportLayout &layout, qint64 record)
{
    PictureNotes notes;
    notes.fileName = layout.source;
    notes.record = record + 1;
    notes.samplesBefore = record * samplesPerChannel(layout.kind);
    notes.rateHz = layout.rateHz;
    notes.gridOption = kStartupGridOption;
    notes.scales = scalesFor(layout.scales, record);
    for (const ScaleSpan &span : layout.scales) {
        // The last span at or before the record wins, as in scalesFor, so the heading's words and
        // the scales come from the same span.
        if (span.fromRecord <= record)
            notes.frontEnd = span.frontEnd;
    }
    return notes;
}

} // namespace

// Each staged file takes one record from the reader, so the reader must already stand at the first
// record wanted.
PicturesWritten drawRecordPictures(RecordReader &reader, RecordPicturer &picturer,
                                   std::span<const std::unique_ptr<StagedFile>> staged, ExportProgress *progress,
                                   qint64 total, const std::atomic<bool> *stop, const ExportLayout *annotated)
{
    PicturesWritten result;
    qint64 done = 0;
    qint64 record = annotated ? annotated->firstRecord : 0;
    for (const std::unique_ptr<StagedFile> &file : staged) {
        result.path = file->target();
        if (stop && stop->load()) {
            result.interrupted = true;
            break;
        }
        const std::span<const std::uint8_t> samples = reader.next();
        // No samples means a read failure or the file's end; where the reader reports no failure,
        // the file ended too early.
        if (samples.empty()) {
            result.reading = true;
            result.failure = reader.failure().value_or(failureOf(FailureNumber::kPastEndOfFile));
            break;
        }
        const QByteArray png = annotated ? picturer.annotatedPng(reader.kind(), samples, notesOf(*annotated, record++))
                                         : picturer.png(reader.kind(), samples);
        if (png.isEmpty()) {
            result.drawing = true;
            result.failure = failureOf(FailureNumber::kInvalidCall);
            break;
        }
        result.failure = writePicture(*file, png, stop);
        if (result.failure) {
            // A stop can also end a write with a failure; this tells the caller which of the two
            // to report.
            result.interrupted = stop && stop->load();
            break;
        }
        ++done;
        if (progress)
            progress->progressed(done, total);
    }
    return result;
}

} // namespace tracory
