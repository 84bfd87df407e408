/*
 * Carries the grid timing choice from the radio buttons into the application state.
 */
#include "link/capturecontrol.h"

#include "app/appstate.h"
#include "app/maincontrols.h"
#include "link/gridtiming.h"

#include <QRadioButton>

CaptureControl::CaptureControl(AppState &state, MainControls &controls) : m_state(state)
{
    for (int i = 0; i < kGridTimingOptions; ++i) {
        // A button going off also emits toggled, hence the test. The connection lasts as long as
        // the button, so this object must too.
        QObject::connect(controls.picrate[i], &QRadioButton::toggled, controls.picrate[i], [this, i](bool on) {
            if (on)
                picrate_Click(i);
        });
    }
}

void CaptureControl::picrate_Click(int index)
{
    // Only the plots' time axis follows; the unit is not told.
    m_state.PicRate = picRateForOption(index);
}
