// SPDX-License-Identifier: GPL-3.0-or-later
// The export of a large recording to each format, by the real tool: the
// input's MB a second, and the tool's peak resident memory, which must stay
// the same whatever the input's size. Not a timed test: run it by hand.
//
//   export_bench [--mb N] [--formats csv,vcd,sr,wav,png] [--kinds scope,digital] [--dir DIR]
//
// Makes a Scope and a Digital recording of N MB (default 1024) in a
// temporary folder under DIR (default the system's), exports each to each
// format that fits it, and removes every output as soon as it is measured.
// Plain copies of the recording are timed first, for the disk's own speed.
// PNG draws one picture a record: it is timed over the first 200 records.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

constexpr qint64 kRecordBytes = 4098;
constexpr qint64 kMiB = 1024 * 1024;
constexpr int kPictureRecords = 200;

struct Measure
{
    int exitCode = -1;
    double seconds = 0;
    long peakKiB = 0;
};

// Runs the program to its end: its wall time and its own peak resident size.
Measure runMeasured(const QStringList &arguments)
{
    std::vector<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    Measure m;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return m;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return m;
    m.seconds = double(clock.nsecsElapsed()) / 1e9;
    m.peakKiB = usage.ru_maxrss;
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

// A recording of the given size: analogue channels a sine and a ramp, or
// logic lines that change at every sample.
bool makeRecording(const QString &path, qint64 records, bool digital)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray record(kRecordBytes, '\0');
    record[4096] = '\r';
    record[4097] = '\n';
    QByteArray piece;
    for (qint64 r = 0; r < records; ++r) {
        for (int i = 0; i < 4096; ++i) {
            const qint64 n = r * 4096 + i;
            record[i] = digital ? char((n & 0x0F) | ((n / 50) & 1) << 4 | ((n / 400) & 1) << 5 | ((n / 7) & 1) << 7)
                                : i < 2048 ? char(128 + std::lround(100 * std::sin(double(n % 2000) * M_PI / 1000)))
                                           : char(n & 0xFF);
        }
        piece += record;
        if (piece.size() >= 4 * kMiB || r + 1 == records) {
            if (file.write(piece) != piece.size())
                return false;
            piece.clear();
        }
    }
    return true;
}

void report(const char *what, qint64 inputBytes, qint64 outputBytes, const Measure &m)
{
    if (m.exitCode != 0) {
        std::printf("%-18s failed (exit %d)\n", what, m.exitCode);
        return;
    }
    std::printf("%-18s %8.1f MB/s in %8.1f MB/s out %9.1f MB out %7.2f s  peak %5.1f MiB\n", what,
                double(inputBytes) / 1e6 / m.seconds, double(outputBytes) / 1e6 / m.seconds, double(outputBytes) / 1e6,
                m.seconds, double(m.peakKiB) / 1024);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption mb(QStringLiteral("mb"), QStringLiteral("Size of each recording in MB."),
                                QStringLiteral("N"), QStringLiteral("1024"));
    const QCommandLineOption formats(QStringLiteral("formats"), QStringLiteral("The formats to time."),
                                     QStringLiteral("LIST"), QStringLiteral("csv,vcd,sr,wav,png"));
    const QCommandLineOption dir(QStringLiteral("dir"), QStringLiteral("Where the temporary folder goes."),
                                 QStringLiteral("DIR"), QDir::tempPath());
    const QCommandLineOption kinds(QStringLiteral("kinds"), QStringLiteral("The kinds of recording to time."),
                                   QStringLiteral("LIST"), QStringLiteral("scope,digital"));
    parser.addOptions({mb, formats, kinds, dir});
    parser.addHelpOption();
    parser.process(application);

    QTemporaryDir folder(parser.value(dir) + QStringLiteral("/export-bench-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "export_bench: no temporary folder under %s\n", qPrintable(parser.value(dir)));
        return 1;
    }
    const qint64 records = parser.value(mb).toLongLong() * 1000000 / kRecordBytes;
    const QString tool = QStringLiteral(TRACORY_EXPORT_PATH);
    const QStringList chosen = parser.value(formats).split(QLatin1Char(','));
    std::printf("recordings of %lld records (%.1f MB) in %s\n", static_cast<long long>(records),
                double(records * kRecordBytes) / 1e6, qPrintable(folder.path()));

    const QStringList chosenKinds = parser.value(kinds).split(QLatin1Char(','));
    for (const bool digital : {false, true}) {
        if (!chosenKinds.contains(digital ? QLatin1String("digital") : QLatin1String("scope")))
            continue;
        const QString input = folder.filePath(digital ? QStringLiteral("D070707143007B.TRX")
                                                      : QStringLiteral("S070707143005B.TRX"));
        if (!makeRecording(input, records, digital)) {
            std::fprintf(stderr, "export_bench: cannot write %s\n", qPrintable(input));
            return 1;
        }
        const qint64 inputBytes = QFileInfo(input).size();
        const char *kind = digital ? "Digital" : "Scope";
        const QString copy = folder.filePath(QStringLiteral("copy"));
        // The disk's own speed: a copy into the page cache, and one that waits
        // for the disk as the export's outputs do before they are renamed.
        report(qPrintable(QStringLiteral("%1 copy (cp)").arg(QLatin1String(kind))), inputBytes, inputBytes,
               runMeasured({QStringLiteral("/bin/cp"), input, copy}));
        QFile::remove(copy);
        report(qPrintable(QStringLiteral("%1 copy (synced)").arg(QLatin1String(kind))), inputBytes, inputBytes,
               runMeasured({QStringLiteral("/bin/dd"), QStringLiteral("if=") + input, QStringLiteral("of=") + copy,
                            QStringLiteral("bs=4M"), QStringLiteral("conv=fdatasync"), QStringLiteral("status=none")}));
        QFile::remove(copy);
        for (const QString &format : chosen) {
            if (digital && format == QLatin1String("wav"))
                continue;
            const QString output = folder.filePath(QStringLiteral("out.") + format);
            QStringList arguments{tool, input, QStringLiteral("-o"), output};
            qint64 measuredBytes = inputBytes;
            if (format == QLatin1String("png")) {
                // One picture a record: timed over the first records, one run each.
                arguments = {tool, input, QStringLiteral("--record"), QStringLiteral("1"), QStringLiteral("-o"), output};
                const Measure one = runMeasured(arguments);
                QFile::remove(output);
                std::printf("%-18s %8.3f s for one picture (start-up included), peak %6.1f MiB\n",
                            qPrintable(QStringLiteral("%1 png, one").arg(QLatin1String(kind))), one.seconds,
                            double(one.peakKiB) / 1024);
                const QString part = folder.filePath(digital ? QStringLiteral("D070707143008B.TRX")
                                                             : QStringLiteral("S070707143006B.TRX"));
                QFile::remove(part);
                QFile::copy(input, part);
                QFile(part).resize(qMin(records, qint64(kPictureRecords)) * kRecordBytes);
                measuredBytes = QFileInfo(part).size();
                arguments = {tool, part, QStringLiteral("-o"), output};
            }
            const Measure m = runMeasured(arguments);
            qint64 outputBytes = 0;
            for (const QFileInfo &out : QDir(folder.path()).entryInfoList({QStringLiteral("out*")}, QDir::Files)) {
                outputBytes += out.size();
                QFile::remove(out.filePath());
            }
            report(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(kind), format)), measuredBytes, outputBytes, m);
        }
        QFile::remove(input);
    }
    return 0;
}
