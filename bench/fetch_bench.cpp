// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a user feels it while it captures from the paced emulator:
//   - CPU per capture: user + system time of this process per capture cycle,
//     beside the line time of the capture and the cycle's own length;
//   - Stop to effect: from a press on Stop, at a random moment of a capture,
//     to the button painted as "Start" again.
//   - a block read: how the serial control waits for one paced 258-byte
//     block, in its own rounds and in the thread's voluntary context
//     switches, and how often it tells its waiter meanwhile.
// All at 9600 and 115200 baud. Run: build/bench/fetch_bench
// (--benchmark_filter=Cpu, =Stop or =BlockRead for one of them).
#include "windows/main/tracorymain.h"
#include "emulatorprocess.h"
#include "windows/main/capturecontrol.h"
#include "windowsupport.h"
#include "core/model/tracorymodel.h"
#include "core/unit/protocol.h"
#include "link/captureengine.h"
#include "link/qtserial.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sys/resource.h>

using namespace tracory;

namespace {

// 17 requests and 4129 replies of ten bits on the line.
double captureLineSeconds(int baud)
{
    return (17 + 4129) * 10.0 / baud;
}

double cpuSeconds(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The window against the emulator at a speed, paced or not, ready to capture.
struct CaptureRig
{
    explicit CaptureRig(int baud, bool paced = true, bool shown = true)
    {
        folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        std::vector<std::string> args{"--dir", folder.path().toStdString(), "--link", "COM2", "--speed",
                                      std::to_string(baud)};
        if (!paced)
            args.push_back("--no-pacing");
        emulator = std::make_unique<EmulatorProcess>(args);
        ok = emulator->isReady() && h.load() == Tracory::LoadOutcome::Running;
        if (ok) {
            h.app->model().setBaudrate(baud);
            // On the desktop, as the program shows it, or drawn without being painted.
            if (shown)
                h.app->main().show();
        }
    }
    CaptureControl &capture() { return h.app->capture(); }
    QPushButton &startIt() { return *h.app->main().controls().StartIt; }

    CurrentFolder folder;
    std::unique_ptr<EmulatorProcess> emulator;
    AppHarness h;
    bool ok = false;
};

// Runs the event loop, as the program does, until the predicate holds
// (looked at every millisecond) or the time is up.
bool runUntil(const std::function<bool()> &predicate, int limitMs)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (predicate())
            loop.quit();
    });
    look.start(1);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    if (!predicate())
        loop.exec();
    return predicate();
}

// Captures as the window makes them, driven by its timer, each drawn and
// painted; the figures are per capture.
void cpuPerCapture(benchmark::State &bench, bool paced)
{
    const int baud = int(bench.range(0));
    const bool shown = bench.range(1) != 0;
    const double emulatorBefore = cpuSeconds(RUSAGE_CHILDREN);
    auto ownRig = std::make_unique<CaptureRig>(baud, paced, shown);
    CaptureRig &rig = *ownRig;
    if (!rig.ok) {
        bench.SkipWithError("the emulator or the window did not start");
        return;
    }
    int stored = 0;
    QObject::connect(&rig.h.app->model(), &TracoryModel::captureStored, &rig.startIt(), [&] { ++stored; });
    // The sixteen block exchanges of each fetch, from the "R" to the last block.
    QElapsedTimer sinceReady;
    double blocks = 0;
    QObject::connect(&rig.h.app->captureEngine(), &CaptureEngine::fetching, &rig.startIt(), [&] { sinceReady.start(); });
    QObject::connect(&rig.h.app->captureEngine(), &CaptureEngine::captureReady, &rig.startIt(),
                     [&] { blocks += sinceReady.nsecsElapsed() / 1e9; });
    rig.startIt().click();
    // The first cycle sends the configuration too.
    if (!runUntil([&] { return stored >= 1; }, 10000)) {
        bench.SkipWithError("no capture came");
        return;
    }
    double cpu = 0;
    double wall = 0;
    blocks = 0;
    for (auto _ : bench) {
        const int target = stored + 1;
        QElapsedTimer clock;
        clock.start();
        const double before = cpuSeconds();
        QEventLoop loop;
        QObject::connect(&rig.h.app->model(), &TracoryModel::captureStored, &loop, [&] {
            if (stored >= target)
                loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += cpuSeconds() - before;
        wall += clock.nsecsElapsed() / 1e9;
        if (stored < target) {
            bench.SkipWithError("a cycle brought no capture");
            break;
        }
    }
    rig.startIt().click();
    ownRig.reset(); // the emulator is reaped: its time is counted among the children's
    const double emulatorCpu = cpuSeconds(RUSAGE_CHILDREN) - emulatorBefore;
    const double captures = double(bench.iterations());
    const double line = captureLineSeconds(baud);
    bench.counters["cpu_ms"] = 1e3 * cpu / captures;
    bench.counters["cycle_ms"] = 1e3 * wall / captures;
    bench.counters["line_ms"] = 1e3 * line;
    // The share of one core while capturing, and the cycle against its line time.
    bench.counters["cpu_pct"] = 100 * cpu / wall;
    bench.counters["cycle_over_line_pct"] = 100 * (wall / captures - line) / line;
    const double blocksLine = kBlockCount * (1 + kBlockBytes) * 10.0 / baud;
    bench.counters["blocks_over_line_pct"] = 100 * (blocks / captures - blocksLine) / blocksLine;
    // The emulator's share of a core over the whole run (start-up and the first capture too).
    bench.counters["emulator_cpu_ms"] = 1e3 * emulatorCpu / captures;
}

void BM_CpuPerCapture(benchmark::State &bench)
{
    cpuPerCapture(bench, true);
}

// The same cycle with the unit answering at once: the work of a cycle that is
// not waiting (the exchanges' own cost and the drawing).
void BM_CpuPerCaptureUnpaced(benchmark::State &bench)
{
    cpuPerCapture(bench, false);
}

// When the button is first painted as "Start", on a clock of its own.
class StartPainted : public QObject
{
public:
    explicit StartPainted(QPushButton &button) : m_button(button)
    {
        m_clock.start();
        button.installEventFilter(this);
    }
    ~StartPainted() override { m_button.removeEventFilter(this); }

    qint64 now() const { return m_clock.nsecsElapsed(); }
    qint64 paintedAt() const { return m_paintedAt; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_button && event->type() == QEvent::Paint && m_paintedAt < 0
            && m_button.text() == QStringLiteral("Start"))
            m_paintedAt = m_clock.nsecsElapsed();
        return false;
    }

private:
    QPushButton &m_button;
    QElapsedTimer m_clock;
    qint64 m_paintedAt = -1;
};

// The user presses at a moment of their own; the program sees the press when
// it next looks at the desktop's events (between ticks, or while a fetch
// waits), which is part of what is measured: from the moment of the press to
// "Start" on the screen.
void BM_StopToEffect(benchmark::State &bench)
{
    const int baud = int(bench.range(0));
    CaptureRig rig(baud);
    if (!rig.ok) {
        bench.SkipWithError("the emulator or the window did not start");
        return;
    }
    // One sequence across the repetitions, each of which comes here afresh.
    static std::mt19937 random(1);
    std::uniform_real_distribution<double> phase(0, captureLineSeconds(baud));
    for (auto _ : bench) {
        rig.startIt().click();
        // Wait for the first capture to begin, then press at a random moment of a capture.
        if (!runUntil([&] { return rig.h.app->main().controls().RecordingText->text() == QStringLiteral("Inputting data"); },
                      10000)) {
            bench.SkipWithError("no capture began");
            return;
        }
        StartPainted painted(rig.startIt());
        const int pressMs = int(1000 * phase(random));
        QTimer::singleShot(pressMs, Qt::PreciseTimer, &rig.startIt(), [&] { clickOnDesktop(rig.startIt()); });
        const qint64 pressedAt = painted.now() + qint64(pressMs) * 1'000'000;
        if (!runUntil([&] { return painted.paintedAt() >= 0; }, 20000) || rig.capture().isCapturing()) {
            bench.SkipWithError("Stop had no effect");
            return;
        }
        bench.SetIterationTime(std::max<qint64>(0, painted.paintedAt() - pressedAt) / 1e9);
    }
    bench.counters["block_line_ms"] = 1e3 * 258 * 10.0 / baud;
}

// Lets the events through while a read waits, as the window does, and
// counts how often it is told.
struct CountingWaiter final : LineWaiter
{
    void waiting() override
    {
        ++told;
        QCoreApplication::processEvents();
    }
    int told = 0;
};

long voluntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// One block read from the paced emulator: the reader's own rounds (what it
// does), the thread's voluntary context switches (what the system saw of
// it: the waiter's event handling and the port's own calls come with the
// rounds) and the waiter's turns. The figures move with the machine's load:
// a unit that answers late makes the reader take the last bytes as they
// come.
void BM_BlockRead(benchmark::State &bench)
{
    const int baud = int(bench.range(0));
    CurrentFolder folder;
    EmulatorProcess emulator({"--dir", folder.path().toStdString(), "--link", "COM2", "--speed", std::to_string(baud)});
    if (!emulator.isReady()) {
        bench.SkipWithError("the emulator did not start");
        return;
    }
    QtSerial serial(folder.path());
    serial.PortNumber = 2;
    serial.LineSpeed = baud;
    serial.ReadTimeLimit = 5;
    if (serial.setPortOpen(true)) {
        bench.SkipWithError("the port did not open");
        return;
    }
    CountingWaiter waiter;
    serial.setWaiter(&waiter);
    serial.ReadCount = 1;
    serial.SendText("G");
    if (serial.ReadText() != "R") {
        bench.SkipWithError("no R");
        return;
    }
    serial.ReadCount = kBlockBytes;
    double waits = 0;
    double switches = 0;
    double told = 0;
    int mostWaits = 0;
    for (auto _ : bench) {
        serial.SendText("B");
        const int toldBefore = waiter.told;
        const long before = voluntarySwitches();
        const QByteArray block = serial.ReadText();
        switches += double(voluntarySwitches() - before);
        told += waiter.told - toldBefore;
        waits += serial.waitsOfLastRead();
        mostWaits = std::max(mostWaits, serial.waitsOfLastRead());
        if (block.size() != kBlockBytes) {
            bench.SkipWithError("a block came short");
            return;
        }
    }
    const double blocks = double(bench.iterations());
    bench.counters["waits"] = waits / blocks;
    bench.counters["most_waits"] = mostWaits;
    bench.counters["voluntary_switches"] = switches / blocks;
    bench.counters["told"] = told / blocks;
    bench.counters["block_line_ms"] = 1e3 * (kBlockBytes) * 10.0 / baud;
}

// The longest of the repetitions: the bound a user meets.
double longest(const std::vector<double> &times)
{
    return times.empty() ? 0 : *std::max_element(times.begin(), times.end());
}

} // namespace

// {baud, window shown}: hidden, the figures are those of the exchanges and the
// drawing alone; shown, the window's painting comes with them.
BENCHMARK(BM_CpuPerCapture)->Args({115200, 0})->Args({115200, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_CpuPerCaptureUnpaced)->Args({115200, 0})->Args({115200, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_CpuPerCapture)->Args({9600, 0})->Args({9600, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StopToEffect)->Arg(115200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15)->ComputeStatistics("max", longest)->ReportAggregatesOnly(true);
BENCHMARK(BM_BlockRead)->Arg(115200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_BlockRead)->Arg(9600)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StopToEffect)->Arg(9600)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(9)->ComputeStatistics("max", longest)->ReportAggregatesOnly(true);
