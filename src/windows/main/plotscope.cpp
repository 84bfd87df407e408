// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/plotscope.h"

#include "core/model/appstate.h"
#include "windows/main/maincontrols.h"
#include "core/model/tracorymodel.h"
#include "core/drawing/scopetrace.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"

#include <QLabel>

namespace tracory {

namespace {

// Gathers all that the drawing calculation needs from the model and its state, so that
// plotScopePicture works from this one structure and touches no control.
ScopeInputs scopeInputs(const TracoryModel &model)
{
    const AppState &state = model.state();
    ScopeInputs in;
    for (int c = 0; c < 2; ++c) {
        in.ChanData[c] = state.ChanData[c];
        in.chanTicked[c] = model.Chan(c);
        in.PCOffset[c] = state.PCOffset[c];
    }
    in.sync = model.Sync();
    // Option 0 of the direction group is plus; a different index counts as minus.
    in.syncPlus = model.SyncDir() == 0;
    in.SyncChan = model.SyncChan();
    in.syncTrig = model.SyncTrig();
    in.Mode = state.Mode;
    in.PicRate = state.PicRate;
    in.widthScroll = model.WidthScroll();
    in.startSlider = model.StartSlider1();
    in.peakOn = model.PeakOn();
    return in;
}

} // namespace

void PlotScope(TracoryModel &model, MainControls &controls)
{
    const AppState &state = model.state();
    // The trace start stands at 1 while the picture is worked out and drawn; the computed start
    // replaces it only after the last trace.
    model.setTraceStart(1);
    // The marker is parked in the units of the scale in force before the
    // redraw changes it; it keeps that physical place afterwards.
    controls.Line2->setColour(state.ScreenColour);
    controls.Line2->setWidth(1);
    controls.Line2->setX1(-1);
    controls.Line2->setX2(-1);

    const ScopePicture picture = plotScopePicture(scopeInputs(model));

    PictureBox &area = *controls.Picture1;
    area.cls();
    // A picture without a scale width leaves the area's scale as it was. The scale is set before
    // the first point, since the points are counted in it.
    if (picture.scaleWidth)
        area.setScaleWidth(*picture.scaleWidth);
    for (const ScopeTrace &trace : picture.traces) {
        const std::int32_t colour = state.ChanColour[trace.channel];
        // pset places the starting point and each lineTo goes on from the last one, so a trace of
        // 500 points takes one pset and 499 lines. A trace must hold at least one point, as
        // front() is read unchecked.
        area.pset(trace.points.front().x(), trace.points.front().y(), colour);
        for (auto p = trace.points.begin() + 1; p != trace.points.end(); ++p)
            area.lineTo(p->x(), p->y(), colour);
    }
    model.setTraceStart(picture.TraceStart);

    for (int c = 0; c < 2; ++c) {
        // A channel without a reading keeps the texts it showed before.
        if (const auto &reading = picture.readings[c]) {
            controls.Max[c]->setText(QString::number(reading->max));
            controls.Min[c]->setText(QString::number(reading->min));
            controls.Peak[c]->setText(QString::number(reading->peak));
        }
    }
}

} // namespace tracory
