// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windowfactory.h"

#include "windows/browser/tracorydir.h"
#include "windows/toolbox/tracorytoolbox.h"

namespace tracory {

// Makes the two secondary windows, handing the caller's references straight to their constructors.
// Each call builds a new window that the caller owns, and nothing is kept here; make_unique throws
// on failure, so these versions never return null.
std::unique_ptr<TracoryToolBox> DefaultWindows::makeToolBox(TracoryModel &model, UnitLink &link, HalvoSerial &serial,
                                                            Messenger &messenger, SharedZoom &zoom)
{
    return std::make_unique<TracoryToolBox>(model, link, serial, messenger, zoom);
}

std::unique_ptr<TracoryDir> DefaultWindows::makeDir(TracoryModel &model, const Volumes &volumes, SharedZoom &zoom,
                                                    Messenger &messenger, TextFileShower &textFiles)
{
    return std::make_unique<TracoryDir>(model, volumes, zoom, messenger, textFiles);
}

} // namespace tracory
