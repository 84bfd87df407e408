// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>

class QWidget;

namespace tracory {

struct AppState;
struct MainControls;
class TracoryModel;

// The digital display of the main window: the eight logic-line strips and
// the two channel check boxes, whose handler keeps ChansOn and shows the
// channel's controls.
//
// The constructor gives the strips their fixed vertical scale and connects
// the model's change of a Chan box to Chan_Click. A window has one Chan
// handler: constructing a second DigitalDisplay on the same controls hands
// the boxes over to the newer one (the older one's PlotDigital still works);
// the connections end with the object that made them.
class DigitalDisplay : public QObject
{
    Q_OBJECT
public:
    // The strips count 3.975 twips per unit down their drawing area.
    static constexpr double kDigTwipsPerUnit = 3.975;

    DigitalDisplay(TracoryModel &model, MainControls &controls);
    ~DigitalDisplay() override;
    DigitalDisplay(const DigitalDisplay &) = delete;
    DigitalDisplay &operator=(const DigitalDisplay &) = delete;

    // Clears the eight strips and draws the window of ChanData(0) that the
    // grid timing and the start slider choose, one step trace per bit.
    void PlotDigital();

    // The handler of Chan(index); runs whenever the box's state changes.
    void Chan_Click(int index);

Q_SIGNALS:
    // The settings write after a Chan change failed; the change stays in force.
    void settingsWriteFailed(const Failure &failure);

private:
    // The controls Chan(index) shows and hides.
    std::array<QWidget *, 9> channelControls(int index) const;

    TracoryModel &m_model;
    const AppState &m_state;
    MainControls &m_ui;
    std::array<QWidget *, 2> m_gainPanel{};
    std::array<QWidget *, 2> m_biasPanel{};
    // The context of the Chan connections, a child of the window's surface
    // so that a later instance finds and replaces it.
    QPointer<QObject> m_chanWiring;
};

} // namespace tracory
