// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the first DIR open and entering a folder, with the working
// folder as big as the user has made it, timed and weighed as a user would
// meet them: one run of the program per process, so that the resident memory
// is the program's own. scripts/bench-folders runs it over folders of 0,
// 10,000 and 100,000 recordings and prints the medians.
//
//   folder_bench WORKDIR
//
// WORKDIR is entered as the program's current folder (it must hold
// TracoryClear.txt, so that no welcome box waits for a click). The browser
// opens there; "enter" then moves it to the parent folder and back into
// WORKDIR, as a double-click in the folder list does. Prints one line:
//   startup_ms=.. startup_rss_kb=.. mend_ms=.. dir_ms=.. dir_rss_kb=.. enter_ms=.. enter_rss_kb=..
// where the *_rss_kb of DIR and enter are what the step added, and mend_ms
// is how long the check for torn recordings ran on after start-up, in short
// turns between which the window is live.
#include "app/tracory.h"
#include "core/files/recordingmender.h"
#include "core/files/clock.h"
#include "ui/folderlist.h"
#include "ui/messenger.h"
#include "windows/browser/tracorydir.h"
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QWindow>

#include <cstdio>

using namespace tracory;

namespace {

// The resident set in KiB, from the kernel's own account of this process.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Until the window is on the screen and everything the step posted (layout,
// paint) has been handled. One pass of the event loop at a time, as the
// program's own loop runs: a wait that hands the loop a time span would keep
// it busy with whatever else is due for that long.
void settle(QWidget &window)
{
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents();
    QApplication::processEvents();
    window.repaint();
    QApplication::processEvents();
}

double millisecondsOf(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: folder_bench WORKDIR\n");
        return 2;
    }
    const QString workDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir::setCurrent(workDir)) {
        std::fprintf(stderr, "folder_bench: cannot enter %s\n", argv[1]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    // The program as main() builds it; a message box would stop the clock,
    // so messages are only counted.
    class CountingMessenger : public Messenger
    {
    public:
        void showMessage(MessageIcon, const QString &) override { ++messages; }
        bool askYesNo(MessageIcon, const QString &) override
        {
            ++messages;
            return false;
        }
        void beep() override {}
        int messages = 0;
    } messenger;
    SystemClock clock;

    QElapsedTimer timer;
    timer.start();
    Tracory tracory({messenger, clock, nullptr, nullptr, nullptr, nullptr, {}});
    if (tracory.load() == Tracory::LoadOutcome::Ended) {
        std::fprintf(stderr, "folder_bench: start-up ended the program\n");
        return 1;
    }
    tracory.main().showFillingScreen();
    settle(tracory.main());
    const double startupMs = millisecondsOf(timer);
    const long startupKiB = residentKiB();

    // The torn-recording check that start-up hands to the event loop, in
    // turns of a few milliseconds; DIR is opened once it is through, so
    // that the two are timed apart.
    timer.restart();
    while (!tracory.recordingMender().isDone())
        QApplication::processEvents();
    const double mendMs = millisecondsOf(timer);

    const long beforeDirKiB = residentKiB();
    timer.restart();
    tracory.main().controls().DirRoute->click();
    TracoryDir &dir = *tracory.dir();
    settle(dir);
    const double dirMs = millisecondsOf(timer);
    const long dirKiB = residentKiB();

    // Out to the parent, then back in: the second move is the one timed.
    if (dir.controls().Dir1->setPath(QDir(workDir).absoluteFilePath(QStringLiteral(".."))))
        return 1;
    settle(dir);
    const long beforeEnterKiB = residentKiB();
    timer.restart();
    if (dir.controls().Dir1->setPath(workDir))
        return 1;
    settle(dir);
    const double enterMs = millisecondsOf(timer);
    const long enterKiB = residentKiB();

    std::printf("startup_ms=%.1f startup_rss_kb=%ld mend_ms=%.1f dir_ms=%.1f dir_rss_kb=%ld enter_ms=%.1f "
                "enter_rss_kb=%ld messages=%d\n",
                startupMs, startupKiB, mendMs, dirMs, dirKiB - beforeDirKiB, enterMs, enterKiB - beforeEnterKiB,
                messenger.messages);
    return 0;
}
