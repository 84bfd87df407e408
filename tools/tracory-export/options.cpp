/*
 * Reads the export tool's command line into an ExportCommand without printing or exiting itself.
 * One Options object both declares the options to the parser and is used to query them afterwards.
 * Checks run in a fixed order, and the first that fails returns a Refuse command carrying its
 * message; help and version are answered before the input is looked at.
 */
#include "options.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace tracory {

namespace {

// Adding an option takes a new member, its place in the list addTo passes to the parser, and a
// query in readExportCommand. The help text is built from the same declarations, so it follows
// along.
struct Options
{
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("The file to write."), QStringLiteral("FILE")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("csv, vcd, sr, wav or png; without it, the output's extension."),
                              QStringLiteral("FORMAT")};
    QCommandLineOption record{QStringLiteral("record"),
                              QStringLiteral("Only record N, counted from 1; without it, every record in order."),
                              QStringLiteral("N")};
    QCommandLineOption rate{QStringLiteral("rate"),
                            QStringLiteral("The sample rate in Hz; without it, 200000 for Scope and Spectrum, "
                                           "40000 for Digital."),
                            QStringLiteral("HZ")};
    QCommandLineOption force{QStringLiteral("force"), QStringLiteral("Replace an output that exists.")};
    // Help and version are ordinary options here: the parser does not act on them, and
    // readExportCommand tests for them itself.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(
            QStringLiteral("Exports a Tracory capture file (a .TRX recording or a .QSM simulation file) to CSV, "
                           "VCD, a sigrok session, WAV or a PNG picture."));
        parser.addOptions({output, format, record, rate, force, help, version});
        parser.addPositionalArgument(QStringLiteral("input"), QStringLiteral("The capture file."));
    }
};

ExportCommand refuse(const QString &message)
{
    ExportCommand command;
    command.action = ExportCommand::Action::Refuse;
    command.message = message;
    return command;
}

// A whole number from first up, or -1.
qint64 wholeNumber(const QString &text, qint64 first)
{
    // The conversion fails on empty text, on trailing characters such as "12x" and on values
    // beyond 64 bits. With first at 1, "0" and "-5" give -1 too, so the callers need only test for
    // a negative result.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && value >= first ? value : -1;
}

} // namespace

QString exportHelpText()
{
    // The parser takes the program's name from the application object, so one has to exist before
    // this is called.
    QCommandLineParser parser;
    Options().addTo(parser);
    return parser.helpText();
}

ExportCommand readExportCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    const Options options;
    options.addTo(parser);
    // parse reports a bad option through its return value, where process would print and exit. It
    // also works on the list it is given, so no application object is needed yet; main relies on
    // that, choosing the application's type from the result. An unknown option is refused even
    // beside --help.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    ExportCommand command;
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
    ExportRequest &request = command.request;
    request.input = inputs.front();
    // The format stays empty when the option is absent; that is told apart below from a name
    // formatNamed does not know, which is refused here.
    if (parser.isSet(options.format)) {
        request.format = formatNamed(parser.value(options.format));
        if (!request.format)
            return refuse(QStringLiteral("unknown format %1: the formats are csv, vcd, sr, wav and png")
                              .arg(parser.value(options.format)));
    }
    if (parser.isSet(options.output)) {
        request.output = parser.value(options.output);
    } else if (request.format) {
        // Only the input's last extension and its folder are dropped: data/run.1.TRX with --format
        // csv becomes run.1.csv in the current folder.
        request.output = QFileInfo(request.input).completeBaseName() + QLatin1Char('.') + formatName(*request.format);
    } else {
        return refuse(QStringLiteral("name the output with -o FILE, or its format with --format"));
    }
    // Without the option the request keeps its own initial record value, and the same goes for the
    // rate below.
    if (parser.isSet(options.record)) {
        request.record = wholeNumber(parser.value(options.record), 1);
        if (request.record < 0)
            return refuse(QStringLiteral("--record takes a record number from 1, not %1").arg(parser.value(options.record)));
    }
    if (parser.isSet(options.rate)) {
        request.rateHz = wholeNumber(parser.value(options.rate), 1);
        if (request.rateHz < 0)
            return refuse(QStringLiteral("--rate takes a whole number of Hz above 0, not %1").arg(parser.value(options.rate)));
    }
    request.force = parser.isSet(options.force);
    // A named format outranks the output's extension: --format csv -o a.png draws no picture,
    // while -o a.png alone does. main builds the GUI application and the picturer only when this
    // is true.
    command.picture = (request.format ? request.format : formatOfPath(request.output)) == ExportFormat::Png;
    return command;
}

} // namespace tracory
