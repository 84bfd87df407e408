// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cmath>
#include <vector>

namespace tracory {

// Capture files made up for the export tests. Each record differs from the
// others, and together they hold every byte value, CR and LF among them.

// 4096 samples: channel 1 a sine, channel 2 a ramp, both moved by the index.
inline QByteArray analogueCapture(int index)
{
    QByteArray bytes(4096, '\0');
    for (int i = 0; i < 2048; ++i) {
        bytes[i] = char(128 + std::lround(120 * std::sin((i + 37 * index) * 2 * M_PI / 300)));
        bytes[2048 + i] = char((i + 11 * index) & 0xFF);
    }
    return bytes;
}

// 4096 samples of the eight lines: a counter on D0..D3, slower lines above.
inline QByteArray digitalCapture(int index)
{
    QByteArray bytes(4096, '\0');
    for (int i = 0; i < 4096; ++i) {
        const int n = 4096 * index + i;
        bytes[i] = char((n & 0x0F) | ((n / 64) & 1) << 4 | ((n / 1000) & 1) << 5 | (n % 300 < 3) << 6
                        | ((n / 7 + index) & 1) << 7);
    }
    return bytes;
}

// The records one after the other, each closed by CR LF.
inline QByteArray recordingOf(const std::vector<QByteArray> &captures)
{
    QByteArray file;
    for (const QByteArray &capture : captures)
        file += capture + "\r\n";
    return file;
}

// A simulation file: a 20-byte header, then 1024 entries whose second byte is the sample.
inline QByteArray simulationOf(const QByteArray &samples)
{
    QByteArray file(20, 'h');
    for (const char sample : samples)
        file += QByteArray(1, char(0xEE)) + sample;
    return file;
}

} // namespace tracory
