// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

namespace tracory {

class HalvoSerial;
class Messenger;
class SharedZoom;
class TextFileShower;
class TracoryDir;
class TracoryModel;
class TracoryToolBox;
class UnitLink;
class Volumes;

// Builds the secondary windows when the application loads them. A window
// that cannot be loaded comes back null, and the application says so.
class WindowFactory
{
public:
    virtual ~WindowFactory() = default;

    virtual std::unique_ptr<TracoryToolBox> makeToolBox(TracoryModel &model, UnitLink &link, HalvoSerial &serial,
                                                        Messenger &messenger, SharedZoom &zoom) = 0;
    virtual std::unique_ptr<TracoryDir> makeDir(TracoryModel &model, const Volumes &volumes, SharedZoom &zoom,
                                                Messenger &messenger, TextFileShower &textFiles) = 0;
};

// The program's own windows.
class DefaultWindows : public WindowFactory
{
public:
    std::unique_ptr<TracoryToolBox> makeToolBox(TracoryModel &model, UnitLink &link, HalvoSerial &serial,
                                                Messenger &messenger, SharedZoom &zoom) override;
    std::unique_ptr<TracoryDir> makeDir(TracoryModel &model, const Volumes &volumes, SharedZoom &zoom,
                                        Messenger &messenger, TextFileShower &textFiles) override;
};

} // namespace tracory
