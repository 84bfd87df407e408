// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/colours.h"
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windows/main/displaypaths.h"
#include "windows/main/capturecontrol.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/startslider.h"
#include "windowsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tracory;

// The main window's controls and the model, each following the other.
class ModelBinding : public ::testing::Test
{
protected:
    // Runs once all the members below are constructed, although it stands above them. If this
    // assertion fails, GoogleTest skips the test body, so the bodies can count on a running
    // program behind h.app.
    void SetUp() override { ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running); }
    CurrentFolder folder;
    AppHarness h;
    TracoryModel &model() { return h.app->model(); }
    // Read-only on purpose: a test changes the program through model() or a control and uses this
    // only to see the outcome.
    const AppState &state() const { return h.app->state(); }
    MainControls &ui() { return h.app->main().controls(); }
};

TEST_F(ModelBinding, TheModelStartsWithWhatTheControlsShow)
{
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(model().AC(c), ui().AC[c]->isChecked());
        EXPECT_EQ(model().ATN(c), ui().ATN[c]->isChecked());
        EXPECT_EQ(model().Chan(c), ui().Chan[c]->isChecked());
        // The steps run from 0 for "x10" to 6 for "/10", with 3 in the middle.
        EXPECT_EQ(model().gainStep(c), 3); // "x1"
        EXPECT_EQ(model().biasRange(c), 1); // "+/-5V"
    }
    EXPECT_EQ(model().Text1(), ui().Text1->text());
    EXPECT_EQ(model().Text4(), ui().Text4->text());
    EXPECT_FALSE(model().capturing());
}

// A change of the model is shown and runs the control's handler once, as a
// user's click does; the click reaches the model once, and is not echoed.
TEST_F(ModelBinding, AChangeGoesEachWayOnceAndRunsTheHandlerOnce)
{
    const struct
    {
        const char *what;
        std::function<void(TracoryModel &)> fromModel;
        std::function<QAbstractButton *(MainControls &)> control;
        std::function<bool(const TracoryModel &)> held;
        // Expected PCBReg[0] after the change. AC on the first channel gives 2 and ATN on the
        // second gives 8; gain and bias leave it at 0.
        int reg;
        // Expected Pot values. From 127, 192, 127, 192, the "x10" gain moves only the first to
        // 233, and the "+5V" bias on channel 2 moves only the last to 128, so a change that
        // reached the wrong channel would show.
        std::array<int, 4> pots;
    } cases[] = {
        {"AC(0)", [](TracoryModel &m) { m.setAC(0, true); }, [](MainControls &ui) { return ui.AC[0]; },
         [](const TracoryModel &m) { return m.AC(0); }, 2, {127, 192, 127, 192}},
        {"ATN(1)", [](TracoryModel &m) { m.setATN(1, true); }, [](MainControls &ui) { return ui.ATN[1]; },
         [](const TracoryModel &m) { return m.ATN(1); }, 8, {127, 192, 127, 192}},
        {"x10 on channel 1", [](TracoryModel &m) { m.setGainStep(0, 0); },
         [](MainControls &ui) { return ui.Gain1[0]; }, [](const TracoryModel &m) { return m.gainStep(0) == 0; }, 0,
         {233, 192, 127, 192}},
        {"+5V on channel 2", [](TracoryModel &m) { m.setBiasRange(1, 0); },
         [](MainControls &ui) { return ui.Bias2[0]; }, [](const TracoryModel &m) { return m.biasRange(1) == 0; }, 0,
         {127, 192, 127, 128}},
    };
    for (const auto &c : cases) {
        // Both directions must end in the same state, so they share all the checks below. Each run
        // builds its own program, as a setting left over from the run before would spoil the
        // counts.
        for (const bool byModel : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (byModel ? " from the model" : " by the user"));
            CurrentFolder here;
            AppHarness fresh;
            ASSERT_EQ(fresh.load(), Tracory::LoadOutcome::Running);
            TracoryModel &m = fresh.app->model();
            QAbstractButton *control = c.control(fresh.app->main().controls());
            int modelSignals = 0;
            // The elements of a braced list must share one type, so the signals are connected in
            // two groups. All four feed one counter, so a signal from an unrelated setting would
            // also push it past 1.
            for (auto signal : {&TracoryModel::ACChanged, &TracoryModel::ATNChanged})
                QObject::connect(&m, signal, [&] { ++modelSignals; });
            for (auto signal : {&TracoryModel::gainStepChanged, &TracoryModel::biasRangeChanged})
                QObject::connect(&m, signal, [&] { ++modelSignals; });
            // The control's handler runs on this signal.
            int controlToggles = 0;
            // Switching on adds 1 and switching off adds 100, so a total of exactly 1 means a
            // single switch on. A flicker of on, off, on would give 102.
            QObject::connect(control, &QAbstractButton::toggled, [&](bool on) { controlToggles += on ? 1 : 100; });
            // Cleared after loading, so that finding it set later is the work of this one change.
            fresh.app->model().setRegChanged(false);

            if (byModel)
                c.fromModel(m);
            else
                control->click();
            EXPECT_TRUE(c.held(m));
            EXPECT_TRUE(control->isChecked());
            EXPECT_EQ(modelSignals, 1);
            EXPECT_EQ(controlToggles, 1);
            EXPECT_TRUE(fresh.app->state().RegChanged);
            EXPECT_EQ(fresh.app->state().PCBReg[0], c.reg);
            EXPECT_EQ(fresh.app->state().Pot, c.pots);

            // Once more, to what it holds already: nothing moves.
            fresh.app->model().setRegChanged(false);
            // Set through the model in both runs, even where the user's click came first. The
            // counters are not reset, so 1 still stands for the first change alone, and RegChanged
            // must stay clear.
            c.fromModel(m);
            EXPECT_EQ(modelSignals, 1);
            EXPECT_EQ(controlToggles, 1);
            EXPECT_FALSE(fresh.app->state().RegChanged);
        }
    }
}

TEST_F(ModelBinding, TheChannelBoxesFollowTheModelAndKeepChansOn)
{
    int toggles = 0;
    QObject::connect(ui().Chan[1], &QCheckBox::toggled, [&] { ++toggles; });
    model().setChan(1, false);
    EXPECT_FALSE(ui().Chan[1]->isChecked());
    EXPECT_TRUE(ui().AC[1]->isHidden());
    // ChansOn adds 1 for the first channel and 2 for the second: 1 with only the first on, 3 with
    // both.
    EXPECT_EQ(state().ChansOn, 1);
    // Counted before the click further down, which toggles the box a second time.
    EXPECT_EQ(toggles, 1);
    ui().Chan[1]->click();
    EXPECT_TRUE(model().Chan(1));
    EXPECT_EQ(state().ChansOn, 3);
}

TEST_F(ModelBinding, TypingKeepsItsCursorAndReachesTheModel)
{
    QLineEdit &text = *ui().Text4;
    const QString before = text.text();
    // The key is typed at the front so that a misplaced cursor shows. Were the model's change
    // written back into the box with setText, the cursor would jump to the end instead of resting
    // at 1, after the "Z".
    text.setCursorPosition(0);
    QTest::keyClicks(&text, QStringLiteral("Z"));
    EXPECT_EQ(text.text(), QStringLiteral("Z") + before);
    EXPECT_EQ(text.cursorPosition(), 1);
    EXPECT_EQ(model().Text4(), text.text());

    model().setText1(QStringLiteral("from the model"));
    EXPECT_EQ(ui().Text1->text(), QStringLiteral("from the model"));
    // A text that comes from the model leaves the cursor at the start, where setText alone would
    // put it at the end.
    EXPECT_EQ(ui().Text1->cursorPosition(), 0);
}

TEST_F(ModelBinding, CapturingAndSaveModeAreShownFromTheModel)
{
    model().setCapturing(true);
    EXPECT_TRUE(h.app->capture().isCapturing());
    EXPECT_EQ(ui().StartIt->text(), QStringLiteral("Stop"));
    EXPECT_EQ(ui().StartIt->property("backColour").toInt(), kStopButtonColour);
    model().setCapturing(false);
    EXPECT_FALSE(h.app->capture().isCapturing());
    EXPECT_EQ(ui().StartIt->text(), QStringLiteral("Start"));
    EXPECT_EQ(ui().StartIt->property("backColour").toInt(), kStartButtonColour);

    model().setSaveFlag(true);
    EXPECT_EQ(ui().Label9->text(), QStringLiteral("Save Flag On"));
    EXPECT_EQ(ui().SaveMode->property("backColour").toInt(), kSaveFlagOnColour);
    // Called directly, not through the button. It turns round the flag the model holds, so the
    // true set above becomes false.
    h.app->capture().SaveMode_Click();
    EXPECT_FALSE(model().SaveFlag());
    EXPECT_EQ(ui().Label9->text(), QStringLiteral("Save Flag Off"));
    EXPECT_EQ(ui().Label9->property("backColour").toInt(), kSaveFlagOffColour);
}

// A view value set in the model is shown by its control, whose handler runs
// as after a user's change; a value set on the control reaches the model.
TEST_F(ModelBinding, TheViewControlsFollowTheModel)
{
    const struct
    {
        const char *what;
        std::function<void(TracoryModel &)> fromModel;
        // Looks at the control and, where one exists, at the value derived from it. Trigger level
        // 200 puts Line3 at 200 + 2 = 202, offset 100 gives a PCOffset of 100 - 128 = -28, and
        // picrate index 0 gives a PicRate of 1.
        std::function<bool(MainControls &, const AppState &)> shown;
    } cases[] = {
        {"trigger on", [](TracoryModel &m) { m.setSync(true); },
         [](MainControls &ui, const AppState &) {
             return ui.Sync->isChecked() && ui.Sync->property("backColour").toInt() == kSyncOnColour;
         }},
        {"falling edge", [](TracoryModel &m) { m.setSyncDir(1); },
         [](MainControls &ui, const AppState &) {
             return ui.SyncDir[1]->isChecked() && ui.SyncDir[1]->property("backColour").toInt() == kSyncDirChosenColour;
         }},
        {"trigger on channel 2", [](TracoryModel &m) { m.setSyncChan(1); },
         [](MainControls &ui, const AppState &s) { return ui.SyncChannel[1]->isChecked() && s.SyncChan == 1; }},
        {"trigger level", [](TracoryModel &m) { m.setSyncTrig(200); },
         [](MainControls &ui, const AppState &) { return ui.SyncTrig->value() == 200 && ui.Line3->y1() == 202; }},
        {"offset of channel 2", [](TracoryModel &m) { m.setOffset(1, 100); },
         [](MainControls &ui, const AppState &s) { return ui.Offset[1]->value() == 100 && s.PCOffset[1] == -28; }},
        {"width", [](TracoryModel &m) { m.setWidthScroll(85); },
         [](MainControls &ui, const AppState &) { return ui.WidthScroll->value() == 85 && ui.Label8->text() == "85"; }},
        {"readings on", [](TracoryModel &m) { m.setPeakOn(true); },
         [](MainControls &ui, const AppState &) { return ui.PeakOn->isChecked(); }},
        {"grid off", [](TracoryModel &m) { m.setGridOn(false); },
         [](MainControls &ui, const AppState &) { return !ui.GridOn->isChecked() && !ui.Line1[5]->isVisible(); }},
        {"grid timing 50us", [](TracoryModel &m) { m.setPicrate(0); },
         [](MainControls &ui, const AppState &s) { return ui.picrate[0]->isChecked() && s.PicRate == 1; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentFolder here;
        AppHarness fresh;
        ASSERT_EQ(fresh.load(), Tracory::LoadOutcome::Running);
        MainControls &ui = fresh.app->main().controls();
        // Guards against an empty proof: if the state were already as wanted, the check after the
        // change would say nothing.
        EXPECT_FALSE(c.shown(ui, fresh.app->state())) << "already so at start";
        c.fromModel(fresh.app->model());
        EXPECT_TRUE(c.shown(ui, fresh.app->state()));
    }

    // From here on the other direction, on the fixture's own program: values are set on the
    // controls and read back from the model.
    ui().WidthScroll->setValue(90);
    // The maximum goes up first so that 40 lies within the slider's range when it is set.
    ui().StartSlider1->setMaximum(50);
    ui().StartSlider1->setValue(40);
    ui().SyncDir[1]->click();
    ui().SyncChannel[1]->click();
    ui().Offset[0]->setValue(130);
    EXPECT_EQ(model().WidthScroll(), 90);
    EXPECT_EQ(model().StartSlider1(), 40);
    EXPECT_EQ(model().SyncDir(), 1);
    EXPECT_EQ(model().SyncChan(), 1);
    EXPECT_EQ(model().Offset(0), 130);
    ui().StartSlider1->setMaximum(30); // the value is brought into the new range
    // Lowering the maximum to 30 pulls the value down from 40, and that indirect change has to
    // reach the model too.
    EXPECT_EQ(model().StartSlider1(), 30);
}

TEST_F(ModelBinding, TheColoursAreShownFromTheModel)
{
    model().setChanColour(1, 0x0000FF00);
    EXPECT_EQ(ui().ColourLabel[1]->property("backColour").toInt(), 0x0000FF00);
    // Only the label of the changed channel may take the new colour.
    EXPECT_NE(ui().ColourLabel[0]->property("backColour").toInt(), 0x0000FF00);
    model().setChanColour(2, 0x00102030); // the screen colour kept in the settings only
    EXPECT_NE(ui().Picture1->backColour(), 0x00102030);

    model().setScreenColour(0x00405060);
    for (PictureBox *picture : {ui().Picture1, ui().Picture3, ui().Picture4[7]})
        EXPECT_EQ(picture->backColour(), 0x00405060);
    // Besides the pictures, these two lines are drawn in the screen colour, so they have to change
    // along with it.
    EXPECT_EQ(ui().Line2->colour(), 0x00405060);
    EXPECT_EQ(ui().Line4->colour(), 0x00405060);
}

// The view handlers follow the model alone: each change below is made in the
// model or by calling a handler, never on a control, and shows in what the
// trace area draws.
TEST_F(ModelBinding, TheViewHandlersDrawWhatTheModelHolds)
{
    DisplayPaths &paths = h.app->displayPaths();
    QByteArray ramp(2048, '\0');
    // Counts from 1, so the first samples are 1, 2, 3, which makes the heights easy to predict.
    // The remainder keeps each sample below 200; at p = 200 it falls back to 0.
    for (int p = 1; p <= ramp.size(); ++p)
        ramp[p - 1] = char(p % 200);
    h.app->model().setChanData(0, ramp);
    // One channel, no trigger and a start position of 0: the first lines drawn then belong to this
    // ramp and begin at its first sample.
    model().setChan(0, true);
    model().setChan(1, false);
    model().setSync(false);
    model().setStartSlider1(0);
    // Takes the end point of each drawn line, turns it from twips into the picture's own units and
    // keeps the first three heights. With fewer than three lines resize() would fill up with
    // zeros, which none of the expected lists contain.
    const auto firstHeights = [this] {
        std::vector<double> heights;
        for (const PictureBox::DrawnLine &line : ui().Picture1->drawnLines())
            heights.push_back(ui().Picture1->twipsToUnits(line.to).y());
        heights.resize(3);
        return heights;
    };

    model().setOffset(0, 138);
    EXPECT_EQ(state().PCOffset[0], 10);
    // The trace is redrawn by this call, so it has to follow each change of offset or width before
    // the drawing is examined.
    paths.RefreshIt_Click();
    EXPECT_EQ(firstHeights(), (std::vector<double>{1 + 10, 2 + 10, 3 + 10}));
    model().setOffset(0, 120);
    paths.RefreshIt_Click();
    // An offset of 120 is 120 - 128 = -8, so the heights become -7, -6 and -5: values below zero
    // are drawn as they are, not cut off at 0.
    EXPECT_EQ(firstHeights(), (std::vector<double>{1 - 8, 2 - 8, 3 - 8}));

    model().setWidthScroll(90);
    EXPECT_EQ(ui().Label8->text(), QStringLiteral("90"));
    paths.RefreshIt_Click();
    EXPECT_EQ(ui().Picture1->scaleWidth(), state().PicRate * 90);
    h.app->model().setScaleCalib(0, 95);
    // Brings back the stored calibration: 95 replaces the 90 set above in the model, on the bar
    // and in the label.
    paths.WidthReset_Click();
    EXPECT_EQ(model().WidthScroll(), 95);
    EXPECT_EQ(ui().WidthScroll->value(), 95);
    EXPECT_EQ(ui().Label8->text(), QStringLiteral("95"));

    for (const int level : {60, 201}) {
        model().setSyncTrig(level);
        // Both ends lie two units below or above nothing but the level itself: 60 gives 62 and 201
        // gives 203, so the line stays level. It is visible although the trigger was switched off
        // earlier.
        EXPECT_EQ(ui().Line3->y1(), level + 2);
        EXPECT_EQ(ui().Line3->y2(), level + 2);
        EXPECT_TRUE(ui().Line3->isVisible());
    }

    // Off comes first, then on, so the grid must both vanish and return, with each of the eleven
    // lines and its timing label moving together.
    for (const bool shown : {false, true}) {
        model().setGridOn(shown);
        for (int i = 0; i <= 10; ++i) {
            EXPECT_EQ(ui().Line1[i]->isVisible(), shown) << i;
            EXPECT_EQ(ui().Timing[i]->isVisible(), shown) << i;
        }
    }

    model().setSync(true);
    EXPECT_EQ(ui().Sync->property("backColour").toInt(), kSyncOnColour);
    model().setSync(false);
    EXPECT_EQ(ui().Sync->property("backColour").toInt(), kSyncOffColour);

    // "2ms" is left for "1ms" when the Scope path is entered.
    model().setPicrate(5);
    // The handler is called directly, and the changed rate must then show in the model and on the
    // radio button alike.
    paths.PathFunction_Click(0);
    EXPECT_EQ(model().picrate(), 4);
    EXPECT_TRUE(ui().picrate[4]->isChecked());
}
