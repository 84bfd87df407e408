#include "app/settingsinforce.h"
#include "app/tracorymodel.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <utility>

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Every change signal of one model, each as it was sent and with what the
// model held when its views heard it.
class ChangeLog
{
public:
    explicit ChangeLog(TracoryModel &model)
    {
        using M = TracoryModel;
        QObject::connect(&model, &M::ACChanged, [this, &model](int c, bool on) {
            add(QStringLiteral("AC(%1)=%2 holds %3").arg(c).arg(flag(on), flag(model.AC(c))));
        });
        QObject::connect(&model, &M::ATNChanged, [this, &model](int c, bool on) {
            add(QStringLiteral("ATN(%1)=%2 holds %3").arg(c).arg(flag(on), flag(model.ATN(c))));
        });
        QObject::connect(&model, &M::ChanChanged, [this, &model](int c, bool on) {
            add(QStringLiteral("Chan(%1)=%2 holds %3").arg(c).arg(flag(on), flag(model.Chan(c))));
        });
        QObject::connect(&model, &M::gainStepChanged, [this, &model](int c, int step) {
            add(QStringLiteral("gainStep(%1)=%2 holds %3").arg(c).arg(step).arg(model.gainStep(c)));
        });
        QObject::connect(&model, &M::biasRangeChanged, [this, &model](int c, int range) {
            add(QStringLiteral("biasRange(%1)=%2 holds %3").arg(c).arg(range).arg(model.biasRange(c)));
        });
        QObject::connect(&model, &M::capturingChanged, [this, &model](bool on) {
            add(QStringLiteral("capturing=%1 holds %2").arg(flag(on), flag(model.capturing())));
        });
        QObject::connect(&model, &M::SaveFlagChanged, [this, &model](int f) {
            add(QStringLiteral("SaveFlag=%1 holds %2 and %3").arg(f).arg(model.SaveFlag()).arg(model.state().SaveFlag));
        });
        QObject::connect(&model, &M::Text1Changed, [this, &model](const QString &t) {
            add(QStringLiteral("Text1=%1 holds %2").arg(t, model.Text1()));
        });
        QObject::connect(&model, &M::Text4Changed, [this, &model](const QString &t) {
            add(QStringLiteral("Text4=%1 holds %2").arg(t, model.Text4()));
        });
    }

    QStringList take() { return std::exchange(m_entries, {}); }

private:
    void add(const QString &entry) { m_entries << entry; }
    QStringList m_entries;
};

} // namespace

TEST(TracoryModel, EachRealChangeIsSignalledOnceAndAnEqualAssignmentNotAtAll)
{
    const struct
    {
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
        {"Save Mode on", [](TracoryModel &m) { m.setSaveFlag(1); }, QStringLiteral("SaveFlag=1 holds 1 and 1")},
        {"Text1", [](TracoryModel &m) { m.setText1(QStringLiteral("0 Hz")); }, QStringLiteral("Text1=0 Hz holds 0 Hz")},
        {"Text4", [](TracoryModel &m) { m.setText4(QStringLiteral("dB")); }, QStringLiteral("Text4=dB holds dB")},
    };
    for (const auto &c : cases) {
        TracoryModel model;
        ChangeLog log(model);
        c.assign(model);
        EXPECT_EQ(log.take(), QStringList{c.heard}) << c.what;
        c.assign(model);
        EXPECT_EQ(log.take(), QStringList{}) << c.what << ", assigned again";
    }
}

TEST(TracoryModel, AssigningTheStartValuesSignalsNothing)
{
    TracoryModel model;
    ChangeLog log(model);
    for (int c = 0; c < 2; ++c) {
        model.setAC(c, false);
        model.setATN(c, false);
        model.setChan(c, false);
        model.setGainStep(c, -1);
        model.setBiasRange(c, -1);
    }
    model.setCapturing(false);
    model.setSaveFlag(0);
    model.setText1({});
    model.setText4({});
    EXPECT_EQ(log.take(), QStringList{});
}

TEST(TracoryModel, ChangesGoBothWaysAndTouchOnlyTheirOwnChannel)
{
    TracoryModel model;
    ChangeLog log(model);
    model.setAC(0, true);
    model.setAC(0, false);
    model.setGainStep(1, 3);
    model.setGainStep(1, 2);
    model.setCapturing(true);
    model.setCapturing(false);
    model.setSaveFlag(1);
    model.setSaveFlag(0);
    EXPECT_EQ(log.take(), (QStringList{QStringLiteral("AC(0)=1 holds 1"), QStringLiteral("AC(0)=0 holds 0"),
                                       QStringLiteral("gainStep(1)=3 holds 3"), QStringLiteral("gainStep(1)=2 holds 2"),
                                       QStringLiteral("capturing=1 holds 1"), QStringLiteral("capturing=0 holds 0"),
                                       QStringLiteral("SaveFlag=1 holds 1 and 1"),
                                       QStringLiteral("SaveFlag=0 holds 0 and 0")}));
    EXPECT_FALSE(model.AC(1));
    EXPECT_EQ(model.gainStep(0), -1);
}

TEST(TracoryModel, TheSettingsInForceAreTheModelsValues)
{
    TracoryModel model;
    AppState &s = model.state();
    s.Baudrate = 38400;
    s.ComPort = 1;
    s.ChanGain = {22, 232};
    s.ChanBias = {127, 60};
    s.GainValue = {1, 2, 3, 4, 5, 6, 7};
    s.ChanColour = {0x000000FF, 0x0000FF00, 0x00FF0000};
    s.BiasValue[0] = {0, 120, 121};
    s.BiasValue[1] = {0, 61, 62};
    s.ScaleCalib = {81, 99, 119};
    s.ChansOn = 2;
    model.setAC(1, true);
    model.setATN(0, true);
    model.setText1(QStringLiteral("0 Hz to 25 kHz"));
    model.setText4(QStringLiteral("-40 dB"));
    // Values that the settings file does not hold leave the record alone.
    model.setChan(0, true);
    model.setCapturing(true);
    model.setSaveFlag(1);

    const SettingsRecord r = settingsInForce(model);
    EXPECT_EQ(r.Baudrate, 38400);
    EXPECT_EQ(r.ComPort, 1);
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
    const SettingsRecord after = settingsInForce(model);
    EXPECT_EQ(after.AC, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(after.Text4, QStringLiteral("0 dB"));
}
