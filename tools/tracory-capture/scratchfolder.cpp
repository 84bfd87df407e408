// SPDX-License-Identifier: GPL-3.0-or-later
#include "scratchfolder.h"

#include "core/files/recordingnote.h"
#include "core/files/capturefile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace tracory {

namespace {

const QString kLockName = QStringLiteral("run.lock");

// A folder without its lock file may be one whose run is making it this
// moment (the lock follows the folder): it counts as left only once it is
// older than this.
constexpr qint64 kUnlockedFolderAgeSeconds = 60;

QString lockPath(const QString &folder)
{
    return QDir(folder).filePath(kLockName);
}

// A lock that no live process holds, taken; nothing when a live run holds it
// (or it cannot be told).
std::unique_ptr<QLockFile> takeLeftLock(const QString &folder)
{
    const QString path = lockPath(folder);
    if (!QFileInfo::exists(path)
        && QFileInfo(folder).lastModified().secsTo(QDateTime::currentDateTime()) < kUnlockedFolderAgeSeconds)
        return nullptr;
    auto lock = std::make_unique<QLockFile>(path);
    // Held for as long as a run lasts: only a holder that is gone makes it stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

// The name in folder to move a left recording to: its own, unless that is
// taken.
QString freeNameFor(const QDir &folder, const QString &name)
{
    return folder.exists(name) ? QString() : folder.filePath(name);
}

QString takeOverRecording(const QDir &target, const QFileInfo &recording)
{
    mendTornRecording(recording);
    const qint64 records = QFileInfo(recording.filePath()).size() / kRecordBytes;
    const QString told = QStringLiteral("a run that did not end left %1 whole %2 in %3")
                             .arg(records)
                             .arg(records == 1 ? QStringLiteral("record") : QStringLiteral("records"),
                                  QDir::toNativeSeparators(recording.filePath()));
    const QString moved = freeNameFor(target, recording.fileName());
    if (!moved.isEmpty() && QFile::rename(recording.filePath(), moved)) {
        moveNoteAlong(recording.filePath(), moved);
        return told + QStringLiteral("; it is now %1").arg(QDir::toNativeSeparators(moved));
    }
    return told + QStringLiteral("; it stays there (%1 is taken)")
                      .arg(QDir::toNativeSeparators(target.filePath(recording.fileName())));
}

} // namespace

ScratchFolder::ScratchFolder(const QString &folder)
    : m_dir(QDir(folder).filePath(QLatin1String(kScratchPrefix) + QStringLiteral("XXXXXX")))
{
    if (!m_dir.isValid())
        return;
    m_lock = std::make_unique<QLockFile>(lockPath(m_dir.path()));
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);
}

ScratchFolder::~ScratchFolder()
{
    // The lock goes before the folder is removed with it.
    if (m_lock)
        m_lock->unlock();
}

QString ScratchFolder::errorString() const
{
    if (!m_dir.isValid())
        return m_dir.errorString();
    return QStringLiteral("its lock file cannot be made");
}

void ScratchFolder::keep()
{
    m_dir.setAutoRemove(false);
    if (m_lock)
        m_lock->unlock();
}

QStringList takeOverLeftScratch(const QString &folder)
{
    QStringList told;
    const QDir target(folder);
    const QFileInfoList left = target.entryInfoList({QLatin1String(kScratchPrefix) + QLatin1Char('*')},
                                                    QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &scratch : left) {
        const std::unique_ptr<QLockFile> lock = takeLeftLock(scratch.filePath());
        if (!lock)
            continue;
        const QDir inside(scratch.filePath());
        for (const QFileInfo &recording : inside.entryInfoList({QStringLiteral("*.TRX")}, QDir::Files | QDir::Hidden))
            told << takeOverRecording(target, recording);
        lock->unlock();
        // Only an empty folder goes: what else it holds is left as it is.
        target.rmdir(scratch.fileName());
    }
    return told;
}

} // namespace tracory
