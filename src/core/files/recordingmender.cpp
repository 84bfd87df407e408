// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/recordingmender.h"

#include "core/files/capturefile.h"

#include <QDirIterator>
#include <QElapsedTimer>

namespace tracory {

namespace {

// How long one turn may mend before the event loop has its turn again, and
// how long the first turn waits: by then the window that start-up made is on
// the screen, and its first painting has not waited on a turn.
constexpr qint64 kTurnNanoseconds = 2'000'000;
constexpr int kFirstTurnMilliseconds = 250;

} // namespace

RecordingMender::RecordingMender(QObject *parent) : QObject(parent)
{
    connect(&m_turn, &QTimer::timeout, this, &RecordingMender::mendSome);
}

RecordingMender::~RecordingMender() = default;

void RecordingMender::start(const QString &folder)
{
    m_mended.clear();
    m_entries = std::make_unique<QDirIterator>(folder, QDir::Files);
    m_turn.start(kFirstTurnMilliseconds);
}

void RecordingMender::mendSome()
{
    m_turn.setInterval(0);
    QElapsedTimer turn;
    turn.start();
    while (m_entries->hasNext()) {
        m_entries->next();
        if (mendTornRecording(m_entries->fileInfo()))
            m_mended.append(m_entries->fileName());
        if (turn.nsecsElapsed() >= kTurnNanoseconds)
            return;
    }
    m_turn.stop();
    m_entries.reset();
    m_mended.sort();
    Q_EMIT finished(m_mended);
}

} // namespace tracory
