// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unit/protocol.h"

#include "core/unit/halvoserial.h"

namespace tracory {

namespace {

// The bytes as the user reads them in a message: a printable character as
// itself, any other byte as its number in angle brackets, so that a zero
// (which would end the text in a message box) or a control byte is seen.
QString asText(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes) {
        const QChar character = QChar::fromLatin1(byte);
        text += character.isPrint() ? QString(character) : QStringLiteral("<%1>").arg(uchar(byte));
    }
    return text;
}

QByteArray byteOf(int value)
{
    return QByteArray(1, static_cast<char>(value & 0xFF));
}

} // namespace

ConfigurationOutcome sendConfiguration(HalvoSerial &serial, const Configuration &configuration)
{
    ConfigurationOutcome outcome;
    serial.ReadCount = 1;
    serial.ClearInput();

    // Each step sends one byte and wants it back; the step text says what
    // was sent in the words the unit's manual uses.
    auto step = [&](const QByteArray &sent, const QString &sentText) {
        serial.SendText(sent);
        outcome.reply = serial.ReadText();
        outcome.stepText = sentText + QStringLiteral(" Received ") + asText(outcome.reply);
        outcome.linkFailure = serial.linkFailure();
        return !outcome.linkFailure && outcome.reply == sent;
    };
    if (!step("S", QStringLiteral("Sent S")))
        return outcome;
    const QByteArray reg = byteOf(configuration.registerByte);
    if (!step(reg, QStringLiteral("Sent PCBReg(0) ") + asText(reg)))
        return outcome;
    for (int pot : configuration.pots) {
        const QByteArray sent = byteOf(pot);
        if (!step(sent, QStringLiteral("Sent Pot(A) ") + asText(sent)))
            return outcome;
    }
    if (!step(byteOf(configuration.mode), QStringLiteral("Sent Mode ") + QString::number(configuration.mode)))
        return outcome;

    serial.ClearInput();
    outcome.ok = true;
    outcome.stepText.clear();
    outcome.reply.clear();
    return outcome;
}

QString configurationFailureMessage(const ConfigurationOutcome &outcome)
{
    QString step = outcome.stepText;
    if (outcome.reply.isEmpty())
        step += QStringLiteral(" Timeout exceeded");
    return QStringLiteral("An error occured - Point B") + QChar(13) + QChar(10) + step + asText(outcome.reply);
}

QString speedMismatchQuestion(double lineSpeed)
{
    return QStringLiteral("\r\n\r\nThe unit listens at %1 baud after it is switched on, but this program talks to it "
                          "at %2 baud. Go back to %1 baud? Then press Start again; \"Change PIC Baud Rate\" in the "
                          "Tool Box sets the unit to a faster speed.")
        .arg(QString::number(kUnitStartSpeed), QString::number(lineSpeed, 'g', 15));
}

FetchOutcome fetchCapture(HalvoSerial &serial, FetchWatcher *watcher)
{
    FetchOutcome outcome;
    serial.ReadCount = 1;
    serial.ClearInput();
    serial.SendText("G");
    const QByteArray ready = serial.ReadText();
    if ((outcome.linkFailure = serial.linkFailure())) {
        outcome.status = FetchStatus::LinkFailed;
        return outcome;
    }
    if (ready != "R") {
        outcome.status = FetchStatus::NotReady;
        return outcome;
    }

    serial.ReadCount = kBlockBytes;
    serial.ReadTimeLimit = kFetchTimeLimit;
    if (watcher)
        watcher->ready();

    QByteArray capture;
    capture.reserve(kBlockCount * kBlockSamples);
    for (int block = 0; block < kBlockCount; ++block) {
        // Between blocks nothing is on the line: a stop here leaves no reply
        // half read, and the one read last was whole.
        if (watcher && watcher->stopRequested()) {
            outcome.status = FetchStatus::Stopped;
            return outcome;
        }
        serial.SendText("B");
        const QByteArray reply = serial.ReadText();
        if ((outcome.linkFailure = serial.linkFailure())) {
            outcome.status = FetchStatus::LinkFailed;
            return outcome;
        }
        // Blocks are framed by their length; CR and LF may also stand among the samples.
        if (reply.size() != kBlockBytes || !reply.endsWith("\r\n")) {
            outcome.status = FetchStatus::BadBlock;
            return outcome;
        }
        capture += reply.first(kBlockSamples);
        if (watcher)
            watcher->blockRead(block + 1);
    }
    outcome.status = FetchStatus::Captured;
    outcome.capture = capture;
    return outcome;
}

CaptureChannels splitCapture(const QByteArray &capture, DisplayPathKind mode)
{
    if (mode != DisplayPathKind::Digital)
        return {capture.first(std::min<qsizetype>(capture.size(), 2048)), capture.mid(2048)};
    return {capture, QByteArray()};
}

} // namespace tracory
