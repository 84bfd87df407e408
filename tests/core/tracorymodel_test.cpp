// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/settingsinforce.h"
#include "core/model/tracorymodel.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <utility>

using namespace tracory;

namespace {

// Checks how TracoryModel signals its changes and how its values travel to and from a
// SettingsRecord. ChangeLog subscribes to the model's signals and turns each one into a line of
// text that pairs the value sent with the value the model returns at that moment, so a signal sent
// before the value is stored shows up as a mismatch. The tests drive the setters,
// applySettingsRecord or finishSettingsRead, then compare the drained log or the model's getters
// with literal expectations. A log must be attached before the first change it is meant to hear,
// and take() empties it between phases.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// An option group's choice; "none" before one is chosen.
QString choice(std::optional<int> option)
{
    return option ? QString::number(*option) : QStringLiteral("none");
}

// Every change signal of one model, each as it was sent and with what the
// model held when its views heard it.
class ChangeLog
{
public:
    // The lambdas capture this and are connected without a context object, so they stay connected
    // until the model is destroyed. A log is therefore declared after its model, and the model
    // must not be changed once the log is gone.
    explicit ChangeLog(TracoryModel &model)
    {
        using M = TracoryModel;
        QObject::connect(&model, &M::ACChanged, [this, &model](int c, bool on) {
            // The two-string arg() fills %2 and %3 in one pass after the channel number has filled
            // %1. Ticking AC on channel index 1 gives "AC(1)=1 holds 1"; had the model signalled
            // before storing, it would read "holds 0".
            add(QStringLiteral("AC(%1)=%2 holds %3").arg(c).arg(flag(on), flag(model.AC(c))));
        });
        QObject::connect(&model, &M::ATNChanged, [this, &model](int c, bool on) {
            add(QStringLiteral("ATN(%1)=%2 holds %3").arg(c).arg(flag(on), flag(model.ATN(c))));
        });
        QObject::connect(&model, &M::ChanChanged, [this, &model](int c, bool on) {
            add(QStringLiteral("Chan(%1)=%2 holds %3").arg(c).arg(flag(on), flag(model.Chan(c))));
        });
        QObject::connect(&model, &M::gainStepChanged, [this, &model](int c, int step) {
            // Option numbers start at 0, so a held 0 must read differently from no choice at all:
            // step 0 gives "holds 0", an empty optional "holds none".
            add(QStringLiteral("gainStep(%1)=%2 holds %3").arg(c).arg(step).arg(choice(model.gainStep(c))));
        });
        QObject::connect(&model, &M::biasRangeChanged, [this, &model](int c, int range) {
            add(QStringLiteral("biasRange(%1)=%2 holds %3").arg(c).arg(range).arg(choice(model.biasRange(c))));
        });
        QObject::connect(&model, &M::capturingChanged, [this, &model](bool on) {
            add(QStringLiteral("capturing=%1 holds %2").arg(flag(on), flag(model.capturing())));
        });
        QObject::connect(&model, &M::SaveFlagChanged, [this, &model](bool on) {
            // Two reads are logged because the value can be reached both through its getter and
            // through state(); an entry such as "1 holds 1 and 0" would show the two apart when
            // the signal went out.
            add(QStringLiteral("SaveFlag=%1 holds %2 and %3")
                    .arg(flag(on), flag(model.SaveFlag()), flag(model.state().SaveFlag)));
        });
        QObject::connect(&model, &M::Text1Changed, [this, &model](const QString &t) {
            // Both texts go into a single arg() call. With chained calls, a "%2" inside the first
            // text would be taken for the next placeholder.
            add(QStringLiteral("Text1=%1 holds %2").arg(t, model.Text1()));
        });
        QObject::connect(&model, &M::Text4Changed, [this, &model](const QString &t) {
            add(QStringLiteral("Text4=%1 holds %2").arg(t, model.Text4()));
        });
        // The index also subscripts the colour array in state(), so it must be one of that array's
        // positions. Colours are logged in decimal: 0x0000FF00 reads 65280.
        QObject::connect(&model, &M::ChanColourChanged, [this, &model](int i, std::int32_t k) {
            add(QStringLiteral("ChanColour(%1)=%2 holds %3 and %4")
                    .arg(i)
                    .arg(k)
                    .arg(model.ChanColour(i))
                    .arg(model.state().ChanColour[i]));
        });
        QObject::connect(&model, &M::ScreenColourChanged, [this, &model](std::int32_t k) {
            add(QStringLiteral("ScreenColour=%1 holds %2 and %3")
                    .arg(k)
                    .arg(model.ScreenColour())
                    .arg(model.state().ScreenColour));
        });
        QObject::connect(&model, &M::SyncChanged, [this, &model](bool on) {
            add(QStringLiteral("Sync=%1 holds %2").arg(flag(on), flag(model.Sync())));
        });
        QObject::connect(&model, &M::SyncDirChanged, [this, &model](int edge) {
            add(QStringLiteral("SyncDir=%1 holds %2").arg(edge).arg(choice(model.SyncDir())));
        });
        QObject::connect(&model, &M::SyncChanChanged, [this, &model](int c) {
            add(QStringLiteral("SyncChan=%1 holds %2 and %3").arg(c).arg(model.SyncChan()).arg(model.state().SyncChan));
        });
        QObject::connect(&model, &M::SyncTrigChanged, [this, &model](int level) {
            add(QStringLiteral("SyncTrig=%1 holds %2").arg(level).arg(model.SyncTrig()));
        });
        QObject::connect(&model, &M::OffsetChanged, [this, &model](int c, int position) {
            add(QStringLiteral("Offset(%1)=%2 holds %3").arg(c).arg(position).arg(model.Offset(c)));
        });
        QObject::connect(&model, &M::WidthScrollChanged, [this, &model](int position) {
            add(QStringLiteral("WidthScroll=%1 holds %2").arg(position).arg(model.WidthScroll()));
        });
        QObject::connect(&model, &M::StartSlider1Changed, [this, &model](int position) {
            add(QStringLiteral("StartSlider1=%1 holds %2").arg(position).arg(model.StartSlider1()));
        });
        QObject::connect(&model, &M::PeakOnChanged, [this, &model](bool on) {
            add(QStringLiteral("PeakOn=%1 holds %2").arg(flag(on), flag(model.PeakOn())));
        });
        QObject::connect(&model, &M::GridOnChanged, [this, &model](bool on) {
            add(QStringLiteral("GridOn=%1 holds %2").arg(flag(on), flag(model.GridOn())));
        });
        QObject::connect(&model, &M::ModeChanged, [this, &model](DisplayPathKind mode) {
            // The enum is logged through pathNumber, and the expected lines depend on its
            // numbering: Digital reads 2 and Spectrum reads 1.
            add(QStringLiteral("Mode=%1 holds %2 and %3")
                    .arg(pathNumber(mode))
                    .arg(pathNumber(model.Mode()))
                    .arg(pathNumber(model.state().Mode)));
        });
        // Mode and DisplayPath are separate values with separate signals. Setting one must not log
        // the other, which the one-entry expectations of the first test enforce.
        QObject::connect(&model, &M::DisplayPathChanged, [this, &model](DisplayPathKind path) {
            add(QStringLiteral("DisplayPath=%1 holds %2 and %3")
                    .arg(pathNumber(path))
                    .arg(pathNumber(model.DisplayPath()))
                    .arg(pathNumber(model.state().DisplayPath)));
        });
        QObject::connect(&model, &M::picrateChanged, [this, &model](int option) {
            add(QStringLiteral("picrate=%1 holds %2").arg(option).arg(choice(model.picrate())));
        });
        QObject::connect(&model, &M::LoadedFileChanged, [this, &model](const QString &caption) {
            add(QStringLiteral("LoadedFile=%1 holds %2").arg(caption, model.LoadedFile()));
        });
        QObject::connect(&model, &M::RefreshItChanged, [this, &model](bool offered) {
            add(QStringLiteral("RefreshIt=%1 holds %2").arg(flag(offered), flag(model.RefreshIt())));
        });
    }

    // Hands over the entries and leaves the list empty, so a second call returns just what was
    // signalled since the first. The tests rely on this to tell a repeated assignment from the
    // original one.
    QStringList take() { return std::exchange(m_entries, {}); }

private:
    void add(const QString &entry) { m_entries << entry; }
    // Kept in the order the signals arrived, since list comparison makes the order part of the
    // expectation.
    QStringList m_entries;
};

} // namespace

TEST(TracoryModel, EachRealChangeIsSignalledOnceAndAnEqualAssignmentNotAtAll)
{
    // Each row's value has to differ from what a fresh model holds, or there would be nothing to
    // hear. Option 0 qualifies, as in setGainStep(1, 0), because a group starts with no choice
    // rather than with 0.
    const struct
    {
        // Names the row in a failure message; it plays no part in the check.
        const char *what;
        std::function<void(TracoryModel &)> assign;
        QString heard;
    } cases[] = {
        {"AC(1) ticked", [](TracoryModel &m) { m.setAC(1, true); }, QStringLiteral("AC(1)=1 holds 1")},
        {"ATN(0) ticked", [](TracoryModel &m) { m.setATN(0, true); }, QStringLiteral("ATN(0)=1 holds 1")},
        {"Chan(1) ticked", [](TracoryModel &m) { m.setChan(1, true); }, QStringLiteral("Chan(1)=1 holds 1")},
        {"x10 on channel 2", [](TracoryModel &m) { m.setGainStep(1, 0); }, QStringLiteral("gainStep(1)=0 holds 0")},
        {"/10 on channel 1", [](TracoryModel &m) { m.setGainStep(0, 6); }, QStringLiteral("gainStep(0)=6 holds 6")},
        {"+5V on channel 1", [](TracoryModel &m) { m.setBiasRange(0, 0); }, QStringLiteral("biasRange(0)=0 holds 0")},
        {"+/-5V on channel 2", [](TracoryModel &m) { m.setBiasRange(1, 1); },
         QStringLiteral("biasRange(1)=1 holds 1")},
        {"capture started", [](TracoryModel &m) { m.setCapturing(true); }, QStringLiteral("capturing=1 holds 1")},
        {"Save Mode on", [](TracoryModel &m) { m.setSaveFlag(true); }, QStringLiteral("SaveFlag=1 holds 1 and 1")},
        {"Text1", [](TracoryModel &m) { m.setText1(QStringLiteral("0 Hz")); }, QStringLiteral("Text1=0 Hz holds 0 Hz")},
        {"Text4", [](TracoryModel &m) { m.setText4(QStringLiteral("dB")); }, QStringLiteral("Text4=dB holds dB")},
        {"channel 2 trace colour", [](TracoryModel &m) { m.setChanColour(1, 0x0000FF00); },
         QStringLiteral("ChanColour(1)=65280 holds 65280 and 65280")},
        {"screen colour", [](TracoryModel &m) { m.setScreenColour(0x00FFFFFF); },
         QStringLiteral("ScreenColour=16777215 holds 16777215 and 16777215")},
        {"trigger on", [](TracoryModel &m) { m.setSync(true); }, QStringLiteral("Sync=1 holds 1")},
        {"falling edge", [](TracoryModel &m) { m.setSyncDir(1); }, QStringLiteral("SyncDir=1 holds 1")},
        {"trigger on channel 2", [](TracoryModel &m) { m.setSyncChan(1); },
         QStringLiteral("SyncChan=1 holds 1 and 1")},
        {"trigger level", [](TracoryModel &m) { m.setSyncTrig(200); }, QStringLiteral("SyncTrig=200 holds 200")},
        {"offset of channel 2", [](TracoryModel &m) { m.setOffset(1, 128); },
         QStringLiteral("Offset(1)=128 holds 128")},
        {"width", [](TracoryModel &m) { m.setWidthScroll(120); }, QStringLiteral("WidthScroll=120 holds 120")},
        {"start position", [](TracoryModel &m) { m.setStartSlider1(7); }, QStringLiteral("StartSlider1=7 holds 7")},
        {"readings on", [](TracoryModel &m) { m.setPeakOn(true); }, QStringLiteral("PeakOn=1 holds 1")},
        {"grid on", [](TracoryModel &m) { m.setGridOn(true); }, QStringLiteral("GridOn=1 holds 1")},
        {"grid timing 2ms", [](TracoryModel &m) { m.setPicrate(5); }, QStringLiteral("picrate=5 holds 5")},
        {"logic lines mode", [](TracoryModel &m) { m.setMode(DisplayPathKind::Digital); }, QStringLiteral("Mode=2 holds 2 and 2")},
        {"spectrum path", [](TracoryModel &m) { m.setDisplayPath(DisplayPathKind::Spectrum); },
         QStringLiteral("DisplayPath=1 holds 1 and 1")},
        {"a file loaded", [](TracoryModel &m) { m.setLoadedFile(QStringLiteral("File = A.TRX")); },
         QStringLiteral("LoadedFile=File = A.TRX holds File = A.TRX")},
        {"refresh offered", [](TracoryModel &m) { m.setRefreshIt(true); }, QStringLiteral("RefreshIt=1 holds 1")},
    };
    for (const auto &c : cases) {
        // A new model for each row keeps one row's change from hiding or adding signals in the
        // next.
        TracoryModel model;
        ChangeLog log(model);
        c.assign(model);
        // Comparing with a one-element list checks more than the text: a duplicate signal, or one
        // for another logged value set off by the same setter, makes the list longer and fails the
        // row.
        EXPECT_EQ(log.take(), QStringList{c.heard}) << c.what;
        // The same assignment now meets an equal value. The log was drained just above, so
        // whatever it holds here comes from this second call.
        c.assign(model);
        EXPECT_EQ(log.take(), QStringList{}) << c.what << ", assigned again";
    }
}

TEST(TracoryModel, AssigningTheStartValuesSignalsNothing)
{
    TracoryModel model;
    ChangeLog log(model);
    // Both channels are covered, because a start value that is wrong for one index alone would
    // otherwise go unnoticed.
    for (int c = 0; c < 2; ++c) {
        model.setAC(c, false);
        model.setATN(c, false);
        model.setChan(c, false);
        // An option group starts with none chosen, which no setter assigns.
        EXPECT_EQ(model.gainStep(c), std::nullopt);
        EXPECT_EQ(model.biasRange(c), std::nullopt);
        model.setOffset(c, 0);
    }
    model.setSync(false);
    model.setScreenColour(0);
    // The colour array has three places, one more than there are channels; the third is the one
    // finishSettingsRead takes for the screen.
    for (int i = 0; i < 3; ++i)
        model.setChanColour(i, 0);
    // The trigger edge, like picrate below, starts without a choice, so the start state is read
    // back instead of assigned.
    EXPECT_EQ(model.SyncDir(), std::nullopt);
    model.setSyncChan(0);
    model.setSyncTrig(0);
    model.setWidthScroll(0);
    model.setStartSlider1(0);
    model.setPeakOn(false);
    model.setGridOn(false);
    EXPECT_EQ(model.picrate(), std::nullopt);
    model.setCapturing(false);
    model.setSaveFlag(false);
    model.setText1({});
    model.setText4({});
    model.setMode(DisplayPathKind::Scope);
    model.setDisplayPath(DisplayPathKind::Scope);
    model.setLoadedFile({});
    model.setRefreshIt(false);
    // One check at the end covers all the setters above; an entry left in the log names the value
    // whose start differs from the one assigned here.
    EXPECT_EQ(log.take(), QStringList{});
}

TEST(TracoryModel, ChangesGoBothWaysAndTouchOnlyTheirOwnChannel)
{
    TracoryModel model;
    ChangeLog log(model);
    model.setAC(0, true);
    model.setAC(0, false);
    model.setGainStep(1, 3);
    // Going down from 3 to 2 shows that a lower option is signalled like a higher one, with no
    // stop at "none" in between.
    model.setGainStep(1, 2);
    model.setCapturing(true);
    model.setCapturing(false);
    model.setSaveFlag(true);
    model.setSaveFlag(false);
    model.setOffset(0, 100);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("AC(0)=1 holds 1"), QStringLiteral("AC(0)=0 holds 0"),
                                       QStringLiteral("gainStep(1)=3 holds 3"), QStringLiteral("gainStep(1)=2 holds 2"),
                                       QStringLiteral("capturing=1 holds 1"), QStringLiteral("capturing=0 holds 0"),
                                       QStringLiteral("SaveFlag=1 holds 1 and 1"),
                                       QStringLiteral("SaveFlag=0 holds 0 and 0"),
                                       QStringLiteral("Offset(0)=100 holds 100")}));
    // The log shows that no signal named the other channel; these reads show that its stored value
    // did not change silently either.
    EXPECT_FALSE(model.AC(1));
    EXPECT_EQ(model.gainStep(0), std::nullopt);
    EXPECT_EQ(model.Offset(1), 0);
}

TEST(TracoryModel, TheSettingsInForceAreTheModelsValues)
{
    TracoryModel model;
    // Bound once, before the setters run, and read after them: the comparisons below need this
    // reference to show the model's current state, not its start values.
    const AppState &s = model.state();
    model.setBaudrate(38400);
    model.setComPort(1);
    model.setChanGain(0, 22);
    model.setChanGain(1, 232);
    model.setChanBias(0, 127);
    model.setChanBias(1, 60);
    // The seven values 1 to 7 all differ, so a record that swapped or shifted two steps would not
    // compare equal.
    for (int step = 0; step < 7; ++step)
        model.setGainValue(step, step + 1);
    model.setChanColour(0, 0x000000FF);
    model.setChanColour(1, 0x0000FF00);
    model.setChanColour(2, 0x00FF0000);
    model.setBiasValue(0, 1, 120);
    model.setBiasValue(0, 2, 121);
    model.setBiasValue(1, 1, 61);
    model.setBiasValue(1, 2, 62);
    model.setScaleCalib(0, 81);
    model.setScaleCalib(1, 99);
    model.setScaleCalib(2, 119);
    // Set on its own, apart from the channel ticks. Ticking channel index 0 further down must not
    // turn this 2 into a 1, and the record is expected to hold 2 still.
    model.setChansOn(2);
    model.setAC(1, true);
    model.setATN(0, true);
    model.setText1(QStringLiteral("0 Hz to 25 kHz"));
    model.setText4(QStringLiteral("-40 dB"));
    // Values that the settings file does not hold leave the record alone.
    model.setChan(0, true);
    model.setCapturing(true);
    model.setSaveFlag(true);
    model.setWidthScroll(90);
    model.setGainStep(0, 0);

    const SettingsRecord r = settingsInForce(model);
    EXPECT_EQ(r.Baudrate, 38400);
    EXPECT_EQ(r.ComPort, 1);
    // The ticks are bools in the model and ints in the record, so an unticked and a ticked channel
    // become {0, 1}.
    EXPECT_EQ(r.AC, (std::array<int, 2>{0, 1}));
    EXPECT_EQ(r.ATN, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(r.ChanGain, s.ChanGain);
    EXPECT_EQ(r.ChanBias, s.ChanBias);
    EXPECT_EQ(r.GainValue, s.GainValue);
    EXPECT_EQ(r.ChanColour, s.ChanColour);
    EXPECT_EQ(r.BiasValue, s.BiasValue);
    EXPECT_EQ(r.Text1, QStringLiteral("0 Hz to 25 kHz"));
    EXPECT_EQ(r.Text4, QStringLiteral("-40 dB"));
    EXPECT_EQ(r.ScaleCalib, s.ScaleCalib);
    EXPECT_EQ(r.ChansOn, 2);

    // The record follows the model, not a copy taken earlier.
    model.setAC(1, false);
    model.setText4(QStringLiteral("0 dB"));
    // A second record is built after the changes; the first one, r, is a value of its own and is
    // not expected to follow the model.
    const SettingsRecord after = settingsInForce(model);
    EXPECT_EQ(after.AC, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(after.Text4, QStringLiteral("0 dB"));
}

// A record read from the file is in force as it was read, and each change it
// makes is told once, in file order: the ticks, the colours, the texts.
TEST(TracoryModel, ARecordReadIsInForceAsRead)
{
    SettingsRecord r;
    r.Baudrate = 57600;
    r.ComPort = 3;
    r.AC = {0, 1};
    r.ATN = {1, 0};
    r.ChanGain = {42, 207};
    r.ChanBias = {100, 30};
    r.GainValue = {20, 40, 80, 120, 160, 200, 240};
    r.ChanColour = {0x000000FF, 0x0000FF00, 0x00FF0000};
    r.BiasValue[0] = {0, 110, 111};
    r.BiasValue[1] = {0, 50, 51};
    // The leading spaces and the decimal comma are there to show that a text passes through
    // untrimmed and unparsed.
    r.Text1 = QStringLiteral("  0,5kHz");
    r.Text4 = QStringLiteral("| |");
    r.ScaleCalib = {81, 99, 119};
    r.ChansOn = 2;

    TracoryModel model;
    ChangeLog log(model);
    applySettingsRecord(r, model);
    // A round trip: the record is applied to the model and built again from it, so a field dropped
    // or altered in either direction breaks the equality.
    EXPECT_EQ(settingsInForce(model), r);
    // Only differences from a fresh model appear. AC(0) and ATN(1) are 0 in the record and already
    // off, so they log nothing. ChansOn is 2, yet no Chan entry is expected: ticking the channels
    // is left to finishSettingsRead.
    EXPECT_EQ(log.take(),
              (QStringList{QStringLiteral("AC(1)=1 holds 1"), QStringLiteral("ATN(0)=1 holds 1"),
                           QStringLiteral("ChanColour(0)=255 holds 255 and 255"),
                           QStringLiteral("ChanColour(1)=65280 holds 65280 and 65280"),
                           QStringLiteral("ChanColour(2)=16711680 holds 16711680 and 16711680"),
                           QStringLiteral("Text1=  0,5kHz holds   0,5kHz"), QStringLiteral("Text4=| | holds | |")}));
    // The tick ran the front-end handler.
    EXPECT_TRUE(model.state().RegChanged);

    // Applying the same record again finds equal values throughout, so not even the colours or
    // texts may be signalled a second time.
    applySettingsRecord(r, model);
    EXPECT_EQ(log.take(), QStringList{});
}

// The end of the read, with a view of the channel ticks that rewrites
// ChansOn on every change of one, as the main window's does.
TEST(TracoryModel, FinishingTheReadTicksTheChannelsClampsTheWidthsAndTakesTheScreenColour)
{
    // Bit 0 of chansOn stands for the first channel and bit 1 for the second; higher bits are
    // ignored. So 127 has both low bits set and ticks both, while 128 has neither and ticks none.
    const struct
    {
        int chansOn;
        bool chan1;
        bool chan2;
    } cases[] = {{1, true, false}, {2, false, true}, {3, true, true}, {127, true, true}, {128, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chansOn);
        TracoryModel model;
        const AppState &s = model.state();
        // This makes the 3 row a trap. Once one channel is ticked, the handler rewrites ChansOn
        // from the ticks, giving 1 or 2 while the other is still off. Code that read ChansOn again
        // for the other channel would find its bit gone, so the value must be taken before the
        // first tick.
        QObject::connect(&model, &TracoryModel::ChanChanged, [&] {
            model.setChansOn((model.Chan(0) ? 1 : 0) | (model.Chan(1) ? 2 : 0));
        });
        model.setChansOn(c.chansOn);
        // One width below the range, one above it and one inside: 60 rises to 80, 130 drops to 120
        // and 101 stays.
        model.setScaleCalib(0, 60);
        model.setScaleCalib(1, 130);
        model.setScaleCalib(2, 101);
        model.setChanColour(2, 0x00405060);
        finishSettingsRead(model);
        EXPECT_EQ(model.Chan(0), c.chan1);
        EXPECT_EQ(model.Chan(1), c.chan2);
        EXPECT_EQ(s.ScaleCalib, (std::array<int, 3>{80, 120, 101}));
        // A fresh model holds 0 here, so the 80 can only have been set while the read was
        // finished.
        EXPECT_EQ(model.WidthScroll(), 80);
        EXPECT_EQ(model.ScreenColour(), 0x00405060);
    }
}
