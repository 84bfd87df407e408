// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windowsupport.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tracory;

// Checks how the front-end controls become the bytes for the unit: ticks for AC and ATN go into
// PCBReg[0], gain and bias steps into Pot, and each change sets RegChanged. Pot holds a gain and a
// bias entry for channel 1, then the same pair for channel 2.
class FrontEndWindow : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running); }
    CurrentFolder folder;
    AppHarness h;
    const AppState &state() const { return h.app->state(); }
    MainControls &ui() { return h.app->main().controls(); }
};

TEST_F(FrontEndWindow, StartupComputesTheBytes)
{
    EXPECT_EQ(state().PCBReg[0], 0);
    EXPECT_EQ(state().Pot, (std::array<int, 4>{127, 192, 127, 192}));
}

TEST_F(FrontEndWindow, ControlsChangeTheBytesAndMarkThemForSending)
{
    const struct
    {
        const char *name;
        std::function<void(MainControls &)> act;
        int reg;
        std::array<int, 4> pots;
    } cases[] = {
        {"AC(0) ticked", [](MainControls &ui) { ui.AC[0]->setChecked(true); }, 2, {127, 192, 127, 192}},
        {"ATN(1) ticked", [](MainControls &ui) { ui.ATN[1]->setChecked(true); }, 8, {127, 192, 127, 192}},
        {"x10 on channel 1", [](MainControls &ui) { ui.Gain1[0]->setChecked(true); }, 0, {233, 192, 127, 192}},
        {"/10 on channel 2", [](MainControls &ui) { ui.Gain2[6]->setChecked(true); }, 0, {127, 192, 23, 192}},
        {"+5V on channel 1", [](MainControls &ui) { ui.bias1[0]->setChecked(true); }, 0, {127, 128, 127, 192}},
        {"+5V on channel 2", [](MainControls &ui) { ui.Bias2[0]->setChecked(true); }, 0, {127, 192, 127, 128}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentFolder here;
        // A new application for each case, so that no earlier control adds to the bytes; it gets a
        // folder of its own, declared first to outlive it.
        AppHarness fresh;
        ASSERT_EQ(fresh.load(), Tracory::LoadOutcome::Running);
        // Cleared after loading, so that a true flag below can come only from the control.
        fresh.app->model().setRegChanged(false);
        c.act(fresh.app->main().controls());
        EXPECT_TRUE(fresh.app->state().RegChanged);
        EXPECT_EQ(fresh.app->state().PCBReg[0], c.reg);
        EXPECT_EQ(fresh.app->state().Pot, c.pots);
    }
}

TEST_F(FrontEndWindow, SelectingTheSelectedStepRunsNothing)
{
    h.app->model().setRegChanged(false);
    // Changes the stored value of the x1 step, which is already selected. Checking its button
    // again emits no toggled signal, so the channel keeps the 128 it took earlier.
    h.app->model().setGainValue(3, 100);
    ui().Gain2[3]->setChecked(true);
    EXPECT_FALSE(state().RegChanged);
    EXPECT_EQ(state().ChanGain[1], 128);
    // Another step, then x1 again: now the x1 value is taken.
    ui().Gain2[2]->setChecked(true);
    ui().Gain2[3]->setChecked(true);
    EXPECT_EQ(state().ChanGain[1], 100);
    // The gain entry is 255 less the gain: 128 gave the 127 seen at start-up, and 100 gives 155.
    EXPECT_EQ(state().Pot[2], 155);
}
