// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/drawing/pictureaxes.h"
#include "core/model/displaypathkind.h"
#include "ui/framedpicture.h"

#include <QImage>
#include <QObject>

#include <array>
#include <vector>

class QWidget;

namespace tracory {

class TracoryModel;
struct MainControls;

// The platform's Copy key (Ctrl+C) on the main window puts the display in
// force on the clipboard as an image: the trace area in the Scope path, the
// spectrum in the Spectrum path, the eight logic strips (top to bottom, as
// they stand) in the Digital path. It adds no control: a text box that holds
// the focus keeps Ctrl+C for its own selected text, as the toolkit has it.
// Ctrl+Shift+C copies the same picture framed for a report: its axes in
// seconds and volts (or the lines' names), the file loaded, and the front
// end in force, in the window's colours and font.
class DisplayCopy : public QObject
{
    Q_OBJECT
public:
    DisplayCopy(TracoryModel &model, MainControls &controls);

    // The display in force as the clipboard gets it.
    QImage picture() const;
    void copy();
    // The same, framed.
    QImage annotatedPicture() const;
    void copyAnnotated();

private:
    TracoryModel &m_model;
    MainControls &m_ui;
};

// How the main window frames its pictures: its own background, text and
// font, the traces' colours for the channels' axes.
FrameLook frameLookOf(const TracoryModel &model, const MainControls &controls);

// Where each logic line's strip stands (its middle, 0 at the top of the
// strips' picture, 1 at the bottom), D0 first, as the strips stand in the window.
std::array<double, 8> lineMiddles(const MainControls &controls);

// The axes of the display path's picture.
PictureAxes axesOf(DisplayPathKind path, const PictureNotes &notes, const MainControls &controls);

// What the window knows of what it shows: the file loaded (record 1, where
// the loader begins) or the live capture, and the front end and grid in force.
PictureNotes notesInForce(const TracoryModel &model);

} // namespace tracory
