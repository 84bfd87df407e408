// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/displaydispatcher.h"

#include "core/model/tracorymodel.h"
#include "ui/formbuilder.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "windows/main/digitaldisplay.h"
#include "windows/main/maincontrols.h"
#include "windows/main/plotscope.h"
#include "windows/main/spectrumdisplay.h"

#include <QLabel>

namespace tracory {

DisplayDispatcher::DisplayDispatcher(TracoryModel &model, MainControls &controls, SpectrumDisplay &spectrum,
                                     DigitalDisplay &digital, QObject *parent)
    : QObject(parent), m_model(model), m_ui(controls), m_spectrum(spectrum), m_digital(digital)
{
    // A stored capture and a request to redraw have separate handlers because they draw different
    // sets of displays.
    connect(&model, &TracoryModel::captureStored, this, &DisplayDispatcher::drawCapture);
    connect(&model, &TracoryModel::redrawRequested, this, &DisplayDispatcher::redraw);
    connect(&model, &TracoryModel::ChanColourChanged, this, &DisplayDispatcher::showChanColour);
    connect(&model, &TracoryModel::ScreenColourChanged, this, &DisplayDispatcher::showScreenColour);
}

// The scope trace is plotted in every path, then the spectrum or the strips if their path is in
// force. drawn() must come last: the cursors read the finished pictures when they get it.
void DisplayDispatcher::drawCapture()
{
    plotScope();
    if (m_model.DisplayPath() == DisplayPathKind::Spectrum)
        m_spectrum.Analysis();
    if (m_model.DisplayPath() == DisplayPathKind::Digital)
        m_digital.PlotDigital();
    Q_EMIT drawn();
}

// Scope and Spectrum each redraw both the analysis and the trace, so the two stay in step
// whichever is in view; Digital redraws the strips alone. drawn() goes out even for a path that
// draws nothing.
void DisplayDispatcher::redraw()
{
    const DisplayPathKind path = m_model.DisplayPath();
    if (path == DisplayPathKind::Scope || path == DisplayPathKind::Spectrum) {
        m_spectrum.Analysis();
        plotScope();
    } else if (path == DisplayPathKind::Digital) {
        m_digital.PlotDigital();
    }
    Q_EMIT drawn();
}

// Chooses by Mode(), not DisplayPath(), and runs no spectrum analysis: anything but Digital gets
// the scope trace.
void DisplayDispatcher::refresh()
{
    if (m_model.Mode() == DisplayPathKind::Digital)
        m_digital.PlotDigital();
    else
        plotScope();
    Q_EMIT drawn();
}

void DisplayDispatcher::drawTicks()
{
    m_spectrum.drawTicks();
}

void DisplayDispatcher::plotScope()
{
    PlotScope(m_model, m_ui);
}

// Applies the model's present colours without waiting for a change signal. It goes through the
// same handlers, so colourShown() is emitted three times: once for each channel and once for the
// screen.
void DisplayDispatcher::showColours()
{
    for (int c = 0; c < 2; ++c)
        showChanColour(c, m_model.ChanColour(c));
    showScreenColour(m_model.ScreenColour());
    for (LineControl *marker : m_ui.Line6)
        marker->setColour(m_model.ScreenColour());
}

// The trace colours show on the channel labels; the screen colour kept in the
// settings (index 2) shows nowhere until it is the one in force.
void DisplayDispatcher::showChanColour(int index, std::int32_t colour)
{
    if (index < 2) {
        paintBackColour(m_ui.ColourLabel[index], colour);
        Q_EMIT colourShown();
    }
}

// Behind the trace pictures, and on the marker lines drawn in them.
void DisplayDispatcher::showScreenColour(std::int32_t colour)
{
    m_ui.Picture1->setBackColour(colour);
    m_ui.Picture3->setBackColour(colour);
    for (PictureBox *strip : m_ui.Picture4)
        strip->setBackColour(colour);
    m_ui.Line2->setColour(colour);
    m_ui.Line4->setColour(colour);
    // Emitted after every background is set, so a listener that repaints in answer finds the new
    // colour in place.
    Q_EMIT colourShown();
}

} // namespace tracory
