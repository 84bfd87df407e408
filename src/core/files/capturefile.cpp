// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/capturefile.h"

#include "core/files/textfile.h"
#include "core/files/windowsapi.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <variant>

#ifndef Q_OS_WIN
#include <sys/file.h>
#endif

namespace tracory {

namespace {

// Misuse of a recording file by its caller, in the numbering of the other
// failures, so that it reaches the user like any other.
Failure noFileOpen()
{
    return {FailureNumber::kBadFileName, QStringLiteral("Bad file name or number")};
}

Failure wrongCaptureSize()
{
    return {FailureNumber::kInvalidCall, QStringLiteral("Invalid procedure call or argument")};
}

QString twoDigits(int value)
{
    // arg() of a number ignores the locale, so the digits stay ASCII.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

MaybeFailure openForReading(QFile &file)
{
    if (auto refused = refuseNonRegularFile(file.fileName()))
        return refused;
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return fileFailure(errno, file.fileName());
    return std::nullopt;
}

// Reads exactly `count` bytes, or fewer at the end of the file; a failure of
// the device itself is set in `failure`.
QByteArray readUpTo(QFile &file, qint64 count, MaybeFailure &failure)
{
    errno = 0;
    QByteArray bytes = file.read(count);
    if (bytes.size() < count && file.error() != QFileDevice::NoError)
        failure = fileFailure(errno, file.fileName());
    return bytes;
}

// Cuts an open file back to its whole records; the bytes kept, or a failure.
std::variant<qint64, Failure> cutToWholeRecords(QFile &file)
{
    const qint64 length = file.size();
    const qint64 whole = length - length % kRecordBytes;
    if (whole == length)
        return whole;
    errno = 0;
    if (file.resize(whole))
        return whole;
    return fileFailure(errno, file.fileName());
}

// The date and time digits of a recording's name, read back as a clock
// reading in a zone without daylight-saving gaps, so that one second on is
// always the next name.
QDateTime recordingNameTime(const QString &name)
{
    const auto number = [&name](int at) { return QStringView(name).mid(at, 2).toInt(); };
    const QDate date(2000 + number(5), number(1), number(3));
    const QTime time(number(7), number(9), number(11));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

// The path of `name` in the folder of `path`, written as `path` is.
QString besidePath(const QString &path, const QString &name)
{
    const QString own = QFileInfo(path).fileName();
    return path.left(path.size() - own.size()) + name;
}

} // namespace

WriterLock lockAsOnlyWriter(QFileDevice &file)
{
#ifdef Q_OS_WIN
    // Windows locks are mandatory for the range they cover, so the lock lies
    // far past any end a recording reaches: readers and the appends of the
    // holder never meet it.
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE)
        return WriterLock::Unavailable;
    OVERLAPPED at{};
    at.Offset = 0;
    at.OffsetHigh = 0x7fffffff;
    if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return WriterLock::Held;
    const DWORD error = ::GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? WriterLock::HeldElsewhere
                                                                      : WriterLock::Unavailable;
#else
    // flock belongs to the open file, not to the process: a second open in
    // this same process is kept out as another program's would be, and the
    // lock goes with the file's last close, a kill included.
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) == 0)
        return WriterLock::Held;
    return errno == EWOULDBLOCK ? WriterLock::HeldElsewhere : WriterLock::Unavailable;
#endif
}

Failure recordingHeldElsewhere()
{
    return {FailureNumber::kPermissionDenied, QStringLiteral("The file is being written by another program")};
}

QString nextRecordingFileName(const QString &name)
{
    if (!isRecordingFileName(name))
        return {};
    const QDateTime when = recordingNameTime(name);
    if (!when.isValid())
        return {};
    return recordingFileName(when.addSecs(1), name.startsWith(QLatin1Char('D')) ? DisplayPathKind::Digital : DisplayPathKind::Scope);
}

QString recordingFileName(const QDateTime &when, DisplayPathKind mode)
{
    const QDate date = when.date();
    const QTime time = when.time();
    const int year = ((date.year() % 100) + 100) % 100;
    return (mode == DisplayPathKind::Digital ? QStringLiteral("D") : QStringLiteral("S")) + twoDigits(date.month())
           + twoDigits(date.day()) + twoDigits(year) + twoDigits(time.hour()) + twoDigits(time.minute())
           + twoDigits(time.second()) + QStringLiteral("B.TRX");
}

qint64 dataByteCount(qint64 fileLength)
{
    const qint64 count = fileLength - 2;
    return count < 4 ? 0 : count;
}

bool isLoadable(qint64 dataByteCount)
{
    return dataByteCount >= kLoadableDataBytes;
}

CaptureKind captureKindOfPath(const QString &fullPath)
{
    const QString ending = fullPath.right(4).toUpper();
    if (ending == QLatin1String(".TRX"))
        return CaptureKind::Recording;
    if (ending == QLatin1String(".QSM"))
        return CaptureKind::Simulation;
    return CaptureKind::Other;
}

FileMeasure measureCaptureFile(const QString &path)
{
    FileMeasure measure;
    // Opened rather than only looked up, so that a file the loader could not
    // read is reported while it is being examined.
    QFile file(path);
    measure.failure = openForReading(file);
    if (measure.failure)
        return measure;
    measure.dataBytes = dataByteCount(file.size());
    measure.loadable = isLoadable(measure.dataBytes);
    return measure;
}

QString recordingNotStartedMessage(const QString &name, const QString &folder, const Failure &refusal)
{
    return QStringLiteral("The recording file %1 cannot be created in %2: %3. Capturing has not started.")
        .arg(name, QDir::toNativeSeparators(folder), refusal.description);
}

MaybeFailure checkRecordingPlace(const QString &path)
{
    if (auto refused = refuseNonRegularFile(path))
        return refused;
    const QFileInfo file(path);
    if (file.exists())
        return file.isWritable() ? MaybeFailure() : failureOf(FailureNumber::kPermissionDenied);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return failureOf(FailureNumber::kPathNotFound);
    if (!folder.isWritable())
        return failureOf(FailureNumber::kPermissionDenied);
    return std::nullopt;
}

MaybeFailure RecordingFile::open(const QString &path)
{
    close();
    m_keptBytes = 0;
    m_recordCount = 0;
    m_file.setFileName(path);
    // A pipe in the place of the file would block the open until a reader came.
    if (auto refused = refuseNonRegularFile(path))
        return refused;
    errno = 0;
    // Unbuffered: each record reaches the system in the one write() that
    // append() makes, so a failure is seen at once and a crash leaves at most
    // the last record incomplete. Append: an earlier run's records stay.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return fileFailure(errno, path);
    // Before anything is cut: another writer's torn tail is its record in
    // the middle of being written.
    if (lockAsOnlyWriter(m_file) == WriterLock::HeldElsewhere) {
        m_file.close();
        return recordingHeldElsewhere();
    }
    // A torn record would shift every record appended after it.
    const auto kept = cutToWholeRecords(m_file);
    if (const qint64 *bytes = std::get_if<qint64>(&kept)) {
        m_keptBytes = *bytes;
        return std::nullopt;
    }
    m_file.close();
    return std::get<Failure>(kept);
}

MaybeFailure RecordingFile::openUnheld(const QString &path)
{
    MaybeFailure failure = open(path);
    QString name = QFileInfo(path).fileName();
    for (int tries = 0; failure == recordingHeldElsewhere() && tries < kRecordingNameTries; ++tries) {
        name = nextRecordingFileName(name);
        if (name.isEmpty())
            break;
        failure = open(besidePath(path, name));
    }
    return failure;
}

bool isRecordingFileName(const QString &name)
{
    static const QRegularExpression kName(QStringLiteral("^[SD][0-9]{12}B\\.TRX$"));
    return kName.match(name).hasMatch();
}

bool mendTornRecording(const QFileInfo &file)
{
    // The name is looked at before anything is looked up, so that a folder
    // of many files costs little more than reading their names.
    if (!isRecordingFileName(file.fileName()) || file.size() % kRecordBytes == 0)
        return false;
    QFile recording(file.filePath());
    if (refuseNonRegularFile(recording.fileName()) || !recording.open(QIODevice::ReadWrite))
        return false; // a file that cannot be written stays as it is; loading reads its whole records
    // Held while the cut is made, so that no writer begins a record meanwhile.
    if (lockAsOnlyWriter(recording) == WriterLock::HeldElsewhere)
        return false;
    return std::holds_alternative<qint64>(cutToWholeRecords(recording));
}

QStringList mendTornRecordings(const QString &folder)
{
    QStringList mended;
    QDirIterator files(folder, QDir::Files);
    while (files.hasNext()) {
        files.next();
        if (mendTornRecording(files.fileInfo()))
            mended.append(files.fileName());
    }
    mended.sort();
    return mended;
}

MaybeFailure RecordingFile::append(const QByteArray &capture)
{
    if (!m_file.isOpen())
        return noFileOpen();
    // A partial capture would shift every later record; refuse it whole.
    if (capture.size() != kCaptureBytes)
        return wrongCaptureSize();

    QByteArray record = capture;
    record.append("\r\n", 2);
    // Where this write begins: the cut-back after a failure removes this
    // record alone, whatever else the file gained since it was opened.
    const qint64 start = m_file.size();
    errno = 0;
    const qint64 written = m_file.write(record);
    if (written == kRecordBytes) {
        ++m_recordCount;
        return std::nullopt;
    }
    // A write that falls short without a reason is a full disk in practice.
    const int savedErrno = errno != 0 ? errno : ENOSPC;
    const Failure failure = fileFailure(savedErrno, m_file.fileName());
    m_file.resize(start);
    m_file.close();
    return failure;
}

void RecordingFile::close()
{
    if (m_file.isOpen())
        m_file.close();
}

RecordingBlocks readRecordingBlocks(const QString &path, int maxBlocks)
{
    RecordingBlocks result;
    QFile file(path);
    result.failure = openForReading(file);
    if (result.failure)
        return result;
    result.blocks.reserve(static_cast<std::size_t>(std::clamp(maxBlocks, 0, kChannelBuffers)));
    while (static_cast<int>(result.blocks.size()) < maxBlocks) {
        QByteArray block = readUpTo(file, kRecordingBlockBytes, result.failure);
        if (block.size() < kRecordingBlockBytes)
            break;
        result.blocks.push_back(std::move(block));
    }
    return result;
}

SimulationSamples readSimulationSamples(const QString &path)
{
    SimulationSamples result;
    QFile file(path);
    result.failure = openForReading(file);
    if (result.failure)
        return result;
    const QByteArray bytes = readUpTo(file, kSimulationBytes, result.failure);
    if (result.failure)
        return result;
    if (bytes.size() < kSimulationBytes) {
        result.failure = failureOf(FailureNumber::kPastEndOfFile);
        return result;
    }
    result.samples.resize(kSimulationSamples);
    for (int k = 0; k < kSimulationSamples; ++k)
        result.samples[k] = bytes[kSimulationHeaderBytes + 2 * k + 1];
    return result;
}

} // namespace tracory
