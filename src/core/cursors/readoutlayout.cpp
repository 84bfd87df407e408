// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursors/readoutlayout.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tracory {

namespace {

// Settles by plain arithmetic where a read-out box stands, which colours two cursors get and how a
// reading is written. The corner choice tries the box in each corner through readoutBox and counts
// the points it would hide. Both colour functions rest on colourDistance, and cursorColours picks
// from a fixed palette through farthestFrom. No state is kept between calls.
struct Rgb
{
    double r, g, b;
};

Rgb rgbOf(std::int32_t colour)
{
    // Red is the lowest byte: 0x0000A5FF splits into 255, 165, 0.
    const auto value = static_cast<std::uint32_t>(colour);
    return {double(value & 0xFF), double((value >> 8) & 0xFF), double((value >> 16) & 0xFF)};
}

// A distance that weighs the channels roughly as the eye does ("redmean").
double colourDistance(std::int32_t x, std::int32_t y)
{
    const Rgb p = rgbOf(x);
    const Rgb q = rgbOf(y);
    const double meanRed = (p.r + q.r) / 2;
    const double dr = p.r - q.r;
    const double dg = p.g - q.g;
    const double db = p.b - q.b;
    return std::sqrt((2 + meanRed / 256) * dr * dr + 4 * dg * dg + (2 + (255 - meanRed) / 256) * db * db);
}

// Strong colours only: a cursor is a thin line and must stand out.
constexpr std::array<std::int32_t, 10> kCandidates{
    0x00FF00FF, // magenta
    0x0000A5FF, // orange
    0x0000C000, // green
    0x00FF0000, // blue
    0x000000FF, // red
    0x0000FFFF, // yellow
    0x00FFFF00, // cyan
    0x00800080, // purple
    0x00000000, // black
    0x00FFFFFF, // white
};

// Scores each candidate by its nearest taken colour and keeps the highest score, so one close
// match outweighs any number of distant ones.
std::int32_t farthestFrom(const std::vector<std::int32_t> &taken)
{
    std::int32_t best = kCandidates.front();
    double bestDistance = -1;
    for (const std::int32_t candidate : kCandidates) {
        double nearest = std::numeric_limits<double>::max();
        for (const std::int32_t colour : taken)
            nearest = std::min(nearest, colourDistance(candidate, colour));
        // Strictly greater, so a tie keeps the earlier candidate; with nothing taken, all tie and
        // magenta wins.
        if (nearest > bestDistance) {
            bestDistance = nearest;
            best = candidate;
        }
    }
    return best;
}

constexpr std::array<const char *, 7> kPrefixes{"p", "n", "\u00B5", "m", "", "k", "M"};
// Index of the empty prefix. An index minus this is the power of 1000, from -4 for p to 2 for M.
constexpr int kNoPrefix = 4;

} // namespace

QRectF readoutBox(ReadoutCorner corner, const QSizeF &area, const QSizeF &box, double margin)
{
    const bool right = corner == ReadoutCorner::TopRight || corner == ReadoutCorner::BottomRight;
    const bool bottom = corner == ReadoutCorner::BottomLeft || corner == ReadoutCorner::BottomRight;
    const double x = right ? area.width() - margin - box.width() : margin;
    const double y = bottom ? area.height() - margin - box.height() : margin;
    return {QPointF(x, y), box};
}

ReadoutCorner leastCoveredCorner(const std::vector<QPointF> &points, const QSizeF &area, const QSizeF &box,
                                 double margin)
{
    constexpr std::array<ReadoutCorner, 4> corners{ReadoutCorner::TopRight, ReadoutCorner::TopLeft,
                                                   ReadoutCorner::BottomRight, ReadoutCorner::BottomLeft};
    ReadoutCorner best = corners.front();
    qsizetype fewest = std::numeric_limits<qsizetype>::max();
    for (const ReadoutCorner corner : corners) {
        const QRectF rect = readoutBox(corner, area, box, margin);
        // Points on the box's edge count as covered; a line crossing the box between two points
        // does not.
        const auto covered = std::count_if(points.begin(), points.end(), [&](const QPointF &p) { return rect.contains(p); });
        if (covered < fewest) {
            fewest = covered;
            best = corner;
        }
    }
    return best;
}

CursorColours cursorColours(const std::vector<std::int32_t> &pictureColours)
{
    std::vector<std::int32_t> taken;
    for (const std::int32_t colour : pictureColours)
        taken.push_back(colour & 0x00FFFFFF);
    CursorColours colours;
    colours.a = farthestFrom(taken);
    // Without this step the second search would return A's colour again.
    taken.push_back(colours.a);
    colours.b = farthestFrom(taken);
    return colours;
}

std::int32_t textColourOn(std::int32_t background)
{
    // Yellow lies about 650 from black and 361 from white, so its text is black; a tie also gives
    // black.
    return colourDistance(background & 0x00FFFFFF, 0) >= colourDistance(background & 0x00FFFFFF, 0x00FFFFFF)
               ? 0x00000000
               : 0x00FFFFFF;
}

QString quantityText(double value, const QString &unit)
{
    // Must come before the logarithms, whose result for NaN or infinity has no int value.
    if (!std::isfinite(value))
        return QStringLiteral("\u2014");
    // Below the smallest prefix a reading is rounding left over from a sum
    // (the mean of a wave with no DC part).
    if (std::abs(value) < 1e-12)
        return QStringLiteral("0 ") + unit;
    // For 0.00125 the logarithm is about -2.9, a third of it floors to -1, and index 3 gives m
    // with 1.25 left.
    int prefix = kNoPrefix + int(std::floor(std::log10(std::abs(value)) / 3));
    // From 1e9 up the prefix stays M and the number grows: 5e9 reads 5000 M.
    prefix = std::clamp(prefix, 0, int(kPrefixes.size()) - 1);
    double scaled = value / std::pow(1000.0, prefix - kNoPrefix);
    // Four significant digits; a rounding that reaches 1000 moves to the next prefix.
    auto decimalsFor = [](double v) { return std::max(0, 3 - int(std::floor(std::log10(std::abs(v))))); };
    int decimals = decimalsFor(scaled);
    if (std::abs(std::round(scaled * std::pow(10, decimals)) / std::pow(10, decimals)) >= 1000
        && prefix + 1 < int(kPrefixes.size())) {
        // 999.96 would round to 1000.0, so it becomes 0.99996 k; the cap of three decimals below
        // then prints 1.000.
        ++prefix;
        scaled /= 1000;
        decimals = decimalsFor(scaled);
    }
    return QString::number(scaled, 'f', std::min(decimals, 3)) + QLatin1Char(' ') + QString::fromUtf8(kPrefixes[prefix])
           + unit;
}

} // namespace tracory
