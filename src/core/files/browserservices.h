#pragma once

#include "core/failures/failure.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tracory {

class Messenger;
class OpenFiles;
struct MainControls;

// What the file browser needs from the rest of the program.
struct BrowserServices
{
    Messenger *messenger = nullptr;
    MainControls *main = nullptr;   // the main window: its trace picture, LoadedFile, RefreshIt
    OpenFiles *openFiles = nullptr;
    // The message window for a failure, ErrorContext set by the caller.
    std::function<void(const Failure &)> reportFailure;
    // The drawing after a load, in the path in force.
    std::function<void()> plotScope;
    std::function<void()> analysis;
    std::function<void()> plotDigital;
    // Shows a text file to the user, without a shell; a failure when it cannot be shown at all.
    std::function<MaybeFailure(const QString &file)> showTextFile;
};

} // namespace tracory
