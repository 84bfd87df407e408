// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unit/baudchange.h"

#include "core/unit/halvoserial.h"

#include <QByteArray>

namespace tracory {

namespace {

// Looks up the code byte for a speed, reads a speed out of text, runs the exchange that changes
// the unit's speed and words its result. The exchange takes the code as given, so callers look it
// up with speedCode first. It drives the serial control through its shared fields.
struct SpeedCode
{
    double baud;
    int code;
};

// The codes are the unit's firmware divisors, not anything derived from the
// speed, so they stay a table.
constexpr SpeedCode kSpeedCodes[] = {
    {9600, 79}, {19200, 64}, {38400, 32}, {57600, 21}, {115200, 10},
};

} // namespace

std::optional<int> speedCode(double baud)
{
    for (const SpeedCode &entry : kSpeedCodes) {
        if (entry.baud == baud)
            return entry.code;
    }
    return std::nullopt;
}

double speedInText(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    double number = 0;
    // Stops at the first non-digit, so "9600.5" gives 9600 and "-5" gives 0.
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        number = number * 10 + (text[i].unicode() - '0');
    return number;
}

BaudChangeOutcome changeUnitBaud(HalvoSerial &serial, int portNumber, int code)
{
    // These fields stay as set here after the port closes; later users of the control must set
    // their own.
    serial.ReadCount = 1;
    serial.PortNumber = portNumber;
    serial.LineSpeed = kBaudChangeLineSpeed;
    serial.DataBits = 8;
    serial.ReadTimeLimit = kBaudChangeTimeLimit;
    BaudChangeOutcome outcome;
    if ((outcome.openFailure = serial.setPortOpen(true)))
        return outcome;
    serial.ReadCount = 1;
    serial.ClearInput();

    serial.SendText(QByteArrayLiteral("V"));
    if (serial.ReadText() == "V") {
        const QByteArray codeByte(1, static_cast<char>(code & 0xFF));
        serial.SendText(codeByte);
        // A timed-out read returns no bytes, which never equals the one-byte code.
        outcome.changed = serial.ReadText() == codeByte;
    }
    serial.setPortOpen(false);
    return outcome;
}

QString baudChangeCaption(bool changed, double baudrate, int code)
{
    if (!changed)
        return QStringLiteral("Baud not found");
    return QStringLiteral("Baud %1 %2").arg(QString::number(baudrate, 'g', 15)).arg(code);
}

} // namespace tracory
