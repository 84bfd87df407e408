// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/spectrumdisplay.h"

#include "core/model/appstate.h"
#include "core/model/colours.h"
#include "windows/main/maincontrols.h"
#include "core/model/tracorymodel.h"
#include "ui/designsurface.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/scalecaption.h"

#include <QRegularExpression>

#include <algorithm>

namespace tracory {

std::optional<double> captionLabelHertz(const QString &label)
{
    static const QRegularExpression kLabel(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)(Hz|kHz|MHz)?$"));
    const QRegularExpressionMatch match = kLabel.match(label);
    if (!match.hasMatch())
        return std::nullopt;
    const QString unit = match.captured(2);
    const double scale = unit == QLatin1String("Hz") ? 1 : unit == QLatin1String("MHz") ? 1e6 : 1e3;
    return match.captured(1).toDouble() * scale;
}

double tickStripUnits(double hertz)
{
    const std::vector<double> ticks = spectrumTickPositions();
    return hertz / kSpecTickHertz * (ticks.at(1) - ticks.at(0));
}

std::optional<double> captionWordUnits(const QString &word)
{
    // The bar closes the scale: in the caption's fixed spacing it stands
    // over the strip's right end, past the last label.
    if (word == QLatin1String("|"))
        return kTickStripUnits;
    const std::optional<double> hertz = captionLabelHertz(word);
    return hertz ? std::optional<double>(tickStripUnits(*hertz)) : std::nullopt;
}

void standCaptionUnderTicks(const MainControls &controls)
{
    // The caption's neighbours on the surface, which live as long as it does.
    const PictureBox *strip = controls.Picture5;
    const DesignSurface *surface = controls.surface;
    const ScaleCaption *caption = controls.Text1;
    controls.Text1->setWordCentre([=](const QString &label) -> std::optional<double> {
        const std::optional<double> units = captionWordUnits(label);
        if (!units)
            return std::nullopt;
        const QPointF tick = strip->mapTo(surface, strip->unitsToPixels({*units, 0}));
        return caption->mapFrom(surface, tick).x();
    });
}

SpectrumDisplay::SpectrumDisplay(TracoryModel &model, MainControls &controls)
    : m_model(model), m_state(model.state()), m_ui(controls)
{
}

void SpectrumDisplay::SetupFFT()
{
    m_tables = makeFFTTables();
    m_model.setFFTSize(m_tables.FFTSize);
    m_model.setMode(DisplayPathKind::Scope);
}

void SpectrumDisplay::drawTicks()
{
    // The strip is never cleared, and a tick drawn again lands exactly on
    // itself: drawing only the ticks the strip does not hold yet keeps the
    // picture as it is and its store free of copies, however often the path
    // switch and the capture cycle redraw them.
    PictureBox &strip = *m_ui.Picture5;
    for (const double x : spectrumTickPositions()) {
        const QPointF from = strip.unitsToTwips({x, 0});
        const QPointF to = strip.unitsToTwips({x, kSpecTickLength});
        const auto &drawn = strip.drawnLines();
        const bool held = std::any_of(drawn.begin(), drawn.end(), [&](const PictureBox::DrawnLine &d) {
            return !d.isPoint && d.colour == kSpectrumTickColour && d.from == from && d.to == to;
        });
        if (!held)
            strip.line(x, 0, x, kSpecTickLength, kSpectrumTickColour);
    }
}

void SpectrumDisplay::Analysis()
{
    drawTicks();
    m_model.setFFTSize(kFFTSize);
    m_model.fillSpecInput();
    computeSpectrum(m_tables, m_state.SpecInput, m_work);
    const SpectrumPicture picture = spectrumPicture(m_tables, m_work.FFTMag, m_model.WidthScroll());

    PictureBox &area = *m_ui.Picture3;
    area.setScaleHeight(picture.range.H);
    area.setScaleWidth(picture.scaleWidth);
    m_ui.Line4->setColour(m_state.ScreenColour);
    m_ui.Line4->setWidth(1);
    area.cls();
    for (const QLineF &segment : picture.segments)
        area.line(segment.x1(), segment.y1(), segment.x2(), segment.y2(), m_state.ChanColour[0]);
    // The marker follows the polyline bin by bin; only where it ends shows,
    // so it is moved once, after the drawing.
    m_ui.Line4->setX1(picture.markerX);
    m_ui.Line4->setX2(picture.markerX);
}

} // namespace tracory
