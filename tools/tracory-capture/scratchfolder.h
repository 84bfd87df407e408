// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tracory {

// The hidden folder a run records into when the recording is not yet where
// it goes: beside an export's output (the recording goes once it has been
// exported) or beside an output that --force replaces at the first record.
// A lock file inside says that a live run holds it; a run that was killed
// leaves the folder with a lock of a process that is gone, and the next run
// in that folder takes it over (see takeOverLeftScratch).
class ScratchFolder
{
public:
    // Made in folder as .tracory-capture-XXXXXX.
    explicit ScratchFolder(const QString &folder);
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    ~ScratchFolder();

    bool isValid() const { return m_dir.isValid() && m_lock && m_lock->isLocked(); }
    QString errorString() const;
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // What the folder holds stays when this goes, and the lock is given up:
    // its records were put nowhere else, and the next run finds them.
    void keep();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QLockFile> m_lock;
};

// The hidden folders in folder that runs which did not end as they should
// (killed, the machine switched off) left behind, as no live run holds them:
// each recording inside is cut back to its whole records and moved out into
// folder under its own name, and the folder, then empty, goes. Returns what
// to tell the user, one line for each recording found.
QStringList takeOverLeftScratch(const QString &folder);

// The prefix of the scratch folders' names.
inline constexpr char kScratchPrefix[] = ".tracory-capture-";

} // namespace tracory
