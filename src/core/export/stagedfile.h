// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <optional>

namespace tracory {

// What an output's path leads to. A symbolic link is followed to the file it
// names, which is what an export writes and replaces: the link stays.
struct OutputTarget
{
    QString path;        // the file written: the output itself, or where its links lead
    bool link = false;   // the output is a symbolic link
    bool exists = false; // something is at `path`
    struct stat info {}; // what is there (not following links), when it exists
    int error = 0;       // errno when the path could not be looked at, 0 otherwise
};

OutputTarget resolveOutput(const QString &output);

// An output's temporaries are named for what they are, in the folder of the
// file they become: ".NAME.tracory-export-PID-XXXXXX" for NAME, PID the
// exporting process, XXXXXX six letters or digits. While it is written the
// exporting process holds a lock on it.
inline constexpr char kTemporaryMark[] = ".tracory-export-";

// How a finished temporary goes into place.
enum class Placing {
    Replace,      // over whatever regular file is there
    KeepExisting, // only where nothing is: a file that appeared meanwhile is kept
};

// The outcome of putting a temporary into place.
struct PlaceOutcome
{
    enum class Result { Placed, Appeared, NotRegular, Failed };
    Result result = Result::Placed;
    Failure failure; // for Failed

    bool placed() const { return result == Result::Placed; }
};

// One output being written: a temporary next to its target, made and locked
// by create(), written through descriptor(), closed by finish() and put in
// place by place(). Until it is placed it is removed again when the object
// goes, so that a failure or a stop leaves nothing behind.
class StagedFile
{
public:
    // A file it replaces passes its permissions (`mode`) on; a new one gets
    // those of any new file (the umask applies).
    explicit StagedFile(QString target, std::optional<mode_t> mode = std::nullopt);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // Makes the temporary.
    MaybeFailure create();
    int descriptor() const { return m_fd; }
    const QString &target() const { return m_target; }
    const QString &temporaryPath() const { return m_temporary; }

    // Brings the bytes to the disk and closes the temporary.
    MaybeFailure finish();
    PlaceOutcome place(Placing how);
    // Removes the temporary; the target stays as it was.
    void discard();

private:
    QString m_target;
    std::optional<mode_t> m_mode;
    QString m_temporary;
    int m_fd = -1;
    bool m_placed = false;
};

// The ways of a rename that replaces nothing: renameat2 with
// RENAME_NOREPLACE, and where a file system refuses that, link() and
// unlink(). LinkOnly takes the second way at once, as on such a file system.
enum class NoReplaceMethod { RenameOrLink, LinkOnly };

// Puts the file `from` at `to` unless something is at `to` already: 0 when
// done, EEXIST when something was there (`from` stays), another errno when
// neither way works here.
int renameWithoutReplacing(const QByteArray &from, const QByteArray &to,
                           NoReplaceMethod method = NoReplaceMethod::RenameOrLink);

// Removes the temporaries of the targets that an export which was killed
// left behind: only names of the form above, for these targets, regular
// files, whose process is gone and whose lock nobody holds. Returns them.
QStringList removeStaleTemporaries(const QStringList &targets);

// Writes every byte, going on after a signal unless *stop is set: 0, or
// the errno of the failure (EINTR when stopped).
int writeWhole(int fd, const char *data, std::size_t size, const std::atomic<bool> *stop);

} // namespace tracory
