// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <cstdint>

namespace tracory {

class DigitalDisplay;
class SpectrumDisplay;
class TracoryModel;
struct MainControls;

// The one place that knows what each display path draws, following the
// model. A capture stored in the channel buffers is drawn as the capture
// cycle draws it; a request to draw again (the browser's EXIT, after a file
// was loaded into the buffers) redraws from whatever they hold; a colour
// change repaints the channel labels and the trace pictures' backgrounds.
// The Refresh button and the path switch ask it for their drawing too.
class DisplayDispatcher : public QObject
{
    Q_OBJECT
public:
    DisplayDispatcher(TracoryModel &model, MainControls &controls, SpectrumDisplay &spectrum,
                      DigitalDisplay &digital, QObject *parent = nullptr);

    // After a capture: the trace area always, then the path's own picture.
    void drawCapture();
    // From the buffers again, as EXIT asks: in the Scope and Spectrum paths
    // the spectrum, then the trace area; in the Digital path the logic lines.
    void redraw();
    // The Refresh button: the trace area in modes 0 and 1, the logic lines in 2.
    void refresh();
    // The spectrum's tick strip, as entering the Spectrum path shows it.
    void drawTicks();
    // Every colour the model holds on the controls that show one, as
    // start-up puts them in place; only start-up colours the logic strips'
    // marker lines.
    void showColours();

Q_SIGNALS:
    // A picture was drawn from the channel buffers.
    void drawn();
    // A colour of the model was painted on the controls that show it.
    void colourShown();

private:
    void plotScope();
    void showChanColour(int index, std::int32_t colour);
    void showScreenColour(std::int32_t colour);

    TracoryModel &m_model;
    MainControls &m_ui;
    SpectrumDisplay &m_spectrum;
    DigitalDisplay &m_digital;
};

} // namespace tracory
