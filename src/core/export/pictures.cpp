/*
 * Names the picture files of an export and writes one PNG per record to them.
 * writeRecordPictures() needs a reader already opened and placed at the first wanted record; it
 * pulls, draws and commits one record per path in turn. The first failure ends the run, and the
 * pictures finished before it are deleted.
 */
#include "core/export/pictures.h"

#include "core/export/bytesink.h"
#include "core/export/export.h"
#include "core/export/recordreader.h"

#include <QFile>
#include <QFileInfo>

namespace tracory {

QStringList pictureNames(const QString &output, qint64 firstRecord, qint64 count)
{
    if (count == 1)
        return {output};
    const QFileInfo info(output);
    const QString suffix = info.suffix();
    // Takes off the suffix and its dot together: "shot.png" has 8 characters, less 3 and 1, which
    // leaves "shot".
    const QString base = suffix.isEmpty() ? output : output.left(output.size() - suffix.size() - 1);
    const QString ending = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    const int width = int(QString::number(firstRecord + count).size());
    QStringList names;
    // The numbers shown count from 1: firstRecord 8 and count 3 give 09, 10 and 11. The name is
    // joined on outside arg(), so a "%1" in it stays as it is.
    for (qint64 record = firstRecord + 1; record <= firstRecord + count; ++record)
        names.append(base + QLatin1Char('-') + QStringLiteral("%1").arg(record, width, 10, QLatin1Char('0')) + ending);
    return names;
}

PicturesWritten writeRecordPictures(RecordReader &reader, RecordPicturer &picturer, const QStringList &paths,
                                    ExportProgress *progress, qint64 total)
{
    PicturesWritten result;
    qint64 done = 0;
    for (const QString &path : paths) {
        result.path = path;
        const std::span<const std::uint8_t> samples = reader.next();
        if (samples.empty()) {
            result.reading = true;
            // An empty span without a stored failure means the records ran out before the paths
            // did.
            result.failure = reader.failure().value_or(failureOf(FailureNumber::kPastEndOfFile));
            break;
        }
        const QByteArray png = picturer.png(reader.kind(), samples);
        if (png.isEmpty()) {
            result.drawing = true;
            result.failure = failureOf(FailureNumber::kInvalidCall);
            break;
        }
        OutputFile out(path);
        result.failure = out.open();
        if (!result.failure) {
            out.write({png.constData(), std::size_t(png.size())});
            result.failure = out.commit();
        }
        if (result.failure)
            break;
        ++done;
        if (progress)
            progress->progressed(done, total);
    }
    // `done` counts committed pictures, so the path that failed is not among those removed.
    if (result.failure) {
        for (qint64 k = 0; k < done; ++k)
            QFile::remove(paths[int(k)]);
    }
    return result;
}

} // namespace tracory
