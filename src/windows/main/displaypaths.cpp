// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/displaypaths.h"

#include "core/model/appstate.h"
#include "core/model/colours.h"
#include "windows/main/displaydispatcher.h"
#include "windows/main/maincontrols.h"
#include "windows/main/mainlayout.h"
#include "core/model/tracorymodel.h"
#include "core/drawing/startrange.h"
#include "ui/controlevents.h"
#include "ui/designsurface.h"
#include "ui/formbuilder.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/startslider.h"

#include <QCheckBox>

#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace tracory {

// Connects the view controls to the model and carries out the switch between the three display
// paths. Option choices and button clicks call their handlers directly, while grid, sync, width,
// trigger and mode handlers run on the model's change signals, so a value set by code has the same
// effect as one set by the user. PathFunction_Click is the main route: it sets the model, places
// the controls, runs the enter step of the chosen path and then fits the start slider to the
// result.
DisplayPaths::DisplayPaths(TracoryModel &model, MainControls &controls, DisplayDispatcher &display)
    : m_model(model), m_state(model.state()), m_ui(controls), m_display(display)
{
    onOptionSelected(controls.PathFunction, [this](int i) { PathFunction_Click(i); });
    onOptionSelected(controls.SyncDir, [this](int i) { SyncDir_Click(i); });
    onOptionSelected(controls.SyncChannel, [this](int i) { SyncChannel_Click(i); });
    // The view handlers follow the model, which follows the controls: a user's
    // change and a value set in the model run them alike, once per real change.
    m_handlers = {
        QObject::connect(&model, &TracoryModel::GridOnChanged, controls.GridOn, [this] { GridOn_Click(); }),
        QObject::connect(&model, &TracoryModel::SyncChanged, controls.Sync, [this] { Sync_Click(); }),
        QObject::connect(&model, &TracoryModel::WidthScrollChanged, controls.WidthScroll,
                         [this] { WidthScroll_Change(); }),
        QObject::connect(&model, &TracoryModel::SyncTrigChanged, controls.SyncTrig, [this] { SyncTrig_Change(); }),
        // The window the slider may move over depends on the mode.
        QObject::connect(&model, &TracoryModel::ModeChanged, controls.StartSlider1,
                         [this] { updateStartSliderRange(); }),
    };
    QObject::connect(controls.WidthReset, &QPushButton::clicked, controls.WidthReset, [this] { WidthReset_Click(); });
    QObject::connect(controls.ResetOffset, &QPushButton::clicked, controls.ResetOffset,
                     [this] { ResetOffset_Click(); });
    QObject::connect(controls.RefreshIt, &QPushButton::clicked, controls.RefreshIt, [this] { RefreshIt_Click(); });
    QObject::connect(controls.StartSlider1, &StartSlider::clicked, controls.StartSlider1,
                     [this] { StartSlider1_Click(); });
    // The window the slider may move over depends on the grid timing too.
    for (QRadioButton *timing : controls.picrate)
        QObject::connect(timing, &QRadioButton::toggled, timing, [this] { updateStartSliderRange(); });
}

DisplayPaths::~DisplayPaths()
{
    // These connections have controls as their context and capture this object, so Qt would keep
    // them alive after it is gone.
    for (const QMetaObject::Connection &handler : m_handlers)
        QObject::disconnect(handler);
}

void DisplayPaths::PathFunction_Click(int index)
{
    // A new mode already runs updateStartSliderRange through ModeChanged. The call at the end runs
    // whatever changed, after the enter step has had its chance to move the timing.
    m_model.setMode(displayPathOfNumber(index));
    // The path number is also the index into ScaleCalib, so each path starts with its own width.
    m_model.setWidthScroll(m_state.ScaleCalib[index]);
    m_model.setDisplayPath(displayPathOfNumber(index));
    m_ui.FileClass->clear();
    // The path's controls are in place before anything below draws or reads them.
    applyPlacements(*m_ui.surface, displayPathPlacements(m_model.DisplayPath()));
    switch (m_model.DisplayPath()) {
    case DisplayPathKind::Scope: enterScope(); break;
    case DisplayPathKind::Spectrum: enterSpectrum(); break;
    case DisplayPathKind::Digital: enterDigital(); break;
    }
    updateStartSliderRange();
}

void DisplayPaths::enterScope()
{
    leaveTwoMilliseconds();
    m_ui.Picture1->cls();
    // Marked for sending first, then recomputed, so a path switch counts as a settings change even
    // when no front-end control moved.
    m_model.setRegChanged(true);
    m_model.ChangeReg();
    m_model.setStartSlider1(0);
    m_ui.Picture1->setScaleHeight(256);
    m_model.setGridOn(true);
    // SyncTrig_Change runs only when the trigger value changes, so the line is placed here with
    // the same offset: a trigger of 127 puts both ends at 129.
    m_ui.Line3->setY1(m_model.SyncTrig() + 2);
    m_ui.Line3->setY2(m_model.SyncTrig() + 2);
}

void DisplayPaths::enterSpectrum()
{
    m_model.setStartSlider1(0);
    m_ui.Picture1->cls();
    m_model.setRegChanged(true);
    m_model.ChangeReg();
    m_ui.Picture1->setScaleHeight(270);
    m_model.setGridOn(false);
    m_model.setChan(1, false);
    m_model.setChan(0, true);
    leaveTwoMilliseconds();
    m_ui.Picture5->repaint();
    // Of the three enter steps, only this one draws through the dispatcher.
    m_display.drawTicks();
}

void DisplayPaths::enterDigital()
{
    m_model.setChansOn(128);
    m_model.setStartSlider1(0);
    m_model.setChan(1, false);
    m_model.setRegChanged(true);
    m_model.ChangeReg();
}

void DisplayPaths::leaveTwoMilliseconds()
{
    // Option 5 is hidden in the Scope and Spectrum paths and would stay chosen out of sight. It
    // falls back to 4, "1ms"; the other timings are kept.
    if (m_model.picrate() == 5)
        m_model.setPicrate(4);
}

void DisplayPaths::updateStartSliderRange()
{
    // A change of grid timing runs this twice, once for the option going off and once for the one
    // coming on.
    const int maximum = startSliderMaximum(m_model.Mode(), m_state.PicRate, int(m_state.ChanData[0].size()));
    m_ui.StartSlider1->setMaximum(maximum);
    // Ten steps over the range, for the ticks and for a click on the track.
    m_ui.StartSlider1->setPageStep(std::max(1, maximum / 10));
    // Integer division gives 0 for a maximum below 10, so both steps are held at 1 or more: 2000
    // gives 200, 7 gives 1.
    m_ui.StartSlider1->setTickInterval(std::max(1, maximum / 10));
}

void DisplayPaths::GridOn_Click()
{
    const bool shown = m_model.GridOn();
    // Eleven lines bound ten divisions, so the bound is inclusive.
    for (int i = 0; i <= 10; ++i) {
        m_ui.Line1[i]->setVisible(shown);
        m_ui.Timing[i]->setVisible(shown);
    }
}

void DisplayPaths::WidthScroll_Change()
{
    m_ui.Label8->setText(QString::number(m_model.WidthScroll()));
}

void DisplayPaths::WidthReset_Click()
{
    m_model.setWidthScroll(m_state.ScaleCalib[0]);
    // When the width already equals the calibrated value the model signals no change, so the label
    // is written here too.
    m_ui.Label8->setText(QString::number(m_model.WidthScroll()));
}

void DisplayPaths::ResetOffset_Click()
{
    for (QScrollBar *bar : m_ui.Offset)
        bar->setValue(128);
}

void DisplayPaths::Sync_Click()
{
    setBackColour(m_ui.Sync, m_model.Sync() ? kSyncOnColour : kSyncOffColour);
}

void DisplayPaths::SyncDir_Click(int index)
{
    setBackColour(m_ui.SyncDir[index], kSyncDirChosenColour);
    // With two buttons, 1 - index is the other one; the index must be 0 or 1.
    setBackColour(m_ui.SyncDir[1 - index], kSyncDirOtherColour);
}

void DisplayPaths::SyncChannel_Click(int index)
{
    m_model.setSyncChan(index);
}

void DisplayPaths::SyncTrig_Change()
{
    const double y = m_model.SyncTrig() + 2;
    // Hidden while the ends move one after the other, so no slanted line shows.
    m_ui.Line3->setVisible(false);
    m_ui.Line3->setY1(y);
    m_ui.Line3->setY2(y);
    m_ui.Line3->setVisible(true);
}

void DisplayPaths::RefreshIt_Click()
{
    m_display.refresh();
}

void DisplayPaths::StartSlider1_Click()
{
    // Moves the keyboard focus from the slider to the Start button.
    m_ui.StartIt->setFocus();
}

} // namespace tracory
