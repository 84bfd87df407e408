// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDevice>
#include <QPointer>

#include <vector>

namespace tracory {

// The files the program holds open between events. An error report closes
// all of them so that the failing procedure resumes with a clean slate, but
// never the recording file of a running capture: the capture goes on
// recording after a failure reported from another window.
class OpenFiles
{
public:
    void track(QFileDevice *file);
    void untrack(QFileDevice *file);

    // The file that captures are recorded to, while a capture runs; null otherwise.
    void setRunningRecording(QFileDevice *file) { m_runningRecording = file; }

    void closeAllButRunningRecording();

    // The tracked files that are open now.
    std::vector<QFileDevice *> openFiles() const;

private:
    std::vector<QPointer<QFileDevice>> m_files;
    QPointer<QFileDevice> m_runningRecording;
};

} // namespace tracory
