// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <span>

namespace tracory {

class ExportProgress;
struct ExportLayout;
class RecordPicturer;
class RecordReader;
class StagedFile;

// The files the pictures of `count` records from `firstRecord` (counted
// from 0) go to: the output itself for one record; for several, the
// output's name with "-<record>" before its extension, the numbers padded
// to the width of the last one (shot-01.png ... shot-12.png).
QStringList pictureNames(const QString &output, qint64 firstRecord, qint64 count);

struct PicturesWritten
{
    MaybeFailure failure;
    bool reading = false;     // the capture file failed, not the output
    bool drawing = false;     // the picture could not be drawn
    bool interrupted = false; // *stop was set
    QString path;             // the output that failed
};

// Draws the reader's next records, one into the temporary of each staged
// file in turn, each made, written and closed before the next is drawn (a
// long series holds no more than one open). Nothing is put in place here:
// the series goes into place when all of it is written, and a failure or a
// stop leaves the staged files to remove their temporaries.
// With `annotated` (the export's layout: the file, the rate, the volts) each
// picture is framed for a report; without it, the window's picture as it is.
PicturesWritten drawRecordPictures(RecordReader &reader, RecordPicturer &picturer,
                                   std::span<const std::unique_ptr<StagedFile>> staged, ExportProgress *progress,
                                   qint64 total, const std::atomic<bool> *stop,
                                   const ExportLayout *annotated = nullptr);

} // namespace tracory
