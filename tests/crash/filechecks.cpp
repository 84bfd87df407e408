// SPDX-License-Identifier: GPL-3.0-or-later
#include "filechecks.h"

#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "core/files/capturefile.h"

#include <QFile>

using namespace tracory;

namespace {

// Lines that each end in CR LF, nothing after the last; nothing when a line
// ends otherwise or the last one has no end (a torn write).
std::optional<QList<QByteArray>> crlfLines(const QByteArray &bytes)
{
    // An empty file passes: split gives one empty piece, removeLast drops it, and the caller gets
    // an empty list rather than nothing.
    if (!bytes.isEmpty() && !bytes.endsWith(kLineEnd))
        return std::nullopt;
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // the empty piece after the final LF
    for (QByteArray &line : lines) {
        // The one CR must be the last byte, so a CR inside a line is refused too: a piece holding
        // a, CR, b, CR ends well but counts two.
        if (!line.endsWith('\r') || line.count('\r') != 1)
            return std::nullopt;
        line.chop(1);
    }
    return lines;
}

} // namespace

Fault settingsFault(const QByteArray &bytes)
{
    const auto lines = crlfLines(bytes);
    if (!lines)
        return QStringLiteral("a line does not end in CR LF (%1 bytes)").arg(bytes.size());
    // An empty file gets this far with no lines and is reported here as 0 lines.
    if (lines->size() != kSettingsLineCount)
        return QStringLiteral("%1 lines instead of %2").arg(lines->size()).arg(kSettingsLineCount);
    const SettingsParse parse = parseSettings(*lines, SettingsRecord{});
    if (!parse.rejected.isEmpty())
        return QStringLiteral("line %1 not accepted: %2").arg(parse.rejected.front().line).arg(parse.rejected.front().failure.description);
    // Formatting the parsed record again catches a line that the parser accepts but the program
    // would write in another form.
    if (formatSettings(parse.record) != bytes)
        return QStringLiteral("reads back as other bytes than the file holds");
    return std::nullopt;
}

Fault historyFault(const QByteArray &bytes, int minEntries, const QStringList &required,
                   const std::function<bool(const QString &)> &folderExists)
{
    const auto lines = crlfLines(bytes);
    if (!lines)
        return QStringLiteral("a line does not end in CR LF (%1 bytes, the last line torn?)").arg(bytes.size());
    QStringList entries;
    for (const QByteArray &line : *lines) {
        const QString entry = QFile::decodeName(line);
        if (entry.isEmpty())
            return QStringLiteral("an empty line after %1 entries").arg(entries.size());
        // Comparing with the previous entry alone is enough for the whole order, and it rules out
        // duplicates as well: an equal name compares as 0 and is refused.
        if (!entries.isEmpty() && QString::compare(entries.last(), entry, Qt::CaseSensitive) >= 0)
            return QStringLiteral("%1 does not sort after %2").arg(entry, entries.last());
        if (!folderExists(entry))
            return QStringLiteral("%1 is no folder").arg(entry);
        entries.append(entry);
    }
    // An empty file comes through the loop without a fault, so only minEntries and `required` can
    // refuse it.
    if (entries.size() < minEntries)
        return QStringLiteral("%1 entries, fewer than the %2 written before").arg(entries.size()).arg(minEntries);
    for (const QString &entry : required) {
        if (!entries.contains(entry))
            return QStringLiteral("%1 is missing").arg(entry);
    }
    return std::nullopt;
}

Fault recordingFault(const QByteArray &bytes)
{
    // An append cut short shows up as bytes over. This comes first because the loop below reads
    // bytes[end + 1] and relies on whole records; an empty recording passes both.
    if (bytes.size() % kRecordBytes != 0)
        return QStringLiteral("%1 bytes: %2 whole records and %3 bytes over")
            .arg(bytes.size())
            .arg(bytes.size() / kRecordBytes)
            .arg(bytes.size() % kRecordBytes);
    // end stands on the CR of each record, just past its samples; divided by kRecordBytes it gives
    // the record's number, counted from 0.
    for (qsizetype end = kCaptureBytes; end < bytes.size(); end += kRecordBytes) {
        if (bytes[end] != '\r' || bytes[end + 1] != '\n')
            return QStringLiteral("record %1 is not closed by CR LF").arg(end / kRecordBytes);
    }
    return std::nullopt;
}
