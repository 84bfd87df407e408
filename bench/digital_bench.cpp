// SPDX-License-Identifier: GPL-3.0-or-later
// The digital display of one capture at the densest grid timing (PicRate 50:
// eight strips of 1000 samples, up to 16000 segments) on the real window in
// the Digital path, at the zoom of a 1920 x 1080 window:
// - BM_DigitalTrace: the step traces alone (the core arithmetic);
// - BM_PlotDigital: the redraw of the eight strips into their stores;
// - BM_PlotDigitalPainted: the redraw plus one offscreen paint of each strip,
//   the figure to hold against 8 ms per call.
// Each runs on a worst case (pattern 0: every line toggling at every sample,
// 16000 segments) and on a counter (pattern 1) such as the unit sends.
// Run: build/bench/digital_bench
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windows/main/digitaldisplay.h"
#include "core/drawing/digitaltrace.h"
#include "ui/picturebox.h"
#include "ui/startslider.h"
#include "windowsupport.h"

#include <QApplication>
#include <QImage>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tracory;

namespace {

constexpr int kCaptureBytes = 4096;

enum Pattern { kToggling, kCounter };

QByteArray capture(Pattern pattern)
{
    QByteArray bytes(kCaptureBytes, '\0');
    for (int p = 1; p <= kCaptureBytes; ++p)
        bytes[p - 1] = char(pattern == kToggling ? (p % 2 ? 0x00 : 0xFF) : (p - 1) & 0xFF);
    return bytes;
}

// The application in the Digital path with a capture in place.
class DigitalWindow
{
public:
    explicit DigitalWindow(Pattern pattern)
    {
        m_folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        m_ok = m_h.load() == Tracory::LoadOutcome::Running;
        if (!m_ok)
            return;
        Tracory &app = *m_h.app;
        MainControls &ui = app.main().controls();
        // Shown, as in use, so that every drawing call really marks the strip for painting.
        app.main().resize(1920, 1080);
        app.main().show();
        QApplication::processEvents();
        ui.PathFunction[2]->setChecked(true);
        m_display = std::make_unique<DigitalDisplay>(app.model(), ui);
        app.model().setChanData(0, capture(pattern));
        app.model().setPicRate(50);
        ui.StartSlider1->setValue(0);
        for (PictureBox *strip : ui.Picture4) {
            m_images.emplace_back(strip->size(), QImage::Format_RGB32);
            m_strips.push_back(strip);
        }
    }

    bool ok() const { return m_ok; }
    DigitalDisplay &display() { return *m_display; }
    const AppState &state() const { return m_h.app->state(); }

    std::size_t segments() const
    {
        std::size_t count = 0;
        for (const PictureBox *strip : m_strips)
            count += strip->drawnLines().size();
        return count;
    }

    void paintStrips()
    {
        for (std::size_t b = 0; b < m_strips.size(); ++b)
            m_strips[b]->render(&m_images[b]);
    }

    QSize stripSize() const { return m_strips.front()->size(); }

private:
    CurrentFolder m_folder;
    AppHarness m_h;
    bool m_ok = false;
    std::unique_ptr<DigitalDisplay> m_display;
    std::vector<PictureBox *> m_strips;
    std::vector<QImage> m_images;
};

void BM_DigitalTrace(benchmark::State &bench)
{
    const QByteArray samples = capture(Pattern(bench.range(0)));
    std::size_t segments = 0;
    for (auto _ : bench) {
        const DigitalPicture picture = digitalPicture(samples, 50, 0);
        segments = 0;
        for (const auto &strip : picture.strips)
            segments += strip.size();
        benchmark::DoNotOptimize(segments);
    }
    bench.counters["segments"] = double(segments);
}

void plotDigital(benchmark::State &bench, bool paint)
{
    DigitalWindow window{Pattern(bench.range(0))};
    if (!window.ok()) {
        bench.SkipWithError("start-up failed");
        return;
    }
    for (auto _ : bench) {
        window.display().PlotDigital();
        if (paint)
            window.paintStrips();
    }
    bench.counters["segments"] = double(window.segments());
    bench.counters["strip_px_w"] = window.stripSize().width();
    bench.counters["strip_px_h"] = window.stripSize().height();
}

void BM_PlotDigital(benchmark::State &bench)
{
    plotDigital(bench, false);
}

void BM_PlotDigitalPainted(benchmark::State &bench)
{
    plotDigital(bench, true);
}

} // namespace

BENCHMARK(BM_DigitalTrace)
    ->ArgName("pattern")
    ->Arg(kToggling)
    ->Arg(kCounter)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlotDigital)
    ->ArgName("pattern")
    ->Arg(kToggling)
    ->Arg(kCounter)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlotDigitalPainted)
    ->ArgName("pattern")
    ->Arg(kToggling)
    ->Arg(kCounter)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
