/*
 * Runs tracory-export as a separate process and judges it from outside, by its exit code, its two
 * output streams and the files in its folder. The first test walks a table of refusals, the second
 * follows a run that succeeds with a warning, and the third runs the tool under script to give it
 * a terminal. The inputs are written into a CurrentFolder first, and that folder is then handed to
 * runTool as the working directory, since the command lines name their files without a path.
 */
#include "exporttools.h"
#include "recordings.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

using namespace tracory;

namespace {

// Hidden entries and folders count too, so a temporary file left under a dotted name would show.
// Only names are compared: a file whose contents changed goes unnoticed here, which is why
// taken.csv is also read back.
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
    // The rows go by exit code: 2 for the command line itself, 3 for an input that cannot be read,
    // 4 for one of unknown kind, 5 for a format that cannot be told or does not fit, 6 for a
    // record out of range, 7 for an output that exists and 8 for a failed write.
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
    };
    // Each case gets a folder of its own, so nothing one run leaves behind can change the listing
    // of the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentFolder folder;
        // Two records make 3 the first number out of range, which the "no such record" row asks
        // for.
        folder.write(QStringLiteral("S070707143005B.TRX"), recordingOf({analogueCapture(0), analogueCapture(1)}));
        folder.write(QStringLiteral("D070707143007B.TRX"), recordingOf({digitalCapture(0)}));
        // The same bytes as the Digital recording above, so only the name can be the reason for
        // refusing it.
        folder.write(QStringLiteral("capture.trx"), recordingOf({digitalCapture(0)}));
        folder.write(QStringLiteral("taken.csv"), "kept");
        // Taken after the last input is written and before the tool starts, so any difference
        // later is the tool's doing.
        const QStringList before = contentsOf(folder);
        ToolRun run;
        {
            // The limit lasts only as long as this block. It must be in place before the tool
            // starts and gone before the next case writes its inputs; run is declared outside so
            // that the result outlives it.
            std::optional<FileSizeLimit> fullDisk;
            if (c.sizeLimit > 0)
                fullDisk.emplace(std::uint64_t(c.sizeLimit));
            run = runTool(QStringLiteral("tracory-export"), c.arguments, folder.path());
        }
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // A picture needs a GUI application, which may say things of its own first.
        const QList<QByteArray> lines = run.err.split('\n');
        // The match is on a whole line: a message with anything before or after it on its line
        // fails.
        EXPECT_TRUE(lines.contains(QByteArray(c.message))) << run.err.toStdString();
        // For the two rows with a size limit this means that the output begun before the write
        // failed has been removed again.
        EXPECT_EQ(contentsOf(folder), before);
        EXPECT_EQ(folder.read(QStringLiteral("taken.csv")), "kept");
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.err.contains("Try 'tracory-export --help'."));
        }
        if (c.exitCode == 7) {
            EXPECT_TRUE(run.err.contains("tracory-export: --force replaces an output that exists"));
        }
    }
}

TEST(CommandLine, WarnsOfATornRecordAndNamesTheOutputAfterTheInput)
{
    CurrentFolder folder;
    // One whole record is 4096 samples and CR LF, 4098 bytes; "cut" adds 3 and makes the file 4101
    // bytes long. These are the two numbers in the warning.
    folder.write(QStringLiteral("S070707143005B.TRX"), recordingOf({analogueCapture(0)}) + "cut");
    const ToolRun run =
        runTool(QStringLiteral("tracory-export"), {"S070707143005B.TRX", "--format", "wav"}, folder.path());
    EXPECT_EQ(run.exitCode, 0);
    // Compared in full, so a second message or a progress line on standard error would fail the
    // test.
    EXPECT_EQ(run.err, "tracory-export: warning: S070707143005B.TRX ends in a torn record: the whole records end at "
                       "byte 4098, and the 3 byte(s) after them are left out\n");
    // With no -o the name comes from the input, .TRX replaced by .wav. The size is a 44 byte WAV
    // header and the 4096 samples, without the CR LF or the torn bytes.
    EXPECT_EQ(folder.read(QStringLiteral("S070707143005B.wav")).size(), 44 + 4096);
    // Standard error is no terminal here: no progress either.
    EXPECT_TRUE(run.out.isEmpty());

    // The output of the first run is still there, so without --force this one would end with exit
    // code 7.
    const ToolRun again =
        runTool(QStringLiteral("tracory-export"), {"S070707143005B.TRX", "--format", "wav", "--force", "--rate", "8000"},
                folder.path());
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    const QByteArray wav = folder.read(QStringLiteral("S070707143005B.wav"));
    // A WAV header holds the sample rate in bytes 24 to 27, lowest byte first: 0x40 and 0x1f make
    // 0x1f40, which is 8000.
    EXPECT_EQ(wav.mid(24, 4), QByteArray("\x40\x1f\x00\x00", 4)); // 8000 Hz

    const ToolRun help = runTool(QStringLiteral("tracory-export"), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--record <N>"));
    const ToolRun version = runTool(QStringLiteral("tracory-export"), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("tracory-export "));
}

// On a terminal the tool says how far it has come, on one line rewritten in place.
TEST(CommandLine, ShowsProgressOnATerminal)
{
    if (!haveTool(QStringLiteral("script")))
        GTEST_SKIP() << "script (util-linux) is not installed";
    CurrentFolder folder;
    folder.write(QStringLiteral("D070707143007B.TRX"), recordingOf({digitalCapture(0), digitalCapture(1)}));
    // script takes the command as a single string, so the tool's path is put in here and runTool
    // only looks up script itself.
    const QString command = QStringLiteral(TRACORY_EXPORT_PATH " D070707143007B.TRX -o out.csv");
    // With -e script ends with the exit code of the command, which the next check relies on;
    // /dev/null takes the typescript it would otherwise leave in the folder.
    const ToolRun run = runTool(QStringLiteral("script"), {"-qec", command, "/dev/null"}, folder.path());
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    // The leading \r is the tool going back to the start of its line. The terminal turns the final
    // \n into \r\n, and what the tool writes to it arrives as script's standard output.
    EXPECT_TRUE(run.out.contains("\rtracory-export: 100% (2 of 2)\r\n")) << run.out.toStdString();
    EXPECT_TRUE(folder.exists(QStringLiteral("out.csv")));
}
