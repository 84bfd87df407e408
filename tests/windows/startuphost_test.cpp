// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up on a host of its own: the model and the main window with its
// display parts, and no application. What start-up does can only be in them,
// in the folder and in what the host was asked.
#include "core/files/recordingmender.h"
#include "core/files/settingsfile.h"
#include "core/model/tracorymodel.h"
#include "fixedclock.h"
#include "recordingmessenger.h"
#include "ui/messenger.h"
#include "ui/twips.h"
#include "windows/main/digitaldisplay.h"
#include "windows/main/displaydispatcher.h"
#include "windows/main/spectrumdisplay.h"
#include "windows/main/tracorymain.h"
#include "windows/startup/startup.h"
#include "windowsupport.h"

#include <gtest/gtest.h>

using namespace tracory;

namespace {

// A program whose secondary windows cannot be loaded.
class WindowsOnlyHost final : public StartupHost
{
public:
    TracoryModel &model() override { return m_model; }
    TracoryMain &main() override { return m_main; }
    DisplayDispatcher &display() override { return *m_parts.display; }
    SpectrumDisplay &spectrum() override { return *m_parts.spectrum; }
    Messenger &messenger() override { return recorded; }
    Clock &clock() override { return m_clock; }
    RecordingMender &recordingMender() override { return m_mender; }
    bool loadToolBox() override
    {
        ++toolBoxLoads;
        return false;
    }
    TracoryToolBox *toolBox() override { return nullptr; }
    bool loadDir() override { return false; }
    TracoryDir *dir() override { return nullptr; }
    MaybeFailure SaveSettings() override
    {
        ++settingsSaves;
        return m_model.SaveSettings();
    }
    void unload() override { ++unloads; }

    RecordingMessenger recorded;
    int toolBoxLoads = 0;
    int settingsSaves = 0;
    int unloads = 0;

private:
    TracoryModel m_model;
    SharedZoom m_zoom;
    TracoryMain m_main{m_model, m_zoom};
    DisplayParts m_parts = makeDisplayParts(m_main);
    FixedClock m_clock{QDateTime(QDate(2007, 7, 7), QTime(14, 30, 5))};
    RecordingMender m_mender;
};

} // namespace

// A tool box that cannot be loaded ends start-up at its defaults step, before
// anything of the settings is read or written; on a first run the clear file
// is written by then, on a later one it is left as it was.
TEST(StartupOnAHost, AToolBoxThatCannotBeLoadedEndsItBeforeTheSettings)
{
    const QByteArray laterRun = "Tracory first loaded 01-02-2007 03:04:05\r\n";
    const struct
    {
        const char *name;
        bool firstRun;
        QByteArray clearFileAfter;
    } cases[] = {
        {"first run", true, firstRunLine(QDateTime(QDate(2007, 7, 7), QTime(14, 30, 5))).toLatin1() + "\r\n"},
        {"later run", false, laterRun},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentFolder folder;
        if (!c.firstRun)
            folder.write(kClearFileName, laterRun);
        WindowsOnlyHost host;
        EXPECT_EQ(Startup(host).run(), LoadOutcome::Ended);

        EXPECT_EQ(host.toolBoxLoads, 1);
        EXPECT_EQ(host.unloads, 1);
        EXPECT_EQ(host.settingsSaves, 0);
        EXPECT_FALSE(folder.exists(kSettingsFileName));
        EXPECT_EQ(folder.read(kClearFileName), c.clearFileAfter);
        const auto boxes = host.recorded.messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, MessageIcon::Critical);
        EXPECT_TRUE(boxes[0].text.contains(StartupText::kUnknownProblem)) << boxes[0].text.toStdString();
        // The defaults are in force.
        EXPECT_EQ(host.model().Baudrate(), 9600);
        EXPECT_EQ(host.model().ComPort(), 2);
    }
}
