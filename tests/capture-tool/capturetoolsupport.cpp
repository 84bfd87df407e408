// SPDX-License-Identifier: GPL-3.0-or-later
#include "capturetoolsupport.h"

#include "signalmodel.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>

namespace {

// Starts the program in the folder on the caller's process object, which may already carry a
// redirection. The exit code stays empty in three cases: no start within ten seconds, no end
// within `limitMs`, or a crash.
ToolRun runProcess(QProcess &process, const QString &program, const QString &folder, const QStringList &arguments,
                   int limitMs)
{
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted(10000))
        return run;
    // A run past its limit is killed, and the second wait lets it end. What it printed until then
    // is still read below, so a test can show it.
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished(5000);
    } else if (process.exitStatus() == QProcess::NormalExit) {
        // An exit code means something only after a normal exit, so a crash leaves it empty.
        run.exitCode = process.exitCode();
    }
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

ToolRun runTool(const QString &folder, const QStringList &arguments, int limitMs)
{
    QProcess process;
    return runProcess(process, QStringLiteral(TRACORY_CAPTURE_PATH), folder, arguments, limitMs);
}

ToolRun runToolInto(const QString &folder, const QStringList &arguments, const QString &standardOutput)
{
    QProcess process;
    // Has to be set before the start. Append opens the target without truncating it, and `out`
    // stays empty, as nothing comes back through a pipe.
    process.setStandardOutputFile(standardOutput, QIODevice::Append);
    return runProcess(process, QStringLiteral(TRACORY_CAPTURE_PATH), folder, arguments, 60000);
}

ToolRun runProgram(const QString &program, const QString &folder, const QStringList &arguments, int limitMs)
{
    QProcess process;
    return runProcess(process, program, folder, arguments, limitMs);
}

// The caller's arguments come after the folder, link and pacing ones. The emulator belongs to this
// object and is destroyed before the folder its link stands in, since `m_unit` is declared after
// `m_dir`.
bool UnitFolder::startUnit(std::vector<std::string> arguments, const std::string &link, bool paced)
{
    std::vector<std::string> all{"--dir", m_dir.path().toStdString(), "--link", link};
    if (!paced)
        all.push_back("--no-pacing");
    all.insert(all.end(), arguments.begin(), arguments.end());
    m_unit = std::make_unique<EmulatorProcess>(all);
    return m_unit->isReady();
}

void UnitFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(m_dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray UnitFolder::read(const QString &name) const
{
    QFile file(m_dir.filePath(name));
    // A file that cannot be opened reads as empty, so a missing recording shows up as a failed
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList UnitFolder::recordings() const
{
    return QDir(m_dir.path()).entryList({QStringLiteral("*.TRX")}, QDir::Files);
}

QStringList UnitFolder::scratchFolders() const
{
    // Names with a leading dot are listed only with the Hidden flag.
    return QDir(m_dir.path()).entryList({QStringLiteral(".tracory-capture-*")}, QDir::Dirs | QDir::Hidden);
}

UnitSettings unitSettings(std::uint8_t reg, std::array<std::uint8_t, 4> pots, std::uint8_t mode)
{
    UnitSettings settings;
    settings.reg = reg;
    settings.pots = pots;
    settings.mode = mode;
    return settings;
}

QByteArray expectedRecord(const UnitSettings &settings, std::uint64_t index)
{
    const std::vector<std::uint8_t> capture = makeCapture(settings, index);
    // The size is passed explicitly, so samples of value zero do not end the record early.
    QByteArray record(reinterpret_cast<const char *>(capture.data()), qsizetype(capture.size()));
    return record + "\r\n";
}

std::vector<QByteArray> recordsOf(const QByteArray &recording)
{
    constexpr int kRecord = kCaptureBytes + 2;
    std::vector<QByteArray> records;
    // With records of 4098 bytes, a recording of 8200 bytes gives two, at 0 and 4098; the last 4
    // bytes are dropped.
    for (qsizetype at = 0; at + kRecord <= recording.size(); at += kRecord)
        records.push_back(recording.mid(at, kRecord));
    return records;
}

std::string serialText(const QByteArray &capture, int line, int bitSamples, qsizetype from)
{
    const auto level = [&](qsizetype n) { return (uchar(capture[n]) >> line) & 1; };
    std::string text;
    // The edge test looks at the sample before `n`, so the search cannot begin at 0.
    qsizetype n = std::max<qsizetype>(1, from);
    // A character takes ten bit times: start, eight data, stop. One that would run past the
    // capture's end is not read.
    while (n + 10 * bitSamples <= capture.size()) {
        // A start bit: the line falls from idle high.
        if (!(level(n - 1) == 1 && level(n) == 0)) {
            ++n;
            continue;
        }
        // Bits are sampled at their middle, lowest bit first. With 8 samples a bit and an edge at
        // 100, the middle is 104, the data bits are read at 112 to 168 and the stop bit at 176.
        const qsizetype middle = n + bitSamples / 2;
        int byte = 0;
        for (int bit = 0; bit < 8; ++bit)
            byte |= level(middle + (bit + 1) * bitSamples) << bit;
        if (level(middle + 9 * bitSamples) == 1) // the stop bit, or it was no character
            text += char(byte);
        // The search resumes inside the stop bit, while the line is still high, so a start bit
        // that follows directly is seen as a falling edge.
        n = middle + 9 * bitSamples;
    }
    return text;
}

bool serialLineCarries(const QByteArray &capture, int line, int bitSamples, int frameSamples,
                       const std::string &text)
{
    // Each offset is a fresh receiver. One that locks onto a data bit may read garbage, while a
    // later offset can meet a true start bit.
    for (qsizetype from = 1; from <= frameSamples; ++from) {
        if (serialText(capture, line, bitSamples, from).find(text) != std::string::npos)
            return true;
    }
    return false;
}

int peakToPeak(const QByteArray &samples, int from, int count)
{
    const auto first = samples.begin() + from;
    // Samples are unsigned, but `char` may be signed: 0x90 would then sort below 0x70. `count`
    // must be at least 1 and the range must lie within the samples.
    const auto [low, high] = std::minmax_element(first, first + count,
                                                 [](char a, char b) { return uchar(a) < uchar(b); });
    return uchar(*high) - uchar(*low);
}
