/*
 * Turns the coupling, attenuator, gain and bias choices of both channels into the register and pot
 * bytes kept in AppState. A change in the model runs the matching handler, which stores the
 * looked-up gain or bias if there is one and then calls settingsChanged. That sets RegChanged and
 * recomputes all the bytes; nothing is sent from here.
 */
#include "windows/main/frontendcontrols.h"

#include "core/model/appstate.h"
#include "windows/main/maincontrols.h"
#include "core/model/tracorymodel.h"
#include "core/unit/frontend.h"

#include <QWidget>

namespace tracory {

FrontEndControls::FrontEndControls(TracoryModel &model, MainControls &controls)
    : m_model(model), m_state(model.state())
{
    // The handlers follow the model, which follows the controls: a click and
    // a value set in code run them alike, once per real change.
    QWidget *context = controls.Frame3;
    m_handlers = {
        QObject::connect(&model, &TracoryModel::ACChanged, context, [this](int c) { AC_Click(c); }),
        QObject::connect(&model, &TracoryModel::ATNChanged, context, [this](int c) { ATN_Click(c); }),
        QObject::connect(&model, &TracoryModel::gainStepChanged, context, [this](int c, int step) {
            // A negative step has no entry in GainValue, so it must not reach the handlers; the
            // bias range below is guarded alike.
            if (step < 0)
                return;
            if (c == 0)
                Gain1_Click(step);
            else
                Gain2_Click(step);
        }),
        QObject::connect(&model, &TracoryModel::biasRangeChanged, context, [this](int c, int range) {
            if (range < 0)
                return;
            if (c == 0)
                bias1_Click(range);
            else
                Bias2_Click(range);
        }),
    };
}

FrontEndControls::~FrontEndControls()
{
    // The lambdas capture this but their context is Frame3, so without this the connections could
    // outlast the object they call.
    for (const QMetaObject::Connection &handler : m_handlers)
        QObject::disconnect(handler);
}

void FrontEndControls::ChangeReg()
{
    // One byte holds both channels' switches, so it is rebuilt from all four boxes whichever one
    // changed.
    m_state.PCBReg[0] = registerByte({m_model.AC(0), m_model.AC(1)}, {m_model.ATN(0), m_model.ATN(1)});
    ChangePots();
}

void FrontEndControls::ChangePots()
{
    m_state.Pot = potBytes(m_state.ChanGain, m_state.ChanBias);
}

void FrontEndControls::settingsChanged()
{
    m_state.RegChanged = 1;
    ChangeReg();
}

void FrontEndControls::AC_Click(int)
{
    settingsChanged();
}

void FrontEndControls::ATN_Click(int)
{
    settingsChanged();
}

void FrontEndControls::Gain1_Click(int index)
{
    // The gain is stored first because settingsChanged computes the pot bytes from ChanGain: step
    // 3 puts GainValue[3] there, then Pot follows.
    m_state.ChanGain[0] = m_state.GainValue[index];
    settingsChanged();
}

void FrontEndControls::Gain2_Click(int index)
{
    m_state.ChanGain[1] = m_state.GainValue[index];
    settingsChanged();
}

void FrontEndControls::bias1_Click(int index)
{
    // Column 1 of BiasValue belongs to the first channel and column 2 to the second, while
    // ChanBias counts from 0.
    m_state.ChanBias[0] = m_state.BiasValue[index][1];
    settingsChanged();
}

void FrontEndControls::Bias2_Click(int index)
{
    m_state.ChanBias[1] = m_state.BiasValue[index][2];
    settingsChanged();
}

} // namespace tracory
