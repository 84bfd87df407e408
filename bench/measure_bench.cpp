// SPDX-License-Identifier: GPL-3.0-or-later
// The readings of one channel over 4096 samples, as the read-out asks for them
// on every drawing: a noisy sine (many crossings) and a flat line (none).
// Run: build/bench/measure_bench
#include "core/units/measurements.h"
#include "core/units/sampletiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace tracory;

namespace {

constexpr int kSamples = 4096;

std::vector<std::uint8_t> noisySine()
{
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(kSamples));
    for (int n = 0; n < kSamples; ++n) {
        const double count = 128 - 60 * std::sin(2 * std::numbers::pi * n / 200.0) + (n * 37 % 11) - 5;
        samples[std::size_t(n)] = std::uint8_t(std::clamp(std::lround(count), 0L, 255L));
    }
    return samples;
}

void measure(benchmark::State &bench, const std::vector<std::uint8_t> &samples)
{
    const ChannelScale scale = channelScale(ChannelSetup{});
    const double seconds = secondsPerSample(4);
    for (auto _ : bench) {
        ChannelMeasurements m = measureChannel(samples, scale, seconds);
        benchmark::DoNotOptimize(m);
    }
    bench.SetItemsProcessed(bench.iterations() * std::int64_t(samples.size()));
}

void BM_MeasureNoisySine(benchmark::State &bench)
{
    measure(bench, noisySine());
}

void BM_MeasureFlatLine(benchmark::State &bench)
{
    measure(bench, std::vector<std::uint8_t>(static_cast<std::size_t>(kSamples), 128));
}

} // namespace

BENCHMARK(BM_MeasureNoisySine);
BENCHMARK(BM_MeasureFlatLine);
