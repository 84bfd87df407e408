#pragma once

#include "core/failures/failure.h"

#include <QString>
#include <QStringList>

namespace tracory {

class ExportProgress;
class RecordPicturer;
class RecordReader;

// The files the pictures of `count` records from `firstRecord` (counted
// from 0) go to: the output itself for one record; for several, the
// output's name with "-<record>" before its extension, the numbers padded
// to the width of the last one (shot-01.png ... shot-12.png).
QStringList pictureNames(const QString &output, qint64 firstRecord, qint64 count);

struct PicturesWritten
{
    MaybeFailure failure;
    bool reading = false; // the capture file failed, not the output
    bool drawing = false; // the picture could not be drawn
    QString path;         // the output that failed
};

// Draws the reader's next records, one to each path, each written whole or
// not at all; on a failure the pictures already written are removed again,
// so that none of them is left behind.
PicturesWritten writeRecordPictures(RecordReader &reader, RecordPicturer &picturer, const QStringList &paths,
                                    ExportProgress *progress, qint64 total);

} // namespace tracory
