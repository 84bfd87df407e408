// SPDX-License-Identifier: GPL-3.0-or-later
#include "captureoptions.h"

#include "core/export/samplewriters.h"
#include "core/files/capturefile.h"
#include "core/options/frontendoptions.h"
#include "core/unit/unitspeeds.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <span>

namespace tracory {

namespace {

// Turns the command line into a CaptureRequest, or into one message that says why it cannot be
// used. parseRequest declares the options, has QCommandLineParser split the arguments and, unless
// help or version was asked for, passes the parser to takeRequest, which checks the values and
// stops at an error. The functions that take values return that message, and an empty string means
// that all went well. Order counts: the mode and the count have to be known before an export
// format is checked against them, and the format before the output's name is given its kind
// letter.
constexpr int kDigitalMode = 2;
constexpr OptionWord kPaths[] = {{"scope", 0}, {"spectrum", 1}, {"digital", kDigitalMode}};

QString refused(const QString &option, const QString &wanted, const QString &given)
{
    // The three-argument arg() fills all places in one pass, so a %1 typed by the user is shown as
    // it is and not filled in.
    return QStringLiteral("--%1 takes %2, not '%3'").arg(option, wanted, given);
}

// The options, in the order --help lists them.
void addOptions(QCommandLineParser &parser)
{
    using O = QCommandLineOption;
    parser.addOptions({
        O(QStringLiteral("port"), QStringLiteral("The unit's port: ComN, for N from 1 to 256 (a COMn link in the "
                                                 "settings folder, else the system's n-th serial port), or a "
                                                 "device path (./Com3 for a file of that name). "
                                                 "Default: the settings file's port."),
          QStringLiteral("DEVICE")),
        O(QStringLiteral("speed"),
          QStringLiteral("Line speed: 9600, 19200, 38400, 57600 or 115200. Default: the settings file's, else 9600."),
          QStringLiteral("BAUD")),
        O(QStringLiteral("path"), QStringLiteral("Display path, which sets the unit's mode: scope (default), spectrum "
                                                 "or digital."),
          QStringLiteral("PATH")),
        O(QStringLiteral("settings-dir"), QStringLiteral("Folder whose TracorySettings.txt gives the defaults and "
                                                         "whose COM1/COM2 links name the ports. Default: the current "
                                                         "folder."),
          QStringLiteral("DIR")),
    });
    // After --settings-dir, whose front end they change.
    parser.addOptions(frontEndOptions(QStringLiteral("the settings file")));
    parser.addOptions({
        O(QStringLiteral("count"), QStringLiteral("Record N captures, then stop."), QStringLiteral("N")),
        O(QStringLiteral("duration"), QStringLiteral("Capture for S seconds (the capture in hand is finished), then "
                                                     "stop. Without --count or --duration: until Ctrl+C."),
          QStringLiteral("S")),
        O({QStringLiteral("o"), QStringLiteral("output")},
          QStringLiteral("The recording to write. Default: the program's name for it (S or D, the date and time, "
                         "B.TRX) in the current folder, added to when it exists. A .TRX name that does not begin "
                         "with the kind's letter (S scope or spectrum, D digital) gets it put before it, as "
                         "tracory-export reads the kind from it: -o bench1.TRX records Sbench1.TRX."),
          QStringLiteral("FILE")),
        O(QStringLiteral("force"), QStringLiteral("Replace an existing --output file (through a link, the file it "
                                                  "points to), once the first whole capture is in hand. A folder, "
                                                  "pipe, device or socket is never replaced.")),
        O(QStringLiteral("format"),
          QStringLiteral("Write the captures straight into csv, vcd, sr or wav (as tracory-export writes them) "
                         "instead of a recording. Default: by the --output file's extension; a recording for "
                         ".TRX or none."),
          QStringLiteral("FORMAT")),
        O(QStringLiteral("retries"), QStringLiteral("Captures in a row the unit may fail (no \"R\", a broken block) "
                                                    "before the run gives up. Default: 3."),
          QStringLiteral("N")),
        O(QStringLiteral("rate"),
          QStringLiteral("The rate the unit samples at, in Hz, when it is known: written into the recording's note "
                         "and its exports. Default: the rate the grid timing implies (200000)."),
          QStringLiteral("HZ")),
        O(QStringLiteral("progress"), QStringLiteral("Show progress on standard error even when it is no terminal.")),
    });
    // parse() only notes these two; parseRequest looks them up by the names help and version and
    // answers through ParsedRequest.
    parser.addHelpOption();
    parser.addVersionOption();
}

// Reads the numeric options and stops at the first bad one. Some fields are written before their
// check, so --count 0 leaves 0 in r.count; the request means something only when the returned
// string is empty.
QString takeNumbers(const QCommandLineParser &parser, CaptureRequest &r)
{
    bool ok = false;
    if (parser.isSet(QStringLiteral("speed"))) {
        const QString given = parser.value(QStringLiteral("speed"));
        const int speed = given.toInt(&ok);
        // A number alone is not enough: 12345 converts but is no line speed of the unit. Only a
        // speed that passes reaches the request.
        if (!ok || !isUnitLineSpeed(speed))
            return refused(QStringLiteral("speed"), QStringLiteral("9600, 19200, 38400, 57600 or 115200"), given);
        r.speed = speed;
    }
    if (parser.isSet(QStringLiteral("count"))) {
        const QString given = parser.value(QStringLiteral("count"));
        r.count = given.toLongLong(&ok);
        if (!ok || *r.count < 1)
            return refused(QStringLiteral("count"), QStringLiteral("a whole number from 1 up"), given);
    }
    if (parser.isSet(QStringLiteral("duration"))) {
        const QString given = parser.value(QStringLiteral("duration"));
        r.duration = given.toDouble(&ok);
        // Written as a negated comparison so that NaN, for which > 0 is false, is refused too; the
        // upper bound keeps out infinity.
        if (!ok || !(*r.duration > 0) || *r.duration > 1e9)
            return refused(QStringLiteral("duration"), QStringLiteral("a number of seconds above 0"), given);
    }
    // reachedTheEnd looks at the count first and would ignore the duration, so the pair is refused
    // here instead.
    if (r.count && r.duration)
        return QStringLiteral("--count and --duration cannot both be given");
    if (parser.isSet(QStringLiteral("retries"))) {
        const QString given = parser.value(QStringLiteral("retries"));
        r.retries = given.toInt(&ok);
        if (!ok || r.retries < 0)
            return refused(QStringLiteral("retries"), QStringLiteral("a whole number from 0 up"), given);
    }
    if (parser.isSet(QStringLiteral("rate"))) {
        const QString given = parser.value(QStringLiteral("rate"));
        // An explicit 0 has to be refused below, since 0 in rateHz stands for a rate that was not
        // given.
        r.rateHz = given.toLongLong(&ok);
        // Up to one sample a femtosecond, as far as any export goes.
        if (!ok || r.rateHz < 1 || r.rateHz > 1'000'000'000'000'000)
            return refused(QStringLiteral("rate"), QStringLiteral("a whole number of Hz from 1 up"), given);
    }
    return {};
}

// What the export could not write, known before anything is captured: the
// run is refused then rather than after it (a WAV file holds only analogue
// channels, and at most so many sample bytes).
QString unfitFormat(const CaptureRequest &r)
{
    if (r.exportFormat != ExportFormat::Wav)
        return {};
    if (r.mode == kDigitalMode)
        return QStringLiteral("WAV holds analogue channels, and --path digital records the logic lines: write csv, "
                              "vcd or sr, or record a .TRX");
    // The division drops the remainder, so a capture that would fit only in part is not counted.
    constexpr qint64 kMostWavRecords = qint64(WavWriter::kMostDataBytes / kCaptureBytes);
    // Only --count tells the number of captures beforehand; a run by time, or until Ctrl+C, cannot
    // be measured against the limit here.
    if (r.count && *r.count > kMostWavRecords)
        return QStringLiteral("a WAV file holds at most %1 captures, fewer than --count %2")
            .arg(kMostWavRecords)
            .arg(*r.count);
    return {};
}

// An export format from --format, or from the output's extension when that
// is no recording's; pictures are left to tracory-export, which draws them
// with the window's code.
QString takeExportFormat(const QCommandLineParser &parser, CaptureRequest &r)
{
    const bool named = parser.isSet(QStringLiteral("format"));
    const QString name = parser.value(QStringLiteral("format"));
    // Without --format the output decides: none, or a .TRX name in any case, stays a recording,
    // while lines.sr goes on to formatOfPath.
    if (!named && (r.output.isEmpty() || r.output.endsWith(QStringLiteral(".TRX"), Qt::CaseInsensitive)))
        return {};
    // An explicit trx outranks the extension: --format trx -o run.csv records into run.csv and
    // leaves exportFormat unset.
    if (named && name.compare(QStringLiteral("trx"), Qt::CaseInsensitive) == 0)
        return {};
    // --format wins over the extension, so --format csv -o run.sr writes CSV under the name
    // run.sr.
    const std::optional<ExportFormat> format = named ? formatNamed(name) : formatOfPath(r.output);
    if (!format)
        return named ? QStringLiteral("--format takes csv, vcd, sr, wav or trx, not '%1'").arg(name)
                     : QStringLiteral("%1 is no recording (.TRX) and names no format to export to: give --format")
                           .arg(r.output);
    if (*format == ExportFormat::Png)
        return QStringLiteral("pictures are drawn by tracory-export from a recording: record a .TRX, then export it");
    r.exportFormat = format;
    return unfitFormat(r);
}

// Fills r step by step and returns the first message it meets, so with several mistakes the user
// sees one at a time. Whatever was filled in before an error stays in r.
QString takeRequest(const QCommandLineParser &parser, CaptureRequest &r)
{
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst());
    if (parser.isSet(QStringLiteral("port"))) {
        r.port = parser.value(QStringLiteral("port"));
        if (r.port.isEmpty())
            return QStringLiteral("--port needs Com1, Com2 or a device path");
    }
    if (parser.isSet(QStringLiteral("path"))) {
        const QString given = parser.value(QStringLiteral("path"));
        const std::optional<int> mode = chooseWord(given, kPaths);
        if (!mode)
            return refused(QStringLiteral("path"), listOfWords(kPaths), given);
        r.mode = *mode;
    }
    if (parser.isSet(QStringLiteral("settings-dir"))) {
        r.settingsDir = parser.value(QStringLiteral("settings-dir"));
        r.settingsDirGiven = true;
    }
    // Both calls have run, in this order, before the loop looks at either result, so when both
    // fail the front end's message is the one returned.
    for (const QString &error : {takeFrontEndChoices(parser, r.frontEnd), takeNumbers(parser, r)}) {
        if (!error.isEmpty())
            return error;
    }
    r.output = parser.value(QStringLiteral("output"));
    // value() is empty both for no --output and for an empty one; isSet tells them apart, as no
    // name means the program's own.
    if (parser.isSet(QStringLiteral("output")) && r.output.isEmpty())
        return QStringLiteral("--output needs a file name");
    r.force = parser.isSet(QStringLiteral("force"));
    if (r.force && r.output.isEmpty())
        return QStringLiteral("--force replaces an --output file; without --output none is replaced");
    r.progress = parser.isSet(QStringLiteral("progress"));
    if (QString error = takeExportFormat(parser, r); !error.isEmpty())
        return error;
    // An export's output is no recording, whatever its name.
    if (const QString named = r.exportFormat ? r.output : withKindLetter(r.output, r.mode); named != r.output) {
        // Filled only when the name has changed, as this tells prepareRecording to mention it:
        // bench1.TRX on Scope gives outputAsGiven bench1.TRX and output Sbench1.TRX.
        r.outputAsGiven = r.output;
        r.output = named;
    }
    return {};
}

// "\xff" for a byte that is no printable ASCII.
QString shownBytes(const QByteArray &bytes)
{
    QString shown;
    for (const char byte : bytes) {
        // Where char is signed, byte 0xff would read as -1; as uchar it is 255 and comes out as
        // \xff, and a line feed as \x0a.
        const uchar code = uchar(byte);
        shown += code >= 0x20 && code < 0x7f ? QString(QChar::fromLatin1(byte))
                                             : QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
    }
    return shown;
}

} // namespace

QString withKindLetter(const QString &output, int mode)
{
    if (output.isEmpty() || !output.endsWith(QStringLiteral(".TRX"), Qt::CaseInsensitive))
        return output;
    const QLatin1Char letter(mode == kDigitalMode ? 'D' : 'S');
    const QFileInfo file(output);
    // Only the first letter counts, in either case: sig.TRX on Scope stays, as its s already reads
    // as S.
    if (file.fileName().startsWith(letter, Qt::CaseInsensitive))
        return output;
    // The folder part stays as it was given, relative or not.
    const qsizetype nameStart = output.size() - file.fileName().size();
    // For out/bench1.TRX the length 14 less the name's 10 leaves 4, so out/ is kept and the result
    // is out/Sbench1.TRX.
    return output.left(nameStart) + letter + file.fileName();
}

QString unreadableArgument(int argc, const char *const *argv)
{
    for (int n = 1; n < argc; ++n) {
        const QByteArray given(argv[n]);
        // Bytes that do not decode become U+FFFD, which encodes back to other bytes, so the round
        // trip shows them. In UTF-8 a lone 0xff returns as the three bytes EF BF BD. A name that
        // truly holds U+FFFD comes back unchanged and passes.
        if (QString::fromLocal8Bit(given).toLocal8Bit() == given)
            continue;
        return QStringLiteral("the argument '%1' is not valid UTF-8, so the name it gives cannot be passed on as it "
                              "is; rename the file or folder")
            .arg(shownBytes(given));
    }
    return {};
}

ParsedRequest parseRequest(const QStringList &arguments)
{
    ParsedRequest parsed;
    QCommandLineParser parser;
    addOptions(parser);
    // parse() reports a problem through its result, where process() would print it and end the
    // program.
    if (!parser.parse(arguments)) {
        parsed.error = parser.errorText();
        return parsed;
    }
    parsed.help = parser.isSet(QStringLiteral("help"));
    parsed.version = parser.isSet(QStringLiteral("version"));
    // Leaves before the values are checked, so --help works even beside a bad value such as
    // --speed 7.
    if (parsed.help || parsed.version)
        return parsed;
    parsed.error = takeRequest(parser, parsed.request);
    return parsed;
}

QString usageText()
{
    // This parser is given no arguments; it gets the same options as the one in parseRequest, so
    // the help cannot list an option that is not understood.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Captures from the unit without the window, through the program's own exchanges,\n"
        "and records the captures as a .TRX recording that holds only whole records.\n"
        "The front-end settings (coupling, attenuator, gain, bias) are those of the\n"
        "settings file unless an option sets them; the file is only read, never written.\n"
        "With --format (or an --output of another extension) the captures go straight\n"
        "into CSV, VCD, a sigrok session or WAV instead.\n"
        "Progress and the time left go to standard error when it is a terminal; the\n"
        "path of the file written goes to standard output at the end. Ctrl+C (or\n"
        "SIGTERM) ends the run once the capture in hand is recorded; a second one\n"
        "ends it at once, dropping the capture in hand. A run that was killed leaves\n"
        "its recording in a hidden .tracory-capture-XXXXXX folder; the next run in\n"
        "that folder moves it out and says so."));
    addOptions(parser);
    // The delimiter help is needed because the examples contain a closing parenthesis followed by
    // a quote, which would end a plain raw string there. The exit codes are typed in by hand, so a
    // change of their constants has to be made here too.
    return parser.helpText() + QStringLiteral(R"help(
Exit codes:
  0  done: the count or the time was reached, or Ctrl+C ended the run
  2  the command line, or the settings file it names, cannot be used
  3  the port cannot be opened
  4  the unit did not echo the configuration exchange ("An error occured - Point B")
  5  the link to the unit was lost during the run (the whole records so far are kept)
  6  the unit gave no whole capture, more than --retries times in a row
  7  the recording file cannot be made or added to (the whole records so far are kept),
     or the --output is a folder, pipe, device or socket
  8  the captures could not be written in the --format asked for (the whole records are
     kept as a recording, which standard error and standard output name)
  9  standard output could not be written (the file written is kept; standard error names it)

Examples:
  tracory-capture --path digital --count 10
  tracory-capture --port /dev/ttyUSB0 --speed 115200 --gain1 x2 --coupling1 DC --duration 60 -o Srun1.TRX
  tracory-export "$(tracory-capture --count 5 -o bench1.TRX)" -o bench1.csv
  tracory-capture --settings-dir ~/tracory --port Com2 --progress
  tracory-capture --path digital --count 20 -o lines.sr
)help");
}

} // namespace tracory
