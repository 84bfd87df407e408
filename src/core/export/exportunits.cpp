// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/exportunits.h"

#include "core/drawing/pictureaxes.h"
#include "core/files/recordingnote.h"
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "core/unit/gridtiming.h"
#include "core/units/sampletiming.h"

#include <QDir>
#include <QFileInfo>

namespace tracory {

namespace {

// One channel's front end with what it takes its pots from when an option
// names a gain step or a bias range.
struct ChannelMaking
{
    // The scale is worked out from this setup unless recorded stands; the step and range below
    // only go into the words, so a scale can be had while both are -1.
    ChannelSetup setup;
    int gainStep = -1;  // as chosen; -1 not known
    int biasRange = -1;
    // Gain pot for each step, indexed by the step itself: choosing step 3 makes gainCalibration[3]
    // the channel's gain pot. biasCalibration works the same way with the bias range.
    std::array<int, 7> gainCalibration{};
    std::array<int, 2> biasCalibration{};
    std::optional<ChannelScale> recorded; // the note's own scale, used while no option changes the channel
};

// The scale and its description are made together from one setup, so that a picture's heading
// tells the front end its volts come from.
struct ChannelOutcome
{
    ChannelScale scale;
    QString words;
};

// Lays the options for channel c (0 or 1) over a copy of its making, each on its own, so that
// choosing the coupling alone leaves gain, bias and attenuator as they were. Steps must lie in 0
// to 6 and ranges in 0 to 1 before they get here: they index the calibration tables unchecked.
ChannelOutcome scaleOf(const ChannelMaking &making, const FrontEndChoices &choices, int c)
{
    const auto i = std::size_t(c);
    ChannelSetup setup = making.setup;
    int gainStep = making.gainStep;
    int biasRange = making.biasRange;
    if (choices.dcCoupled[i])
        setup.dcCoupled = *choices.dcCoupled[i];
    if (choices.attenuated[i])
        setup.attenuated = *choices.attenuated[i];
    // The step alone would change only the words: the scale follows the pot, so both are set, the
    // pot from the calibration that came with this channel.
    if (choices.gainStep[i]) {
        gainStep = *choices.gainStep[i];
        setup.gainPot = making.gainCalibration[std::size_t(gainStep)];
    }
    if (choices.biasRange[i]) {
        biasRange = *choices.biasRange[i];
        setup.biasPot = making.biasCalibration[std::size_t(biasRange)];
    }
    // What counts is that an option is given, not that it differs: an option repeating the note's
    // own value still drops the recorded scale and has it computed from the setup.
    const bool changed = choices.dcCoupled[i] || choices.attenuated[i] || choices.gainStep[i] || choices.biasRange[i];
    const ChannelScale scale = making.recorded && !changed ? *making.recorded : channelScale(setup);
    return {scale, frontEndWords(setup, gainStep, biasRange, scale)};
}

// Settings hold pots but no step or range, so those stay -1 until an option names them; recorded
// stays empty too, and the scale is then computed in every case.
std::array<ChannelMaking, 2> makingOf(const SettingsRecord &settings)
{
    std::array<ChannelMaking, 2> making;
    for (std::size_t c = 0; c < 2; ++c) {
        // Only a 1 counts as set: in AC it means DC coupled, in ATN attenuated; any other value
        // clears the flag.
        making[c].setup = {settings.AC[c] == 1, settings.ATN[c] == 1, settings.ChanGain[c], settings.ChanBias[c]};
        making[c].gainCalibration = settings.GainValue;
        // The row is the bias range and the column the channel plus one: channel 0 reads column 1,
        // channel 1 column 2. The gain table above is shared by both channels.
        making[c].biasCalibration = {settings.BiasValue[0][c + 1], settings.BiasValue[1][c + 1]};
    }
    return making;
}

// A note entry knows more than the settings do: the step, the range and the scale itself. Its gain
// calibration belongs to the entry, its bias calibration to each channel.
std::array<ChannelMaking, 2> makingOf(const NoteEntry &entry)
{
    std::array<ChannelMaking, 2> making;
    for (std::size_t c = 0; c < 2; ++c) {
        const NoteChannel &channel = entry.channels[c];
        making[c].setup = {channel.dcCoupled, channel.attenuated, channel.gainPot, channel.biasPot};
        making[c].gainStep = channel.gainStep;
        making[c].biasRange = channel.biasRange;
        making[c].gainCalibration = entry.gainCalibration;
        making[c].biasCalibration = channel.biasCalibration;
        // Carried over as recorded, so that a channel without options keeps the note's volts
        // exactly instead of having them computed again from the pots.
        making[c].recorded = ChannelScale{channel.voltsPerCount, channel.zeroCount};
    }
    return making;
}

// fromRecord counts from 0 here, while the note's entries count from 1; callers convert before the
// call.
ScaleSpan spanOf(qint64 fromRecord, const std::array<ChannelMaking, 2> &making, const FrontEndChoices &choices)
{
    const ChannelOutcome first = scaleOf(making[0], choices, 0);
    const ChannelOutcome second = scaleOf(making[1], choices, 1);
    return {fromRecord, {first.scale, second.scale}, {first.words, second.words}};
}

// The front end where no note tells it: the settings of the folder named,
// else the program's own.
struct Fallback
{
    SettingsRecord settings;
    QString source; // for the message
};

// Only a named folder that is missing or no folder sets units.error, which ends the choice of
// units. A settings file that is absent or unreadable only adds a warning. Each early return
// leaves settings and source both at the program's defaults, so that the text told matches the
// values used.
Fallback fallbackOf(const UnitSources &sources, ExportUnits &units)
{
    Fallback fallback;
    fallback.source = QStringLiteral("the front end the program starts with (x1, 1/1, 0 V mid-scale)");
    if (sources.settingsDir.isEmpty())
        return fallback;
    const QFileInfo folder(sources.settingsDir);
    // isDir is false for a missing path as well as for a plain file; exists then picks the message
    // that fits.
    if (!folder.isDir()) {
        units.error = folder.exists() ? QStringLiteral("the settings folder %1 is no folder").arg(sources.settingsDir)
                                      : QStringLiteral("the settings folder %1 does not exist").arg(sources.settingsDir);
        return fallback;
    }
    const QString path = QDir(sources.settingsDir).filePath(kSettingsFileName);
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path)) {
        units.warnings << QStringLiteral("%1 has no %2: the program's default front end is used")
                              .arg(QDir::toNativeSeparators(sources.settingsDir), kSettingsFileName);
        return fallback;
    }
    const TextLines file = readTextLines(path, kSettingsLineCount);
    if (file.failure) {
        units.warnings << QStringLiteral("%1 cannot be read (%2): the program's default front end is used")
                              .arg(shown, file.failure->description);
        return fallback;
    }
    // Parsing starts from a default record, which is what stands wherever a line is rejected. The
    // warning lists the number of every rejected line but gives the reason of the first only.
    const SettingsParse parse = parseSettings(file.lines, SettingsRecord{});
    if (!parse.rejected.isEmpty()) {
        QList<int> lines;
        for (const RejectedLine &rejected : parse.rejected)
            lines << rejected.line;
        units.warnings << QStringLiteral("%1: %2 not accepted (%3); the defaults stand for them")
                              .arg(shown, describeLines(lines), parse.rejected.constFirst().failure.description);
    }
    // Settings and source change together, and a file with some lines rejected still counts as the
    // source.
    fallback.settings = parse.record;
    fallback.source = QStringLiteral("the front end of %1").arg(shown);
    return fallback;
}

// Begins with its own comma and is empty without options, so that callers can append it straight
// to a source's description.
QString overOptions(const FrontEndChoices &choices)
{
    return choices.any() ? QStringLiteral(", with %1 over it").arg(choices.describe()) : QString();
}

// The rate: --rate, else that of the note's entry for the first record
// exported, else the grid timing start-up selects.
void chooseRate(const UnitSources &sources, const RecordingNote *note, qint64 first, qint64 count, ExportUnits &units)
{
    // entryFor takes record numbers from 1, while first counts from 0. The result is null without
    // a note, or where the note has no entry for that record.
    const NoteEntry *entry = note ? note->entryFor(first + 1) : nullptr;
    if (sources.rateHz > 0) {
        units.rateHz = sources.rateHz;
        units.told << QStringLiteral("rate %1 Hz from --rate").arg(units.rateHz);
    } else if (entry) {
        units.rateHz = entry->rateHz;
        units.told << QStringLiteral("rate %1 Hz from the recording's note (%2)")
                          .arg(units.rateHz)
                          .arg(entry->rateGiven ? QStringLiteral("given to the capture")
                                                : QStringLiteral("grid timing %1").arg(gridOptionName(entry->gridOption)));
    } else {
        units.rateHz = sampleRateHzRounded(kStartupGridOption);
        units.told << QStringLiteral("rate %1 Hz, that of the grid timing start-up selects (%2)%3")
                          .arg(units.rateHz)
                          .arg(gridOptionName(kStartupGridOption))
                          .arg(note ? QStringLiteral(": the note tells no rate for record %1").arg(first + 1)
                                    : QStringLiteral(": no note tells it"));
    }
    // A rate from the command line holds for every record, so a change within the note no longer
    // matters.
    if (!note || sources.rateHz > 0)
        return;
    // One rate holds for the whole export: the formats keep one.
    for (const NoteEntry &later : note->entries) {
        // With first 4 and count 3, records 5 to 7 are exported: an entry from 6 or 7 can change
        // the rate midway, one from 5 is where the export begins, and one from 8 lies beyond it.
        if (later.fromRecord > first + 1 && later.fromRecord <= first + count && later.rateHz != units.rateHz) {
            units.warnings << QStringLiteral("the recording's note gives %1 Hz from record %2 on; the export keeps %3 Hz "
                                             "throughout (export that part alone with --record for its own rate)")
                                  .arg(later.rateHz)
                                  .arg(later.fromRecord)
                                  .arg(units.rateHz);
            // One warning is enough: the first differing entry is told, later ones are not.
            return;
        }
    }
}

// Builds the spans for the whole file, not just the records exported, in record order: the
// fallback first where the note starts late, then the note's entries. scalesFor relies on that
// order.
void chooseScales(const UnitSources &sources, const RecordingNote *note, const Fallback &fallback, ExportUnits &units)
{
    const FrontEndChoices &choices = sources.frontEnd;
    // The note must have at least one entry, as front is taken without a check.
    const qint64 firstEntry = note ? note->entries.front().fromRecord : 0;
    // Records before the note's first entry would have no scale. If it begins at record 4, the
    // fallback span starts at 0 and holds for records 1 to 3, and the note's span starts at 3.
    if (!note || firstEntry > 1) {
        units.scales.push_back(spanOf(0, makingOf(fallback.settings), choices));
        units.told << (note ? QStringLiteral("volts of records 1 to %1 from %2%3, as the note begins at record %4")
                                  .arg(firstEntry - 1)
                                  .arg(fallback.source, overOptions(choices))
                                  .arg(firstEntry)
                            : QStringLiteral("volts from %1%2").arg(fallback.source, overOptions(choices)));
    }
    if (!note)
        return;
    for (const NoteEntry &entry : note->entries) {
        ScaleSpan span = spanOf(entry.fromRecord - 1, makingOf(entry), choices);
        // A span that changes nothing (the grid alone changed) is no span.
        if (units.scales.empty() || units.scales.back().channels != span.channels
            || units.scales.back().frontEnd != span.frontEnd)
            units.scales.push_back(span);
    }
    // Keeps the rule that the first span starts at record 0, even for an entry numbered below 1.
    units.scales.front().fromRecord = 0;
    units.told << QStringLiteral("volts from the recording's note%1%2")
                      .arg(note->entries.size() > 1
                               ? QStringLiteral(" (%1 entries, from records %2)")
                                     .arg(note->entries.size())
                                     .arg([note] {
                                         QStringList records;
                                         for (const NoteEntry &entry : note->entries)
                                             records << QString::number(entry.fromRecord);
                                         return records.join(QStringLiteral(", "));
                                     }())
                               : QString(),
                           overOptions(choices));
}

} // namespace

ChannelScale defaultChannelScale()
{
    return channelScale(ChannelSetup{});
}

// The reference points into scales or to the static default, so it must not be used after the
// vector is changed or destroyed.
const std::array<ChannelScale, 2> &scalesFor(const std::vector<ScaleSpan> &scales, qint64 record)
{
    // Stands for an empty list, such as that of a digital recording, and for a record before the
    // first span.
    static const std::array<ChannelScale, 2> kDefault{defaultChannelScale(), defaultChannelScale()};
    const std::array<ChannelScale, 2> *found = &kDefault;
    for (const ScaleSpan &span : scales) {
        // Spans are in record order, so the search can end here. With spans from 0 and 3, record 2
        // gets the first and record 3 the second.
        if (span.fromRecord > record)
            break;
        found = &span.channels;
    }
    return *found;
}

// The folder is checked before anything is chosen, even when a note covers every record; on an
// error the rate is still 0 and the scales are empty, so callers must look at error first.
ExportUnits chooseExportUnits(const QString &input, RecordKind kind, qint64 wholeRecords, qint64 first, qint64 count,
                              const UnitSources &sources)
{
    ExportUnits units;
    // A simulation file is made elsewhere and has no note of the program's.
    NoteReading reading;
    if (sources.readNote && kind != RecordKind::Spectrum)
        reading = readNoteOf(input, kind == RecordKind::Digital, wholeRecords);
    if (!reading.ignored.isEmpty())
        units.warnings << reading.ignored;
    // Points into reading, which lives until the function returns; nothing in units keeps the
    // pointer.
    const RecordingNote *note = reading.note ? &*reading.note : nullptr;
    const Fallback fallback = fallbackOf(sources, units);
    if (!units.error.isEmpty())
        return units;
    chooseRate(sources, note, first, count, units);
    // Digital records have lines, not volts: their scales stay empty, though their rate may still
    // come from the note.
    if (kind != RecordKind::Digital)
        chooseScales(sources, note, fallback, units);
    return units;
}

} // namespace tracory
