#include "app/tracory.h"
#include "windows/main/tracorymain.h"
#include "core/files/clock.h"
#include "ui/messenger.h"

#include <QApplication>

using namespace tracory;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tracory"));
    // Closing the main window ends the program, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);

    DialogMessenger messenger;
    SystemClock clock;
    Tracory tracory({messenger, clock, nullptr, nullptr, nullptr, nullptr});
    messenger.setBoxParent(&tracory.main());
    if (tracory.load() == Tracory::LoadOutcome::Ended)
        return 1;
    tracory.main().showFillingScreen();
    return QApplication::exec();
}
