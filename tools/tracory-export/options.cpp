// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include "core/options/frontendoptions.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace tracory {

namespace {

// Turns the argument list into an ExportCommand and builds the help text, both from one set of
// option definitions, so what is parsed and what is listed agree. Reading goes in a fixed order:
// parse errors, then help and version, then the input, format, output and the remaining values.
// The first check that fails returns through refuse() with its message; otherwise the request is
// filled step by step and handed back for export. The options object has to live through the
// reading, since its members are the keys by which the parser is asked for values.
struct Options
{
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("The file to write; - for standard output (csv, vcd or wav, named "
                                             "by --format)."),
                              QStringLiteral("FILE")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("csv, vcd, sr, wav or png; without it, the output's extension."),
                              QStringLiteral("FORMAT")};
    QCommandLineOption record{QStringLiteral("record"),
                              QStringLiteral("Only record N, counted from 1; without it, every record in order."),
                              QStringLiteral("N")};
    QCommandLineOption rate{QStringLiteral("rate"),
                            QStringLiteral("The sample rate in Hz; without it, the recording's note's, else 200000 "
                                           "(the grid timing start-up selects, 1ms)."),
                            QStringLiteral("HZ")};
    QCommandLineOption settingsDir{QStringLiteral("settings-dir"),
                                   QStringLiteral("Folder whose TracorySettings.txt gives the front end (and so the "
                                                  "volts) where the recording has no note. Default: the program's "
                                                  "defaults."),
                                   QStringLiteral("DIR")};
    // A list rather than one option, so addTo() registers it in a call of its own; its values are
    // read back by takeFrontEndChoices() from the parser, not through this member.
    QList<QCommandLineOption> frontEnd = frontEndOptions(QStringLiteral("the recording's note, else the settings"));
    QCommandLineOption annotate{QStringLiteral("annotate"),
                                QStringLiteral("PNG only: frame each picture for a report, with its axes (seconds "
                                               "along the bottom, volts or the lines D0..D7 up the side), the file "
                                               "and record, and the front end, as the window's Ctrl+Shift+C does. "
                                               "Without it the picture is the window's own.")};
    QCommandLineOption force{QStringLiteral("force"),
                             QStringLiteral("Replace an output that exists: a regular file, or the one a symbolic "
                                            "link leads to (the link stays). A pipe, device or socket is never "
                                            "replaced.")};
    // Help and version are plain options here: parse() merely records them, and
    // readExportCommand() turns them into actions.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version.")};

    // The parser keeps its own copies of the options, so exportHelpText() can pass a temporary
    // Options that is gone before the text is built.
    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(
            QStringLiteral("Exports a Tracory capture file (a .TRX recording or a .QSM simulation file) to CSV, "
                           "VCD, a sigrok session, WAV or a PNG picture."));
        // The order of these calls is the order in which the help lists the options.
        parser.addOptions({output, format, record, rate, settingsDir});
        parser.addOptions(frontEnd);
        parser.addOptions({annotate, force, help, version});
        parser.addPositionalArgument(QStringLiteral("input"), QStringLiteral("The capture file."));
    }
};

ExportCommand refuse(const QString &message)
{
    // Starts from a fresh command, so nothing of a half-filled request gets out with a refusal,
    // and picture stays false: main() then makes no GUI application just to print a message.
    ExportCommand command;
    command.action = ExportCommand::Action::Refuse;
    command.message = message;
    return command;
}

// A whole number from first up, or -1.
qint64 wholeNumber(const QString &text, qint64 first)
{
    // Needed besides the range check, as text that is no number or overflows 64 bits converts to
    // 0. With first = 1, "25" gives 25, while "0", "-3" and "2.5" give -1. The -1 is a clear sign
    // of failure as long as first is not negative.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && value >= first ? value : -1;
}

} // namespace

QString exportHelpText()
{
    QCommandLineParser parser;
    Options().addTo(parser);
    return parser.helpText() + QStringLiteral(R"(
The seconds and the volts: --rate and the front-end options over all, else
the recording's note (NAME.TRX.note, written beside it by the window's Save
Mode and by tracory-capture), entry by entry, else the front end of the
--settings-dir folder's TracorySettings.txt, else the program's defaults
(gain pot 128, 0 V mid-scale, 200000 Hz for every kind). Standard error says
where each came from; a note that cannot be used is named there once and
ignored. CSV gets ch1_V and ch2_V beside the counts; a sigrok session holds
the volts. sigrok-cli and PulseView read only 1-bit wires from a VCD file: a
Scope VCD's 8-bit vectors are for GTKWave and the like; take --format sr for
sigrok.

The output is written to a temporary in the folder of the file it becomes,
named .NAME.tracory-export-PID-XXXXXX, and put in place once it is whole:
without --force only where nothing has appeared meanwhile. Several pictures
go into place together, once all are drawn. Ctrl+C or SIGTERM stop the
export and remove its temporaries (a second one ends the tool at once); the
temporaries of an export that was killed are removed by the next export of
the same output.

Exit codes:
  0  done (a torn last record is left out, with a warning)
  2  the command line is wrong: an unknown option, no input, a bad --record,
     --rate, --format or front-end option, -o - without --format, a rate
     above 1000000000000000 Hz for VCD, --annotate for another format than
     png, or a --settings-dir that is no folder
  3  the input is missing, cannot be read, is no regular file, holds no whole
     record, or was cut while it was read
  4  the input's name tells no kind (S... or D....TRX, or .QSM)
  5  the output's extension names no format, or the format does not fit the
     kind (WAV of a Digital recording) or standard output (sr, png)
  6  the record asked for is not in the file
  7  the output exists (without --force) or appeared while it was written, or
     is the input, a folder, or no regular file (a pipe, a device, a socket)
  8  the output, or standard output, cannot be written: a full disk, a
     missing folder, no permission
  9  stopped by Ctrl+C or SIGTERM: nothing was put in place

Examples:
  tracory-export D070707143007B.TRX -o lines.sr
  tracory-export S070707143005B.TRX -o channels.csv --record 3
  tracory-export S070707143005B.TRX -o report.png --record 1 --annotate
  tracory-export D070707143007B.TRX -o - --format vcd | sigrok-cli -I vcd:downsample=5 -i - -O bits
)");
}

ExportCommand readExportCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    const Options options;
    options.addTo(parser);
    // parse() rather than process(), which would print and exit by itself and needs an application
    // object. main() calls this before it has one, because the result decides which kind to make.
    // An unknown option is refused here even when --help stands beside it.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    ExportCommand command;
    // Asked before the input is looked for, so that --help works without a file; given together
    // with --version, help wins.
    if (parser.isSet(options.help)) {
        command.action = ExportCommand::Action::Help;
        return command;
    }
    if (parser.isSet(options.version)) {
        command.action = ExportCommand::Action::Version;
        return command;
    }
    const QStringList inputs = parser.positionalArguments();
    if (inputs.size() != 1)
        return refuse(inputs.isEmpty() ? QStringLiteral("no capture file is named")
                                       : QStringLiteral("one capture file at a time"));
    // A reference into command: what is filled in below is what the last line returns.
    ExportRequest &request = command.request;
    request.input = inputs.front();
    if (parser.isSet(options.format)) {
        request.format = formatNamed(parser.value(options.format));
        if (!request.format)
            return refuse(QStringLiteral("unknown format %1: the formats are csv, vcd, sr, wav and png")
                              .arg(parser.value(options.format)));
    }
    if (parser.isSet(options.output)) {
        request.output = parser.value(options.output);
    } else if (request.format) {
        // Drops the folder and the last extension alone: /data/D070707143007B.TRX with --format
        // csv becomes D070707143007B.csv, and a.b.TRX becomes a.b.csv.
        request.output = QFileInfo(request.input).completeBaseName() + QLatin1Char('.') + formatName(*request.format);
    } else {
        return refuse(QStringLiteral("name the output with -o FILE, or its format with --format"));
    }
    if (parser.isSet(options.record)) {
        request.record = wholeNumber(parser.value(options.record), 1);
        // The file is not opened here, so a number past its last record still passes.
        if (request.record < 0)
            return refuse(QStringLiteral("--record takes a record number from 1, not %1").arg(parser.value(options.record)));
    }
    if (parser.isSet(options.rate)) {
        request.rateHz = wholeNumber(parser.value(options.rate), 1);
        if (request.rateHz < 0)
            return refuse(QStringLiteral("--rate takes a whole number of Hz above 0, not %1").arg(parser.value(options.rate)));
    }
    if (parser.isSet(options.settingsDir)) {
        request.settingsDir = parser.value(options.settingsDir);
        // Catches --settings-dir= and a quoted shell variable that is empty; whether the folder
        // exists is not looked at here.
        if (request.settingsDir.isEmpty())
            return refuse(QStringLiteral("--settings-dir needs a folder"));
    }
    // The choices go straight into the request; the returned text is empty on success, else the
    // reason to refuse.
    if (const QString error = takeFrontEndChoices(parser, request.frontEnd); !error.isEmpty())
        return refuse(error);
    request.force = parser.isSet(options.force);
    request.annotate = parser.isSet(options.annotate);
    // A format given by name outweighs the extension: -o report.png counts as a picture, but not
    // with --format csv. main() relies on this flag to make the offscreen GUI application and the
    // picturer before the export starts.
    command.picture = (request.format ? request.format : formatOfPath(request.output)) == ExportFormat::Png;
    return command;
}

} // namespace tracory
