// SPDX-License-Identifier: GPL-3.0-or-later
#include "capturetoolsupport.h"
#include "core/files/capturefile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

// What a settings file of the defaults sends: AC, no attenuator, gain 128, bias 63.
constexpr std::array<std::uint8_t, 4> kDefaultPots{127, 192, 127, 192};

// The names of so many seconds from now on are held by another writer, so
// that the run names its recording within them: it reads the clock less
// than a second after it starts, and this leaves it thirty.
constexpr int kHeldSeconds = 30;
static_assert(kHeldSeconds < kRecordingNameTries, "the run must find the first name past the held ones");

} // namespace

// Another program is writing the recording that the run would make (played
// by this test holding the files of the names the run can give): the run
// records into the next free name, says so on standard error, prints that
// path, and adds nothing to the other program's files.
TEST(CaptureToolRecordingLock, ARecordingAnotherProgramWritesIsLeftAloneAndTheRunTellsItsName)
{
    UnitFolder folder;
    ASSERT_TRUE(folder.startUnit());
    const QDateTime now = QDateTime::currentDateTime();
    QStringList heldPaths;
    std::vector<std::unique_ptr<RecordingFile>> held;
    for (int s = 0; s < kHeldSeconds; ++s) {
        heldPaths.append(QDir(folder.path()).absoluteFilePath(recordingFileName(now.addSecs(s), DisplayPathKind::Scope)));
        held.push_back(std::make_unique<RecordingFile>());
        ASSERT_FALSE(held.back()->open(heldPaths.back()));
    }
    const QString used = QDir(folder.path()).absoluteFilePath(recordingFileName(now.addSecs(kHeldSeconds), DisplayPathKind::Scope));

    const ToolRun run = runTool(folder.path(), {"--path", "scope", "--count", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    EXPECT_EQ(run.out.trimmed(), used);
    const QRegularExpression told(QStringLiteral("^tracory-capture: (.+) is being written by another program; "
                                                 "recording into (.+)$"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch said = told.match(run.err);
    ASSERT_TRUE(said.hasMatch()) << run.err.toStdString();
    EXPECT_TRUE(heldPaths.contains(said.captured(1))) << said.captured(1).toStdString();
    EXPECT_EQ(said.captured(2), used);
    int times = 0;
    for (QRegularExpressionMatchIterator each = told.globalMatch(run.err); each.hasNext(); each.next())
        ++times;
    EXPECT_EQ(times, 1);

    const QByteArray recording = folder.read(QFileInfo(used).fileName());
    EXPECT_EQ(recording, expectedRecord(unitSettings(0, kDefaultPots, 0), 0)
                             + expectedRecord(unitSettings(0, kDefaultPots, 0), 1));
    for (const QString &path : heldPaths)
        EXPECT_EQ(QFileInfo(path).size(), 0) << path.toStdString();
    EXPECT_EQ(folder.recordings().size(), kHeldSeconds + 1);
}
