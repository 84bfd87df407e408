// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/openfiles.h"

#include <algorithm>

namespace tracory {

void OpenFiles::track(QFileDevice *file)
{
    // A null pointer or a file already listed is ignored, so tracking twice needs only one
    // untrack.
    if (file && std::find(m_files.begin(), m_files.end(), file) == m_files.end())
        m_files.emplace_back(file);
}

void OpenFiles::untrack(QFileDevice *file)
{
    // Also drops the entries of files destroyed since, whose QPointer has become null.
    std::erase_if(m_files, [file](const QPointer<QFileDevice> &f) { return f.isNull() || f == file; });
}

void OpenFiles::closeAllButRunningRecording()
{
    for (const QPointer<QFileDevice> &file : m_files) {
        if (file && file != m_runningRecording && file->isOpen())
            file->close();
    }
    // Closed files leave the list and must be tracked again after a reopen; the running recording
    // stays only if it was tracked.
    std::erase_if(m_files, [this](const QPointer<QFileDevice> &f) { return f.isNull() || f != m_runningRecording; });
}

std::vector<QFileDevice *> OpenFiles::openFiles() const
{
    std::vector<QFileDevice *> open;
    for (const QPointer<QFileDevice> &file : m_files) {
        if (file && file->isOpen())
            open.push_back(file.data());
    }
    return open;
}

} // namespace tracory
