// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace tracory {

class Volumes;
struct AppState;

// How this platform compares paths. Where the file system ignores letter
// case (Windows) paths are kept in upper case and compared so; elsewhere a
// path keeps its case and comparisons are exact, because upper-casing a path
// on a case-sensitive file system names another folder.
#ifdef Q_OS_WIN
inline constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
inline constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// A path in the form the browser keeps it: upper case where case is ignored.
QString pathKey(const QString &path, Qt::CaseSensitivity pathCase = kPathCase);

// A folder as a line of the history file: in the file system's own encoding
// and with the platform's separators ("C:\DATA" on Windows), as the user and
// other programs read paths there. historyFromLines reads it back.
QByteArray historyLine(const QString &folder);

// The folder history as start-up takes it from the history file: a line is
// taken when it is not empty and differs from the entry taken last (only
// adjacent repeats are dropped), up to the list's capacity; lines beyond the
// last entry the list can hold are left unread. A line that is no text (bytes
// that are no characters of the file system's encoding, or control
// characters) is dropped as an empty one is; a folder that does not exist
// today is kept.
QList<QString> historyFromLines(const QList<QByteArray> &lines, int capacity);

inline const QString kHistoryFileName = QStringLiteral("TracoryHistory.txt");

struct HistoryAdd
{
    // The folder lies on the default drive and is not its root; the history
    // combo then shows `entry`.
    bool onDefaultDrive = false;
    QString entry;
    bool added = false; // entry became History(HistoryCount)
    bool full = false;  // not added: the list already holds its 100 entries
};

// The history add rule, applied to state.History and state.HistoryCount:
// only folders of the default drive are kept, never its root, never twice,
// in the order of their first visit. A folder that would be the 101st entry
// is not added; the list stays as it is.
HistoryAdd applyHistoryAddRule(AppState &state, const Volumes &volumes, const QString &folder,
                               Qt::CaseSensitivity pathCase = kPathCase);

// The gaps of the history sort for a list of `count` entries: half the count
// rounded to the nearest whole number (halves to the even neighbour), halved
// and rounded again after each pass, down to 1. Empty for 0 or 1 entries.
std::vector<int> shellSortGaps(int count);

// Sorts entries [1, count] of `history` into ascending order of their
// character codes; entry 0 takes no part. A Shell sort over shellSortGaps.
template <typename Array>
void shellSortHistory(Array &history, int count)
{
    for (const int gap : shellSortGaps(count)) {
        for (int i = gap + 1; i <= count; ++i) {
            auto moving = history[i];
            int j = i;
            // Stops as soon as the entry one gap before is not greater.
            while (j - gap >= 1 && QString::compare(history[j - gap], moving, Qt::CaseSensitive) > 0) {
                history[j] = history[j - gap];
                j -= gap;
            }
            history[j] = moving;
        }
    }
}

// Entries 0..count of a sorted history as they are written: an entry equal
// to the one written before it is dropped, and so is an empty one.
QList<QString> distinctHistory(const QString *history, int count);

// The history file's bytes: one path per line, each ended by CR LF.
QByteArray historyFileBytes(const QList<QString> &entries);

// EXIT's history step on the state: sorted, de-duplicated, renumbered from
// 1 (HistoryCount their number, the entries beyond it emptied). Returns the
// entries in the order written.
QList<QString> tidyHistory(AppState &state);

} // namespace tracory
