#include "app/settingsbinding.h"

#include "app/appstate.h"
#include "app/maincontrols.h"
#include "toolbox/tracorytoolbox.h"
#include "ui/formbuilder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

SettingsRecord settingsInForce(const AppState &state, const MainControls &controls)
{
    SettingsRecord r;
    r.Baudrate = state.Baudrate;
    r.ComPort = state.ComPort;
    for (int c = 0; c < 2; ++c) {
        r.AC[c] = controls.AC[c]->isChecked() ? 1 : 0;
        r.ATN[c] = controls.ATN[c]->isChecked() ? 1 : 0;
    }
    r.ChanGain = state.ChanGain;
    r.ChanBias = state.ChanBias;
    r.GainValue = state.GainValue;
    r.ChanColour = state.ChanColour;
    r.BiasValue = state.BiasValue;
    r.Text1 = controls.Text1->text();
    r.Text4 = controls.Text4->text();
    r.ScaleCalib = state.ScaleCalib;
    r.ChansOn = state.ChansOn;
    return r;
}

void applySettingsRecord(const SettingsRecord &r, AppState &state, MainControls &controls, TracoryToolBox &toolBox)
{
    state.Baudrate = r.Baudrate;
    state.ComPort = r.ComPort;
    for (int c = 0; c < 2; ++c)
        controls.AC[c]->setChecked(r.AC[c] == 1);
    for (int c = 0; c < 2; ++c)
        controls.ATN[c]->setChecked(r.ATN[c] == 1);
    state.ChanGain = r.ChanGain;
    state.ChanBias = r.ChanBias;
    state.GainValue = r.GainValue;
    state.ChanColour = r.ChanColour;
    for (int c = 0; c < 2; ++c)
        setBackColour(toolBox.chancol[c], r.ChanColour[c]);
    state.BiasValue = r.BiasValue;
    controls.Text1->setText(r.Text1);
    controls.Text1->setCursorPosition(0);
    controls.Text4->setText(r.Text4);
    controls.Text4->setCursorPosition(0);
    state.ScaleCalib = r.ScaleCalib;
    state.ChansOn = r.ChansOn;
}

void finishSettingsRead(AppState &state, MainControls &controls)
{
    // The boxes follow the value read: each box's handler rewrites ChansOn
    // as it runs, which must not decide the other box.
    const int chansRead = state.ChansOn;
    for (int c = 0; c < 2; ++c)
        controls.Chan[c]->setChecked((chansRead & (1 << c)) != 0);
    for (int &calib : state.ScaleCalib)
        calib = clampScaleCalib(calib);
    controls.WidthScroll->setValue(state.ScaleCalib[0]);
    controls.Label8->setText(QString::number(controls.WidthScroll->value()));
    state.ScreenColour = state.ChanColour[2];
}
