// The window as a user feels it while it captures from the paced emulator:
//   - CPU per capture: user + system time of this process per capture cycle,
//     beside the line time of the capture and the cycle's own length;
//   - Stop to effect: from a press on Stop, at a random moment of a capture,
//     to the button painted as "Start" again.
// Both at 9600 and 115200 baud. Run: build/bench/fetch_bench
// (--benchmark_filter=Cpu or =Stop for one of them).
#include "windows/main/tracorymain.h"
#include "emulatorprocess.h"
#include "windows/main/capturecontrol.h"
#include "windowsupport.h"
#include "core/model/tracorymodel.h"
#include "core/unit/protocol.h"
#include "link/captureengine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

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
    explicit CaptureRig(int baud, bool paced = true)
    {
        folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        std::vector<std::string> args{"--dir", folder.path().toStdString(), "--link", "COM2", "--speed",
                                      std::to_string(baud)};
        if (!paced)
            args.push_back("--no-pacing");
        emulator = std::make_unique<EmulatorProcess>(args);
        ok = emulator->isReady() && h.load() == Tracory::LoadOutcome::Running;
        if (ok)
            h.app->state().Baudrate = baud;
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
    const double emulatorBefore = cpuSeconds(RUSAGE_CHILDREN);
    auto ownRig = std::make_unique<CaptureRig>(baud, paced);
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

// How long after the press the button is first painted as "Start".
class StartPainted : public QObject
{
public:
    explicit StartPainted(QPushButton &button) : m_button(button) { button.installEventFilter(this); }
    ~StartPainted() override { m_button.removeEventFilter(this); }

    void pressed() { m_sincePress.start(); }
    qint64 nsAfterPress() const { return m_after; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_button && event->type() == QEvent::Paint && m_sincePress.isValid() && m_after < 0
            && m_button.text() == QStringLiteral("Start"))
            m_after = m_sincePress.nsecsElapsed();
        return false;
    }

private:
    QPushButton &m_button;
    QElapsedTimer m_sincePress;
    qint64 m_after = -1;
};

void BM_StopToEffect(benchmark::State &bench)
{
    const int baud = int(bench.range(0));
    CaptureRig rig(baud);
    if (!rig.ok) {
        bench.SkipWithError("the emulator or the window did not start");
        return;
    }
    std::mt19937 random(baud);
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
        QTimer::singleShot(int(1000 * phase(random)), Qt::PreciseTimer, &rig.startIt(), [&] {
            painted.pressed();
            clickOnDesktop(rig.startIt());
        });
        if (!runUntil([&] { return painted.nsAfterPress() >= 0; }, 20000) || rig.capture().isCapturing()) {
            bench.SkipWithError("Stop had no effect");
            return;
        }
        bench.SetIterationTime(painted.nsAfterPress() / 1e9);
    }
    bench.counters["block_line_ms"] = 1e3 * 258 * 10.0 / baud;
}

} // namespace

BENCHMARK(BM_CpuPerCapture)->Arg(115200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_CpuPerCaptureUnpaced)->Arg(115200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_CpuPerCapture)->Arg(9600)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StopToEffect)->Arg(115200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_StopToEffect)->Arg(9600)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
