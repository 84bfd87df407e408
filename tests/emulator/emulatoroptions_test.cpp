// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulatoroptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Args = std::vector<std::string>;

} // namespace

// Checks parseOptions and usageText from the outside: argument lists go in, and the resulting
// option values, error text or help text are compared. An empty error string means success, so
// accepted lists must leave it empty and refused ones must fill it. The tables hold one argument
// list per case, without a program name, and SCOPED_TRACE names the list that failed.
TEST(EmulatorOptions, DefaultsAreComTwoHereAtNineThousandSixHundredPaced)
{
    const ParsedOptions parsed = parseOptions({});
    EXPECT_TRUE(parsed.error.empty());
    EXPECT_EQ(parsed.options.linkName, "COM2");
    EXPECT_EQ(parsed.options.dir, ".");
    EXPECT_EQ(parsed.options.baud, 9600);
    EXPECT_TRUE(parsed.options.pacing);
    EXPECT_EQ(parsed.options.faults, FaultSettings {});
}

TEST(EmulatorOptions, ReadsEveryOption)
{
    struct Case
    {
        Args args;
        std::function<void(EmulatorOptions &)> expect;
    };
    // Values may follow as the next argument or after an equals sign, and both spellings must give
    // the same result: `--link COM1` and `--link=COM1`.
    const Case cases[] = {
        { { "--link", "COM1" }, [](EmulatorOptions &o) { o.linkName = "COM1"; } },
        { { "--link=COM1", "--dir=/tmp/x" },
          [](EmulatorOptions &o) { o.linkName = "COM1"; o.dir = "/tmp/x"; } },
        { { "--dir", "some folder" }, [](EmulatorOptions &o) { o.dir = "some folder"; } },
        { { "--speed", "115200" }, [](EmulatorOptions &o) { o.baud = 115200; } },
        { { "--no-pacing", "-v" }, [](EmulatorOptions &o) { o.pacing = false; o.verbose = true; } },
        { { "--parent", "4242" }, [](EmulatorOptions &o) { o.parentPid = 4242; } },
        { { "-h" }, [](EmulatorOptions &o) { o.help = true; } },
        { { "--silent" }, [](EmulatorOptions &o) { o.faults.silent = true; } },
        { { "--wrong-echo", "7" }, [](EmulatorOptions &o) { o.faults.wrongEchoStep = 7; } },
        { { "--no-ready" }, [](EmulatorOptions &o) { o.faults.noReady = true; } },
        { { "--short-block", "16" }, [](EmulatorOptions &o) { o.faults.shortBlock = 16; } },
        { { "--bad-ending=1" }, [](EmulatorOptions &o) { o.faults.badEndingBlock = 1; } },
        { { "--fault-every", "3", "--short-block", "2" },
          [](EmulatorOptions &o) { o.faults.faultEvery = 3; o.faults.shortBlock = 2; } },
        { { "--hang-up-after", "0" }, [](EmulatorOptions &o) { o.faults.hangUpAfterBlocks = 0; } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.front());
        const ParsedOptions parsed = parseOptions(c.args);
        EXPECT_EQ(parsed.error, "");
        // Starts from the defaults and applies just the changes the case names, so an option that
        // also altered an unrelated field would fail the comparison.
        EmulatorOptions expected;
        c.expect(expected);
        EXPECT_EQ(parsed.options, expected);
    }
}

TEST(EmulatorOptions, RefusesWhatItCannotUse)
{
    // The limits meet those of the accepted table: `--wrong-echo` takes 7 but not 0 or 8,
    // `--short-block` takes 16 but not 17, and `--hang-up-after` takes 0 but not -1. Trailing text
    // after a number (`2x`) and a value given to a plain flag (`--silent=yes`) are refused too.
    const Args cases[] = {
        { "--bogus" },          { "COM2" },                 { "--link", "COM3" },
        { "--link" },           { "--dir", "" },            { "--speed", "1200" },
        { "--speed", "fast" },  { "--parent", "0" },        { "--wrong-echo", "0" },
        { "--wrong-echo", "8" }, { "--short-block", "17" }, { "--bad-ending", "2x" },
        { "--fault-every", "0" }, { "--hang-up-after", "-1" }, { "--silent=yes" },
    };
    for (const Args &args : cases) {
        // A list may hold a single entry, hence the size check before args[1].
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_NE(parseOptions(args).error, "");
    }
}

TEST(EmulatorOptions, HelpNamesEveryOption)
{
    const std::string help = usageText("unit-emulator");
    for (const char *option : { "--link", "--dir", "--speed", "--no-pacing", "--parent", "--verbose",
                                "--help", "--silent", "--wrong-echo", "--no-ready", "--short-block",
                                "--bad-ending", "--fault-every", "--hang-up-after" })
        EXPECT_NE(help.find(option), std::string::npos) << option;
}
