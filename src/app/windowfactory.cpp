#include "app/windowfactory.h"

#include "windows/browser/tracorydir.h"
#include "windows/toolbox/tracorytoolbox.h"

namespace tracory {

std::unique_ptr<TracoryToolBox> DefaultWindows::makeToolBox(TracoryModel &model, UnitLink &link, HalvoSerial &serial,
                                                            Messenger &messenger, SharedZoom &zoom)
{
    return std::make_unique<TracoryToolBox>(model, link, serial, messenger, zoom);
}

std::unique_ptr<TracoryDir> DefaultWindows::makeDir(AppState &state, const Volumes &volumes, SharedZoom &zoom,
                                                    BrowserServices services)
{
    return std::make_unique<TracoryDir>(state, volumes, zoom, std::move(services));
}

} // namespace tracory
