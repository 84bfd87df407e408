// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>

namespace tracory {

class TracoryModel;
struct MainControls;

// The platform's Copy key (Ctrl+C) on the main window puts the display in
// force on the clipboard as an image: the trace area in the Scope path, the
// spectrum in the Spectrum path, the eight logic strips (top to bottom, as
// they stand) in the Digital path. It adds no control: a text box that holds
// the focus keeps Ctrl+C for its own selected text, as the toolkit has it.
class DisplayCopy : public QObject
{
    Q_OBJECT
public:
    DisplayCopy(TracoryModel &model, MainControls &controls);

    // The display in force as the clipboard gets it.
    QImage picture() const;
    void copy();

private:
    TracoryModel &m_model;
    MainControls &m_ui;
};

} // namespace tracory
