// SPDX-License-Identifier: GPL-3.0-or-later
// The history file as start-up reads it and the browser's EXIT tidies and writes it, from any
// bytes: the list read keeps the file's order without adjacent repeats, empty lines or lines that
// are no text; tidying
// sorts it, drops repeats and renumbers it without losing or making up a folder; and the file
// written from the tidied list reads back as that list.

#include "core/model/appstate.h"
#include "core/files/textfile.h"
#include "core/files/history.h"
#include "fuzzsupport.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

using namespace tracory;

namespace {

constexpr int kLinesRead = 100000;

QList<QString> readHistory(const QString &path)
{
    const TextLines file = readTextLines(path, kLinesRead);
    FUZZ_CHECK(!file.failure);
    const QList<QString> entries = historyFromLines(file.lines, AppState::kHistoryCapacity);
    FUZZ_CHECK(entries.size() <= AppState::kHistoryCapacity);
    return entries;
}

// A line that can name a folder: valid UTF-8 (the file names' encoding here), with no C0 or C1
// control character and no DEL, and shorter than the reader's cut.
bool isFolderText(const QByteArray &line)
{
    // Stateless: a sequence cut short at the end of the line is an error, not one to go on.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(line);
    if (utf8.hasError() || line.size() >= kMaxLineBytes)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return false;
    }
    return true;
}

// The list as the rule reads: non-empty lines of text, a line equal to the one taken before it
// dropped; a line that is no text is passed over as an empty one is.
QList<QString> expectedEntries(const QList<QByteArray> &lines)
{
    QList<QString> entries;
    for (const QByteArray &line : lines) {
        const QString path = QFile::decodeName(line);
        if (!path.isEmpty() && isFolderText(line) && (entries.isEmpty() || entries.last() != path))
            entries.append(path);
    }
    entries.resize(std::min<qsizetype>(entries.size(), AppState::kHistoryCapacity));
    return entries;
}

QList<QString> tidied(AppState &state)
{
    const QList<QString> written = tidyHistory(state);
    FUZZ_CHECK(state.HistoryCount == written.size());
    FUZZ_CHECK(state.History[0].isEmpty());
    for (int i = 0; i < AppState::kHistoryCapacity; ++i)
        FUZZ_CHECK(state.History[i + 1] == (i < written.size() ? written[i] : QString()));
    for (qsizetype i = 1; i < written.size(); ++i)
        FUZZ_CHECK(QString::compare(written[i - 1], written[i], Qt::CaseSensitive) < 0);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fileHolding(kHistoryFileName, FuzzInput(data, size).rest());
    const TextLines file = readTextLines(path, kLinesRead);
    FUZZ_CHECK(!file.failure);
    const QList<QString> entries = historyFromLines(file.lines, AppState::kHistoryCapacity);
    FUZZ_CHECK(entries == expectedEntries(file.lines));

    AppState state;
    for (const QString &entry : entries)
        state.History[++state.HistoryCount] = entry;
    const QList<QString> written = tidied(state);
    FUZZ_CHECK(QSet<QString>(written.begin(), written.end()) == QSet<QString>(entries.begin(), entries.end()));
    FUZZ_CHECK(tidied(state) == written);

    FUZZ_CHECK(!replaceFile(path, historyFileBytes(written)));
    FUZZ_CHECK(readHistory(path) == written);
    return 0;
}
