// SPDX-License-Identifier: GPL-3.0-or-later
#include "exporttools.h"

#include "core/files/capturefile.h"
#include "ui/folderlist.h"
#include "ui/picturebox.h"
#include "windows/browser/tracorydir.h"
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windowsupport.h"

#include <QImage>
#include <QRadioButton>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

constexpr int kRecords = 120;

// The program started in the folder, shown and active for the keys, in the
// path chosen.
class SteppedProgram
{
public:
    SteppedProgram(const CurrentFolder &folder, int path) : m_folder(folder), m_path(path)
    {
        EXPECT_EQ(h.load(), Tracory::LoadOutcome::Running);
        main().show();
        main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main()));
        main().controls().PathFunction[path]->setChecked(true);
    }
    TracoryMain &main() { return h.app->main(); }
    void load(const QString &name)
    {
        TracoryDir &dir = *(h.app->loadDir(), h.app->dir());
        EXPECT_FALSE(dir.goToFolder(m_folder.path()));
        dir.DirRoute_Click();
        dir.File1_dblClick(name);
        main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main()));
    }
    void press(Qt::Key key) { QTest::keyClick(main().controls().StartIt, key); }
    QImage picture() { return grabPath(main(), m_path); }
    bool quiet() const { return h.messenger.messages().empty(); }

private:
    const CurrentFolder &m_folder;
    int m_path;
    AppHarness h;
};

QString numbered(const QString &stem, int record)
{
    return QStringLiteral("%1-%2.png").arg(stem).arg(record, 3, 10, QLatin1Char('0'));
}

} // namespace

// A recording of 120 captures from the emulated unit, stepped through with
// Page Down in the path of its kind: each record on the screen is the
// picture tracory-export draws of it, and the records differ.
TEST(SteppingPictures, EachRecordIsTheExportsPictureOfIt)
{
    for (const int path : {0, 2}) {
        SCOPED_TRACE(path);
        CurrentFolder folder;
        folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        const QString recording = recordFromEmulator(folder, path, kRecords);
        ASSERT_FALSE(recording.isEmpty());
        const ToolRun run = runTool(QStringLiteral("tracory-export"), {recording, "-o", folder.file("all.png")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

        SteppedProgram program(folder, path);
        program.load(QFileInfo(recording).fileName());
        QSet<QByteArray> distinct;
        for (int record = 1; record <= kRecords; ++record) {
            SCOPED_TRACE(record);
            if (record > 1)
                program.press(Qt::Key_PageDown);
            const QImage shown = program.picture();
            const QImage exported = QImage(folder.file(numbered(QStringLiteral("all"), record)))
                                        .convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(exported.isNull());
            EXPECT_TRUE(shown == exported);
            distinct.insert(QByteArray(reinterpret_cast<const char *>(shown.constBits()), shown.sizeInBytes()));
        }
        EXPECT_GT(distinct.size(), kRecords / 2);
        // Past the end nothing changes; Home and End go to the ends.
        const QImage last = program.picture();
        program.press(Qt::Key_PageDown);
        EXPECT_TRUE(program.picture() == last);
        program.press(Qt::Key_Home);
        EXPECT_TRUE(program.picture() == QImage(folder.file(numbered(QStringLiteral("all"), 1))).convertToFormat(QImage::Format_RGB32));
        program.press(Qt::Key_End);
        EXPECT_TRUE(program.picture() == last);
        EXPECT_TRUE(program.quiet());
    }
}

// In the Spectrum path, where the export draws no recording, a stepped
// record is what a load of a file holding that record alone draws.
TEST(SteppingPictures, InTheSpectrumPathARecordIsALoadOfItAlone)
{
    CurrentFolder folder;
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
    const QString recording = recordFromEmulator(folder, 0, kRecords);
    ASSERT_FALSE(recording.isEmpty());
    const QByteArray bytes = folder.read(QFileInfo(recording).fileName());

    SteppedProgram program(folder, 1);
    const QString alone = QStringLiteral("S070707143006B.TRX");
    QImage previous;
    for (const int record : {1, 2, 61, kRecords}) {
        SCOPED_TRACE(record);
        folder.write(alone, bytes.mid(qsizetype(record - 1) * kRecordBytes, kRecordBytes));
        program.load(alone);
        const QImage expected = program.picture();
        EXPECT_FALSE(expected == previous);
        previous = expected;

        program.load(QFileInfo(recording).fileName());
        program.press(Qt::Key_Home);
        for (int step = 1; step < record; ++step)
            program.press(Qt::Key_PageDown);
        EXPECT_TRUE(program.picture() == expected);
    }
    EXPECT_TRUE(program.quiet());
}
