// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

class QDirIterator;

namespace tracory {

// Mends the torn recordings of a folder (mendTornRecordings) a little at a
// time from the event loop, so that neither start-up nor the window waits on
// a folder of many recordings. A recording that a capture is writing, in
// this process or another, is held by its writer and left alone.
class RecordingMender : public QObject
{
    Q_OBJECT
public:
    explicit RecordingMender(QObject *parent = nullptr);
    ~RecordingMender() override;

    // Begins with the folder's first entries a moment later, from the event
    // loop; a mending under way is given up.
    void start(const QString &folder);
    bool isDone() const { return !m_entries; }
    // The names of the recordings cut back so far.
    QStringList mended() const { return m_mended; }

Q_SIGNALS:
    // Every recording of the folder has been looked at; the names of those
    // cut back, sorted.
    void finished(const QStringList &mended);

private:
    void mendSome();

    std::unique_ptr<QDirIterator> m_entries;
    QTimer m_turn;
    QStringList m_mended;
};

} // namespace tracory
