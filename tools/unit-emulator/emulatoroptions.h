// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "unitprotocol.h"

#include <string>
#include <vector>

struct EmulatorOptions
{
    std::string linkName = "COM2";
    std::string dir = ".";
    int baud = 9600;
    bool pacing = true;
    int parentPid = 0; // 0 = not watching a parent
    bool verbose = false;
    bool help = false;
    FaultSettings faults;

    bool operator==(const EmulatorOptions &) const = default;
};

struct ParsedOptions
{
    EmulatorOptions options;
    std::string error; // empty when the command line was understood
};

// Parses the arguments after the program name. Both "--opt VALUE" and "--opt=VALUE" are taken.
ParsedOptions parseOptions(const std::vector<std::string> &args);

std::string usageText(const std::string &program);
