// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/stagedfile.h"

#include "core/export/systempath.h"
#include "core/files/windowsapi.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>
#else
#include <dirent.h>
#include <signal.h>
#include <sys/file.h>
#endif

namespace tracory {

namespace {

// A chain of links longer than this is a loop in practice, as the system
// itself counts (40 on Linux).
constexpr int kMostLinks = 40;
// The longest file name most file systems take, in bytes.
constexpr qsizetype kMostNameBytes = 255;
// Room in a name for the mark, a process id and the six characters after it.
constexpr qsizetype kTemporaryTailBytes = 40;

// The name in the folder; "." stands for the current folder, and names no folder.
QString inFolder(const QString &folder, const QString &name)
{
    if (folder == QLatin1String("."))
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString siblingOf(const QString &path, const QString &name)
{
    return inFolder(folderOf(path), name);
}

// ".NAME.tracory-export-", NAME cut short where the whole would not fit in a
// file name: the same for the writer and for the one who clears up.
QByteArray temporaryStem(const QString &target)
{
    const QByteArray name = encodeSystemPath(nameOf(target));
    return '.' + name.left(kMostNameBytes - kTemporaryTailBytes) + kTemporaryMark;
}

QString randomTail()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tail;
    for (int i = 0; i < 6; ++i)
        tail.append(QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]));
    return tail;
}

bool isLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The process id in a temporary's name after its stem ("PID-XXXXXX"), or 0
// when the rest is not of that form.
pid_t processOfTail(const QByteArray &tail)
{
    const qsizetype dash = tail.indexOf('-');
    if (dash <= 0 || dash > 10 || tail.size() != dash + 7)
        return 0;
    for (qsizetype i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        const bool fits = i < dash ? (c >= '0' && c <= '9') : i == dash ? c == '-' : isLetterOrDigit(c);
        if (!fits)
            return 0;
    }
    bool ok = false;
    const qint64 pid = tail.left(dash).toLongLong(&ok);
    return ok && pid > 0 && pid <= INT_MAX ? pid_t(pid) : 0;
}

// The process that wrote the temporary of the name, when it is a temporary
// of one of the stems; 0 for any other name.
pid_t writerOfTemporary(const QByteArray &name, const QSet<QByteArray> &stems)
{
    const qsizetype mark = name.lastIndexOf(kTemporaryMark);
    if (!name.startsWith('.') || mark < 0)
        return 0;
    const qsizetype tailAt = mark + qsizetype(sizeof kTemporaryMark) - 1;
    return stems.contains(name.left(tailAt)) ? processOfTail(name.mid(tailAt)) : 0;
}

#ifdef Q_OS_WIN
bool processRuns(pid_t pid)
{
    if (pid == pid_t(::GetCurrentProcessId()))
        return true;
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED; // another user's
    DWORD code = 0;
    const bool runs = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return runs;
}

// A writer keeps its temporary open, which shares it with no one who would
// delete it: an open that asks for the file alone is refused while it does.
bool lockHeld(const QString &path)
{
    const HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                      GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return true; // what cannot be looked at is left alone
    ::CloseHandle(file);
    return false;
}

void clearFolder(const QString &folder, const QSet<QByteArray> &stems, QStringList &removed)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : names) {
        const pid_t pid = writerOfTemporary(encodeSystemPath(entry), stems);
        const QString path = inFolder(folder, entry);
        if (pid == 0 || !QFileInfo(path).isFile() || processRuns(pid) || lockHeld(path))
            continue;
        if (QFile::remove(path))
            removed.append(path);
    }
}
#else
bool processRuns(pid_t pid)
{
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// Whether someone holds the lock of the file at `name` in the folder. A file
// system that has no locks says nobody does.
bool lockHeld(int folder, const char *name)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true; // what cannot be looked at is left alone
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Removes what in the folder is a stale temporary of one of the stems.
void clearFolder(const QString &folder, const QSet<QByteArray> &stems, QStringList &removed)
{
    DIR *dir = ::opendir(encodeSystemPath(folder).constData());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const pid_t pid = writerOfTemporary(name, stems);
        struct stat info;
        if (pid == 0 || ::fstatat(fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (processRuns(pid) || lockHeld(fd, name.constData()))
            continue;
        if (::unlinkat(fd, name.constData(), 0) == 0)
            removed.append(inFolder(folder, decodeSystemPath(name)));
    }
    ::closedir(dir);
}
#endif

#ifdef Q_OS_WIN
// Binary, or CR LF would stand for each LF written; not inherited by the
// programs the export starts.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_NOINHERIT;

// The errno of a Windows error, as far as the failures tell them apart.
int windowsErrno(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_WRITE_PROTECT: return EROFS;
    default: return EIO;
    }
}

int syncData(int fd)
{
    return ::_commit(fd);
}

int renameReplacing(const QByteArray &from, const QByteArray &to)
{
    // Written through, so that the new name is on the disk when this returns.
    if (::MoveFileExW(widePath(decodeSystemPath(from)).c_str(), widePath(decodeSystemPath(to)).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return windowsErrno(::GetLastError());
}
#else
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;

int syncData(int fd)
{
    return ::fdatasync(fd);
}

int renameReplacing(const QByteArray &from, const QByteArray &to)
{
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}
#endif

Failure placingFailure(int error, const QString &target)
{
    if (error == EPERM || error == EOPNOTSUPP || error == EMLINK) {
        return {FailureNumber::kPathFileAccess,
                QStringLiteral("the file system can put a file in place only by replacing what is there "
                               "(forcing the export does that)")};
    }
    return systemFailure(error, target);
}

} // namespace

OutputTarget resolveOutput(const QString &output)
{
    OutputTarget target;
    target.path = output;
    for (int hops = 0;; ++hops) {
        struct stat info;
        if (!lstatPath(target.path, info)) {
            if (errno != ENOENT)
                target.error = errno;
            return target;
        }
#ifdef Q_OS_WIN
        // Windows follows its links itself.
        target.exists = true;
        target.info = info;
        return target;
#else
        if (!S_ISLNK(info.st_mode)) {
            target.exists = true;
            target.info = info;
            return target;
        }
        target.link = true;
        if (hops == kMostLinks) {
            target.error = ELOOP;
            return target;
        }
        QByteArray bytes(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(encodeSystemPath(target.path).constData(), bytes.data(), std::size_t(bytes.size()));
        if (n < 0) {
            target.error = errno;
            return target;
        }
        bytes.truncate(n);
        const QString next = decodeSystemPath(bytes);
        target.path = next.startsWith(QLatin1Char('/')) ? next : siblingOf(target.path, next);
#endif
    }
}

StagedFile::StagedFile(QString target, std::optional<mode_t> mode) : m_target(std::move(target)), m_mode(mode) {}

StagedFile::~StagedFile()
{
    discard();
}

MaybeFailure StagedFile::create()
{
    const QString stem = siblingOf(m_target, decodeSystemPath(temporaryStem(m_target)));
    const QString prefix = stem + QString::number(::getpid()) + QLatin1Char('-');
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QString candidate = prefix + randomTail();
        m_fd = openPath(candidate, kCreateFlags, 0666);
        if (m_fd >= 0)
            m_temporary = candidate;
        else if (errno != EEXIST)
            return systemFailure(errno, m_target);
    }
    if (m_fd < 0)
        return systemFailure(EEXIST, m_target);
#ifndef Q_OS_WIN
    // The lock says that the temporary is in use, to whoever would clear it
    // away; a file system without locks still has the process id to go by.
    // (On Windows the open file itself says so: see lockHeld.)
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    if (m_mode)
        ::fchmod(m_fd, *m_mode & 07777);
#endif
    return std::nullopt;
}

MaybeFailure StagedFile::finish()
{
    if (m_fd < 0)
        return std::nullopt;
    int error = 0;
    // A file system that cannot sync (a pipe-like one, a read-only one) has
    // nothing more to bring to the disk.
    if (syncData(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    // Some file systems (NFS) tell a full disk only when the file is closed.
    if (::close(m_fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    m_fd = -1;
    if (error != 0)
        return systemFailure(error, m_target);
    return std::nullopt;
}

PlaceOutcome StagedFile::place(Placing how)
{
    if (auto failure = finish())
        return {PlaceOutcome::Result::Failed, *failure};
    const QByteArray from = encodeSystemPath(m_temporary);
    const QByteArray to = encodeSystemPath(m_target);
    if (how == Placing::Replace) {
        // Checked when the export began; a device or pipe put there since is
        // no more replaced than one that was there from the start.
        struct stat info;
        if (lstatPath(m_target, info) && !S_ISREG(info.st_mode))
            return {PlaceOutcome::Result::NotRegular, {}};
        if (const int error = renameReplacing(from, to))
            return {PlaceOutcome::Result::Failed, systemFailure(error, m_target)};
    } else {
        const int error = renameWithoutReplacing(from, to);
        if (error == EEXIST)
            return {PlaceOutcome::Result::Appeared, {}};
        if (error != 0)
            return {PlaceOutcome::Result::Failed, placingFailure(error, m_target)};
    }
    m_placed = true;
    return {};
}

void StagedFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty() && !m_placed)
        unlinkPath(m_temporary);
    m_temporary.clear();
}

int renameWithoutReplacing(const QByteArray &from, const QByteArray &to, NoReplaceMethod method)
{
#ifdef Q_OS_WIN
    // A move that is not told to replace never does.
    Q_UNUSED(method);
    if (::MoveFileExW(widePath(decodeSystemPath(from)).c_str(), widePath(decodeSystemPath(to)).c_str(),
                      MOVEFILE_WRITE_THROUGH))
        return 0;
    const DWORD error = ::GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? EEXIST : windowsErrno(error);
#else
    if (method == NoReplaceMethod::RenameOrLink) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return 0;
        // Refused by this kernel or file system, not by what is at `to`.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
    }
    // link() never replaces: the file is in place under both names, and the
    // temporary one goes.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
#endif
}

QStringList removeStaleTemporaries(const QStringList &targets)
{
    QHash<QString, QSet<QByteArray>> stemsByFolder;
    for (const QString &target : targets)
        stemsByFolder[folderOf(target)].insert(temporaryStem(target));
    QStringList removed;
    for (auto it = stemsByFolder.cbegin(); it != stemsByFolder.cend(); ++it)
        clearFolder(it.key(), it.value(), removed);
    return removed;
}

int writeWhole(int fd, const char *data, std::size_t size, const std::atomic<bool> *stop)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR && !(stop && stop->load()))
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC; // a write that takes nothing and says nothing: a full disk in practice
        data += n;
        size -= std::size_t(n);
    }
    return 0;
}

} // namespace tracory
