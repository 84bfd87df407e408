// SPDX-License-Identifier: GPL-3.0-or-later
// One capture cycle (the fetch of sixteen blocks and the scope drawing) of
// the real window against the emulated unit, unpaced and paced at 115200
// baud. Run: build/bench/capture_cycle_bench
#include "windows/main/tracorymain.h"
#include "emulatorprocess.h"
#include "windows/main/capturecontrol.h"
#include "windowsupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace tracory;

namespace {

// 17 requests and 4129 replies of ten bits on the line.
constexpr double kLineSeconds115200 = (17 + 4129) * 10.0 / 115200;

void captureCycle(benchmark::State &bench, bool paced)
{
    CurrentFolder folder;
    folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
    std::vector<std::string> args{"--dir", folder.path().toStdString(), "--link", "COM2", "--speed", "115200"};
    if (!paced)
        args.push_back("--no-pacing");
    EmulatorProcess emulator(args);
    if (!emulator.isReady()) {
        bench.SkipWithError("the emulator did not start");
        return;
    }
    AppHarness h;
    if (h.load() != Tracory::LoadOutcome::Running) {
        bench.SkipWithError("start-up failed");
        return;
    }
    h.app->model().setBaudrate(115200);
    CaptureControl &capture = h.app->capture();
    capture.Start();
    capture.GetPICdata(); // the configuration exchange goes with the first cycle
    for (auto _ : bench) {
        capture.GetPICdata();
        if (h.app->state().ChanData[0].size() != 2048) {
            bench.SkipWithError("a cycle brought no capture");
            break;
        }
    }
    capture.Stop();
    if (paced)
        bench.counters["line_s"] = kLineSeconds115200;
}

void BM_CaptureCycleUnpaced(benchmark::State &bench)
{
    captureCycle(bench, false);
}

void BM_CaptureCycle115200(benchmark::State &bench)
{
    captureCycle(bench, true);
}

} // namespace

BENCHMARK(BM_CaptureCycleUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CaptureCycle115200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
