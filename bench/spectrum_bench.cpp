// SPDX-License-Identifier: GPL-3.0-or-later
// The spectrum of one capture: the transform and magnitudes alone, and the
// whole Analysis with its drawing into the real spectrum area of the main
// window. Run: build/bench/spectrum_bench
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "core/drawing/spectrum.h"
#include "windows/main/spectrumdisplay.h"
#include "ui/picturebox.h"
#include "windowsupport.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

using namespace tracory;

namespace {

// Two tones and a little of every bin, as a live capture of channel 1 looks.
QByteArray captureOfChannelOne()
{
    QByteArray bytes(2048, '\0');
    for (int n = 0; n < bytes.size(); ++n) {
        const double tone = 60 * std::cos(2 * std::numbers::pi * 64 * n / 1024)
                            + 30 * std::sin(2 * std::numbers::pi * 181 * n / 1024);
        bytes[n] = char(std::lround(128 + tone + (n * 37 % 11) - 5));
    }
    return bytes;
}

void BM_SpectrumTransform(benchmark::State &bench)
{
    const FFTTables tables = makeFFTTables();
    SpecSamples input{};
    fillSpecInput(captureOfChannelOne(), input);
    FFTWork work;
    for (auto _ : bench) {
        computeSpectrum(tables, input, work);
        benchmark::DoNotOptimize(work.FFTMag.data());
        benchmark::ClobberMemory();
    }
}

// paint: one offscreen paint of the spectrum area after each call, which is
// what the screen costs on top of the call itself.
void analysis(benchmark::State &bench, bool paint)
{
    CurrentFolder folder;
    AppHarness h;
    if (h.load() != Tracory::LoadOutcome::Running) {
        bench.SkipWithError("start-up failed");
        return;
    }
    MainControls &ui = h.app->main().controls();
    SpectrumDisplay display(h.app->model(), ui);
    display.SetupFFT();
    h.app->model().setChanData(0, captureOfChannelOne());
    ui.WidthScroll->setValue(100);
    for (auto _ : bench) {
        display.Analysis();
        if (paint) {
            const QPixmap picture = ui.Picture3->grab();
            benchmark::DoNotOptimize(picture.cacheKey());
        }
        benchmark::DoNotOptimize(ui.Picture3->drawnLines().data());
    }
    if (ui.Picture3->drawnLines().size() != 506)
        bench.SkipWithError("the spectrum was not drawn");
}

void BM_Analysis(benchmark::State &bench)
{
    analysis(bench, false);
}

void BM_AnalysisAndPaint(benchmark::State &bench)
{
    analysis(bench, true);
}

} // namespace

BENCHMARK(BM_SpectrumTransform)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Analysis)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AnalysisAndPaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
