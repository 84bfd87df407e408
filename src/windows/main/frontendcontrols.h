#pragma once

#include <QMetaObject>

#include <array>

namespace tracory {

struct AppState;
struct MainControls;
class TracoryModel;

// The main window's front-end controls: coupling, attenuator, gain steps
// and bias ranges of both channels. Every change marks the settings for
// sending and recomputes the register and pot bytes.
class FrontEndControls
{
public:
    FrontEndControls(TracoryModel &model, MainControls &controls);
    ~FrontEndControls();
    FrontEndControls(const FrontEndControls &) = delete;
    FrontEndControls &operator=(const FrontEndControls &) = delete;

    // The register byte from the four check boxes' values, then the pot bytes.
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

    TracoryModel &m_model;
    AppState &m_state;
    std::array<QMetaObject::Connection, 4> m_handlers; // ended with this object
};

} // namespace tracory
