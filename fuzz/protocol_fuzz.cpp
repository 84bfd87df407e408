// SPDX-License-Identifier: GPL-3.0-or-later
// The two exchanges with the unit against a scripted port whose replies are the fuzz input: the
// configuration exchange succeeds exactly when every byte comes back as sent, and stops sending
// at the first that does not; the fetch captures exactly when "G" is answered by "R" and every
// block is 256 samples and CR LF, and the capture is those samples. Replies pile up in the port's
// input as on a real line, so a long reply runs on into the next read; the port may also fail
// after any number of bytes sent.

#include "core/unit/protocol.h"
#include "fuzzsupport.h"
#include "scriptedserial.h"

#include <deque>

using namespace tracory;

namespace {

// Bytes as a message shows them: a printable Latin-1 character as itself, any other byte (a
// zero, a control byte) as its number in angle brackets.
QString shownBytes(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes) {
        const uchar code = uchar(byte);
        const bool printable = (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code != 0xAD);
        text += printable ? QString(QChar(code)) : QLatin1Char('<') + QString::number(code) + QLatin1Char('>');
    }
    return text;
}

// One reply per byte sent: a length byte (values from 0xF0 stand for 256 to 271, so that whole
// and nearly whole blocks are as easy to make as short replies), then that many bytes.
std::deque<QByteArray> repliesOf(FuzzInput &input)
{
    std::deque<QByteArray> replies;
    while (!input.atEnd()) {
        const int code = input.byte();
        replies.push_back(input.bytes(code < 0xF0 ? code : 256 + code - 0xF0));
    }
    return replies;
}

// The port's input as the exchange meets it: each byte sent adds its reply, each read takes what
// the read count allows.
struct Line
{
    std::deque<QByteArray> replies;
    int sendsBeforeFailure = -1; // -1: the port never fails
    QByteArray input;
    QByteArray sent;
    bool failed = false;

    // What a read after sending `byte` returns; false once the port has failed.
    bool exchange(char byte, qsizetype readCount, QByteArray &reply)
    {
        reply.clear();
        if (failed || sent.size() == sendsBeforeFailure) {
            failed = true;
            return false;
        }
        sent += byte;
        if (!replies.empty()) {
            input += replies.front();
            replies.pop_front();
        }
        reply = input.first(std::min(readCount, input.size()));
        input.remove(0, reply.size());
        return true;
    }
};

void checkConfiguration(ScriptedSerial &serial, Line &line, const Configuration &configuration)
{
    const qsizetype sentBefore = serial.sent.size();
    line.input.clear();
    const ConfigurationOutcome outcome = sendConfiguration(serial, configuration);

    QByteArray wanted("S");
    wanted += char(configuration.registerByte);
    for (int pot : configuration.pots)
        wanted += char(pot);
    wanted += char(configuration.mode);
    bool ok = true;
    QByteArray reply;
    for (char byte : wanted) {
        if (!line.exchange(byte, 1, reply) || reply != QByteArray(1, byte)) {
            ok = false;
            break;
        }
    }
    FUZZ_CHECK(outcome.ok == ok);
    FUZZ_CHECK(serial.sent.mid(sentBefore) == line.sent.mid(sentBefore));
    FUZZ_CHECK(bool(outcome.linkFailure) == line.failed);
    if (ok) {
        FUZZ_CHECK(outcome.reply.isEmpty() && outcome.stepText.isEmpty());
        line.input.clear();
        return;
    }
    FUZZ_CHECK(outcome.reply == reply);
    const QString received = shownBytes(reply);
    FUZZ_CHECK(outcome.stepText.startsWith(QLatin1String("Sent ")));
    FUZZ_CHECK(outcome.stepText.endsWith(QStringLiteral(" Received ") + received));
    FUZZ_CHECK(configurationFailureMessage(outcome)
               == QStringLiteral("An error occured - Point B\r\n") + outcome.stepText
                      + (reply.isEmpty() ? QStringLiteral(" Timeout exceeded") : QString()) + received);
}

void checkFetch(ScriptedSerial &serial, Line &line, int mode)
{
    const qsizetype sentBefore = serial.sent.size();
    line.input.clear();
    // Told of the "R" once, right after the "G", then of each whole block in turn.
    struct Watcher final : FetchWatcher
    {
        ScriptedSerial &serial;
        qsizetype sentBefore;
        int readyCalls = 0;
        int blocks = 0;
        Watcher(ScriptedSerial &s, qsizetype before) : serial(s), sentBefore(before) {}
        void ready() override
        {
            ++readyCalls;
            FUZZ_CHECK(serial.sent.mid(sentBefore) == "G");
        }
        void blockRead(int count) override { FUZZ_CHECK(count == ++blocks); }
        bool stopRequested() override { return false; }
    } watcher(serial, sentBefore);
    const FetchOutcome outcome = fetchCapture(serial, &watcher);
    const int readyCalls = watcher.readyCalls;

    FetchStatus status = FetchStatus::Captured;
    QByteArray capture;
    QByteArray reply;
    if (!line.exchange('G', 1, reply))
        status = FetchStatus::LinkFailed;
    else if (reply != "R")
        status = FetchStatus::NotReady;
    FUZZ_CHECK(readyCalls == (status == FetchStatus::Captured ? 1 : 0));
    for (int block = 0; block < kBlockCount && status == FetchStatus::Captured; ++block) {
        if (!line.exchange('B', kBlockBytes, reply))
            status = FetchStatus::LinkFailed;
        else if (reply.size() != kBlockBytes || !reply.endsWith("\r\n"))
            status = FetchStatus::BadBlock;
        else
            capture += reply.first(kBlockSamples);
    }
    FUZZ_CHECK(outcome.status == status);
    FUZZ_CHECK(bool(outcome.linkFailure) == (status == FetchStatus::LinkFailed));
    FUZZ_CHECK(serial.sent.mid(sentBefore) == line.sent.mid(sentBefore));
    if (status != FetchStatus::Captured) {
        FUZZ_CHECK(outcome.capture.isEmpty());
        return;
    }
    FUZZ_CHECK(outcome.capture == capture);
    FUZZ_CHECK(watcher.blocks == kBlockCount);
    const CaptureChannels buffers = splitCapture(outcome.capture, displayPathOfNumber(mode));
    if (mode < 2) {
        FUZZ_CHECK(buffers.first == capture.first(2048) && buffers.second == capture.mid(2048));
    } else {
        FUZZ_CHECK(buffers.first == capture && buffers.second.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const int exchanges = input.byte() % 3; // configuration, fetch, or one after the other
    const int failAfter = input.byte();
    Configuration configuration;
    configuration.registerByte = input.byte();
    for (int &pot : configuration.pots)
        pot = input.byte();
    configuration.mode = input.byte() % 3;

    Line line;
    line.replies = repliesOf(input);
    line.sendsBeforeFailure = failAfter < 0x30 ? failAfter : -1;
    // The scripted unit answers from the same replies as the model of the line above.
    std::deque<QByteArray> replies = line.replies;
    ScriptedSerial serial([&replies](char) {
        QByteArray reply;
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        }
        return reply;
    });
    serial.failAfterSends = line.sendsBeforeFailure;
    FUZZ_CHECK(!serial.setPortOpen(true));

    if (exchanges != 1)
        checkConfiguration(serial, line, configuration);
    if (exchanges != 0)
        checkFetch(serial, line, configuration.mode);
    return 0;
}
