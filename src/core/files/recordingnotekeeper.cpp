// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/recordingnotekeeper.h"

#include "core/model/tracorymodel.h"
#include "core/unit/gridtiming.h"
#include "core/units/frontendscale.h"
#include "core/units/sampletiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tracory {

FrontEndSent frontEndOf(const TracoryModel &model)
{
    FrontEndSent sent;
    sent.gainCalibration = model.state().GainValue;
    for (int c = 0; c < 2; ++c) {
        NoteChannel &channel = sent.channels[std::size_t(c)];
        channel.dcCoupled = model.AC(c);
        channel.attenuated = model.ATN(c);
        channel.gainStep = model.gainStep(c).value_or(-1); // the note keeps -1 for none
        channel.biasRange = model.biasRange(c).value_or(-1);
        channel.gainPot = model.ChanGain(c);
        channel.biasPot = model.ChanBias(c);
        channel.biasCalibration = {model.BiasValue(0, c + 1), model.BiasValue(1, c + 1)};
        const ChannelScale scale =
            channelScale({channel.dcCoupled, channel.attenuated, channel.gainPot, channel.biasPot});
        channel.voltsPerCount = scale.voltsPerCount;
        channel.zeroCount = scale.zeroCount;
    }
    return sent;
}

void RecordingNoteKeeper::setProgram(const QString &program, const QString &version)
{
    m_program = program;
    m_version = version;
}

void RecordingNoteKeeper::begin(const QString &path, qint64 recordsInFile, const TracoryModel &model,
                                const QDateTime &now)
{
    m_path = path;
    // Told once a recording: a new one may fail on its own.
    m_problem.clear();
    m_problemTold = false;
    const bool digital = model.Mode() == DisplayPathKind::Digital;
    // Added to: what the note says of the records there stays, when it is theirs.
    if (recordsInFile > 0) {
        NoteReading earlier = readNoteOf(path, digital, recordsInFile);
        if (earlier.note) {
            m_note = std::move(earlier.note);
            m_note->records.reset();
            return;
        }
    }
    RecordingNote note;
    note.recording = QFileInfo(path).fileName();
    note.program = m_program.isEmpty() ? QCoreApplication::applicationName() : m_program;
    note.version = m_version.isEmpty() ? QStringLiteral(TRACORY_VERSION) : m_version;
    note.started = now;
    note.zone = now.timeZoneAbbreviation();
    note.speedBaud = int(model.Baudrate());
    note.mode = pathNumber(model.Mode());
    m_note = std::move(note);
}

void RecordingNoteKeeper::beforeRecord(qint64 record, const FrontEndSent &sent, int gridOption, const QDateTime &now)
{
    if (!m_note)
        return;
    NoteEntry entry;
    entry.fromRecord = record;
    entry.at = now;
    // The grid the user looks at while the samples come: where none is
    // chosen (tracory-capture), the one start-up selects.
    entry.gridOption = gridOption >= 0 && gridOption < kGridTimingOptions ? gridOption : kStartupGridOption;
    entry.rateGiven = m_givenRate > 0;
    entry.rateHz = entry.rateGiven ? m_givenRate : sampleRateHzRounded(entry.gridOption);
    entry.gainCalibration = sent.gainCalibration;
    entry.channels = sent.channels;
    std::vector<NoteEntry> &entries = m_note->entries;
    if (!entries.empty() && entries.back().sameMaking(entry))
        return;
    // A record that was never written (its append failed) took an entry
    // that the next one takes over.
    if (!entries.empty() && entries.back().fromRecord >= record)
        entries.pop_back();
    entries.push_back(entry);
    write();
}

void RecordingNoteKeeper::end(qint64 records)
{
    if (!m_note)
        return;
    // A note whose entries all begin past the end tells of no record.
    while (!m_note->entries.empty() && m_note->entries.back().fromRecord > records)
        m_note->entries.pop_back();
    if (!m_note->entries.empty()) {
        m_note->records = records;
        write();
    }
    m_note.reset();
}

QString RecordingNoteKeeper::takeProblem()
{
    if (m_problem.isEmpty() || m_problemTold)
        return {};
    m_problemTold = true;
    return m_problem;
}

void RecordingNoteKeeper::write()
{
    if (const MaybeFailure failure = writeNote(m_path, *m_note); failure && m_problem.isEmpty()) {
        m_problem = QStringLiteral("the note %1 beside the recording cannot be written: %2; the recording goes on "
                                   "without it")
                        .arg(QDir::toNativeSeparators(notePathOf(m_path)), failure->description);
    }
}

} // namespace tracory
