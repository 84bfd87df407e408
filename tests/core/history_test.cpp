// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/appstate.h"
#include "core/files/textfile.h"
#include "coresupport.h"
#include "core/files/history.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tracory;

namespace {

QStringList entriesOf(const AppState &state)
{
    QStringList entries;
    for (int i = 1; i <= state.HistoryCount; ++i)
        entries.append(state.History[i]);
    return entries;
}

AppState stateWithHistory(const QStringList &entries)
{
    AppState state;
    state.DefaultDrive = QStringLiteral("/");
    for (const QString &entry : entries)
        state.History[++state.HistoryCount] = entry;
    return state;
}

} // namespace

// The add rule on a machine with a second volume mounted at /mnt/usb.
TEST(HistoryAddRule, KeepsFoldersOfTheDefaultDriveOnceInTheOrderOfTheirFirstVisit)
{
    const FakeVolumes volumes({QStringLiteral("/"), QStringLiteral("/mnt/usb")});
    const struct
    {
        const char *name;
        Qt::CaseSensitivity pathCase;
        QStringList visits;
        QStringList entries;   // the history afterwards
        QString comboText;     // what the last visit shows in the history combo (empty: left alone)
    } cases[] = {
        {"the root of the default drive", Qt::CaseSensitive, {"/"}, {}, {}},
        {"a folder visited twice", Qt::CaseSensitive, {"/data", "/work", "/data"}, {"/data", "/work"}, "/data"},
        {"a folder of another volume", Qt::CaseSensitive, {"/mnt/usb/data"}, {}, {}},
        {"the root of another volume", Qt::CaseSensitive, {"/mnt/usb"}, {}, {}},
        // Here the file system tells the two apart: they are two folders.
        {"a case variant, case kept", Qt::CaseSensitive, {"/data", "/Data"}, {"/data", "/Data"}, "/Data"},
        // Where case is ignored, paths are kept in upper case and a variant is the same folder.
        {"a case variant, case ignored", Qt::CaseInsensitive, {"/data", "/Data"}, {"/DATA"}, "/DATA"},
        {"nested folders", Qt::CaseSensitive, {"/data/old", "/data"}, {"/data/old", "/data"}, "/data"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppState state = stateWithHistory({});
        HistoryAdd last;
        for (const QString &visit : c.visits)
            last = applyHistoryAddRule(state, volumes, visit, c.pathCase);
        EXPECT_EQ(entriesOf(state), c.entries);
        EXPECT_EQ(last.onDefaultDrive ? last.entry : QString(), c.comboText);
        EXPECT_TRUE(state.History[0].isEmpty());
    }
}

TEST(HistoryAddRule, AFolderThatWouldBeTheHundredAndFirstIsNotAdded)
{
    const FakeVolumes volumes({QStringLiteral("/")});
    QStringList hundred;
    for (int i = 0; i < AppState::kHistoryCapacity; ++i)
        hundred.append(QStringLiteral("/f%1").arg(i));
    AppState state = stateWithHistory(hundred);

    const HistoryAdd add = applyHistoryAddRule(state, volumes, QStringLiteral("/new"));
    EXPECT_FALSE(add.added);
    EXPECT_TRUE(add.full);
#ifdef Q_OS_WIN
    EXPECT_EQ(add.entry, QStringLiteral("/NEW")); // still shown in the combo, upper-cased where case is ignored
#else
    EXPECT_EQ(add.entry, QStringLiteral("/new")); // still shown in the combo
#endif
    EXPECT_EQ(entriesOf(state), hundred);

    // A folder already listed is simply found, full or not.
    EXPECT_FALSE(applyHistoryAddRule(state, volumes, QStringLiteral("/f7")).full);
}

TEST(HistorySort, GapsAreHalvedWithHalvesRoundedToEven)
{
    const struct
    {
        int count;
        std::vector<int> gaps;
    } cases[] = {
        {0, {}}, {1, {}}, {2, {1}}, {3, {2, 1}}, {5, {2, 1}}, {6, {3, 2, 1}}, {7, {4, 2, 1}},
        {100, {50, 25, 12, 6, 3, 2, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shellSortGaps(c.count), c.gaps) << "count " << c.count;
}

TEST(HistorySort, SortsAnyListByCharacterCodesLeavingEntryZeroAlone)
{
    QRandomGenerator random(20070707);
    const QStringList alphabet = {"C:\\", "C:\\DATA", "C:\\Data", "C:\\DATA\\OLD", "/a", "/B", "/b/c", "x"};
    for (int count = 0; count <= 40; ++count) {
        std::array<QString, AppState::kHistoryCapacity + 1> history;
        history[0] = QStringLiteral("entry zero");
        for (int i = 1; i <= count; ++i)
            history[i] = alphabet[random.bounded(int(alphabet.size()))] + QString::number(random.bounded(3));
        std::vector<QString> expected(history.begin() + 1, history.begin() + 1 + count);
        std::sort(expected.begin(), expected.end(),
                  [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });

        shellSortHistory(history, count);
        EXPECT_EQ(std::vector<QString>(history.begin() + 1, history.begin() + 1 + count), expected) << count;
        EXPECT_EQ(history[0], QStringLiteral("entry zero"));
    }
}

TEST(HistoryTidy, SortsDropsRepeatsAndEmptyEntriesAndRenumbers)
{
    const struct
    {
        const char *name;
        QStringList entries;
        QStringList written;
    } cases[] = {
        {"four entries in the order of their visits",
         {"C:\\DATB", "C:\\", "C:\\DATA\\OLD", "C:\\DATA"},
         {"C:\\", "C:\\DATA", "C:\\DATA\\OLD", "C:\\DATB"}},
        {"entries that differ only in case are both kept, capitals first",
         {"C:\\Data", "C:\\DATA"},
         {"C:\\DATA", "C:\\Data"}},
        {"repeats, near and far, and empty entries",
         {"/data", "", "/work", "/data", "/data", ""},
         {"/data", "/work"}},
        {"an empty list", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppState state = stateWithHistory(c.entries);
        const QList<QString> written = tidyHistory(state);
        EXPECT_EQ(QStringList(written), c.written);
        EXPECT_EQ(entriesOf(state), c.written);
        EXPECT_EQ(state.HistoryCount, c.written.size());
        // Nothing is left behind the last entry.
        EXPECT_TRUE(state.History[state.HistoryCount + 1].isEmpty());
        EXPECT_TRUE(state.History[0].isEmpty());
    }
}

TEST(HistoryFile, OnePathPerLineEndedByCrLfAndReadBackAsWritten)
{
    const QList<QString> entries = {QStringLiteral("/"), QStringLiteral("/data/Prüfung"), QStringLiteral("/x y")};
    const QByteArray bytes = historyFileBytes(entries);
    // The file holds paths as the platform writes them: "\\data" on Windows.
#ifdef Q_OS_WIN
    const QByteArray sep = "\\";
#else
    const QByteArray sep = "/";
#endif
    EXPECT_EQ(bytes, sep + "\r\n" + sep + "data" + sep + "Pr" + QFile::encodeName(QStringLiteral("ü")) + "fung\r\n" + sep
                         + "x y\r\n");
    EXPECT_EQ(historyFileBytes({}), QByteArray());
    CurrentFolder folder;
    folder.write(kHistoryFileName, bytes);
    EXPECT_EQ(historyFromLines(splitLines(folder.read(kHistoryFileName)), AppState::kHistoryCapacity), entries);
}

// Binary garbage in the file is never offered as a folder; a line that is
// text but names a folder that is gone today stays.
TEST(HistoryFile, LinesThatAreNoTextAreDropped)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "file names there are in the ANSI code page, which gives every byte a character";
#endif
    const QList<QByteArray> lines = {
        "/data/one",
        QByteArray("/data/\x00zero", 11),
        "/data/\x01\x02\x7f",
        "/data/tab\there",
        "\xff\xfe\x80\x81",          // no UTF-8 at all
        "/data/\xc3(",                 // a torn two-byte character
        "/data/\xc2\x85next-line",     // a C1 control character, well encoded
        QByteArray(kMaxLineBytes, 'a'), // cut by the reader: no real path
        "/data/one",                    // the garbage between does not make this a new entry
        "/no/such/folder/today",
        "/data/Pr\xc3\xbc" "fung",
    };
    EXPECT_EQ(historyFromLines(lines, AppState::kHistoryCapacity),
              (QList<QString>{QStringLiteral("/data/one"), QStringLiteral("/no/such/folder/today"),
                              QStringLiteral("/data/Prüfung")}));
}

// A folder as a line of the history file: the platform's separators, so that
// the first run's line is "C:\\" on Windows, as people and programs read it there.
TEST(HistoryFile, ALineWritesThePathAsThePlatformDoes)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(historyLine(QStringLiteral("C:/")), QByteArray("C:\\"));
    EXPECT_EQ(historyLine(QStringLiteral("C:/DATA/RUN 1")), QByteArray("C:\\DATA\\RUN 1"));
    EXPECT_EQ(historyFromLines({"C:\\DATA\\RUN 1", "C:/DATA"}, 10),
              (QList<QString>{QStringLiteral("C:/DATA/RUN 1"), QStringLiteral("C:/DATA")}));
#else
    EXPECT_EQ(historyLine(QStringLiteral("/")), QByteArray("/"));
    EXPECT_EQ(historyLine(QStringLiteral("/data/run 1")), QByteArray("/data/run 1"));
    // A backslash is a character of a name here, not a separator.
    EXPECT_EQ(historyFromLines({"C:\\DATA"}, 10), QList<QString>{QStringLiteral("C:\\DATA")});
#endif
}
