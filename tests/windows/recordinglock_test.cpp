// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/capturefile.h"
#include "windows/main/capturecontrol.h"
#include "windows/main/mainlayout.h"
#include "windows/main/tracorymain.h"
#include "scriptedserial.h"
#include "windowsupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tracory;

// Save Mode while another program records into the file the Start names:
// the window records under the next free name, tells it in its caption (which
// is left as it is otherwise), and
// leaves the other program's file as it was. The other program is played by
// a writer of this process that holds the file; the lock keeps it out as it
// would keep out a second window.
TEST(RecordingLockWindow, TheCaptionNamesTheRecordingAndAnotherProgramsFileIsLeftAlone)
{
    const QString named = QStringLiteral("S070707140359B.TRX"); // the harness's clock, Scope
    const QString next = QStringLiteral("S070707140400B.TRX");
    const struct
    {
        const char *name;
        bool heldElsewhere;
        QString recording;
        QString caption;
    } cases[] = {
        {"no other writer", false, named, kMainCaption},
        {"another program writes the named file", true, next,
         kMainCaption + QStringLiteral(" - recording into ") + next + QStringLiteral(" (") + named
             + QStringLiteral(" is being written by another program)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentFolder folder;
        folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        ScriptedSerial serial{wellBehavedUnit()};
        AppHarness h;
        h.serial = &serial;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        ASSERT_EQ(recordingFileName(h.clock.now(), DisplayPathKind::Scope), named);
        CaptureControl &capture = h.app->capture();

        const QByteArray theirs = QByteArray(kCaptureBytes, 'x') + "\r\n";
        RecordingFile other;
        if (c.heldElsewhere) {
            folder.write(named, theirs);
            ASSERT_FALSE(other.open(folder.file(named)));
        }

        capture.SaveMode_Click();
        capture.Start();
        EXPECT_EQ(h.app->main().windowTitle(), kMainCaption); // nothing is recorded yet
        capture.GetPICdata();
        capture.GetPICdata();
        ASSERT_TRUE(capture.isCapturing());
        EXPECT_TRUE(h.messenger.messages().empty());
        EXPECT_EQ(h.app->main().windowTitle(), c.caption);
        EXPECT_EQ(QFileInfo(folder.file(c.recording)).size(), 2 * kRecordBytes);
        EXPECT_EQ(QFileInfo(capture.recording().fileName()).fileName(), c.recording);
        if (c.heldElsewhere) {
            EXPECT_EQ(folder.read(named), theirs);
        }

        capture.Stop();
        EXPECT_EQ(h.app->main().windowTitle(), kMainCaption);
    }
}
