// SPDX-License-Identifier: GPL-3.0-or-later
// The README's tables of volts and seconds are the module's own: each one
// between its two marker lines must be what the module renders now.
#include "core/files/settingsfile.h"
#include "core/units/scaletables.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

QStringList readmeLines()
{
    QFile file(QStringLiteral(TRACORY_README));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// The lines between "<!-- NAME -->" and "<!-- end of NAME -->"; empty when
// either marker is missing.
QStringList between(const QStringList &lines, const QString &name)
{
    const qsizetype begin = lines.indexOf(QStringLiteral("<!-- %1 -->").arg(name));
    const qsizetype end = lines.indexOf(QStringLiteral("<!-- end of %1 -->").arg(name));
    if (begin < 0 || end <= begin)
        return {};
    return lines.mid(begin + 1, end - begin - 1);
}

} // namespace

TEST(ScaleTables, ReadmeShowsWhatTheModuleRenders)
{
    const QStringList readme = readmeLines();
    ASSERT_FALSE(readme.isEmpty()) << "cannot read " << TRACORY_README;
    const SettingsRecord defaults;
    const struct
    {
        const char *name;
        QStringList rendered;
    } tables[] = {
        {"volts per count", voltsPerCountTable(defaults.GainValue)},
        {"zero volts", zeroCountTable(defaults.BiasValue)},
        {"sample timing", sampleTimingTable()},
    };
    for (const auto &table : tables) {
        SCOPED_TRACE(table.name);
        const QString shown = between(readme, QString::fromLatin1(table.name)).join(QLatin1Char('\n'));
        const QString rendered = table.rendered.join(QLatin1Char('\n'));
        EXPECT_EQ(shown.toStdString(), rendered.toStdString())
                << "The README's lines between <!-- " << table.name << " --> and <!-- end of " << table.name
                << " --> should read:\n"
                << rendered.toStdString() << "\n(end)";
    }
}

// The rendered tables follow the calibration they are given: one row per
// step, range and channel, and a changed pot changes its own row only.
TEST(ScaleTables, RowsFollowTheCalibration)
{
    const SettingsRecord defaults;
    const QStringList volts = voltsPerCountTable(defaults.GainValue);
    ASSERT_EQ(volts.size(), 2 + 7);
    EXPECT_TRUE(volts[2 + 3].startsWith(QStringLiteral("| x1 | 128 | 0.9922 | 0.03937 V | 10.08 V | 0.3937 V | 100.8 V |")))
            << volts[2 + 3].toStdString();
    std::array<int, 7> changed = defaults.GainValue;
    changed[2] = 86;
    const QStringList other = voltsPerCountTable(changed);
    for (qsizetype i = 0; i < volts.size(); ++i)
        EXPECT_EQ(other[i] == volts[i], i != 2 + 2) << i;

    const QStringList zero = zeroCountTable(defaults.BiasValue);
    ASSERT_EQ(zero.size(), 2 + 4);
    EXPECT_EQ(zero[2], QStringLiteral("| +5V | 1 | 127 | 256 | +10.08 V .. 0 V |"));
    EXPECT_EQ(zero[4], QStringLiteral("| +/-5V | 1 | 63 | 128 | +5.039 V .. -5.039 V |"));

    const QStringList timing = sampleTimingTable();
    ASSERT_EQ(timing.size(), 2 + 6);
    EXPECT_EQ(timing[2 + 4], QStringLiteral("| 1ms | 20 | 2000 | 5 µs | 200 kHz | 400 samples, 2 ms |"));
    EXPECT_EQ(timing[2 + 2], QStringLiteral("| 0.2ms | 5 | 500 | 4 µs | 250 kHz | 100 samples, 400 µs |"));
}
