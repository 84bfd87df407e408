// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "core/files/openfiles.h"
#include "core/model/tracorymodel.h"
#include "fixedclock.h"
#include "link/captureengine.h"
#include "recordingmessenger.h"
#include "scriptedserial.h"
#include "windows/main/capturecontrol.h"
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "windows/main/tracorymain.h"
#include "windows/main/tracoryshowerror.h"
#include "windows/browser/tracorydir.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "ui/designsurface.h"
#include "ui/picturebox.h"
#include "ui/startslider.h"
#include "windowsupport.h"

#include <QCheckBox>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

// One expected control. The loop below always checks the name, the class and the hidden state,
// while text, rectangle and tip are checked only when the row gives them, so a row can leave out
// what it doesn't state.
struct Row
{
    const char *name;
    const char *className; // the standard widget it must be, for screen readers and test tools
    const char *text;      // nullptr: not checked
    bool shown;
    // Left, top, width and height in twips. A rectangle is empty when its width or height is not
    // above zero, so {} switches the check off.
    QRectF twips;          // empty: not checked
    const char *toolTip = nullptr;
};

// Tries the widget kinds in turn, since qobject_cast gives nullptr for a widget of another class.
// The QAbstractButton branch serves push buttons, check boxes and radio buttons alike. Any other
// widget yields a null string, so a row with a text for such a widget would fail.
QString textOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    return {};
}

} // namespace

// Fixture for tests on the whole program. Each member is initialised from the one before it (app
// from h, ui from app), so their order must stay. make() stops short of start-up: a test that
// needs the running program calls app.load() itself and asserts Running, while one that looks at
// the design leaves that call out.
class MainWindow : public ::testing::Test
{
protected:
    CurrentFolder folder;
    AppHarness h;
    Tracory &app = h.make();
    MainControls &ui = app.main().controls();
};

// The design as it stands before start-up touches it.
TEST_F(MainWindow, EveryControlUnderItsNameInItsDesignState)
{
    // Members of a control array appear as the array's name, an underscore and the index, as in
    // Voltage_5. Larger arrays are sampled by a few indexes, not listed in full.
    const Row rows[] = {
        {"Picture1", "PictureBox", nullptr, true, {2400, 360, 9255, 6375}},
        {"Picture2", "PictureBox", nullptr, true, {1560, 360, 400, 6400}},
        {"Voltage_0", "QLabel", "+5V", true, {}},
        {"Voltage_5", "QLabel", "  0V", true, {}},
        {"Voltage_10", "QLabel", " -5V", true, {}},
        {"Picture3", "PictureBox", nullptr, false, {1560, 1680, 10100, 4935}},
        {"Picture4_0", "PictureBox", nullptr, false, {200, 6120, 11264, 855}},
        {"Picture4_7", "PictureBox", nullptr, false, {200, 240, 11264, 855}},
        {"Picture5", "PictureBox", nullptr, false, {}},
        {"Text1", "ScaleCaption", nullptr, false, {1560, 6960, 10095, 285}}, // a line edit, read as one
        {"Text4", "QLineEdit", nullptr, false, {1560, 6600, 10095, 285}},
        {"BitLabel_0", "QLabel", "Bit 0", true, {11640, 6360, 255, 375}},
        {"BitLabel_1", "QLabel", "Bit 7", true, {11640, 480, 255, 375}},
        {"BitLabel_7", "QLabel", "Bit 1", true, {11640, 5520, 255, 375}},
        {"StartSlider1", "StartSlider", nullptr, false, {}},
        {"Label16", "QLabel", "Start Pos", true, {}},
        {"Label17", "QLabel", "Start Pos", true, {}},
        {"Label18", "QLabel", "Controls not active in this mode", false, {}},
        {"Frame3", "QWidget", nullptr, true, {}},
        {"Label2_0", "QLabel", "Chan", true, {}},
        {"Label4_0", "QLabel", "1", true, {}},
        {"Label4_1", "QLabel", "2", true, {}},
        {"ColourLabel_1", "QLabel", nullptr, true, {960, 390, 255, 195}},
        {"Chan_0", "QCheckBox", nullptr, true, {600, 645, 255, 255}},
        {"Chan_1", "QCheckBox", nullptr, true, {960, 645, 255, 255}},
        {"Label14", "QLabel", "DC", true, {}},
        {"AC_1", "QCheckBox", nullptr, true, {}, "AC unticked DC ticked"},
        {"Label15", "QLabel", "IN/10", true, {}},
        {"ATN_0", "QCheckBox", nullptr, true, {}, "!/1 unticked 1/10 ticked"},
        {"Label5", "QLabel", " Amp Gain", true, {}},
        {"GainLabel_0", "QLabel", "x10", true, {}},
        {"GainLabel_6", "QLabel", "/10", true, {}},
        {"Gain1_3", "QRadioButton", nullptr, true, {}},
        {"Gain2_6", "QRadioButton", nullptr, true, {}},
        {"Label6", "QLabel", " Amp Bias", true, {}},
        {"BiasLabel_1", "QLabel", "+/-5V", true, {}},
        {"bias1_1", "QRadioButton", nullptr, true, {}},
        {"Bias2_0", "QRadioButton", nullptr, true, {}},
        {"Sync", "QPushButton", "Sync", true, {}},
        {"SyncDir_0", "QPushButton", "+", true, {}},
        {"SyncDir_1", "QPushButton", "-", true, {}},
        {"SyncChannel_1", "QRadioButton", nullptr, true, {}},
        {"Label7", "QLabel", "PC Offset", true, {}},
        {"Offset_0", "QScrollBar", nullptr, true, {}},
        {"ResetOffset", "QPushButton", "Reset", true, {}},
        {"Label10", "QLabel", "Max", true, {}},
        {"Label11", "QLabel", "Min", true, {}},
        {"Label12", "QLabel", "Pk-Pk", true, {}},
        {"Max_0", "QLabel", "0", true, {}},
        {"Min_1", "QLabel", "0", true, {}},
        {"Peak_1", "QLabel", "0", true, {}},
        {"PeakOn", "QCheckBox", "Peak On", true, {}},
        {"Label1", "QLabel", "Sync", true, {}},
        {"SyncTrig", "QScrollBar", nullptr, true, {}},
        {"Calib", "QPushButton", "Calib", true, {}},
        {"WidthScroll", "QScrollBar", nullptr, true, {}},
        {"Label8", "QLabel", nullptr, true, {}},
        {"WidthReset", "QPushButton", "Reset", true, {}, "Reset width slider"},
        {"RecordingText", "QLabel", "Waiting data", false, {}},
        {"SpecialNote", "QPushButton", "Special Note", true, {}},
        {"LoadedFile", "QLabel", "No file loaded yet", true, {}},
        {"FileClass", "QLabel", "Time-out, still trying to receive PIC data", false, {}},
        {"ToolBox", "QPushButton", "Tool Box", true, {}},
        {"GridOn", "QPushButton", "Grid", true, {}},
        {"StartIt", "QPushButton", "Start", true, {}},
        {"PathFunction_0", "QRadioButton", "Scope", true, {}},
        {"PathFunction_1", "QRadioButton", "Spectrum", true, {}},
        {"PathFunction_2", "QRadioButton", "Digital", true, {}},
        {"Label3", "QLabel", "Grid Timing", true, {}},
        {"Label13", "QLabel", "(Per div)", true, {}},
        {"picrate_0", "QRadioButton", "50us", true, {}},
        {"picrate_3", "QRadioButton", "0.5ms", true, {}},
        {"picrate_5", "QRadioButton", "2ms", true, {}},
        {"SaveMode", "QPushButton", "Save Mode", true, {}},
        {"Label9", "QLabel", " Save Flag Off", true, {}},
        {"RefreshIt", "QPushButton", "Refresh", false, {}},
        {"DirRoute", "QPushButton", "DIR", true, {}},
    };
    DesignSurface &surface = app.main().surface();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // findChild searches by object name through all descendants, so a control nested inside a
        // frame or picture is found as well as a direct child of the surface.
        auto *w = surface.findChild<QWidget *>(QString::fromLatin1(row.name));
        // Fatal on purpose: the lines below dereference w, so one missing name ends the whole
        // test. The other mismatches are only noted, and the loop goes on to the next row.
        ASSERT_NE(w, nullptr);
        // The program's own control classes are named without their namespace in the table.
        EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()).remove(QStringLiteral("tracory::")),
                  QString::fromLatin1(row.className));
        if (row.text) {
            EXPECT_EQ(textOf(w), QString::fromLatin1(row.text));
        }
        // isHidden() tells the control's own state. isVisible() would also need every parent to be
        // on screen, and this test never shows the window.
        EXPECT_EQ(!w->isHidden(), row.shown);
        if (!row.twips.isEmpty()) {
            EXPECT_EQ(surface.twipsGeometry(w), row.twips);
        }
        if (row.toolTip) {
            EXPECT_EQ(w->toolTip(), QString::fromLatin1(row.toolTip));
        }
    }
    EXPECT_EQ(app.main().windowTitle(), QStringLiteral("Halvo Tracory 07JUL07  - prev 18AUG06"));
    EXPECT_EQ(ui.Text1->text(), text1DesignText());
    EXPECT_EQ(ui.Text4->text(), text4DesignText());
    EXPECT_TRUE(ui.PathFunction[1]->isChecked());
    EXPECT_TRUE(ui.picrate[4]->isChecked());
    EXPECT_TRUE(ui.Gain1[3]->isChecked() && ui.Gain2[3]->isChecked());
    EXPECT_TRUE(ui.bias1[1]->isChecked() && ui.Bias2[1]->isChecked());
    EXPECT_TRUE(ui.Chan[0]->isChecked() && ui.Chan[1]->isChecked());
    // The conditions are joined with "or" under EXPECT_FALSE, so a single ticked box among them
    // fails the line.
    EXPECT_FALSE(ui.AC[0]->isChecked() || ui.ATN[1]->isChecked() || ui.Sync->isChecked());
    EXPECT_TRUE(ui.SyncDir[0]->isChecked() && ui.GridOn->isChecked() && ui.SyncChannel[0]->isChecked());
    for (QScrollBar *bar : {ui.Offset[0], ui.Offset[1], ui.SyncTrig}) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 255);
        EXPECT_EQ(bar->pageStep(), 10);
    }
    EXPECT_EQ(ui.SyncTrig->value(), 127);
    // 128 is the neutral offset: the model's PCOffset is the bar's value less 128, so 138 means 10
    // and 100 means -28.
    EXPECT_EQ(ui.Offset[1]->value(), 128);
    // A scroll bar clamps what it is given, so a width a test sets through this bar must lie
    // between 80 and 120 to arrive unchanged.
    EXPECT_EQ(ui.WidthScroll->minimum(), 80);
    EXPECT_EQ(ui.WidthScroll->maximum(), 120);
    EXPECT_EQ(ui.Timer1->interval(), 1);
    EXPECT_FALSE(ui.Timer1->isActive());
    EXPECT_EQ(ui.Line2->width(), 4);
    EXPECT_EQ(ui.Line3->colour(), 0x000000FF);
    EXPECT_EQ(ui.Line4->width(), 2);
    EXPECT_EQ(ui.Line6[3]->twips(), QLineF(360, 0, 360, 840));
}

TEST_F(MainWindow, SpecialNoteWarnsAndChangesNothing)
{
    ASSERT_EQ(app.load(), Tracory::LoadOutcome::Running);
    // Drops whatever start-up put in the messenger, so that the count of one below can only come
    // from the click.
    h.messenger.clear();
    const QByteArray settings = folder.read(kSettingsFileName);
    ui.SpecialNote->click();
    const auto boxes = h.messenger.messages();
    // Fatal, because boxes[0] must not be read from an empty list.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Beware when sampling higher frequency waveforms that you do not sample at "
                                            "'Sub-Harmonic' rates, which will give erroneous results."));
    EXPECT_EQ(folder.read(kSettingsFileName), settings);
}

TEST_F(MainWindow, TheDirButtonOpensTheBrowser)
{
    ASSERT_EQ(app.load(), Tracory::LoadOutcome::Running);
    // Without this check a browser already opened by start-up would let the test pass with no
    // effect from the button.
    ASSERT_FALSE(app.dir()->isVisible());
    ui.DirRoute->click();
    EXPECT_TRUE(app.dir()->isVisible());
    EXPECT_EQ(app.state().FileSlot, 0);
}

TEST_F(MainWindow, CalibStoresTheWidthOfThePathInForce)
{
    ASSERT_EQ(app.load(), Tracory::LoadOutcome::Running);
    // The path chosen here decides which calibration Calib writes: Spectrum is index 1, and the
    // other paths must keep theirs.
    app.model().setMode(DisplayPathKind::Spectrum);
    ui.WidthScroll->setValue(95);
    ui.Calib->click();
    EXPECT_EQ(app.state().ScaleCalib[1], 95);
    EXPECT_EQ(ui.Label8->text(), QStringLiteral("95"));
    const QList<QByteArray> lines = splitLines(folder.read(kSettingsFileName));
    // Fatal, as the lines below index into the list. Calibration i stands at index 33 + i, so
    // Spectrum's is at 34.
    ASSERT_EQ(lines.size(), 37);
    EXPECT_EQ(lines[34], "95\tscale calib value 1");
    // The neighbouring value is still 100, which shows that only the chosen path's entry was
    // changed.
    EXPECT_EQ(lines[33], "100\tscale calib value 0");
}

TEST_F(MainWindow, ASettingsWriteThatFailsIsReportedAndTheOldFileStays)
{
    ASSERT_EQ(app.load(), Tracory::LoadOutcome::Running);
    h.messenger.clear();
    // A folder in the file's place: the write cannot happen.
    QFile::remove(folder.file(kSettingsFileName));
    // The file had to be removed first, since a folder cannot be created under a name that a file
    // still holds.
    QDir(folder.path()).mkdir(kSettingsFileName);
    ui.Calib->click();
    TracoryShowError &window = app.showError();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Label3->text(), QStringLiteral("Error number 75"));
    EXPECT_TRUE(window.Label7->text().contains(kSettingsFileName));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Are you trying to write to a Read-Only disk?"));
    EXPECT_EQ(h.messenger.beeps(), 1);
}

TEST_F(MainWindow, ClosingTheMainWindowEndsTheProgram)
{
    ASSERT_EQ(app.load(), Tracory::LoadOutcome::Running);
    app.main().show();
    // The test opens this file and never closes it, so finding it closed at the end proves that
    // ending the program did so. It lives on the stack and is handed over by pointer, so it has to
    // outlast the close() call.
    QFile open(folder.file(QStringLiteral("held.txt")));
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    app.openFiles().track(&open);
    app.openFiles().setRunningRecording(&open);
    const QByteArray settings = folder.read(kSettingsFileName);
    // A spy records only what is emitted after its creation, so it must exist before the window is
    // closed.
    QSignalSpy ended(&app, &Tracory::programEnded);
    app.main().close();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(open.isOpen());
    EXPECT_FALSE(app.main().isVisible());
    EXPECT_EQ(folder.read(kSettingsFileName), settings); // nothing saved
}

TEST_F(MainWindow, TheDesignFillsTheWindowAtTheFittingZoom)
{
    app.main().show();
    // The design measures 794 by 575 pixels at zoom 1. Width allows 1588 / 794 = 2, height 1200 /
    // 575, a little over 2, so the smaller factor, 2, is used. The surface is then 1150 high, and
    // the 50 pixels left over are split into 25 above and 25 below.
    app.main().resize(1588, 1200);
    DesignSurface &surface = app.main().surface();
    EXPECT_DOUBLE_EQ(app.zoom().zoom(), 2.0);
    EXPECT_EQ(surface.size(), QSize(1588, 1150));
    EXPECT_EQ(surface.pos(), QPoint(0, 25));
    // Fifteen twips make one pixel at zoom 1. Picture1 is designed at 2400, 360 with size 9255 by
    // 6375, so at zoom 2 its left edge is 2400 / 15 * 2 = 320 and its width 9255 / 15 * 2 = 1234.
    EXPECT_EQ(ui.Picture1->geometry(), QRect(320, 48, 1234, 850));
    // Secondary windows follow the same zoom. (A later run, so that no
    // welcome shows the window maximised on the test screen.)
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
    ASSERT_EQ(app.load(), Tracory::LoadOutcome::Running);
    EXPECT_EQ(app.showError().width(), 624);
    EXPECT_EQ(app.toolBox()->width(), 640);
    EXPECT_EQ(app.dir()->width(), 786);

    // Exactly the design size: the zoom has to come down again as well as go up, and Picture1
    // returns to its plain twips / 15 geometry.
    app.main().resize(794, 575);
    EXPECT_DOUBLE_EQ(app.zoom().zoom(), 1.0);
    EXPECT_EQ(ui.Picture1->geometry(), QRect(160, 24, 617, 425));
    EXPECT_GT(QFontInfo(ui.Label9->font()).pixelSize(), 0);
}

// The buttons' handlers belong to the main window and its capture control:
// each is driven here on a model and the window alone, without the program.
class MainWindowAlone : public ::testing::Test
{
protected:
    // main is constructed from model and zoom, so both must be declared before it; they are then
    // also destroyed after it.
    CurrentFolder folder;
    TracoryModel model;
    SharedZoom zoom;
    TracoryMain main{model, zoom};
    MainControls &ui = main.controls();
};

TEST_F(MainWindowAlone, CalibSavesTheWidthOfTheModeAndTellsAFailedSave)
{
    // There is no start-up here to fill the model, so the test asks for the defaults itself. They
    // include the calibrations of 100 that the expected array shows for the two other modes.
    model.assignStartupDefaults();
    model.setMode(DisplayPathKind::Digital);
    model.setWidthScroll(110);
    QSignalSpy failures(&main, &TracoryMain::settingsWriteFailed);
    ui.Calib->click();
    EXPECT_EQ(model.state().ScaleCalib, (std::array<int, 3>{100, 100, 110}));
    EXPECT_EQ(ui.Label8->text(), QStringLiteral("110"));
    // value(35) gives an empty entry when the list is too short, so a truncated file fails the
    // comparison instead of reading past the end. Index 35 is 33 + 2 for Digital.
    EXPECT_EQ(splitLines(folder.read(kSettingsFileName)).value(35), "110\tscale calib value 2");
    EXPECT_EQ(failures.count(), 0);

    // A settings file that cannot be replaced (a folder stands in its
    // place) keeps the calibration in force and is told once.
    ASSERT_TRUE(QFile::remove(folder.file(kSettingsFileName)));
    ASSERT_TRUE(QDir(folder.path()).mkdir(kSettingsFileName));
    model.setWidthScroll(90);
    ui.Calib->click();
    // The new width counts in memory even though the save failed: the model holds 90 while nothing
    // could be written.
    EXPECT_EQ(model.state().ScaleCalib[2], 90);
    EXPECT_EQ(failures.count(), 1);
}

TEST_F(MainWindowAlone, SpecialNoteIsTheCaptureControlsWarning)
{
    ScriptedSerial serial{wellBehavedUnit()};
    OpenFiles files;
    CaptureEngine engine(model, serial, files);
    RecordingMessenger messenger;
    FixedClock clock(QDateTime(QDate(2007, 7, 7), QTime(14, 30, 5)));
    // The click on SpecialNote is answered by this part, so the pointer must be kept until after
    // it. Engine, messenger and clock are declared earlier and so outlive the part that was given
    // them.
    const std::unique_ptr<CaptureControl> capture = main.makePart<CaptureControl>(engine, messenger, clock);
    ui.SpecialNote->click();
    const auto boxes = messenger.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Beware when sampling")));
    // The warning is a message and nothing more: no byte goes to the serial link and no settings
    // file appears in the folder.
    EXPECT_TRUE(serial.sent.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.file(kSettingsFileName)));
}
