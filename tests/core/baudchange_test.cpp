// SPDX-License-Identifier: GPL-3.0-or-later
#include "scriptedserial.h"
#include "core/unit/baudchange.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tracory;

// The match is exact: 57601 gets no code rather than that of 57600.
TEST(SpeedCodes, TheUnitsFiveSpeedsAndNothingElse)
{
    const struct
    {
        double baud;
        std::optional<int> code;
    } cases[] = {
        {9600, 79}, {19200, 64}, {38400, 32}, {57600, 21}, {115200, 10},
        {1200, std::nullopt}, {0, std::nullopt}, {57601, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(speedCode(c.baud), c.code) << c.baud;
}

TEST(SpeedCodes, TheSpeedIsTheNumberTheTextStartsWith)
{
    const struct
    {
        const char *text;
        double speed;
    } cases[] = {
        {"57600  Baud", 57600}, {"9600 Baud", 9600}, {"9600   Baud", 9600}, {"115200 Baud", 115200},
        {"1200", 1200}, {"  19200 Baud", 19200}, {"Baud 9600", 0}, {"", 0}, {"38400.5", 38400},
    };
    for (const auto &c : cases)
        EXPECT_EQ(speedInText(QString::fromLatin1(c.text)), c.speed) << c.text;
}

TEST(UnitBaudChange, RunsAt9600OnThePortAndClosesIt)
{
    ScriptedSerial serial(echoingUnit());
    serial.LineSpeed = 115200;
    serial.ReadTimeLimit = 5;
    const BaudChangeOutcome outcome = changeUnitBaud(serial, 1, 21);
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(outcome.openFailure);
    EXPECT_EQ(serial.sent, QByteArray("V\x15"));
    EXPECT_EQ(serial.log, (QStringList{"open", "clear", "send 56", "read 1", "send 15", "read 1", "close"}));
    EXPECT_EQ(serial.PortNumber, 1);
    EXPECT_EQ(serial.LineSpeed, 9600);
    EXPECT_EQ(serial.ReadTimeLimit, 4);
    EXPECT_EQ(serial.ReadCount, 1);
    EXPECT_FALSE(serial.isPortOpen());
    EXPECT_EQ(baudChangeCaption(true, 57600, 21), QStringLiteral("Baud 57600 21"));
    EXPECT_EQ(baudChangeCaption(false, 57600, 21), QStringLiteral("Baud not found"));
}

// A unit that does not echo V is never sent the code. In the last case the code goes out as 0x15
// but comes back as 0x16, which fails too. The port ends up closed in each case.
TEST(UnitBaudChange, AnythingButTheTwoEchoesFails)
{
    const struct
    {
        const char *name;
        ScriptedSerial::Script unit;
        QByteArray sent;
    } cases[] = {
        {"a silent unit", [](char) { return QByteArray(); }, "V"},
        {"no V", [](char) { return QByteArray("v"); }, "V"},
        {"another byte for the code", [](char sent) { return sent == 'V' ? QByteArray("V") : QByteArray("\x16"); },
         "V\x15"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSerial serial(c.unit);
        const BaudChangeOutcome outcome = changeUnitBaud(serial, 2, 21);
        EXPECT_FALSE(outcome.changed);
        EXPECT_EQ(serial.sent, c.sent);
        EXPECT_FALSE(serial.isPortOpen());
    }
}

TEST(UnitBaudChange, APortThatCannotBeOpenedSendsNothing)
{
    ScriptedSerial serial(echoingUnit());
    // This failure has to come back unchanged in the outcome, and not even the V may go out.
    serial.openFailure = Failure{FailureNumber::kDeviceUnavailable, QStringLiteral("Com1 (/dev/ttyS0) cannot be opened")};
    const BaudChangeOutcome outcome = changeUnitBaud(serial, 1, 79);
    EXPECT_FALSE(outcome.changed);
    ASSERT_TRUE(outcome.openFailure);
    EXPECT_EQ(*outcome.openFailure, *serial.openFailure);
    EXPECT_TRUE(serial.sent.isEmpty());
}
