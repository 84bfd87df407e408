// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/recordingnote.h"

#include "core/files/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>

#include <cerrno>
#include <cmath>
#include <limits>

namespace tracory {

namespace {

// The first line says what the file is, and which layout of it.
constexpr char kFormatKey[] = "format";
// parseNote compares this value whole, so changing even its number makes each note written before
// unreadable to it.
constexpr char kFormatValue[] = "tracory recording note 1";

// What the reader of an exact file would need to write it again: the
// shortest text that reads back as the same double.
QByteArray number(double value)
{
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// The values 0 and 63 become "0,63". lenientList reads the list back and wants the exact count, so
// the count passed here must match the size of the array it is read into.
QByteArray numbers(const int *values, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += QByteArray::number(values[i]);
    }
    return text;
}

// An invalid time gives an empty value, which readTime turns back into an invalid time.
// Qt::ISODate writes whole seconds, so milliseconds are lost on the way through the file.
QByteArray timeText(const QDateTime &when)
{
    if (!when.isValid())
        return {};
    // With its offset written out, so that the time reads the same anywhere.
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate).toUtf8();
}

// The position in the table is the option number that the note's structs hold. "none" stands in no
// table, so it comes back as -1, the number that nameOf wrote it for.
template <std::size_t N>
int indexOf(const char *const (&names)[N], const QString &name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return int(i);
    }
    return -1;
}

// The order of these four tables carries meaning: a name's index is the stored option number.
// Moving a name changes what the numbers stand for, and the readers below also test for Digital as
// mode 2.
const char *const kGridNames[] = {"50us", "0.1ms", "0.2ms", "0.5ms", "1ms", "2ms"};
const char *const kGainNames[] = {"x10", "x5", "x2", "x1", "/2", "/5", "/10"};
const char *const kBiasNames[] = {"+5V", "+/-5V"};
const char *const kModeNames[] = {"Scope", "Spectrum", "Digital"};

template <std::size_t N>
QString nameOf(const char *const (&names)[N], int index)
{
    // The sign is tested before the cast, since -1 as an unsigned number would be huge and the
    // comparison alone would hide what is meant.
    return index >= 0 && std::size_t(index) < N ? QLatin1String(names[index]) : QStringLiteral("none");
}

// One line: a key, "=", its value.
void put(QByteArray &text, const QByteArray &key, const QByteArray &value)
{
    // Nothing is escaped. parseNote cuts at the first '=', so a value such as "a=b.TRX" comes back
    // whole.
    text += key + '=' + value + kLineEnd;
}

// Channels count from 0 in the code and from 1 in the file, so c = 0 writes keys that begin with
// "ch1.". readChannel builds the same keys, and the two must change together.
void putChannel(QByteArray &text, int c, const NoteChannel &channel)
{
    const QByteArray ch = "ch" + QByteArray::number(c + 1) + '.';
    put(text, ch + "coupling", channel.dcCoupled ? "DC" : "AC");
    put(text, ch + "attenuator", channel.attenuated ? "1/10" : "1/1");
    put(text, ch + "gain", gainStepName(channel.gainStep).toUtf8());
    put(text, ch + "gain_pot", QByteArray::number(channel.gainPot));
    put(text, ch + "bias", biasRangeName(channel.biasRange).toUtf8());
    put(text, ch + "bias_pot", QByteArray::number(channel.biasPot));
    put(text, ch + "bias_calibration", numbers(channel.biasCalibration.data(), 2));
    // The scale is written out although it follows from the settings above: readChannel takes it
    // from here and does not work it out again.
    put(text, ch + "volts_per_count", number(channel.voltsPerCount));
    put(text, ch + "zero_count", number(channel.zeroCount));
}

// The values of one part of the file (the head, or one entry) by key, and
// the line each came from.
struct Part
{
    // A key given twice in one part keeps its last value, as insert replaces.
    QMap<QString, QString> values;
    // 0 marks the head; an entry has 1 or more. Reader::refuse goes by this when it words its
    // message.
    qint64 fromRecord = 0;
    int line = 0;
};

// Each read of a value: what went wrong first is kept, for the message.
class Reader
{
public:
    explicit Reader(const Part &part) : m_part(part) {}

    // text() gives an empty string for a missing key as well as for an empty value; has() tells
    // the two apart.
    bool has(const char *key) const { return m_part.values.contains(QLatin1String(key)); }
    QString text(const char *key) const { return m_part.values.value(QLatin1String(key)); }

    // The strict read: a missing, malformed, overflowing or out-of-range value is refused and
    // gives nothing. Both bounds are allowed values.
    std::optional<qint64> whole(const char *key, qint64 least, qint64 most)
    {
        bool ok = false;
        const qint64 value = text(key).toLongLong(&ok);
        if (ok && value >= least && value <= most)
            return value;
        refuse(key);
        return std::nullopt;
    }

    std::optional<double> real(const char *key)
    {
        bool ok = false;
        const double value = text(key).toDouble(&ok);
        if (ok && std::isfinite(value))
            return value;
        refuse(key);
        return std::nullopt;
    }

    // A value that only tells the user something: a bad one leaves the default.
    int lenientWhole(const char *key, int fallback, int least, int most) const
    {
        bool ok = false;
        const int value = text(key).toInt(&ok);
        // A value out of range is not clamped: a gain_pot of 300 gives the fallback of 128, not
        // 255.
        return ok && value >= least && value <= most ? value : fallback;
    }

    template <std::size_t N>
    void lenientList(const char *key, std::array<int, N> &values) const
    {
        const QStringList parts = text(key).split(QLatin1Char(','));
        if (parts.size() != qsizetype(N))
            return;
        // The numbers are gathered apart and copied over at the end, so a list with one bad number
        // leaves all the defaults in place instead of a mixture. A missing key splits into one
        // empty part and already fails the count above.
        std::array<int, N> read{};
        for (std::size_t i = 0; i < N; ++i) {
            bool ok = false;
            read[i] = parts[qsizetype(i)].trimmed().toInt(&ok);
            if (!ok)
                return;
        }
        values = read;
    }

    void refuse(const char *key)
    {
        // Later problems are dropped, so callers may go on reading after a failure and still
        // report the first one, for example "rate_hz is missing in the entry from record 5".
        if (m_problem.isEmpty()) {
            m_problem = has(key) ? QStringLiteral("%1=%2 cannot be read").arg(QLatin1String(key), text(key))
                                 : QStringLiteral("%1 is missing").arg(QLatin1String(key));
            if (m_part.fromRecord > 0)
                m_problem += QStringLiteral(" in the entry from record %1").arg(m_part.fromRecord);
        }
    }

    const QString &problem() const { return m_problem; }

private:
    // Held by reference: the part must outlive its reader.
    const Part &m_part;
    QString m_problem;
};

QDateTime readTime(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

// Just the two scale values can fail a channel. The rest falls back: text other than "DC" reads as
// AC, an unknown gain or bias name as -1, and a bad pot value as the struct's default.
std::optional<NoteChannel> readChannel(Reader &reader, int c)
{
    NoteChannel channel;
    const QByteArray ch = "ch" + QByteArray::number(c + 1) + '.';
    // Each call returns a temporary array that lives until the end of the full expression. That
    // covers the read it is passed to, but a constData() pointer kept longer would dangle.
    const auto key = [&ch](const char *name) { return QByteArray(ch + name); };
    channel.dcCoupled = reader.text(key("coupling").constData()) == QLatin1String("DC");
    channel.attenuated = reader.text(key("attenuator").constData()) == QLatin1String("1/10");
    channel.gainStep = indexOf(kGainNames, reader.text(key("gain").constData()));
    channel.biasRange = indexOf(kBiasNames, reader.text(key("bias").constData()));
    channel.gainPot = reader.lenientWhole(key("gain_pot").constData(), channel.gainPot, 0, 255);
    channel.biasPot = reader.lenientWhole(key("bias_pot").constData(), channel.biasPot, 0, 255);
    reader.lenientList(key("bias_calibration").constData(), channel.biasCalibration);
    const std::optional<double> perCount = reader.real(key("volts_per_count").constData());
    const std::optional<double> zero = reader.real(key("zero_count").constData());
    if (!perCount || !zero)
        return std::nullopt;
    // Zero or less passes real() as a finite number, so it is refused by hand: zero would make
    // each count 0 volts, and a negative scale would turn the trace upside down.
    if (*perCount <= 0) {
        reader.refuse(key("volts_per_count").constData());
        return std::nullopt;
    }
    channel.voltsPerCount = *perCount;
    channel.zeroCount = *zero;
    return channel;
}

// A Digital recording's note needs no volts: its channels are read as far
// as they go, and what is missing keeps the defaults.
std::optional<NoteEntry> readEntry(const Part &part, bool digital, QString &problem)
{
    Reader reader(part);
    NoteEntry entry;
    entry.fromRecord = part.fromRecord;
    entry.at = readTime(reader.text("at"));
    entry.gridOption = indexOf(kGridNames, reader.text("grid"));
    entry.rateGiven = reader.text("rate_from") == QLatin1String("command line");
    reader.lenientList("gain_calibration", entry.gainCalibration);
    // Up to one sample a femtosecond, as far as any export goes.
    const std::optional<qint64> rate = reader.whole("rate_hz", 1, 1'000'000'000'000'000);
    // Both stay empty when the rate was refused, as the loop is then skipped; the test after it
    // catches either case.
    std::optional<NoteChannel> channels[2];
    for (int c = 0; c < 2 && rate; ++c) {
        if (digital) {
            // A reader of its own keeps the channel's problem out of the entry's. When the scale
            // cannot be read, readChannel gives nothing and the whole channel takes its defaults.
            // For a Digital note, then, the rate alone can refuse the entry.
            Reader lenient(part);
            channels[c] = readChannel(lenient, c).value_or(NoteChannel{});
        } else {
            channels[c] = readChannel(reader, c);
        }
    }
    if (!rate || !channels[0] || !channels[1]) {
        problem = reader.problem();
        return std::nullopt;
    }
    entry.rateHz = *rate;
    entry.channels = {*channels[0], *channels[1]};
    return entry;
}

// "[from record N]", or 0 for no such line.
qint64 sectionRecord(const QString &line)
{
    // Three results: the record number, 0 for a line that is no section head, and -1 for a head
    // with a bad number. "[from record 12]" has 16 characters and the head 13, so mid takes 16 -
    // 13 - 1 = 2 of them, "12". "[from record 0]" gives -1.
    static const QString kHead = QStringLiteral("[from record ");
    if (!line.startsWith(kHead) || !line.endsWith(QLatin1Char(']')))
        return 0;
    bool ok = false;
    const qint64 record = line.mid(kHead.size(), line.size() - kHead.size() - 1).trimmed().toLongLong(&ok);
    return ok && record >= 1 ? record : -1;
}

} // namespace

// Leaves out fromRecord and at. The channels' doubles are compared exactly, which also works for
// an entry read from a file because number() writes text that reads back as the same double.
bool NoteEntry::sameMaking(const NoteEntry &other) const
{
    return gridOption == other.gridOption && rateHz == other.rateHz && rateGiven == other.rateGiven
        && gainCalibration == other.gainCalibration && channels == other.channels;
}

// Relies on the entries being in ascending order. With entries from records 1 and 40, record 39
// gets the first and record 40 the second. The pointer goes into the vector and is good until the
// entries change.
const NoteEntry *RecordingNote::entryFor(qint64 record) const
{
    const NoteEntry *found = nullptr;
    for (const NoteEntry &entry : entries) {
        if (entry.fromRecord > record)
            break;
        found = &entry;
    }
    return found;
}

QString notePathOf(const QString &recordingPath)
{
    return recordingPath + QLatin1String(kNoteSuffix);
}

QString gridOptionName(int option) { return nameOf(kGridNames, option); }
QString gainStepName(int step) { return nameOf(kGainNames, step); }
QString biasRangeName(int range) { return nameOf(kBiasNames, range); }
QString modeName(int mode) { return nameOf(kModeNames, mode); }

// The head's keys must come before the first section line, since parseNote gives each line to the
// part begun last.
QByteArray formatNote(const RecordingNote &note)
{
    QByteArray text;
    put(text, kFormatKey, kFormatValue);
    text += "# How the recording beside this file was made. Each [from record N] part holds from\r\n"
            "# record N of it on; volts = (zero_count - count) x volts_per_count.\r\n";
    put(text, "recording", note.recording.toUtf8());
    put(text, "program", note.program.toUtf8());
    put(text, "version", note.version.toUtf8());
    put(text, "started", timeText(note.started));
    put(text, "zone", note.zone.toUtf8());
    put(text, "speed_baud", QByteArray::number(note.speedBaud));
    put(text, "path", modeName(note.mode).toUtf8());
    // An open count is left out altogether: parseNote takes a missing key as not known, but
    // refuses the note for an empty value.
    if (note.records)
        put(text, "records", QByteArray::number(*note.records));
    for (const NoteEntry &entry : note.entries) {
        text += QByteArray(kLineEnd) + "[from record " + QByteArray::number(entry.fromRecord) + ']' + kLineEnd;
        put(text, "at", timeText(entry.at));
        put(text, "grid", gridOptionName(entry.gridOption).toUtf8());
        put(text, "rate_hz", QByteArray::number(qint64(entry.rateHz)));
        put(text, "rate_from", entry.rateGiven ? "command line" : "grid");
        // For the human reader: parseNote does not read this key. A rate of 1000 Hz gives 0.001.
        put(text, "seconds_per_sample", number(1.0 / double(entry.rateHz)));
        put(text, "gain_calibration", numbers(entry.gainCalibration.data(), 7));
        for (int c = 0; c < 2; ++c)
            putChannel(text, c, entry.channels[std::size_t(c)]);
    }
    return text;
}

NoteParse parseNote(const QByteArray &text)
{
    // The first part is the head. It exists from the start, so lines before any section have a
    // place and parts.front() is valid even for empty text.
    std::vector<Part> parts(1);
    int lineNumber = 0;
    for (const QByteArray &raw : splitLines(text)) {
        ++lineNumber;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (const qint64 record = sectionRecord(line); record != 0) {
            if (record < 0)
                return {std::nullopt, QStringLiteral("line %1, %2, names no record").arg(lineNumber).arg(line)};
            parts.push_back({{}, record, lineNumber});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips a line without '=' (-1) and one with an empty key (0).
        if (equals <= 0)
            continue;
        parts.back().values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    Reader head(parts.front());
    if (head.text(kFormatKey) != QLatin1String(kFormatValue))
        return {std::nullopt, QStringLiteral("it is no recording note (its first line is not \"%1=%2\")")
                                  .arg(QLatin1String(kFormatKey), QLatin1String(kFormatValue))};
    RecordingNote note;
    note.recording = head.text("recording");
    note.program = head.text("program");
    note.version = head.text("version");
    note.started = readTime(head.text("started"));
    note.zone = head.text("zone");
    note.speedBaud = head.lenientWhole("speed_baud", 0, 0, 10'000'000);
    // Needed before the entries are read, as it decides how strictly their channels are taken.
    note.mode = indexOf(kModeNames, head.text("path"));
    if (note.mode < 0)
        return {std::nullopt, QStringLiteral("path=%1 names no display path").arg(head.text("path"))};
    // A missing count is in order, but one that is there and unreadable refuses the note.
    if (head.has("records")) {
        note.records = head.whole("records", 0, std::numeric_limits<qint64>::max());
        if (!note.records)
            return {std::nullopt, head.problem()};
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        QString problem;
        std::optional<NoteEntry> entry = readEntry(parts[i], note.mode == 2, problem);
        if (!entry)
            return {std::nullopt, problem};
        // The order must be strictly ascending, as entryFor stops at the first later entry.
        // Entries from 1, 40 and 40 are refused at the third.
        if (!note.entries.empty() && entry->fromRecord <= note.entries.back().fromRecord)
            return {std::nullopt, QStringLiteral("the entry from record %1 (line %2) comes after the one from record %3")
                                      .arg(entry->fromRecord)
                                      .arg(parts[i].line)
                                      .arg(note.entries.back().fromRecord)};
        note.entries.push_back(*entry);
    }
    if (note.entries.empty())
        return {std::nullopt, QStringLiteral("it holds no [from record N] entry")};
    return {note, {}};
}

MaybeFailure writeNote(const QString &recordingPath, const RecordingNote &note)
{
    return replaceFile(notePathOf(recordingPath), formatNote(note));
}

bool moveNoteAlong(const QString &fromRecording, const QString &toRecording)
{
    const QString from = notePathOf(fromRecording);
    const QString to = notePathOf(toRecording);
    // With no note to bring along, success means that none is left at the target either.
    if (!QFileInfo::exists(from))
        return !QFileInfo::exists(to) || QFile::remove(to);
    // Within one folder's file system, so the rename is one step; QFile's
    // never replaces, hence the removal first.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    // If this fails, the note is still at its old path, but the target's former note is already
    // gone.
    return QFile::rename(from, to);
}

NoteReading readNoteOf(const QString &recordingPath, bool digital, qint64 wholeRecords)
{
    const QString path = notePathOf(recordingPath);
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one. The second test sends such a link on
    // to the checks below instead of passing it off as no note.
    if (!info.exists() && !info.isSymLink())
        return {};
    const QString name = info.fileName();
    const auto ignored = [&name](const QString &why) {
        return NoteReading{std::nullopt, QStringLiteral("the note %1 is ignored: %2").arg(name, why)};
    };
    // Comes before the open, because opening a pipe for reading can wait for a writer.
    if (const MaybeFailure refused = refuseNonRegularFile(path))
        return ignored(refused->description);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ignored(fileFailure(errno, path).description);
    // One byte past the limit is enough to tell: a file of 262144 bytes is accepted, while 262145
    // bytes read mean it is too long, however large it is.
    const QByteArray text = file.read(kMostNoteBytes + 1);
    // A failed read can return empty or short text, which would otherwise be judged as the note's
    // content.
    if (file.error() != QFileDevice::NoError)
        return ignored(file.errorString());
    if (text.size() > kMostNoteBytes)
        return ignored(QStringLiteral("it is longer than %1 bytes, which no note is").arg(kMostNoteBytes));
    NoteParse parse = parseNote(text);
    if (!parse.note)
        return ignored(parse.problem);
    const RecordingNote &note = *parse.note;
    if ((note.mode == 2) != digital)
        return ignored(QStringLiteral("it tells of a %1 recording, and %2 is %3")
                           .arg(modeName(note.mode), QFileInfo(recordingPath).fileName(),
                                digital ? QStringLiteral("a Digital one") : QStringLiteral("an analogue one")));
    // A note without a count passes, so the note of a recording that was never closed can still be
    // used. One that says 120 beside a file of 121 is ignored.
    if (note.records && *note.records != wholeRecords)
        return ignored(QStringLiteral("it tells of a recording of %1 whole records, and %2 holds %3")
                           .arg(*note.records)
                           .arg(QFileInfo(recordingPath).fileName())
                           .arg(wholeRecords));
    // The reference note points into what is moved here, so it must not be used after this.
    return {std::move(parse.note), {}};
}

} // namespace tracory
