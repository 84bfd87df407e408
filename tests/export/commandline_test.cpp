// SPDX-License-Identifier: GPL-3.0-or-later
#include "exporttools.h"
#include "recordings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

using namespace tracory;

namespace {

// Hidden entries are listed too, since the tool's temporaries have names that begin with a dot.
// The sorting lets two listings be compared as lists. A FIFO is not listed, as QDir::System is not
// asked for; if one were replaced by a regular file, its name would turn up as a new entry.
QStringList contentsOf(const CurrentFolder &folder)
{
    QStringList names = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

} // namespace

// The tool's answer to each kind of trouble: its exit code and message on
// standard error, and no output left behind.
TEST(CommandLine, EachTroubleHasItsExitCodeAndMessage)
{
    // Each row is one run of the tool in a folder of its own. Where a row has a single fault, the
    // other arguments are valid, so that the exit code can come from that fault alone: 2 for the
    // command line, 3 and 4 for the input, 5 for the format, 6 for the record, 7 and 8 for the
    // output.
    const struct
    {
        const char *what;
        QStringList arguments; // %1 is the folder
        int sizeLimit;         // the largest file the tool may write, 0 no limit
        int exitCode;
        const char *message; // the first line on standard error, %1 the folder
    } cases[] = {
        {"an unknown option", {"--colour", "S070707143005B.TRX"}, 0, 2, "tracory-export: Unknown option 'colour'."},
        {"no input", {"-o", "out.csv"}, 0, 2, "tracory-export: no capture file is named"},
        {"two inputs", {"S070707143005B.TRX", "D070707143007B.TRX", "-o", "out.csv"}, 0, 2,
         "tracory-export: one capture file at a time"},
        {"an unknown format", {"S070707143005B.TRX", "--format", "bmp"}, 0, 2,
         "tracory-export: unknown format bmp: the formats are csv, vcd, sr, wav and png"},
        {"no output and no format", {"S070707143005B.TRX"}, 0, 2,
         "tracory-export: name the output with -o FILE, or its format with --format"},
        {"a record that is no number", {"S070707143005B.TRX", "-o", "out.csv", "--record", "first"}, 0, 2,
         "tracory-export: --record takes a record number from 1, not first"},
        {"record 0", {"S070707143005B.TRX", "-o", "out.csv", "--record", "0"}, 0, 2,
         "tracory-export: --record takes a record number from 1, not 0"},
        {"a rate of 0", {"S070707143005B.TRX", "-o", "out.csv", "--rate", "0"}, 0, 2,
         "tracory-export: --rate takes a whole number of Hz above 0, not 0"},
        {"a missing input", {"S010101010101B.TRX", "-o", "out.csv"}, 0, 3,
         "tracory-export: cannot read S010101010101B.TRX: File not found"},
        {"an unknown kind", {"capture.trx", "-o", "out.csv"}, 0, 4,
         "tracory-export: cannot tell what capture.trx holds: a recording's name begins with S (Scope) or D "
         "(Digital) and ends in .TRX, a simulation file's ends in .QSM"},
        {"an unknown extension", {"S070707143005B.TRX", "-o", "out.txt"}, 0, 5,
         "tracory-export: cannot tell the format from the name out.txt: the formats are csv, vcd, sr, wav and png"},
        {"WAV of the logic lines", {"D070707143007B.TRX", "-o", "out.wav"}, 0, 5,
         "tracory-export: WAV holds analogue channels, and D070707143007B.TRX is a Digital recording"},
        {"no such record", {"S070707143005B.TRX", "-o", "out.csv", "--record", "3"}, 0, 6,
         "tracory-export: S070707143005B.TRX holds 2 whole record(s); there is no record 3"},
        {"an output in the way", {"S070707143005B.TRX", "-o", "taken.csv"}, 0, 7,
         "tracory-export: taken.csv exists already and is kept"},
        {"a full disk", {"D070707143007B.TRX", "-o", "out.vcd"}, 1000, 8,
         "tracory-export: cannot write out.vcd: Disk full"},
        {"a full disk for a picture", {"D070707143007B.TRX", "-o", "out.png", "--record", "1"}, 1000, 8,
         "tracory-export: cannot write out.png: Disk full"},
        {"a pipe for an output", {"S070707143005B.TRX", "-o", "pipe.csv", "--force"}, 0, 7,
         "tracory-export: pipe.csv is not a regular file (a pipe, a device or a socket) and is never replaced"},
        {"standard output without a format", {"S070707143005B.TRX", "-o", "-"}, 0, 2,
         "tracory-export: standard output has no name to tell the format by: give the format, csv, vcd or wav"},
        {"a sigrok session to standard output", {"S070707143005B.TRX", "-o", "-", "--format", "sr"}, 0, 5,
         "tracory-export: a sigrok session cannot go to standard output, only CSV, VCD and WAV: name a file"},
        {"a rate too high for VCD", {"S070707143005B.TRX", "-o", "out.vcd", "--rate", "2000000000000000"}, 0, 2,
         "tracory-export: a VCD file times its samples in femtoseconds at the finest, so it can hold rates up to "
         "1000000000000000 Hz, not 2000000000000000 Hz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Windows has no FIFOs, and a file-size limit stands for a full disk only here.
        const bool posixOnly = c.sizeLimit > 0 || c.arguments.contains(QStringLiteral("pipe.csv"));
        if (exportToolIsWindows() && posixOnly)
            continue;
        // A new folder for each case, so that nothing one run leaves can change the listing or the
        // outcome of the next.
        CurrentFolder folder;
        // Two records, which is what makes --record 3 the first number out of range and gives the
        // "holds 2 whole record(s)" of its message.
        folder.write(QStringLiteral("S070707143005B.TRX"), recordingOf({analogueCapture(0), analogueCapture(1)}));
        folder.write(QStringLiteral("D070707143007B.TRX"), recordingOf({digitalCapture(0)}));
        // The contents are a good Digital recording. Only the name, which begins with neither S
        // nor D, makes the tool refuse it with 4, so the case shows that the kind is told by the
        // name.
        folder.write(QStringLiteral("capture.trx"), recordingOf({digitalCapture(0)}));
        folder.write(QStringLiteral("taken.csv"), "kept");
        // Nothing reads from this FIFO. A tool that opened it for writing in the ordinary way
        // would block, and the case would end at runTool's time limit with exit code -1 instead of
        // 7.
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file(QStringLiteral("pipe.csv"))).constData(), 0644), 0);
        // Taken after all the files are planted and before the tool runs, so that any difference
        // later is the tool's doing.
        const QStringList before = contentsOf(folder);
        ToolRun run;
        {
            // The limit lives only inside this block. It has to be in force while the tool is
            // started and gone before the next case writes its own files; a case with sizeLimit 0
            // leaves the optional empty.
            std::optional<FileSizeLimit> fullDisk;
            if (c.sizeLimit > 0)
                fullDisk.emplace(std::uint64_t(c.sizeLimit));
            run = runTool(QStringLiteral("tracory-export"), c.arguments, folder.path());
        }
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // A picture needs a GUI application, which may say things of its own first.
        const QList<QByteArray> lines = run.err.split('\n');
        // The message must be one whole line: the list is searched for an equal element, so a line
        // with more text before or after it does not count.
        EXPECT_TRUE(lines.contains(QByteArray(c.message))) << run.err.toStdString();
        // Holds for every case, the full disk included: neither a part of an output nor a
        // temporary may stay behind.
        EXPECT_EQ(contentsOf(folder), before);
        EXPECT_EQ(folder.read(QStringLiteral("taken.csv")), "kept");
        // Only mistakes in the command line itself, exit code 2, are followed by the pointer to
        // --help.
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.err.contains("Try 'tracory-export --help'."));
        }
        // Code 7 has two causes here. For taken.csv the tool suggests --force; for pipe.csv
        // --force was given already and cannot help, so that case is left out by the words of its
        // message.
        if (c.exitCode == 7 && !QByteArray(c.message).contains("never replaced")) {
            EXPECT_TRUE(run.err.contains("tracory-export: --force replaces an output that exists"));
        }
    }
}

TEST(CommandLine, WarnsOfATornRecordAndNamesTheOutputAfterTheInput)
{
    CurrentFolder folder;
    // One whole record of 4096 sample bytes and CR LF ends at byte 4098. The three bytes of "cut"
    // after it are the torn record the warning counts.
    folder.write(QStringLiteral("S070707143005B.TRX"), recordingOf({analogueCapture(0)}) + "cut");
    const ToolRun run =
        runTool(QStringLiteral("tracory-export"), {"S070707143005B.TRX", "--format", "wav"}, folder.path());
    // A torn end is a warning and no failure: the whole records are exported and the exit code
    // stays 0.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errBeyondUnits(), "tracory-export: warning: S070707143005B.TRX ends in a torn record: the whole records end at "
                       "byte 4098, and the 3 byte(s) after them are left out\n");
    // A WAV header of 44 bytes and the 4096 sample bytes of the whole record, with nothing of the
    // torn one. No -o was given, so the name is the input's with .TRX replaced by the format's
    // extension.
    EXPECT_EQ(folder.read(QStringLiteral("S070707143005B.wav")).size(), 44 + 4096);
    // Standard error is no terminal here: no progress either.
    EXPECT_TRUE(run.out.isEmpty());

    // The first run left its WAV file under the same name, so without --force this one would end
    // with 7.
    const ToolRun again =
        runTool(QStringLiteral("tracory-export"), {"S070707143005B.TRX", "--format", "wav", "--force", "--rate", "8000"},
                folder.path());
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    const QByteArray wav = folder.read(QStringLiteral("S070707143005B.wav"));
    // Bytes 24 to 27 of a WAV header are the sample rate, lowest byte first: 8000 is 0x1F40,
    // stored as 40 1F 00 00. The length 4 is given because the literal holds zero bytes, at which
    // a plain C string would end.
    EXPECT_EQ(wav.mid(24, 4), QByteArray("\x40\x1f\x00\x00", 4)); // 8000 Hz

    const ToolRun help = runTool(QStringLiteral("tracory-export"), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--record <N>"));
    // The units' options, and what a Scope VCD is not for.
    for (const char *told : {"--settings-dir <DIR>", "--gain1 <STEP>", "--bias2 <RANGE>", "--annotate",
                             "sigrok-cli and PulseView read only 1-bit wires from a VCD file"})
        EXPECT_TRUE(help.out.contains(told)) << told;
    const ToolRun version = runTool(QStringLiteral("tracory-export"), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("tracory-export "));
}

// On a terminal the tool says how far it has come, on one line rewritten in place.
TEST(CommandLine, ShowsProgressOnATerminal)
{
    if (exportToolIsWindows())
        GTEST_SKIP() << "the progress line is tested on a pseudo-terminal, which a Windows console is not";
    if (!haveTool(QStringLiteral("script")))
        GTEST_SKIP() << "script (util-linux) is not installed";
    CurrentFolder folder;
    // Two records, so the last progress line reads "2 of 2".
    folder.write(QStringLiteral("D070707143007B.TRX"), recordingOf({digitalCapture(0), digitalCapture(1)}));
    const QString command = exportTool() + QStringLiteral(" D070707143007B.TRX -o out.csv");
    // script runs the command on a pseudo-terminal: -q leaves out its own banner, -e passes on the
    // command's exit code, which is checked below, and -c takes the command. The typescript goes
    // to /dev/null. Both output streams of the tool end up on the one terminal, so the progress is
    // found in run.out.
    const ToolRun run = runTool(QStringLiteral("script"), {"-qec", command, "/dev/null"}, folder.path());
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    // The leading CR goes back to the start of the line to rewrite it. The CR before the final LF
    // is added by the terminal.
    EXPECT_TRUE(run.out.contains("\rtracory-export: 100% (2 of 2)\r\n")) << run.out.toStdString();
    EXPECT_TRUE(folder.exists(QStringLiteral("out.csv")));
}

// The exit codes --help lists are those of the manual page, each told once,
// and every code the tool ends with is among them; -v is --version.
TEST(CommandLine, HelpAndManualPageListTheExitCodes)
{
    ToolRun help = runTool(QStringLiteral("tracory-export"), {"--help"});
    ASSERT_EQ(help.exitCode, 0);
    // Text on a Windows console ends its lines with CR LF.
    help.out.replace("\r\n", "\n");
    // The match starts at the line break before the heading, so the heading must stand on a line
    // of its own.
    const qsizetype section = help.out.indexOf("\nExit codes:\n");
    ASSERT_GE(section, 0) << help.out.toStdString();
    QList<int> inHelp;
    // A code is a number indented by exactly two spaces and followed by two more. With
    // MultilineOption ^ matches at each line, so wrapped text indented further is not taken for a
    // code.
    const QRegularExpression helpCode(QStringLiteral("^  (\\d+)  "), QRegularExpression::MultilineOption);
    // The section runs to the next blank line. Numbers in other parts of the help are thus never
    // read as exit codes.
    const QString codes = QString::fromUtf8(help.out.mid(section, help.out.indexOf("\n\n", section + 1) - section));
    for (auto it = helpCode.globalMatch(codes); it.hasNext();)
        inHelp.append(it.next().captured(1).toInt());

    QFile page(QStringLiteral(TRACORY_EXPORT_TESTS "/../../packaging/man/tracory-export.1"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString man = QString::fromUtf8(page.readAll());
    const qsizetype status = man.indexOf(QLatin1String(".SH EXIT STATUS"));
    ASSERT_GE(status, 0);
    QList<int> inPage;
    // In the manual page a code is a .TP line followed by a .B line that holds nothing but the
    // number.
    const QRegularExpression pageCode(QStringLiteral("^\\.TP\n\\.B (\\d+)$"), QRegularExpression::MultilineOption);
    // Cut at the next .SH heading. The search starts one character on, past the heading the
    // section begins with.
    const QString statusSection = man.mid(status, man.indexOf(QLatin1String("\n.SH "), status + 1) - status);
    for (auto it = pageCode.globalMatch(statusSection); it.hasNext();)
        inPage.append(it.next().captured(1).toInt());

    // Compared as lists, so order and repetition count as well: a code told twice, or out of
    // order, fails. A new exit code has to be added in the help, in the manual page and here.
    const QList<int> expected{0, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(inHelp, expected);
    EXPECT_EQ(inPage, expected);

    const ToolRun shortVersion = runTool(QStringLiteral("tracory-export"), {"-v"});
    const ToolRun longVersion = runTool(QStringLiteral("tracory-export"), {"--version"});
    EXPECT_EQ(shortVersion.exitCode, 0);
    EXPECT_TRUE(shortVersion.out.startsWith("tracory-export "));
    EXPECT_EQ(shortVersion.out, longVersion.out);
}

// A picture is drawn by a GUI application on the offscreen platform, which
// has things of its own to say (no runtime folder without XDG_RUNTIME_DIR):
// none of it reaches standard error.
TEST(CommandLine, APictureExportSaysNothingOfItsOwn)
{
    CurrentFolder folder;
    // A single record, so there is one picture and it keeps the name given, without the number
    // that the pictures of a series get.
    folder.write(QStringLiteral("D070707143007B.TRX"), recordingOf({digitalCapture(0)}));
    ToolSetting setting;
    setting.folder = folder.path();
    setting.unset = {QStringLiteral("XDG_RUNTIME_DIR")};
    const ToolRun run = runTool(QStringLiteral("tracory-export"), {"D070707143007B.TRX", "-o", "one.png"}, setting);
    EXPECT_EQ(run.exitCode, 0);
    // Only the lines on rate and volts are set aside. Any other line, from the tool or from Qt,
    // fails the test.
    EXPECT_EQ(run.errBeyondUnits(), "");
    EXPECT_EQ(run.out, "");
    // The first four bytes of the PNG signature, enough to show that a picture was really written.
    EXPECT_TRUE(folder.read(QStringLiteral("one.png")).startsWith("\x89PNG"));
}

// A file whose name is no UTF-8 is exported like any other, to an output
// whose name is no UTF-8 either, and a missing one is told as missing, its
// name as it was given.
TEST(CommandLine, NamesThatAreNoUtf8AreTheFilesTheyName)
{
    if (exportToolIsWindows())
        GTEST_SKIP() << "Windows names are UTF-16: there are no names of bytes to keep";
    CurrentFolder folder;
    const QByteArray recording = recordingOf({digitalCapture(0)});
    // The same recording under a plain name. Its export is the reference the other output is
    // compared with.
    folder.write(QStringLiteral("D070707143007B.TRX"), recording);
    // Made through the system's own bytes: Qt cannot name such a file.
    const QByteArray input = QFile::encodeName(folder.path()) + "/D\xff\xfe.TRX";
    FILE *file = std::fopen(input.constData(), "wb");
    ASSERT_TRUE(file);
    ASSERT_EQ(std::fwrite(recording.constData(), 1, std::size_t(recording.size()), file), std::size_t(recording.size()));
    // Closing flushes the buffered bytes; before that the tool could find a shorter recording.
    std::fclose(file);

    const ToolRun plain = runTool(QStringLiteral("tracory-export"), {"D070707143007B.TRX", "-o", "plain.csv"}, folder.path());
    ASSERT_EQ(plain.exitCode, 0);
    // Run through a shell because runTool's arguments are QStrings. printf makes the bytes from
    // octal escapes, \377 being 0xFF and \376 being 0xFE, and the quotes keep each name one
    // argument.
    const ToolRun run = runShell(QStringLiteral("\"$EXPORT\" \"$(printf 'D\\377\\376.TRX')\" -o \"$(printf '\\377.csv')\""),
                                 folder.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.errBeyondUnits(), "");
    FILE *output = std::fopen((QFile::encodeName(folder.path()) + "/\xff.csv").constData(), "rb");
    ASSERT_TRUE(output) << "no output under the name given";
    // One byte more than the expected length, so that an output that is too long shows: if 100
    // bytes are expected, up to 101 are read, and 101 bytes do not compare equal.
    QByteArray written(int(folder.read(QStringLiteral("plain.csv")).size()) + 1, '\0');
    // Shrunk to what was really read, so a short output differs in length too.
    written.resize(qsizetype(std::fread(written.data(), 1, std::size_t(written.size()), output)));
    std::fclose(output);
    EXPECT_TRUE(written == folder.read(QStringLiteral("plain.csv")));

    const ToolRun missing = runShell(QStringLiteral("\"$EXPORT\" \"$(printf 'D\\375.TRX')\" -o out.csv"), folder.path());
    EXPECT_EQ(missing.exitCode, 3);
    // The whole of standard error is compared: the byte 0xFD must come back as it was given,
    // neither replaced nor escaped.
    EXPECT_EQ(missing.err, "tracory-export: cannot read D\xfd.TRX: File not found\n");
}

// Names in any script reach the files they name, and the output is named
// after such an input. On Windows the arguments must be read as UTF-16: the
// ANSI copy of the command line turns "Ω" into a look-alike.
TEST(CommandLine, NamesInAnyScriptAreTheFilesTheyName)
{
    CurrentFolder folder;
    const QByteArray recording = recordingOf({digitalCapture(0)});
    // The name still begins with D and ends in .TRX, so the tool can tell its kind; only the part
    // between is outside ASCII.
    const QString input = QStringLiteral("D070707143007B-Ω测量.TRX");
    folder.write(input, recording);
    folder.write(QStringLiteral("D070707143007B.TRX"), recording);
    // The same bytes exported under ASCII names, as the reference for both runs below.
    const ToolRun plain = runTool(QStringLiteral("tracory-export"), {"D070707143007B.TRX", "-o", "plain.csv"}, folder.path());
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();

    // Input and output names both leave ASCII here, so each has to survive the way through the
    // command line.
    const ToolRun named = runTool(QStringLiteral("tracory-export"), {input, "-o", QStringLiteral("Ωout.csv")}, folder.path());
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("Ωout.csv")), folder.read(QStringLiteral("plain.csv")));
    // With no -o the tool makes the output's name itself, and the characters of the input's name
    // must be carried over into it.
    const ToolRun byFormat = runTool(QStringLiteral("tracory-export"), {input, "--format", "csv"}, folder.path());
    EXPECT_EQ(byFormat.exitCode, 0) << byFormat.err.toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("D070707143007B-Ω测量.csv")), folder.read(QStringLiteral("plain.csv")));
}
