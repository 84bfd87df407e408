// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "core/files/settingsfile.h"
#include "windows/startup/startup.h"
#include "core/files/textfile.h"
#include "windows/main/tracorymain.h"
#include "core/files/history.h"
#include "core/files/recordingmender.h"
#include "core/drawing/spectrum.h"
#include "core/unit/frontend.h"
#include "windows/browser/tracorydir.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "ui/designsurface.h"
#include "ui/folderlist.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/sortedcombobox.h"
#include "windowsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

const QString kWelcomeStart = QStringLiteral("WELCOME!\r\rHalvo Tracory has now been loaded");
// The context the ending box names when the tool box cannot be loaded.
const QString kUnknownProblem = QStringLiteral("An unknown problem exists right at the start of loading Tracory Main Program.");

// The clear file is what marks a later run, so no welcome is shown. Call this before load; a test
// that needs one of the three files missing or different removes or overwrites it afterwards.
void writeLaterRunFiles(const CurrentFolder &folder, const QByteArray &settings = defaultSettingsFile())
{
    folder.write(kClearFileName, "Tracory first loaded 01-02-2007 03:04:05\r\n");
    folder.write(kSettingsFileName, settings);
    folder.write(kHistoryFileName, "/\r\n");
}

// The critical box that ends the program, and the context it names.
void expectEndedNaming(AppHarness &h, Tracory::LoadOutcome outcome, const QString &context)
{
    EXPECT_EQ(outcome, Tracory::LoadOutcome::Ended);
    EXPECT_TRUE(h.app->hasEnded());
    // messages() leaves out the beeps, so exactly one box may have been shown. The ASSERT lines
    // end this helper alone; the calling test goes on.
    const auto boxes = h.messenger.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("A non-recoverable error has occurred during program loading")));
    // The blank lines on both sides are part of the match, so a context with more words before or
    // after it does not pass.
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("statement:\r\r") + context + QStringLiteral("\r\r")))
        << boxes[0].text.toStdString();
    // At least two events are needed before the last but one can be looked at; that one must be
    // the beep that goes ahead of the box.
    ASSERT_GE(h.messenger.events().size(), 2u);
    EXPECT_EQ(h.messenger.events().end()[-2].kind, RecordingMessenger::Event::Kind::Beep);
}

// The first run's history line: the default drive's root as the platform
// writes paths (Wine's system drive is C: as Windows' is).
#ifdef Q_OS_WIN
const QByteArray kFirstHistoryLine = "C:\\\r\n";
#else
const QByteArray kFirstHistoryLine = "/\r\n";
#endif

} // namespace

TEST(Startup, FirstRunInAnEmptyFolder)
{
    CurrentFolder folder;
    AppHarness h;
    bool mainShownAtWelcome = false;
    // The callback runs while the box is up, which is the moment that matters: the main window
    // must be visible behind the welcome. It reads h.app when called, as the program is made only
    // later, by load.
    h.messenger.whileShown = [&](const RecordingMessenger::Event &) {
        mainShownAtWelcome = h.app->main().isVisible();
    };
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);

    EXPECT_EQ(folder.read(kClearFileName), "Tracory first loaded 07-07-2007 14:03:59\r\n");
    EXPECT_EQ(folder.read(kSettingsFileName), defaultSettingsFile());
    EXPECT_EQ(folder.read(kHistoryFileName), kFirstHistoryLine);
    // The first run writes the drive's root to the history file but does not offer it yet. The
    // second start below reads it back and counts 1.
    EXPECT_EQ(h.app->state().HistoryCount, 0);
    EXPECT_EQ(h.app->dir()->controls().Combo1->count(), 0);

    const auto boxes = h.messenger.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Information);
    EXPECT_TRUE(boxes[0].text.startsWith(kWelcomeStart));
    EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral("This message will not be shown again.")));
    EXPECT_TRUE(mainShownAtWelcome);
    // The beep comes before the welcome box.
    EXPECT_EQ(h.messenger.events().front().kind, RecordingMessenger::Event::Kind::Beep);
    // A start that succeeds leaves no context behind for a later error to name.
    EXPECT_TRUE(h.app->state().ErrorContext.isEmpty());

    // The second start in the same folder greets nobody.
    AppHarness second;
    ASSERT_EQ(second.load(), Tracory::LoadOutcome::Running);
    EXPECT_TRUE(second.messenger.events().empty());
    EXPECT_EQ(second.app->state().HistoryCount, 1);
    // History entries count from 1.
    EXPECT_EQ(second.app->state().History[1], defaultDriveRoot());
    EXPECT_EQ(folder.read(kClearFileName), "Tracory first loaded 07-07-2007 14:03:59\r\n");
}

TEST(Startup, AMissingSettingsFileIsWrittenFromTheDefaultsAndReadBack)
{
    CurrentFolder folder;
    writeLaterRunFiles(folder);
    // The clear file stays, so this is still a later run, with just the settings missing.
    QFile::remove(folder.file(kSettingsFileName));
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    EXPECT_EQ(folder.read(kSettingsFileName), defaultSettingsFile());
    // A missing file is replaced without a word, unlike a file with bad lines, which brings up a
    // box.
    EXPECT_TRUE(h.messenger.events().empty());
}

TEST(Startup, StateAndFurnitureAfterStartup)
{
    CurrentFolder folder;
    writeLaterRunFiles(folder);
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    const AppState &s = h.app->state();
    MainControls &ui = h.app->main().controls();

    EXPECT_EQ(s.PicRate, 20);
    EXPECT_EQ(s.Baudrate, 9600);
    // Ports count from 1 and their buttons from 0, so port 2 is Port[1] below.
    EXPECT_EQ(s.ComPort, 2);
    EXPECT_EQ(s.DefaultDrive, defaultDriveRoot());
    EXPECT_EQ(s.PrevFileSlot, std::nullopt);
    EXPECT_EQ(s.ScreenColour, 16777215);
    EXPECT_EQ(s.PCOffset, (std::array<int, 2>{0, 0}));
    // An offset of 0 stands at 128 on the slider.
    EXPECT_EQ(ui.Offset[0]->value(), 128);
    EXPECT_EQ(ui.Offset[1]->value(), 128);
    EXPECT_TRUE(s.RegChanged);
    EXPECT_TRUE(ui.PathFunction[0]->isChecked());
    EXPECT_TRUE(ui.picrate[4]->isChecked());
    EXPECT_FALSE(ui.Timer1->isActive());
    EXPECT_EQ(ui.WidthScroll->value(), 100);
    EXPECT_EQ(ui.Label8->text(), QStringLiteral("100"));

    // Every start fills the tool box's speed list afresh with five entries.
    TracoryToolBox &toolBox = *h.app->toolBox();
    ASSERT_EQ(toolBox.controls().Combo1->count(), 5);
    // The list's entries carry the word Baud, while the edit line holds the bare speed. The two
    // texts differ, so picking the entry is not the same as putting in the speed.
    EXPECT_EQ(toolBox.controls().Combo1->itemText(4), QStringLiteral("9600   Baud"));
    EXPECT_EQ(toolBox.controls().Combo1->currentText(), QStringLiteral("9600"));
    EXPECT_TRUE(toolBox.controls().Port[1]->isChecked());
    EXPECT_FALSE(toolBox.isVisible());
    EXPECT_FALSE(h.app->dir()->isVisible());

    // The grid divides the trace into ten by ten at 25.6 units a step.
    EXPECT_EQ(ui.Picture1->scaleWidth(), 256);
    EXPECT_EQ(ui.Picture1->scaleHeight(), 256);
    EXPECT_EQ(ui.surface->twipsGeometry(ui.Picture1).height(), 6375);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(ui.Line1[i]->y1(), 25.6 * i, 1e-9);
        EXPECT_NEAR(ui.Line1[i]->x2(), 256, 1e-9);
        EXPECT_NEAR(ui.Timing[i]->x1(), 25.6 * i, 1e-9);
        EXPECT_NEAR(ui.Timing[i]->y2(), 256, 1e-9);
        EXPECT_EQ(ui.Line1[i]->colour(), 0x00FFFF80);
    }
    EXPECT_NEAR(ui.Line3->y1(), 129, 1e-9);
    EXPECT_NEAR(ui.Line2->x1(), 0, 1e-9);
    // The digital ticks: a scale across the strips' drawing area, from its
    // left edge to its right in thirteen equal steps.
    const QRectF strip = ui.surface->twipsGeometry(ui.Picture4[0]);
    const double axisLeft = strip.left() + PictureBox::kBorderTwips;
    const double axisRight = strip.right() - PictureBox::kBorderTwips;
    EXPECT_EQ(ui.Picture4[0]->innerTwipsSize().width(), axisRight - axisLeft);
    // Thirteen steps have fourteen ticks: k = 0 falls on the left edge and k = 13 on the right.
    for (int k = 0; k <= 13; ++k) {
        EXPECT_NEAR(ui.TimingDig[k]->twips().x1(), axisLeft + (axisRight - axisLeft) * k / 13, 1e-9);
        EXPECT_EQ(ui.TimingDig[k]->twips().x2(), ui.TimingDig[k]->twips().x1());
        EXPECT_EQ(ui.TimingDig[k]->twips().y1(), 6960);
        EXPECT_EQ(ui.TimingDig[k]->twips().y2(), 7160);
        // Start-up ends on the Scope path, where the digital ticks are in place but hidden.
        EXPECT_FALSE(ui.TimingDig[k]->isVisible());
    }
    for (int i = 0; i <= 10; ++i) {
        // The labels' tops are turned into Picture2's units, where they stand 33 apart: 0, 33 and
        // so on to 297. The last stands at 327 instead of 330.
        const double top = ui.Picture2->twipsToUnits({0, ui.surface->twipsGeometry(ui.Voltage[i]).top()}).y();
        EXPECT_NEAR(top, i < 10 ? 33.0 * i : 327.0, 1e-9) << i;
    }
    EXPECT_EQ(ui.surface->twipsGeometry(ui.Picture5), QRectF(1560, 6600, 10065, 255));
    EXPECT_EQ(ui.Picture5->scaleWidth(), 256);
    EXPECT_EQ(ui.Picture1->backColour(), 16777215);
    EXPECT_EQ(ui.Line2->colour(), 16777215);
    for (LineControl *marker : ui.Line6)
        EXPECT_EQ(marker->colour(), 16777215);
}

// Each step finds what the steps before it left. The gain of channel 2 is
// read after the coupling's handler has made the front-end bytes, so only
// the front-end step brings them up to date, before the tool box is set; the
// spectrum tables are built after that and before the browser is loaded.
TEST(Startup, StepsRunInTheirOrder)
{
    CurrentFolder folder;
    writeLaterRunFiles(folder, settingsFileWith({{3, "1\tAC/DC 1"}, {8, "77\t"}}));
    // The program's windows, watched as start-up loads them.
    struct WatchedWindows : DefaultWindows
    {
        // Both functions must be set before the load: calling an empty std::function throws.
        std::function<void(TracoryToolBox &)> toolBoxMade;
        std::function<void()> dirAsked;
        std::unique_ptr<TracoryToolBox> makeToolBox(TracoryModel &model, UnitLink &link, HalvoSerial &serial,
                                                    Messenger &messenger, SharedZoom &zoom) override
        {
            auto toolBox = DefaultWindows::makeToolBox(model, link, serial, messenger, zoom);
            // Called once the tool box exists, so the test can connect to its controls before
            // start-up fills them.
            toolBoxMade(*toolBox);
            return toolBox;
        }
        std::unique_ptr<TracoryDir> makeDir(TracoryModel &model, const Volumes &volumes, SharedZoom &zoom,
                                            Messenger &messenger, TextFileShower &textFiles) override
        {
            // Called before the browser is made, so the state seen is the one the earlier steps
            // left.
            dirAsked();
            return DefaultWindows::makeDir(model, volumes, zoom, messenger, textFiles);
        }
    } windows; // outlives the application
    AppHarness h;
    QStringList order;
    // Works the front-end bytes out again from the settings in the state and compares them with
    // those stored. It holds only if the stored bytes were made after the last change of gain,
    // bias or coupling.
    auto frontEndBytesFollowTheSettings = [&] {
        const AppState &s = h.app->state();
        return s.Pot == potBytes(s.ChanGain, s.ChanBias)
            && s.PCBReg[0] == registerByte({h.app->model().AC(0), h.app->model().AC(1)},
                                           {h.app->model().ATN(0), h.app->model().ATN(1)});
    };
    // Filling the speed list shows its first entry; the speed step puts in the speed alone.
    windows.toolBoxMade = [&](TracoryToolBox &toolBox) {
        // The signal comes for every change of the edit line. An entry such as "9600   Baud" is
        // passed over, so the step is noted when the bare speed goes in.
        QObject::connect(toolBox.controls().Combo1, &QComboBox::editTextChanged, [&](const QString &text) {
            if (text != QStringLiteral("9600"))
                return;
            order << QStringLiteral("tool box speed");
            // By now the gain has been read and the front-end bytes made from it, but a size of 0
            // shows that the spectrum tables are still to come.
            EXPECT_EQ(h.app->state().ChanGain[1], 77);
            EXPECT_TRUE(frontEndBytesFollowTheSettings());
            EXPECT_EQ(h.app->state().FFTSize, 0);
        });
    };
    windows.dirAsked = [&] {
        order << QStringLiteral("browser");
        // The size is set along with the spectrum tables, so it tells that they were built before
        // the browser was asked for.
        EXPECT_EQ(h.app->state().FFTSize, kFFTSize);
    };
    // The watching windows must be handed over before make. make and load are separate calls here
    // so that the signals can be connected in between.
    h.windows = &windows;
    Tracory &app = h.make();
    MainControls &ui = app.main().controls();
    // A radio button also signals when it goes off, so just the switch to on is noted.
    QObject::connect(ui.PathFunction[0], &QRadioButton::toggled, [&](bool on) {
        if (on)
            order << QStringLiteral("Scope path");
    });
    QObject::connect(ui.AC[0], &QCheckBox::toggled, [&] { order << QStringLiteral("AC"); });
    ASSERT_EQ(app.load(), Tracory::LoadOutcome::Running);
    EXPECT_EQ(order, (QStringList{QStringLiteral("Scope path"), QStringLiteral("AC"),
                                  QStringLiteral("tool box speed"), QStringLiteral("browser")}));
    EXPECT_TRUE(ui.AC[0]->isChecked());
}

TEST(Startup, SettingsFileCasesReachTheState)
{
    struct Case
    {
        const char *name;
        // The keys are line numbers of the settings file, counted from 1. The value stands before
        // the tab and the words after it are a label.
        std::map<int, QByteArray> lines;
        std::function<void(Tracory &)> check;
    };
    const Case cases[] = {
        {"ChansOn 0 shows channel 1 only", {{37, "0\tchans needed on"}},
         [](Tracory &app) {
             // A 0 is not kept as it stands: the state holds 1 and channel 1 shows. The 128 of the
             // next case does untick both.
             EXPECT_EQ(app.state().ChansOn, 1);
             EXPECT_TRUE(app.main().controls().Chan[0]->isChecked());
             EXPECT_FALSE(app.main().controls().Chan[1]->isChecked());
         }},
        {"ChansOn 128 unticks both", {{37, "128\tchans needed on"}},
         [](Tracory &app) {
             EXPECT_FALSE(app.main().controls().Chan[0]->isChecked());
             EXPECT_FALSE(app.main().controls().Chan[1]->isChecked());
         }},
        {"ScaleCalib 60 becomes 80 and shows", {{34, "60\tscale calib value 0"}},
         [](Tracory &app) {
             // A width outside 80 to 120 moves to the nearer limit, and the slider and its label
             // show the value kept, not the one in the file.
             EXPECT_EQ(app.state().ScaleCalib[0], 80);
             EXPECT_EQ(app.main().controls().WidthScroll->value(), 80);
             EXPECT_EQ(app.main().controls().Label8->text(), QStringLiteral("80"));
         }},
        {"ScaleCalib 130 and 150 become 120", {{34, "130\t"}, {36, "150\t"}},
         [](Tracory &app) {
             EXPECT_EQ(app.state().ScaleCalib, (std::array<int, 3>{120, 100, 120}));
             EXPECT_EQ(app.main().controls().WidthScroll->value(), 120);
         }},
        {"colours reach the pictures, lines and swatches",
         {{18, "255\t"}, {19, "16711680\t"}, {20, "65280\t screen colour"}},
         [](Tracory &app) {
             EXPECT_EQ(app.state().ScreenColour, 65280);
             MainControls &ui = app.main().controls();
             EXPECT_EQ(ui.Picture1->backColour(), 65280);
             EXPECT_EQ(ui.Picture3->backColour(), 65280);
             for (PictureBox *strip : ui.Picture4)
                 EXPECT_EQ(strip->backColour(), 65280);
             EXPECT_EQ(ui.Line2->colour(), 65280);
             EXPECT_EQ(ui.Line4->colour(), 65280);
             // Only start-up gives the digital strips' markers the screen colour.
             for (LineControl *marker : ui.Line6)
                 EXPECT_EQ(marker->colour(), 65280);
             // The swatches carry their colour as a Qt property, in the same number form as the
             // file.
             EXPECT_EQ(ui.ColourLabel[0]->property("backColour").toInt(), 255);
             EXPECT_EQ(ui.ColourLabel[1]->property("backColour").toInt(), 16711680);
             // The tool box shows the colours in force when it opens.
             app.toolBox()->open();
             // The tool box shows the screen colour in its third swatch, after those of the two
             // channels.
             EXPECT_EQ(app.toolBox()->controls().chancol[0]->property("backColour").toInt(), 255);
             EXPECT_EQ(app.toolBox()->controls().chancol[2]->property("backColour").toInt(), 65280);
         }},
        {"port 1 selects Com1", {{2, "1\tComport val + 1"}},
         [](Tracory &app) {
             EXPECT_EQ(app.state().ComPort, 1);
             EXPECT_TRUE(app.toolBox()->controls().Port[0]->isChecked());
         }},
        {"texts other than the design's, one with a comma and leading blanks", {{32, "  0,5kHz"}, {33, "| |"}},
         [](Tracory &app) {
             // The comma does not split the text and the leading blanks survive; a reader that
             // trimmed the value or cut it at commas would fail here.
             EXPECT_EQ(app.main().controls().Text1->text(), QStringLiteral("  0,5kHz"));
             EXPECT_EQ(app.main().controls().Text4->text(), QStringLiteral("| |"));
             // A cursor at 0 keeps the beginning of the text in view, whether the text was put in
             // or was there from the design.
             EXPECT_EQ(app.main().controls().Text1->cursorPosition(), 0);
             EXPECT_EQ(app.main().controls().Text4->cursorPosition(), 0);
         }},
        // The file's texts are those the design shows already: nothing is put in.
        {"the scale texts show from their start", {},
         [](Tracory &app) {
             EXPECT_FALSE(app.main().controls().Text1->text().isEmpty());
             EXPECT_EQ(app.main().controls().Text1->cursorPosition(), 0);
             EXPECT_EQ(app.main().controls().Text4->cursorPosition(), 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder and program for each case, as a start may rewrite the settings file.
        CurrentFolder folder;
        writeLaterRunFiles(folder, settingsFileWith(c.lines));
        AppHarness h;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        // No box appears even for the values that were moved to a limit: they count as readable,
        // unlike the lines of the bad-settings test.
        EXPECT_TRUE(h.messenger.events().empty());
        c.check(*h.app);
    }
}

TEST(Startup, ChannelBoxesThatChangeRunTheirHandler)
{
    CurrentFolder folder;
    writeLaterRunFiles(folder, settingsFileWith({{37, "128\tchans needed on"}}));
    AppHarness h;
    Tracory &app = h.make();
    // The spies must be connected before the load, so the program is made first and loaded
    // afterwards. A check box signals toggled just when its state changes, so a count of 1 means
    // the box was ticked before and was unticked once.
    QSignalSpy chan0(app.main().controls().Chan[0], &QCheckBox::toggled);
    QSignalSpy chan1(app.main().controls().Chan[1], &QCheckBox::toggled);
    ASSERT_EQ(app.load(), Tracory::LoadOutcome::Running);
    EXPECT_EQ(chan0.count(), 1);
    EXPECT_EQ(chan1.count(), 1);
}

// A settings file with lines that cannot be read keeps every line that reads
// well; the bad lines take their defaults, the user's file is kept aside
// before the rewrite, and one box names the lines.
TEST(Startup, BadSettingsLinesTakeTheirDefaultsAndTheRestIsKept)
{
    const struct
    {
        const char *name;
        // The first case keeps 20 of the 37 lines, so 21 to 37 are missing. The second makes 37
        // lines of "zzz" from 148 letters by turning every fourth one into a line end. The last
        // two spoil single lines amid good ones.
        QByteArray file;
        double baudrate;
        int chanGain1;
        // A part of the box's text that must appear, so it may stop short, as the junk case does
        // after its second line.
        QString named;
    } cases[] = {
        {"ends early", splitLines(settingsFileWith({{1, "19200\tBaudrate"}, {8, "77\t"}})).mid(0, 20).join("\r\n"),
         19200, 77, QStringLiteral("lines 21 to 37 (Read past the end of the file)")},
        {"junk", QByteArray(37 * 4, 'z').replace("zzzz", "zzz\n"), 9600, 0,
         QStringLiteral("line 1 (no speed the unit offers: 9600, 19200, 38400, 57600 or 115200); line 2 (")},
        {"a port and a gain out of range", settingsFileWith({{1, "38400\t"}, {2, "9\t"}, {7, "99999\t"}, {8, "77\t"}}),
         38400, 77, QStringLiteral("line 2 (Value not accepted by the control); line 7 (Number too large (overflow))")},
        {"a speed the unit does not have", settingsFileWith({{1, "0\tBaudrate"}, {8, "77\t"}}), 9600, 77,
         QStringLiteral("line 1 (no speed the unit offers")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentFolder folder;
        writeLaterRunFiles(folder, c.file);
        AppHarness h;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        const auto boxes = h.messenger.messages();
        // However many lines are bad, one box names them all, and the program goes on running.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, MessageIcon::Exclamation);
        EXPECT_TRUE(boxes[0].text.contains(c.named)) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("TracorySettings.txt.bak"))) << boxes[0].text.toStdString();

        EXPECT_EQ(h.app->state().Baudrate, c.baudrate);
        // Port 2 is the default, so this also covers the case whose port 9 is refused.
        EXPECT_EQ(h.app->state().ComPort, 2);
        EXPECT_EQ(h.app->state().ChanGain[1], c.chanGain1);
        // The copy must match the user's file byte for byte, which it can do only if it is made
        // before the rewrite.
        EXPECT_EQ(folder.read(QStringLiteral("TracorySettings.txt.bak")), c.file);
        // The rewritten file is read into an empty record, so the values checked below must come
        // from the file itself. With nothing rejected, the next start will show no box.
        const SettingsParse reread = parseSettings(splitLines(folder.read(kSettingsFileName)), SettingsRecord{});
        EXPECT_TRUE(reread.rejected.isEmpty());
        EXPECT_EQ(reread.record.Baudrate, c.baudrate);
        EXPECT_EQ(reread.record.ChanGain[1], c.chanGain1);
    }
}

// A second bad start keeps the first backup and takes the next name.
TEST(Startup, AnEarlierBackupOfTheSettingsIsNeverReplaced)
{
    CurrentFolder folder;
    // Port 9 is refused, and that one bad line is enough to call for a backup.
    const QByteArray bad = settingsFileWith({{2, "9\t"}});
    writeLaterRunFiles(folder, bad);
    folder.write(QStringLiteral("TracorySettings.txt.bak"), "the first backup\r\n");
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    EXPECT_EQ(folder.read(QStringLiteral("TracorySettings.txt.bak")), "the first backup\r\n");
    // The first free name is taken: .bak exists, so this copy becomes .bak2.
    EXPECT_EQ(folder.read(QStringLiteral("TracorySettings.txt.bak2")), bad);
    ASSERT_EQ(h.messenger.messages().size(), 1u);
    // The full stop belongs to the match, so the box must name exactly the file written.
    EXPECT_TRUE(h.messenger.messages()[0].text.contains(QStringLiteral("kept as TracorySettings.txt.bak2.")));
}

// One line of many megabytes in the place of the settings starts as quickly
// as a normal file: the reader cuts the line and never holds it whole.
TEST(Startup, AHugeSettingsLineDoesNotStallStartup)
{
    CurrentFolder folder;
    QByteArray huge(20 * 1024 * 1024, '1');
    writeLaterRunFiles(folder, huge);
    AppHarness h;
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    // Writing, reading and copying aside 20 MB takes about 60 ms here; the old reader took 8 s.
    EXPECT_LT(timer.elapsed(), 2000);
    // The cut line is no speed the unit offers, so the default stands, and the file is written
    // again with its full number of lines.
    EXPECT_EQ(h.app->state().Baudrate, 9600);
    EXPECT_EQ(splitLines(folder.read(kSettingsFileName)).size(), kSettingsLineCount);
}

TEST(Startup, HistoryDropsEmptyLinesAndAdjacentRepeats)
{
    CurrentFolder folder;
    writeLaterRunFiles(folder);
    // Of the five lines the second repeats its neighbour and the third is empty. The last C:\DATA
    // stays, as C:\WORK stands between it and the earlier one, which leaves three.
    folder.write(kHistoryFileName, "C:\\DATA\r\nC:\\DATA\r\n\r\nC:\\WORK\r\nC:\\DATA\r\n");
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    const AppState &s = h.app->state();
    // As the program keeps the lines: "C:/DATA" on Windows, where "\\" separates.
    const QString data = QDir::fromNativeSeparators(QStringLiteral("C:\\DATA"));
    const QString work = QDir::fromNativeSeparators(QStringLiteral("C:\\WORK"));
    EXPECT_EQ(s.HistoryCount, 3);
    // Slot 0 stays empty; the entries fill 1 to HistoryCount.
    EXPECT_EQ(s.History[0], QString());
    EXPECT_EQ(s.History[1], data);
    EXPECT_EQ(s.History[2], work);
    EXPECT_EQ(s.History[3], data);
    // The state keeps the file's order, while the browser's box sorts its items and shows both
    // equal ones.
    EXPECT_EQ(h.app->dir()->controls().Combo1->items(), (QStringList{data, data, work}));
}

TEST(Startup, HistoryGarbageIsNotOfferedAsFolders)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "file names there are in the ANSI code page, which gives every byte a character";
#endif
    CurrentFolder folder;
    writeLaterRunFiles(folder);
    // The length is given because the data holds zero bytes, where a plain string would end. The
    // four lines take 7 + 9 + 6 + 13 = 35 bytes, line ends included.
    folder.write(kHistoryFileName, QByteArray("/data\r\n\x89PNG\x1a\x00\x00\r\n\xff\xd8\xff\xe0\r\n/gone/today\r\n", 35));
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    // The two readable paths stay. The test does not create /gone/today, so a folder need not
    // exist to be offered.
    EXPECT_EQ(h.app->state().HistoryCount, 2);
    EXPECT_EQ(h.app->dir()->controls().Combo1->items(), (QStringList{QStringLiteral("/data"), QStringLiteral("/gone/today")}));
}

TEST(Startup, ARecordingTornByACrashIsCutBackToWholeRecords)
{
    CurrentFolder folder;
    writeLaterRunFiles(folder);
    // One whole record of 4098 bytes and a second one that is 2 bytes short.
    folder.write(QStringLiteral("S070707143005B.TRX"), QByteArray(4098 + 4096, 'x'));
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    // Mended once start-up has handed over to the event loop.
    RecordingMender &mender = h.app->recordingMender();
    // The mending waits for the event loop, which load does not run to the end, so a check
    // straight after load would come too early. qWaitFor keeps the loop going for up to 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mender.isDone(); }, 5000));
    EXPECT_EQ(mender.mended(), QStringList{QStringLiteral("S070707143005B.TRX")});
    EXPECT_EQ(folder.read(QStringLiteral("S070707143005B.TRX")).size(), 4098);
    // The recording is mended without a box.
    EXPECT_TRUE(h.messenger.events().empty());
}

TEST(Startup, HistoryTakesAtMostAHundredEntries)
{
    CurrentFolder folder;
    writeLaterRunFiles(folder);
    QByteArray lines;
    // The numbers start at 0, so the hundredth line is "/data/99". The first hundred lines are
    // kept and the last fifty dropped.
    for (int i = 0; i < 150; ++i)
        lines += "/data/" + QByteArray::number(i) + "\r\n";
    folder.write(kHistoryFileName, lines);
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    EXPECT_EQ(h.app->state().HistoryCount, 100);
    EXPECT_EQ(h.app->state().History[100], QStringLiteral("/data/99"));
    EXPECT_EQ(h.app->dir()->controls().Combo1->count(), 100);
}

TEST(Startup, AMissingHistoryFileOnALaterRunGivesAnEmptyList)
{
    CurrentFolder folder;
    writeLaterRunFiles(folder);
    // A missing history file is no failure on a later run. Something in its place that cannot be
    // read does end the program, as the failure cases further down show.
    QFile::remove(folder.file(kHistoryFileName));
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    EXPECT_EQ(h.app->state().HistoryCount, 0);
    EXPECT_TRUE(h.messenger.events().empty());
}

TEST(Startup, TheBrowserOpensOnTheDefaultDriveAndTheFirstRunFolder)
{
    // With no files written beforehand this is a first run, so the drive comes from the default
    // settings.
    CurrentFolder folder;
    AppHarness h;
    ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
    EXPECT_EQ(h.app->dir()->controls().Dir1->path(), defaultDriveRoot());
}

// Phase one: a failure before the settings are read ends the program.
TEST(StartupFailures, AToolBoxThatCannotBeLoadedEndsTheProgram)
{
    CurrentFolder folder;
    AppHarness h;
    h.unloadable.toolBox = true;
    // make creates the program without loading it, so the spy is connected before the signal can
    // be sent. The tool box must be marked as unloadable before that.
    QSignalSpy ended(&h.make(), &Tracory::programEnded);
    expectEndedNaming(h, h.load(), kUnknownProblem);
    // The end is announced once, not again for the box or the closing.
    EXPECT_EQ(ended.count(), 1);
    // No settings file shows that the program ended before it reached the settings.
    EXPECT_FALSE(folder.exists(kSettingsFileName));
}

TEST(StartupFailures, AClearFileThatCannotBeCreatedEndsTheProgram)
{
    CurrentFolder folder;
    // A folder that bears the file's name makes opening it for writing fail whatever the user's
    // rights, which a read-only file would not.
    QDir(folder.path()).mkdir(kClearFileName);
    AppHarness h;
    expectEndedNaming(h, h.load(), QStringLiteral("Cannot create TracoryClear.txt file"));
}

// Phase three: a failure that the settings rewrite cannot mend ends the
// program once, naming the step; nothing loops.
TEST(StartupFailures, AStepThatFailsTwiceEndsTheProgramNamingIt)
{
    struct Case
    {
        const char *name;
        // Called after the folder and the harness are made and before the load, so it can change
        // files as well as the volumes and windows the program will get.
        std::function<void(CurrentFolder &, AppHarness &)> arrange;
        QString context;
    };
    const Case cases[] = {
        {"a settings file that can be neither read nor written",
         [](CurrentFolder &f, AppHarness &) {
             writeLaterRunFiles(f);
             QFile::remove(f.file(kSettingsFileName));
             // The folder in its place blocks the rewrite too, so the default settings cannot
             // rescue the step as they do when the file is merely missing.
             QDir(f.path()).mkdir(kSettingsFileName);
         },
         QStringLiteral("Cannot read or rewrite TracorySettings.txt file")},
        {"a history file that cannot be read",
         [](CurrentFolder &f, AppHarness &) {
             writeLaterRunFiles(f);
             QFile::remove(f.file(kHistoryFileName));
             QDir(f.path()).mkdir(kHistoryFileName);
         },
         QStringLiteral("Cannot find TracoryHistory.txt file, or its data is corrupted")},
#ifdef Q_OS_UNIX
        // Named pipes would block start-up for ever at the open. (Windows
        // has none in a folder.)
        {"a pipe in the place of the settings file",
         [](CurrentFolder &f, AppHarness &) {
             writeLaterRunFiles(f);
             QFile::remove(f.file(kSettingsFileName));
             // mkfifo returns 0 on success. A failed ASSERT leaves just this lambda, but it still
             // marks the test as failed.
             ASSERT_EQ(mkfifo(QFile::encodeName(f.file(kSettingsFileName)).constData(), 0600), 0);
         },
         QStringLiteral("Cannot read or rewrite TracorySettings.txt file")},
        {"a pipe in the place of the history file",
         [](CurrentFolder &f, AppHarness &) {
             writeLaterRunFiles(f);
             QFile::remove(f.file(kHistoryFileName));
             ASSERT_EQ(mkfifo(QFile::encodeName(f.file(kHistoryFileName)).constData(), 0600), 0);
         },
         QStringLiteral("Cannot find TracoryHistory.txt file, or its data is corrupted")},
#endif
        {"a history file that cannot be created on the first run",
         [](CurrentFolder &f, AppHarness &) { QDir(f.path()).mkdir(kHistoryFileName); },
         QStringLiteral("Cannot create TracoryHistory.txt file")},
        {"a default drive that is not there",
         [](CurrentFolder &f, AppHarness &h) {
             writeLaterRunFiles(f);
             // The one volume there is does not hold the default drive, so the drive step fails
             // however the settings are written.
             h.volumes = FakeVolumes({QStringLiteral("/elsewhere")});
         },
         QStringLiteral("Cannot correctly access Tracory Directory Default Drive path  ") + defaultDriveRoot()},
        {"a browser that cannot be loaded",
         [](CurrentFolder &f, AppHarness &h) {
             writeLaterRunFiles(f);
             // A browser that will not load is reported with the same context as a missing drive,
             // because the step that names the drive covers both.
             h.unloadable.dir = true;
         },
         QStringLiteral("Cannot correctly access Tracory Directory Default Drive path  ") + defaultDriveRoot()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentFolder folder;
        AppHarness h;
        c.arrange(folder, h);
        // The helper also requires exactly one box, so a step that was tried again and reported
        // twice would fail here.
        expectEndedNaming(h, h.load(), c.context);
    }
}
