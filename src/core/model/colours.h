// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace tracory {

// Every colour the program paints, named for what it is used for.
//
// Values are 0x00BBGGRR (red in the low byte), the numbers the settings file
// stores. A value with the top bit set names one of the desktop's colours by
// its index; it is looked up in the palette when painted, so it follows the
// desktop's scheme (the toolkit's colour values, ui/colourvalue.h).

// --- The desktop's colours ---
inline constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(0x8000000Fu);
inline constexpr std::int32_t kMenuColour = static_cast<std::int32_t>(0x80000004u);

// --- Traces, their screen and the picture furniture ---
inline constexpr std::int32_t kDefaultTraceColour = 0x00000000;        // black: channel 1 and 2 until chosen
inline constexpr std::int32_t kDefaultScreenColour = 0x00FFFFFF;       // white (16777215)
inline constexpr std::int32_t kTraceAreaDesignBackground = 0x00FFFFFF; // white, until start-up paints the screen
inline constexpr std::int32_t kVoltageColumnBackground = kButtonFace;
inline constexpr std::int32_t kGridLineColour = 0x00FFFF80;            // light cyan: grid and timing lines
inline constexpr std::int32_t kMarkerLineDesignColour = 0x00FF0000;    // blue, until start-up gives it the screen's
inline constexpr std::int32_t kTriggerLevelLineColour = 0x000000FF;    // red
inline constexpr std::int32_t kSpectrumTickColour = 0x00000000;        // black
inline constexpr std::int32_t kDigitalTraceColour = 0x000000FF;        // red, whatever the channel colours

// --- Main window buttons ---
inline constexpr std::int32_t kStartButtonColour = 0x0000FF00;         // green: stopped, Start
inline constexpr std::int32_t kStopButtonColour = 0x000000FF;          // red: capturing, Stop
inline constexpr std::int32_t kSaveFlagOffColour = 0x00FFFF00;         // cyan: Save Mode and its label
inline constexpr std::int32_t kSaveFlagOnColour = 0x000000FF;          // red
inline constexpr std::int32_t kSyncOnColour = 0x0000FF00;              // green: Sync down
inline constexpr std::int32_t kSyncOffColour = kButtonFace;
inline constexpr std::int32_t kSyncDirChosenColour = 0x0000FF00;       // green: the trigger direction in force
inline constexpr std::int32_t kSyncDirOtherColour = kButtonFace;       // the other one, once a direction is clicked
inline constexpr std::int32_t kSyncDirOtherDesignColour = 0x00C0C0C0;  // light grey, as designed
inline constexpr std::int32_t kFetchProgressColour = 0x0080FF80;       // light green: the blocks in, behind RecordingText

// --- The error message window ---
inline constexpr std::int32_t kErrorOkButtonColour = 0x0000FF00;       // green
inline constexpr std::int32_t kErrorFrameColour = 0x000000FF;          // red

// --- The browser ---
inline constexpr std::int32_t kBrowserOpeningBackground = 0x00FFFFC0;  // light cyan, until the first refresh
inline constexpr std::int32_t kBrowserBackground = kMenuColour;        // from the first refresh on
inline constexpr std::int32_t kBrowserEntryBackground = kMenuColour;   // the history box and the filter box
inline constexpr std::int32_t kBrowserListBackground = kButtonFace;    // drive, folder and file lists; selected file
inline constexpr std::int32_t kBrowserButtonColour = 0x00FFFF00;       // cyan: Refresh and NOTES
inline constexpr std::int32_t kBrowserExitButtonColour = 0x0000FF00;   // green
inline constexpr std::int32_t kExtensionFrameColour = 0x00000000;      // black
inline constexpr std::int32_t kHintFrameColour = 0x00C00000;           // dark blue

// --- The tool box ---
inline constexpr std::int32_t kColourTargetColour = kButtonFace;       // a colour target's label
inline constexpr std::int32_t kChosenColourTargetColour = 0x00FFFF00;  // cyan: the target the palette paints
inline constexpr std::int32_t kCalibrationSentColour = 0x0000FF00;     // green: the OK shown after a send

// The tool box's palette, row by row (eight squares a row). Square 16 is the
// desktop's button face: a trace given it follows the desktop's scheme.
inline constexpr std::array<std::int32_t, 48> kPaletteColours{
    0x00FFFFFF, 0x00C0C0FF, 0x00C0E0FF, 0x00C0FFFF, 0x00C0FFC0, 0x00FFFFC0, 0x00FFC0C0, 0x00FFC0FF,
    0x00E0E0E0, 0x008080FF, 0x0080C0FF, 0x0080FFFF, 0x0080FF80, 0x00FFFF80, 0x00FF8080, 0x00FF80FF,
    kButtonFace, 0x000000FF, 0x000080FF, 0x0000FFFF, 0x0000FF00, 0x00FFFF00, 0x00FF0000, 0x00FF00FF,
    0x00808080, 0x000000C0, 0x000040C0, 0x0000C0C0, 0x0000C000, 0x00C0C000, 0x00C00000, 0x00C000C0,
    0x00404040, 0x00000080, 0x00004080, 0x00008080, 0x00008000, 0x00808000, 0x00800000, 0x00800080,
    0x00000000, 0x00000040, 0x00404080, 0x00004040, 0x00004000, 0x00404000, 0x00400000, 0x00400040,
};

} // namespace tracory
