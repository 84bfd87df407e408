// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "core/model/displaypathkind.h"
#include "windows/main/maincontrols.h"

#include <QWidget>

#include <memory>
#include <utility>

namespace tracory {

class SharedZoom;
class TracoryModel;

// The main window: every control of the design under its name, laid out in
// twips at the zoom that makes the design fill the window, and tied to the
// model it shows. Its behaviour is wired by the application and the parts
// that draw in its controls.
class TracoryMain : public QWidget
{
    Q_OBJECT
public:
    // The controls are tied to the model here, before any part or handler is
    // connected to them, so that each finds the model up to date.
    TracoryMain(TracoryModel &model, SharedZoom &zoom, QWidget *parent = nullptr);

    MainControls &controls() { return m_controls; }
    DesignSurface &surface() { return *m_controls.surface; }

    // Builds one of this window's parts (a display, the path switch, the
    // capture control) on the model and this window's controls; any further
    // arguments follow those two.
    template <typename Part, typename... Args>
    std::unique_ptr<Part> makePart(Args &&...args)
    {
        return std::make_unique<Part>(m_model, m_controls, std::forward<Args>(args)...);
    }

    // Opens maximised: the design fills the screen in its proportions.
    void showFillingScreen();

    // The furniture that start-up puts in place once.
    void showStartButton();
    // The trace area at its working height in a 256-unit scale, the marker
    // line at its left edge and the trigger line at the model's level; the
    // spectrum's tick strip under it in the same horizontal scale.
    void setUpTraceArea();
    // Selects the path's option, which runs the path switch as a click does.
    void showDisplayPath(DisplayPathKind path);
    // The grid lines and timing marks across the trace area, the digital
    // timing ticks under it and the voltage labels beside it.
    void layOutGrid();

    // The model's width in the label beside the width slider, also when the
    // slider kept its position.
    void showWidthSetting();
    // Paints the trace area again as it stands, as the browser's opening asks.
    void repaintTraceArea();

    // Calib: the width slider's position becomes the width calibration of
    // the path in force, shown beside the slider and saved.
    void Calib_Click();

Q_SIGNALS:
    // The buttons whose handlers reach beyond this window.
    void toolBoxClicked();
    void dirRouteClicked();
    // The user closed the window: the program ends.
    void unloading();
    // A settings write after Calib failed; nothing stops.
    void settingsWriteFailed(const Failure &failure);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void addLineControls(DesignSurface &surface);
    void forwardButtons();

    TracoryModel &m_model;
    SharedZoom &m_zoom;
    MainControls m_controls;
};

} // namespace tracory
