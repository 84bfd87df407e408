/*
 * Turns clicks on the coupling, attenuator, gain and bias controls into the bytes kept in the
 * shared application state. A gain or bias click first stores the picked table value for its
 * channel; a coupling or attenuator click stores nothing here. All of them then pass through
 * settingsChanged, which raises RegChanged and rebuilds the register byte and the pot bytes.
 */
#include "link/frontendcontrols.h"

#include "app/appstate.h"
#include "app/maincontrols.h"
#include "app/tracorymodel.h"
#include "link/frontend.h"
#include "ui/controlevents.h"

#include <QCheckBox>
#include <QRadioButton>

FrontEndControls::FrontEndControls(TracoryModel &model, MainControls &controls)
    : m_model(model), m_state(model.state())
{
    onBoxToggled(controls.AC, [this](int i) { AC_Click(i); });
    onBoxToggled(controls.ATN, [this](int i) { ATN_Click(i); });
    onOptionSelected(controls.Gain1, [this](int i) { Gain1_Click(i); });
    onOptionSelected(controls.Gain2, [this](int i) { Gain2_Click(i); });
    onOptionSelected(controls.bias1, [this](int i) { bias1_Click(i); });
    onOptionSelected(controls.Bias2, [this](int i) { Bias2_Click(i); });
}

void FrontEndControls::ChangeReg()
{
    // All four switches are read anew from the model, which is why the click handlers can ignore
    // their index.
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
    // The table's second subscript counts channels from 1, while ChanBias counts them from 0.
    m_state.ChanBias[0] = m_state.BiasValue[index][1];
    settingsChanged();
}

void FrontEndControls::Bias2_Click(int index)
{
    m_state.ChanBias[1] = m_state.BiasValue[index][2];
    settingsChanged();
}
