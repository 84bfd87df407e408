// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulatoroptions.h"

#include "speedcodes.h"

#include <charconv>
#include <optional>

namespace {

// The whole text must be a number: from_chars stops at the first character it cannot use, so "12x"
// leaves ptr short of end and is refused. It also takes no leading space or plus sign, and reports
// a value too large for int through ec.
std::optional<int> parseInt(const std::string &text, int low, int high)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || value < low || value > high)
        return std::nullopt;
    return value;
}

// One row ties an option to its range and to the field it fills. Exactly one of plain and fault is
// set in each row; apply() tests plain and otherwise goes through fault, so a row with neither
// would dereference a null member pointer.
struct NumberOption
{
    const char *name;
    int low;
    int high;
    int EmulatorOptions::*plain;
    int FaultSettings::*fault;
};

// As an upper bound this means "no limit" and turns the range in the error text into "from 1 up".
constexpr int kMaxInt = 2147483647;

// A row here is enough for an option to take a value, be range-checked and be stored. The help
// text is written separately and has to be kept in step.
constexpr NumberOption kNumberOptions[] = {
    { "--speed", 1, kMaxInt, &EmulatorOptions::baud, nullptr },
    { "--parent", 1, kMaxInt, &EmulatorOptions::parentPid, nullptr },
    { "--wrong-echo", kStepStart, kStepMode, nullptr, &FaultSettings::wrongEchoStep },
    { "--short-block", 1, kBlocksPerCapture, nullptr, &FaultSettings::shortBlock },
    { "--bad-ending", 1, kBlocksPerCapture, nullptr, &FaultSettings::badEndingBlock },
    { "--fault-every", 1, kMaxInt, nullptr, &FaultSettings::faultEvery },
    { "--hang-up-after", 0, kMaxInt, nullptr, &FaultSettings::hangUpAfterBlocks },
};

// Null means the name is not a numeric option. The pointer leads into the constant table, so it
// stays valid.
const NumberOption *numberOption(const std::string &name)
{
    for (const NumberOption &option : kNumberOptions) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

// Has to agree with apply(): an option that reads its value there but is not named here would get
// an empty string.
bool takesValue(const std::string &name)
{
    return name == "--link" || name == "--dir" || numberOption(name);
}

// Applies one option; returns an error text, empty on success.
std::string apply(EmulatorOptions &options, const std::string &name, const std::string &value)
{
    // The name becomes the last part of the link's path in main(), so only these two exact
    // spellings pass.
    if (name == "--link") {
        if (value != "COM1" && value != "COM2")
            return "--link takes COM1 or COM2, not '" + value + "'";
        options.linkName = value;
        return {};
    }
    if (name == "--dir") {
        // "--dir=" gets here with an empty value; main() would then put the link in the root
        // folder, as "/COM2".
        if (value.empty())
            return "--dir needs a folder";
        options.dir = value;
        return {};
    }
    if (const NumberOption *option = numberOption(name)) {
        const auto number = parseInt(value, option->low, option->high);
        if (!number) {
            return name + " takes a whole number from " + std::to_string(option->low)
                    + (option->high == kMaxInt ? " up" : " to " + std::to_string(option->high))
                    + ", not '" + value + "'";
        }
        // The table's range is only a first sieve for the speed: 9601 lies within it and is left
        // for isUnitSpeed() to judge.
        if (name == "--speed" && !isUnitSpeed(*number))
            return "--speed takes 9600, 19200, 38400, 57600 or 115200, not '" + value + "'";
        if (option->plain)
            options.*(option->plain) = *number;
        else
            options.faults.*(option->fault) = *number;
        return {};
    }
    // From here on the names are plain flags. The value is not looked at, because parseOptions()
    // has already refused one given to them.
    if (name == "--no-pacing")
        options.pacing = false;
    else if (name == "--silent")
        options.faults.silent = true;
    else if (name == "--no-ready")
        options.faults.noReady = true;
    else if (name == "--verbose" || name == "-v")
        options.verbose = true;
    else if (name == "--help" || name == "-h")
        options.help = true;
    else
        return "unknown option '" + name + "'";
    return {};
}

} // namespace

// Works from left to right and stops at the first error, leaving the options before it applied. A
// repeated option overwrites the earlier one. An error after "--help" is still reported, since
// main() looks at the error first.
ParsedOptions parseOptions(const std::vector<std::string> &args)
{
    ParsedOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Splits at the first '=' only, so "--dir=a=b" names the folder "a=b". A short option is
        // not split: "-v=1" stays whole and ends as an unknown option.
        if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        // "--dir=" holds an empty value rather than none, so it does not swallow the next
        // argument.
        if (takesValue(name) && !value) {
            if (i + 1 >= args.size()) {
                parsed.error = name + " needs a value";
                return parsed;
            }
            // The next argument is taken whatever it looks like: "--dir --verbose" names a folder
            // "--verbose". The increment keeps the loop from reading it again as an option.
            value = args[++i];
        } else if (!takesValue(name) && value) {
            parsed.error = name + " takes no value";
            return parsed;
        }
        parsed.error = apply(parsed.options, name, value.value_or(std::string()));
        if (!parsed.error.empty())
            return parsed;
    }
    return parsed;
}

// The ranges, defaults and signal figures in this text are typed in by hand, so a change to the
// option table, the defaults or the signal constants has to be repeated here.
std::string usageText(const std::string &program)
{
    return "Usage: " + program + R"( [options]

Plays the measuring unit on a pseudo-terminal so that the front end can run without
hardware. The terminal is linked as COM2 (or COM1) in a folder; the front end finds it
there when started in that folder. The terminal's path is printed on standard output,
one line, once the link is in place. The link is removed when the emulator ends
(SIGINT, SIGTERM, SIGHUP, its watched parent gone, or a hang-up fault).

The unit answers the configuration exchange ("S", register, four pots, mode, each
echoed), "G" with "R", "B" with 258-byte blocks (256 samples, CR, LF) and "V" plus a
speed code by echoing the code and moving to the new speed. Bytes sent at any other
line speed than the unit's own get no answer.

Signals (200 kHz sampling): channel 1 a 1 kHz sine of 2 V on 1 V DC, in the spectrum
mode a sum of 5, 12.5 and 30 kHz sines; channel 2 a 400 Hz triangle of 2 V on 1.5 V DC.
AC coupling removes the DC, the attenuator divides by 10, the gain pot sets an
inverting gain of (255 - g) / g and the bias pot puts 0 V at count 2 * b + 2 (setting
63: mid-scale). Digital mode: bits 0-3 count samples, bit 4 a clock of 50 samples,
bit 5 one of 400, bit 6 a strobe every 200 samples, bit 7 a serial line (8N1, 10
samples per bit) repeating "TRACORY ".

Options:
  --link COM1|COM2     name of the link (default COM2)
  --dir PATH           folder for the link (default: the current folder)
  --speed BAUD         speed the unit listens at when it starts: 9600 (default),
                       19200, 38400, 57600 or 115200
  --no-pacing          send replies at once instead of at the line speed
  --parent PID         end when process PID is gone
  -v, --verbose        log requests and events on standard error
  -h, --help           show this text

Faults:
  --silent             never answer anything
  --wrong-echo K       echo a wrong byte at step K of the configuration exchange:
                       1 "S", 2 register, 3-6 the pots, 7 mode
  --no-ready           answer nothing to "G"
  --short-block N      send block N (1-16) with 128 samples instead of 256
  --bad-ending N       end block N (1-16) with LF CR instead of CR LF
  --fault-every N      the three faults above strike only every N-th capture
                       (default 1: every capture)
  --hang-up-after N    after N blocks in all, close the terminal and exit
                       (0: at the first "B")
)";
}
