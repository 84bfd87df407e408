#pragma once

struct AppState;
struct MainControls;

// The main window's front-end controls: coupling, attenuator, gain steps
// and bias ranges of both channels. Every change marks the settings for
// sending and recomputes the register and pot bytes.
class FrontEndControls
{
public:
    FrontEndControls(AppState &state, MainControls &controls);

    // The register byte from the four check boxes, then the pot bytes.
    void ChangeReg();
    // The pot bytes alone.
    void ChangePots();

    void AC_Click(int index);
    void ATN_Click(int index);
    void Gain1_Click(int index);
    void Gain2_Click(int index);
    void bias1_Click(int index);
    void Bias2_Click(int index);

private:
    void settingsChanged();

    AppState &m_state;
    MainControls &m_controls;
};
