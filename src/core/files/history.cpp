// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/history.h"

#include "core/model/appstate.h"
#include "core/files/textfile.h"
#include "core/files/volumes.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tracory {

namespace {

// Half of a whole number, rounded to the nearest whole number with a half
// going to the even neighbour (so 3 gives 2, 5 gives 2, 25 gives 12).
int halfToEven(int value)
{
    if (value % 2 == 0)
        return value / 2;
    const int below = (value - 1) / 2;
    return below % 2 == 0 ? below : below + 1;
}

// A line that could name a folder: text in the file system's encoding that
// reads back to the same bytes, holding no control character, and shorter
// than the reader's cut (a cut line is no path that exists).
bool isFolderText(const QByteArray &line, const QString &path)
{
    if (line.size() >= kMaxLineBytes || QFile::encodeName(path) != line)
        return false;
    return std::none_of(path.begin(), path.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

QString pathKey(const QString &path, Qt::CaseSensitivity pathCase)
{
    return pathCase == Qt::CaseInsensitive ? path.toUpper() : path;
}

QByteArray historyLine(const QString &folder)
{
    return QFile::encodeName(QDir::toNativeSeparators(folder));
}

QList<QString> historyFromLines(const QList<QByteArray> &lines, int capacity)
{
    QList<QString> entries;
    QString last; // entry 0 of the list, which stays empty
    for (const QByteArray &line : lines) {
        if (entries.size() >= capacity)
            break;
        // Paths are stored in the file system's own 8-bit encoding.
        // Garbage (binary bytes in the file) is dropped like an empty line, so
        // that it is neither offered as a folder nor written back.
        const QString text = QFile::decodeName(line);
        if (!isFolderText(line, text))
            continue;
        const QString path = QDir::fromNativeSeparators(text);
        if (path.isEmpty() || path == last)
            continue;
        entries.append(path);
        last = path;
    }
    return entries;
}

HistoryAdd applyHistoryAddRule(AppState &state, const Volumes &volumes, const QString &folder,
                               Qt::CaseSensitivity pathCase)
{
    HistoryAdd result;
    const QString entry = pathKey(folder, pathCase);
    const QString root = volumes.rootOf(folder);
    const bool isRoot = QString::compare(folder, root, pathCase) == 0;
    if (isRoot || QString::compare(root, state.DefaultDrive, pathCase) != 0)
        return result;
    result.onDefaultDrive = true;
    result.entry = entry;
    for (int i = 0; i <= state.HistoryCount; ++i) {
        if (QString::compare(pathKey(state.History[i], pathCase), entry, Qt::CaseSensitive) == 0)
            return result;
    }
    if (state.HistoryCount >= AppState::kHistoryCapacity) {
        result.full = true;
        return result;
    }
    state.History[++state.HistoryCount] = entry;
    result.added = true;
    return result;
}

std::vector<int> shellSortGaps(int count)
{
    std::vector<int> gaps;
    for (int gap = halfToEven(std::max(count, 0)); gap > 0; gap = halfToEven(gap))
        gaps.push_back(gap);
    return gaps;
}

QList<QString> distinctHistory(const QString *history, int count)
{
    QList<QString> written;
    QString last;
    for (int i = 0; i <= count; ++i) {
        const QString &entry = history[i];
        if (entry == last || entry.isEmpty())
            continue;
        written.append(entry);
        last = entry;
    }
    return written;
}

QByteArray historyFileBytes(const QList<QString> &entries)
{
    QByteArray bytes;
    for (const QString &entry : entries)
        bytes += historyLine(entry) + kLineEnd;
    return bytes;
}

QList<QString> tidyHistory(AppState &state)
{
    const int count = std::clamp(state.HistoryCount, 0, AppState::kHistoryCapacity);
    shellSortHistory(state.History, count);
    const QList<QString> written = distinctHistory(state.History.data(), count);
    state.History.fill(QString());
    for (int i = 0; i < written.size(); ++i)
        state.History[i + 1] = written[i];
    state.HistoryCount = int(written.size());
    return written;
}

} // namespace tracory
