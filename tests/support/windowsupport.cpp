// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsupport.h"

#include "windows/browser/tracorydir.h"
#include "windows/main/tracorymain.h"
#include "windows/toolbox/tracorytoolbox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

namespace tracory {

std::unique_ptr<TracoryToolBox> UnloadableWindows::makeToolBox(TracoryModel &model, UnitLink &link,
                                                               HalvoSerial &serial, Messenger &messenger,
                                                               SharedZoom &zoom)
{
    // Null stands for a window that could not be loaded. The flag is read when the window is made,
    // so a test sets it before then.
    if (toolBox)
        return nullptr;
    return DefaultWindows::makeToolBox(model, link, serial, messenger, zoom);
}

std::unique_ptr<TracoryDir> UnloadableWindows::makeDir(TracoryModel &model, const Volumes &volumes, SharedZoom &zoom,
                                                       Messenger &messenger, TextFileShower &textFiles)
{
    if (dir)
        return nullptr;
    return DefaultWindows::makeDir(model, volumes, zoom, messenger, textFiles);
}

AppHarness::AppHarness() = default;

Tracory &AppHarness::make()
{
    // The services are gathered on the first call only; later calls return the same application. A
    // test therefore sets `serial`, `toolBoxSerial`, `windows` and the rest before its first
    // make() or load().
    if (!app)
        app = std::make_unique<Tracory>(TracoryServices{messenger, clock, &volumes, serial, toolBoxSerial, windows, ports});
    return *app;
}

Tracory::LoadOutcome AppHarness::load()
{
    return make().load();
}

::testing::AssertionResult AppHarness::startShownAndActive(const CurrentFolder &folder, HalvoSerial &unit)
{
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
    serial = &unit;
    if (load() != Tracory::LoadOutcome::Running)
        return ::testing::AssertionFailure() << "start-up did not come to an end";
    TracoryMain &main = app->main();
    main.show();
    main.activateWindow();
    // Activation is only a request to the window system; the wait runs the event loop until it is
    // granted, and running out of time becomes a failure the test can report.
    if (!QTest::qWaitForWindowActive(&main))
        return ::testing::AssertionFailure() << "the main window never became active";
    return ::testing::AssertionSuccess();
}

void typeText(QComboBox &combo, const QString &text)
{
    // Keys are inserted into the text already there: without the clear, "1200" typed after "9600"
    // would give "96001200". The combo box has to be editable, or it has no line edit.
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), text);
}

void chooseEntry(QComboBox &combo, int index)
{
    // The popup has to be open first, so that the list is laid out and visualRect gives the
    // entry's real place. That rectangle is in the viewport's coordinates, hence the click on the
    // viewport and not on the view.
    combo.showPopup();
    QAbstractItemView *view = combo.view();
    const QRect cell = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void clickOnDesktop(QWidget &control)
{
    QWindow *window = control.window()->windowHandle();
    Q_ASSERT_X(window && window->isExposed(), "clickOnDesktop", "the window is not on the desktop");
    // The centre goes from control to desktop to window coordinates. For a control of 100 by 20 at
    // (30, 40) in its window, the centre (49, 9) becomes (79, 49).
    const QPoint at = window->mapFromGlobal(control.mapToGlobal(control.rect().center()));
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

} // namespace tracory
