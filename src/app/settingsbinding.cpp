#include "app/settingsbinding.h"

#include "core/model/appstate.h"
#include "windows/main/maincontrols.h"
#include "core/model/tracorymodel.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "ui/formbuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tracory {

void applySettingsRecord(const SettingsRecord &r, TracoryModel &model, MainControls &controls,
                         TracoryToolBox &toolBox)
{
    AppState &state = model.state();
    state.Baudrate = r.Baudrate;
    state.ComPort = r.ComPort;
    for (int c = 0; c < 2; ++c)
        model.setAC(c, r.AC[c] == 1);
    for (int c = 0; c < 2; ++c)
        model.setATN(c, r.ATN[c] == 1);
    state.ChanGain = r.ChanGain;
    state.ChanBias = r.ChanBias;
    state.GainValue = r.GainValue;
    for (int i = 0; i < 3; ++i)
        model.setChanColour(i, r.ChanColour[i]);
    for (int c = 0; c < 2; ++c)
        setBackColour(toolBox.chancol[c], r.ChanColour[c]);
    state.BiasValue = r.BiasValue;
    // Each text is shown from its start, even when it was already there.
    model.setText1(r.Text1);
    controls.Text1->setCursorPosition(0);
    model.setText4(r.Text4);
    controls.Text4->setCursorPosition(0);
    state.ScaleCalib = r.ScaleCalib;
    state.ChansOn = r.ChansOn;
}

void finishSettingsRead(TracoryModel &model, MainControls &controls)
{
    AppState &state = model.state();
    // The boxes follow the value read: each box's handler rewrites ChansOn
    // as it runs, which must not decide the other box.
    const int chansRead = state.ChansOn;
    for (int c = 0; c < 2; ++c)
        model.setChan(c, (chansRead & (1 << c)) != 0);
    for (int &calib : state.ScaleCalib)
        calib = clampScaleCalib(calib);
    model.setWidthScroll(state.ScaleCalib[0]);
    controls.Label8->setText(QString::number(model.WidthScroll()));
    model.setScreenColour(model.ChanColour(2));
}

} // namespace tracory
