// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

#include <QObject>
#include <QString>

#include <array>

class QShortcut;

namespace tracory {

class TracoryModel;
struct MainControls;

// Every record of a recording loaded through the browser, one at a time:
// Page Down and Page Up show the next and the previous record, Home and End
// the first and the last. A record goes into the channel buffers as the
// loader puts a file that holds it alone, and is drawn as the browser's EXIT
// draws a load, in the display path in force. The loaded-file caption then
// names the record and the count, "File = S010107120000B.TRX (3 of 120)".
//
// Until one of the keys is used nothing differs from a plain load: the
// caption, the buffers and the picture are the loader's. A file of one
// record, a simulation file, a torn last record (never offered) and a record
// the file no longer holds give nothing to step to. A capture that comes in,
// or another load, ends the stepping; the caption then names the file alone
// again, as the load did.
class RecordStepping : public QObject
{
    Q_OBJECT
public:
    RecordStepping(TracoryModel &model, MainControls &controls);

    // What the keys do; each does nothing while there is nothing to step
    // through or a capture runs.
    void next();
    void previous();
    void first();
    void last();

    // A recording of more than one whole record is being stepped through.
    bool stepping() const { return m_records > 1; }
    qint64 recordCount() const { return m_records; }
    // The record in the buffers, from 0.
    qint64 shownRecord() const { return m_shown; }

Q_SIGNALS:
    // A record could not be read; the stepping has ended.
    void failed(const Failure &failure);
    // A record was put into the buffers and drawn.
    void recordShown(qint64 index);

private:
    void fileLoaded(const QString &path, const QString &name, bool whole);
    void end();
    void show(qint64 index);
    void enableKeys();
    QString numberedCaption() const;

    TracoryModel &m_model;
    MainControls &m_ui;
    std::array<QShortcut *, 4> m_keys{};
    QString m_path;
    QString m_name;
    qint64 m_records = 0;
    qint64 m_shown = 0;
    bool m_numbered = false; // the caption carries the record's number
};

} // namespace tracory
