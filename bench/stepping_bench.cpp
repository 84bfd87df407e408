// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping through a large recording against loading a small file, and
// drawing with the cursors against drawing without, on the real window in
// the Scope path (shown offscreen at the zoom of a 1920 x 1080 window), each
// with one paint of the trace area as it reaches the screen:
// - BM_LoadSmallFile: a recording of one record loaded through the browser
//   (the double-click, the read, EXIT's redraw);
// - BM_StepNextRecord: Page Down through a recording of TRACORY_BENCH_MB MB
//   (1024 by default: 262,000 records), which reads one record a step;
// - BM_StepFarRecord: Home and End in turn on the same recording, each step
//   to the other end of the file;
// - BM_Redraw / BM_RedrawWithCursors: the redraw of a capture with no
//   cursor, and with both cursors and their read-out (the readings of both
//   channels among it).
// A step should cost about what the small load costs, whatever the size of
// the recording: the ratio of the two is the figure to read. The recording
// is written once into a temporary folder (a few seconds for 1 GB), so its
// pages are mostly in the page cache, as they are after the browser's load.
// Run: build/bench/stepping_bench
#include "core/files/capturefile.h"
#include "core/model/tracorymodel.h"
#include "ui/folderlist.h"
#include "ui/picturebox.h"
#include "windows/browser/tracorydir.h"
#include "windows/main/cursors.h"
#include "windows/main/maincontrols.h"
#include "windows/main/recordstepping.h"
#include "windows/main/tracorymain.h"
#include "windowsupport.h"

#include <QApplication>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace tracory;

namespace {

const QString kBig = QStringLiteral("S070707143005B.TRX");
const QString kSmall = QStringLiteral("S070707143006B.TRX");

QByteArray record(int index)
{
    QByteArray bytes(kCaptureBytes, '\0');
    for (int i = 0; i < 2048; ++i) {
        bytes[i] = char(128 + std::lround(100 * std::sin((i + 13 * index) * 2 * M_PI / 200)));
        bytes[2048 + i] = char((i * 3 + index) & 0xFF);
    }
    return bytes + "\r\n";
}

qint64 benchRecords()
{
    bool ok = false;
    const qint64 mb = qEnvironmentVariableIntValue("TRACORY_BENCH_MB", &ok);
    return (ok && mb > 0 ? mb : 1024) * 1024 * 1024 / kRecordBytes;
}

// The program in a folder holding the big and the small recording.
class SteppingWindow
{
public:
    SteppingWindow()
    {
        m_folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        m_folder.write(kSmall, record(0));
        QFile big(m_folder.file(kBig));
        if (!big.open(QIODevice::WriteOnly))
            return;
        // 64 different records, over and over, written a MiB or so at a time.
        QByteArray piece;
        for (int r = 0; r < 256; ++r)
            piece += record(r % 64);
        m_records = benchRecords();
        for (qint64 written = 0; written < m_records; written += 256) {
            const qint64 now = std::min<qint64>(256, m_records - written);
            if (big.write(piece.constData(), now * kRecordBytes) != now * kRecordBytes)
                return;
        }
        big.close();
        m_ok = m_h.load() == Tracory::LoadOutcome::Running && m_h.app->loadDir();
        if (!m_ok)
            return;
        main().resize(1920, 1080);
        main().show();
        QApplication::processEvents();
        m_image = QImage(ui().Picture1->size(), QImage::Format_RGB32);
        m_ok = !m_h.app->dir()->goToFolder(m_folder.path());
    }

    bool ok() const { return m_ok; }
    qint64 records() const { return m_records; }
    TracoryMain &main() { return m_h.app->main(); }
    MainControls &ui() { return main().controls(); }
    Tracory &app() { return *m_h.app; }

    void load(const QString &name)
    {
        m_h.app->dir()->DirRoute_Click();
        m_h.app->dir()->File1_dblClick(name);
    }
    // The trace area as it is painted on the screen, the layer over it included.
    void paint()
    {
        main().render(&m_image, QPoint(), QRegion(QRect(ui().Picture1->mapTo(&main(), QPoint(0, 0)), ui().Picture1->size())));
    }

private:
    CurrentFolder m_folder;
    AppHarness m_h;
    qint64 m_records = 0;
    bool m_ok = false;
    QImage m_image;
};

// One window and one big recording for every benchmark here; it ends (and
// its folder goes) with the application, before the toolkit it needs.
std::unique_ptr<SteppingWindow> g_window;

SteppingWindow &window()
{
    if (!g_window) {
        g_window = std::make_unique<SteppingWindow>();
        qAddPostRoutine([] { g_window.reset(); });
    }
    return *g_window;
}

void BM_LoadSmallFile(benchmark::State &bench)
{
    SteppingWindow &w = window();
    if (!w.ok()) {
        bench.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : bench) {
        w.load(kSmall);
        w.paint();
    }
}

void BM_StepNextRecord(benchmark::State &bench)
{
    SteppingWindow &w = window();
    if (!w.ok()) {
        bench.SkipWithError("set-up failed");
        return;
    }
    w.load(kBig);
    RecordStepping &stepping = w.app().recordStepping();
    for (auto _ : bench) {
        if (stepping.shownRecord() + 1 == stepping.recordCount()) {
            bench.PauseTiming();
            stepping.first();
            bench.ResumeTiming();
        }
        stepping.next();
        w.paint();
    }
    bench.counters["records"] = double(stepping.recordCount());
    bench.counters["file_MB"] = double(stepping.recordCount()) * kRecordBytes / (1024 * 1024);
}

void BM_StepFarRecord(benchmark::State &bench)
{
    SteppingWindow &w = window();
    if (!w.ok()) {
        bench.SkipWithError("set-up failed");
        return;
    }
    w.load(kBig);
    RecordStepping &stepping = w.app().recordStepping();
    bool last = false;
    for (auto _ : bench) {
        last = !last;
        if (last)
            stepping.last();
        else
            stepping.first();
        w.paint();
    }
}

void redraw(benchmark::State &bench, bool cursors)
{
    SteppingWindow &w = window();
    if (!w.ok()) {
        bench.SkipWithError("set-up failed");
        return;
    }
    w.load(kSmall);
    TraceCursors &traceCursors = w.app().cursors();
    traceCursors.removeAll();
    if (cursors) {
        traceCursors.placeByKey(CursorName::A);
        traceCursors.placeByKey(CursorName::B);
    }
    for (auto _ : bench) {
        w.app().model().requestRedraw();
        w.paint();
    }
    bench.counters["readout_lines"] = double(traceCursors.readout().size());
    traceCursors.removeAll();
}

void BM_Redraw(benchmark::State &bench)
{
    redraw(bench, false);
}

void BM_RedrawWithCursors(benchmark::State &bench)
{
    redraw(bench, true);
}

} // namespace

BENCHMARK(BM_LoadSmallFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StepNextRecord)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StepFarRecord)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RedrawWithCursors)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
