// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulatorprocess.h"
#include "windows/main/capturecontrol.h"
#include "windowsupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <optional>

using namespace tracory;

namespace {

// What scripts/unit-speed prints for a working folder: the speed run-tracory
// starts the emulated unit at.
QString unitSpeedFor(const QString &folder)
{
    QProcess script;
    script.start(QStringLiteral(TRACORY_SCRIPTS_DIR "/unit-speed"), {folder});
    // A script that cannot be started, runs past 10 seconds or exits nonzero gives "(failed)",
    // which equals no speed, so the caller's comparison fails and prints it.
    if (!script.waitForFinished(10000) || script.exitCode() != 0)
        return QStringLiteral("(failed)");
    return QString::fromLatin1(script.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(UnitSpeed, IsTheSpeedInTheSettingsOr9600)
{
    // The first number on the line counts by its value, not its spelling: "+019200" gives 19200
    // and "38400.0" gives 38400. Whatever is missing or not offered gives 9600.
    const struct
    {
        const char *name;
        std::optional<QByteArray> firstLine; // nothing: no settings file
        const char *speed;
    } cases[] = {
        {"no settings file", std::nullopt, "9600"},
        {"115200", "115200\tBaudrate", "115200"},
        {"57600 after blanks", "  57600\tBaudrate", "57600"},
        {"19200 with a sign and a zero", "+019200\tBaudrate", "19200"},
        {"38400 with a point", "38400.0\tBaudrate", "38400"},
        {"a speed the unit does not offer", "1200\tBaudrate", "9600"},
        {"a fraction", "9600.5\tBaudrate", "9600"},
        {"only the label", "Baudrate", "9600"},
        {"an empty file", "", "9600"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentFolder folder;
        // Three states are kept apart: nullopt writes no file, an empty line writes a file of no
        // bytes, and anything else becomes entry 1 of a settings file.
        if (c.firstLine)
            folder.write(QStringLiteral("TracorySettings.txt"),
                         c.firstLine->isEmpty() ? QByteArray() : settingsFileWith({{1, *c.firstLine}}));
        EXPECT_EQ(unitSpeedFor(folder.path()).toStdString(), c.speed);
    }
}

// After a baud change the program is set to 115200; run-tracory starts the
// emulated unit at that speed, so the next Start talks to it at once.
TEST(UnitSpeed, AnEmulatorStartedAtItMeetsTheProgramsSpeed)
{
    CurrentFolder folder;
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
    folder.write(QStringLiteral("TracorySettings.txt"), settingsFileWith({{1, "115200\tBaudrate"}}));
    const QString speed = unitSpeedFor(folder.path());
    // An assertion, because the emulator below is started with this very string.
    ASSERT_EQ(speed.toStdString(), "115200");
    EmulatorProcess emulator({"--dir", folder.path().toStdString(), "--link", "COM2", "--no-pacing", "--speed",
                              speed.toStdString()});
    ASSERT_TRUE(emulator.isReady());
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    CaptureControl &capture = h.app->capture();
    capture.Start();
    // The timer's handler is called directly, so one tick of the capture runs without an event
    // loop or a wait.
    capture.Timer1_Timer();
    capture.Stop();
    // Both checks are needed: no message was raised, and channel 0 really received its 2048
    // samples.
    EXPECT_TRUE(h.messenger.messages().empty());
    EXPECT_EQ(h.app->state().ChanData[0].size(), 2048);
}
