#pragma once

#include "core/files/browserservices.h"

#include <memory>

namespace tracory {

class HalvoSerial;
class Messenger;
class SharedZoom;
class TracoryDir;
class TracoryModel;
class TracoryToolBox;
class UnitLink;
class Volumes;
struct AppState;

// Builds the secondary windows when the application loads them. A window
// that cannot be loaded comes back null, and the application says so.
class WindowFactory
{
public:
    virtual ~WindowFactory() = default;

    virtual std::unique_ptr<TracoryToolBox> makeToolBox(TracoryModel &model, UnitLink &link, HalvoSerial &serial,
                                                        Messenger &messenger, SharedZoom &zoom) = 0;
    virtual std::unique_ptr<TracoryDir> makeDir(AppState &state, const Volumes &volumes, SharedZoom &zoom,
                                                BrowserServices services) = 0;
};

// The program's own windows.
class DefaultWindows : public WindowFactory
{
public:
    std::unique_ptr<TracoryToolBox> makeToolBox(TracoryModel &model, UnitLink &link, HalvoSerial &serial,
                                                Messenger &messenger, SharedZoom &zoom) override;
    std::unique_ptr<TracoryDir> makeDir(AppState &state, const Volumes &volumes, SharedZoom &zoom,
                                        BrowserServices services) override;
};

} // namespace tracory
