// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/mainlayout.h"

#include "core/files/settingsfile.h"
#include "core/model/colours.h"

namespace tracory {

namespace {

using Design = DesignRows;

// Describes the main window as data: one list of rows for the controls as they are first built,
// and one list per display path saying which controls show and where. mainWindowDesign collects
// the channel panel, the trace area and the strips, while displayPathPlacements supplies what a
// path switch applies on top. A control that a path's list leaves out keeps the state the previous
// path gave it. The row names are also the lookup names behind MainControls, so both must change
// together.
void addTraceArea(Design &d)
{
    // Each reference that add returns is finished with before the next add, so the code doesn't
    // rely on rows staying in place as the list grows.
    auto &picture1 = d.add(QStringLiteral("Picture1"), ControlKind::Picture, {2400, 360, 9255, 6375});
    picture1.backColour = kTraceAreaDesignBackground;

    // The column ends at 1560 + 400 = 1960. The trigger scroll bar stands from 2085 to 2340, and
    // the trace begins at 2400, so widening any of them needs the others moved.
    auto &picture2 = d.add(QStringLiteral("Picture2"), ControlKind::Picture, {1560, 360, 400, 6400});
    picture2.border = false;
    picture2.backColour = kVoltageColumnBackground;
    // Entry i is the label for 5 - i volts: 0 is "+5V", 5 is "0V" and 10 is "-5V".
    static const char *const kVolts[11] = {"+5V", "+4V", "+3V", "+2V", "+1V", "  0V",
                                           " -1V", " -2V", " -3V", " -4V", " -5V"};
    for (int i = 0; i <= 10; ++i) {
        // 495 wide in a 400-wide column: centred on the column, start-up sets the tops.
        auto &volt = d.add(indexed("Voltage", i), ControlKind::Label, {-47.5, 0, 495, 255},
                           QString::fromLatin1(kVolts[i]));
        // Positions count from the parent's corner: (400 - 495) / 2 = -47.5 lets the label stick
        // out equally on both sides.
        volt.parent = QStringLiteral("Picture2");
        volt.centred = true;
    }

    auto &picture3 = d.add(QStringLiteral("Picture3"), ControlKind::Picture, {1560, 1680, 10100, 4935});
    picture3.backColour = kTraceAreaDesignBackground;
    picture3.hidden = true;
    for (const char *name : {"Text2", "Text3"}) {
        const double top = QLatin1String(name) == QLatin1String("Text2") ? 120 : 480;
        auto &text = d.add(QString::fromLatin1(name), ControlKind::TextBox, {120, top, 1215, 285});
        text.parent = QStringLiteral("Picture3");
        text.hidden = true;
    }

    for (int b = 0; b <= 7; ++b) {
        // Strip 0 is the lowest, at 6120, and strip 7 the highest, at 240. A step of 840 under a
        // height of 855 makes neighbours overlap by 15. digitalPlacements repeats this formula, so
        // a change here belongs there too.
        auto &strip = d.add(indexed("Picture4", b), ControlKind::Picture,
                            {kDigitalStripLeft, 6120.0 - 840 * b, kDigitalStripWidth, 855});
        strip.backColour = kTraceAreaDesignBackground;
        strip.hidden = true;
    }
    d.add(QStringLiteral("Picture5"), ControlKind::Picture, {1560, 6600, 10065, 255}).hidden = true;

    auto &text1 =
        d.add(QStringLiteral("Text1"), ControlKind::ScaleCaption, {1560, 6960, 10095, 285}, text1DesignText());
    text1.hidden = true;
    auto &text4 = d.add(QStringLiteral("Text4"), ControlKind::TextBox, {1560, 6600, 10095, 285}, text4DesignText());
    text4.hidden = true;

    // Index 0 beside the lowest strip, then "Bit 7" beside the highest down to "Bit 1".
    for (int i = 0; i <= 7; ++i) {
        // Each label sits 240 below the top of its strip. Index 1 gives 480 and bit 7, beside
        // strip 7 at 240; index 7 gives 5520 and bit 1, beside strip 1 at 5280. Index 0 stands
        // outside the run, at 6360 beside strip 0. The label index is therefore not the strip
        // number, except for 0.
        const double top = i == 0 ? 6360 : 480 + 840.0 * (i - 1);
        const int bit = i == 0 ? 0 : 8 - i;
        auto &label = d.add(indexed("BitLabel", i), ControlKind::Label, {11640, top, 255, 375},
                            QStringLiteral("Bit %1").arg(bit));
        label.centred = true;
        label.wordWrap = true;
    }

    d.add(QStringLiteral("StartSlider1"), ControlKind::Slider, {2400, 7200, 9255, 330}).hidden = true;
    d.add(QStringLiteral("Label16"), ControlKind::Label, {1560, 7590, 780, 255}, QStringLiteral("Start Pos"));
    d.add(QStringLiteral("Label17"), ControlKind::Label, {10980, 7590, 780, 255}, QStringLiteral("Start Pos"));
    d.add(QStringLiteral("Label18"), ControlKind::Label, {1560, 7245, 4000, 255},
          QStringLiteral("Controls not active in this mode"))
        .hidden = true;
}

void addChannelPanel(Design &d)
{
    const QString panel = QStringLiteral("Frame3");
    // The panel takes the left 1500 and the trace controls start at 1560. As with the other
    // containers, its row comes before the rows that name it as parent.
    d.add(panel, ControlKind::Frame, {0, 0, 1500, 8250});
    const double column[2] = {600, 960};
    // Sets the parent and hands the same row back, so that a caller can go on to set another field
    // in the same statement. Coordinates passed along with it are relative to that parent.
    auto in = [&](ControlSpec &row, const QString &parent) -> ControlSpec & {
        row.parent = parent;
        return row;
    };

    in(d.add(QStringLiteral("Label2_0"), ControlKind::Label, {60, 120, 480, 240}, QStringLiteral("Chan")), panel);
    for (int c = 0; c < 2; ++c) {
        // Channels count from 0 in names and from 1 on screen, so Chan_0 stands under the heading
        // "1".
        auto &head = in(d.add(indexed("Label4", c), ControlKind::Label, {column[c], 120, 255, 240},
                              QString::number(c + 1)), panel);
        head.centred = true;
        in(d.add(indexed("ColourLabel", c), ControlKind::Label, {column[c], 390, 255, 195}), panel).backColour = kDefaultTraceColour;
        in(d.add(indexed("Chan", c), ControlKind::CheckBox, {column[c], 645, 255, 255}), panel).checked = true;
    }

    in(d.add(QStringLiteral("Label14"), ControlKind::Label, {60, 945, 480, 240}, QStringLiteral("DC")), panel);
    in(d.add(QStringLiteral("Label15"), ControlKind::Label, {60, 1230, 520, 240}, QStringLiteral("IN/10")), panel);
    for (int c = 0; c < 2; ++c) {
        in(d.add(indexed("AC", c), ControlKind::CheckBox, {column[c], 930, 255, 255}), panel).toolTip =
            QStringLiteral("AC unticked DC ticked");
        in(d.add(indexed("ATN", c), ControlKind::CheckBox, {column[c], 1215, 255, 255}), panel).toolTip =
            QStringLiteral("!/1 unticked 1/10 ticked");
    }

    in(d.add(QStringLiteral("Label5"), ControlKind::Label, {60, 1530, 1300, 240}, QStringLiteral(" Amp Gain")), panel);
    static const char *const kGainSteps[7] = {"x10", "x5", "x2", "x1", "/2", "/5", "/10"};
    // The captions stand outside the option frames, so their spacing must match that of the
    // options. For step 3 the caption is at 1800 + 810 = 2610, and the option at 1785 + 810 =
    // 2595.
    for (int k = 0; k < 7; ++k)
        in(d.add(indexed("GainLabel", k), ControlKind::Label, {60, 1800.0 + 270 * k, 480, 240},
                 QString::fromLatin1(kGainSteps[k])), panel);
    for (int c = 0; c < 2; ++c) {
        const QString frame = indexed("GainPanel", c);
        // The series name serves both as the start of each option's name and as its group, which
        // keeps the two channels' choices apart.
        const QString options = c == 0 ? QStringLiteral("Gain1") : QStringLiteral("Gain2");
        // The frame height of 1890 is seven options at 270 each; another gain step needs a taller
        // frame.
        in(d.add(frame, ControlKind::Frame, {column[c], 1785, 255, 1890}), panel);
        for (int k = 0; k < 7; ++k) {
            auto &option = in(d.add(options + QLatin1Char('_') + QString::number(k), ControlKind::Option,
                                    {0, 270.0 * k, 255, 255}), frame);
            option.group = options;
            // Step 3 is "x1", so both channels start without gain or division.
            option.checked = k == 3;
        }
    }

    in(d.add(QStringLiteral("Label6"), ControlKind::Label, {60, 3720, 1300, 240}, QStringLiteral(" Amp Bias")), panel);
    in(d.add(QStringLiteral("BiasLabel_0"), ControlKind::Label, {60, 3990, 520, 240}, QStringLiteral("+5V")), panel);
    in(d.add(QStringLiteral("BiasLabel_1"), ControlKind::Label, {60, 4260, 520, 240}, QStringLiteral("+/-5V")), panel);
    for (int c = 0; c < 2; ++c) {
        const QString frame = indexed("BiasPanel", c);
        // The mixed capitals follow the members bias1 and Bias2, whose spelling gives the lookup
        // names.
        const QString options = c == 0 ? QStringLiteral("bias1") : QStringLiteral("Bias2");
        in(d.add(frame, ControlKind::Frame, {column[c], 3975, 255, 540}), panel);
        for (int i = 0; i < 2; ++i) {
            auto &option = in(d.add(options + QLatin1Char('_') + QString::number(i), ControlKind::Option,
                                    {0, 270.0 * i, 255, 255}), frame);
            option.group = options;
            // Both channels start on the second range, "+/-5V".
            option.checked = i == 1;
        }
    }

    in(d.add(QStringLiteral("Sync"), ControlKind::CheckButton, {60, 4620, 480, 300}, QStringLiteral("Sync")), panel);
    auto &plus = in(d.add(QStringLiteral("SyncDir_0"), ControlKind::OptionButton, {600, 4620, 300, 300},
                          QStringLiteral("+")), panel);
    plus.group = QStringLiteral("SyncDir");
    plus.checked = true;
    // The colours show the choice here because SyncDir_Click paints them only once a direction is
    // selected.
    plus.backColour = kSyncDirChosenColour;
    auto &minus = in(d.add(QStringLiteral("SyncDir_1"), ControlKind::OptionButton, {960, 4620, 300, 300},
                           QStringLiteral("-")), panel);
    minus.group = QStringLiteral("SyncDir");
    // This button starts in a design colour of its own; SyncDir_Click later uses
    // kSyncDirOtherColour for whichever button is not chosen.
    minus.backColour = kSyncDirOtherDesignColour;
    for (int c = 0; c < 2; ++c) {
        auto &option = in(d.add(indexed("SyncChannel", c), ControlKind::Option, {column[c], 4995, 255, 255}), panel);
        option.group = QStringLiteral("SyncChannel");
        option.checked = c == 0;
    }

    in(d.add(QStringLiteral("Label7"), ControlKind::Label, {60, 5325, 1300, 240}, QStringLiteral("PC Offset")), panel);
    // The bars start at 128, the same value that ResetOffset_Click puts back, so the two should be
    // kept equal.
    for (int c = 0; c < 2; ++c)
        in(d.add(indexed("Offset", c), ControlKind::VScroll, {column[c], 5580, 255, 1400}), panel).range =
            {0, 255, 10, 128};
    in(d.add(QStringLiteral("ResetOffset"), ControlKind::Button, {60, 6000, 480, 300}, QStringLiteral("Reset")), panel);

    // Names and captions run in parallel, and they differ for the last one: the Peak labels hold
    // the reading captioned "Pk-Pk".
    const char *const kReadingNames[3] = {"Max", "Min", "Peak"};
    const char *const kReadingCaptions[3] = {"Max", "Min", "Pk-Pk"};
    for (int r = 0; r < 3; ++r) {
        const double top = 7080.0 + 270 * r;
        // The three captions become Label10, Label11 and Label12, the names by which
        // addChannelOneReadings shows and hides them.
        in(d.add(QStringLiteral("Label%1").arg(10 + r), ControlKind::Label, {60, top, 500, 240},
                 QString::fromLatin1(kReadingCaptions[r])), panel);
        for (int c = 0; c < 2; ++c)
            in(d.add(indexed(kReadingNames[r], c), ControlKind::Label, {column[c], top, 340, 240},
                     QStringLiteral("0")), panel);
    }
    in(d.add(QStringLiteral("PeakOn"), ControlKind::CheckBox, {60, 7920, 1300, 255}, QStringLiteral("Peak On")), panel);
}

void addStrips(Design &d)
{
    // Above the trace.
    d.add(QStringLiteral("Label1"), ControlKind::Label, {1980, 60, 420, 255}, QStringLiteral("Sync")).centred = true;
    d.add(QStringLiteral("SyncTrig"), ControlKind::VScroll, {2085, 360, 255, 6855}).range = {0, 255, 10, 127};
    // bindLoadedFile takes this text from the label and shows it again whenever the model's
    // caption is empty.
    d.add(QStringLiteral("LoadedFile"), ControlKind::Label, {2520, 60, 4080, 255}, QStringLiteral("No file loaded yet"));
    d.add(QStringLiteral("RecordingText"), ControlKind::Label, {6720, 60, 1800, 255}, QStringLiteral("Waiting data"))
        .hidden = true;
    d.add(QStringLiteral("FileClass"), ControlKind::Label, {8640, 60, 3000, 255},
          QStringLiteral("Time-out, still trying to receive PIC data"))
        .hidden = true;

    // Below the trace: the width row, then the capture row, then the recording row.
    d.add(QStringLiteral("Calib"), ControlKind::Button, {2400, 7560, 600, 300}, QStringLiteral("Calib"));
    d.add(QStringLiteral("WidthScroll"), ControlKind::HScroll, {3060, 7583, 1800, 255}).range = {80, 120, 10, 100};
    // It has no text here; the width handlers write the number into it.
    d.add(QStringLiteral("Label8"), ControlKind::Label, {4920, 7583, 420, 255});
    d.add(QStringLiteral("WidthReset"), ControlKind::Button, {5400, 7560, 600, 300}, QStringLiteral("Reset")).toolTip =
        QStringLiteral("Reset width slider");
    d.add(QStringLiteral("GridOn"), ControlKind::CheckButton, {6120, 7560, 600, 300}, QStringLiteral("Grid")).checked =
        true;
    d.add(QStringLiteral("SpecialNote"), ControlKind::Button, {6840, 7560, 1140, 300}, QStringLiteral("Special Note"));
    d.add(QStringLiteral("RefreshIt"), ControlKind::Button, {8100, 7560, 900, 300}, QStringLiteral("Refresh")).hidden =
        true;

    d.add(QStringLiteral("StartIt"), ControlKind::Button, {1560, 7950, 900, 330}, QStringLiteral("Start")).backColour =
        kStartButtonColour;
    // The display path options stand in their own frame, which a capture hides.
    d.add(QStringLiteral("Frame2"), ControlKind::Frame, {2580, 7950, 3360, 330});
    const char *const kPaths[3] = {"Scope", "Spectrum", "Digital"};
    for (int i = 0; i < 3; ++i) {
        auto &option = d.add(indexed("PathFunction", i), ControlKind::Option, {1120.0 * i, 0, 1100, 330},
                             QString::fromLatin1(kPaths[i]));
        option.parent = QStringLiteral("Frame2");
        option.group = QStringLiteral("PathFunction");
        // Spectrum is the option checked in the design, although Picture1 has its Scope rectangle
        // in these rows. The Spectrum arrangement comes from displayPathPlacements.
        option.checked = i == 1;
    }
    d.add(QStringLiteral("Label3"), ControlKind::Label, {5970, 7920, 1000, 210}, QStringLiteral("Grid Timing"));
    d.add(QStringLiteral("Label13"), ControlKind::Label, {5970, 8130, 1000, 210}, QStringLiteral("(Per div)"));
    const char *const kTimings[6] = {"50us", "0.1ms", "0.2ms", "0.5ms", "1ms", "2ms"};
    for (int i = 0; i < 6; ++i) {
        auto &option = d.add(indexed("picrate", i), ControlKind::Option, {6990.0 + 810 * i, 7950, 800, 330},
                             QString::fromLatin1(kTimings[i]));
        option.group = QStringLiteral("picrate");
        // Index 4 is "1ms", also the timing that the Scope and Spectrum paths fall back to when
        // "2ms" was chosen.
        option.checked = i == 4;
    }

    d.add(QStringLiteral("SaveMode"), ControlKind::Button, {1560, 8310, 1000, 300}, QStringLiteral("Save Mode"))
        .backColour = kSaveFlagOffColour;
    d.add(QStringLiteral("Label9"), ControlKind::Label, {2640, 8333, 1600, 255}, QStringLiteral(" Save Flag Off"))
        .backColour = kSaveFlagOffColour;
    d.add(QStringLiteral("ToolBox"), ControlKind::Button, {4320, 8310, 1000, 300}, QStringLiteral("Tool Box"));
    d.add(QStringLiteral("DirRoute"), ControlKind::Button, {5400, 8310, 700, 300}, QStringLiteral("DIR"));
}

// Names for the bool argument, so that the lists below read as shown or hidden.
constexpr bool kShown = true;
constexpr bool kHidden = false;

using Placements = std::vector<ControlPlacement>;

// Without a rectangle the row carries visibility alone. A rectangle is given where paths put the
// same control in different places.
ControlPlacement placed(const char *name, bool shown, std::optional<QRectF> twips = std::nullopt)
{
    return {QString::fromLatin1(name), shown, twips};
}

// The controls name_0 .. name_(count - 1), all shown or all hidden.
void addSeries(Placements &rows, const char *name, int count, bool shown)
{
    for (int i = 0; i < count; ++i)
        rows.push_back({indexed(name, i), shown, std::nullopt});
}

// Channel 1's readings and their captions.
void addChannelOneReadings(Placements &rows, bool shown)
{
    // These are the readings with index 0. The second channel's readings are in no path's list, so
    // they follow their panel.
    for (const char *name : {"Max_0", "Min_0", "Peak_0", "Label10", "Label11", "Label12", "PeakOn"})
        rows.push_back(placed(name, shown));
}

// The logic strips with their bit labels and the strips' timing ticks.
void addDigitalStrips(Placements &rows, bool shown)
{
    // The counts must match the array sizes in MainControls: 8 strips, 8 labels and 14 ticks.
    addSeries(rows, "Picture4", 8, shown);
    addSeries(rows, "BitLabel", 8, shown);
    addSeries(rows, "TimingDig", 14, shown);
}

Placements scopePlacements()
{
    // Picture1 and StartSlider1 get their design rectangles again, because the Spectrum path moves
    // the first and the Digital path the second. Without them the trace would stay squeezed into
    // the strip above the spectrum.
    Placements rows = {
        placed("Picture5", kHidden),
        placed("Label16", kShown),
        placed("Label17", kHidden),
        placed("Label18", kHidden),
        placed("SpecialNote", kShown),
        placed("Offset_0", kShown),
        placed("GridOn", kShown),
        placed("Text1", kHidden),
        placed("Text4", kHidden),
        placed("Picture1", kShown, QRectF(2400, 360, 9255, 6375)),
        placed("StartSlider1", kShown, QRectF(2400, 7200, 9255, 330)), // under the trace
        placed("Picture3", kHidden),
        placed("ToolBox", kShown),
        placed("Label1", kShown),
        placed("SyncTrig", kShown),
        placed("Picture2", kShown),
        placed("Frame3", kShown),
        placed("picrate_5", kHidden),
    };
    addDigitalStrips(rows, kHidden);
    addChannelOneReadings(rows, kShown);
    return rows;
}

// Text4 keeps its state here.
Placements spectrumPlacements()
{
    // Picture1 shrinks to end at 360 + 1275 = 1635, just above Picture3 at 1680. Its left edge
    // moves out to 1560, over the place of the voltage column and the trigger bar, so both are
    // hidden.
    Placements rows = {
        placed("StartSlider1", kHidden),
        placed("Label16", kHidden),
        placed("Label17", kHidden),
        placed("Label18", kShown),
        placed("SpecialNote", kShown),
        placed("Offset_0", kShown),
        placed("GridOn", kHidden),
        placed("Text1", kShown),
        placed("Picture1", kShown, QRectF(1560, 360, 10100, 1275)), // the time strip above the spectrum
        placed("Picture3", kShown, QRectF(1560, 1680, 10100, 4935)),
        placed("ToolBox", kHidden),
        placed("Picture2", kHidden),
        placed("Label1", kHidden),
        placed("Frame3", kHidden),
        placed("SyncTrig", kHidden),
        placed("picrate_5", kHidden),
        placed("Picture5", kShown),
    };
    addDigitalStrips(rows, kHidden);
    // The readings stand inside Frame3, which this path hides, and a child of a hidden parent is
    // not seen. Marking them shown undoes what the Digital path set, so they are there when the
    // panel returns.
    addChannelOneReadings(rows, kShown);
    return rows;
}

// Label18 keeps its state here.
Placements digitalPlacements()
{
    Placements rows = {
        placed("Picture5", kHidden),
        placed("Label16", kShown),
        placed("Label17", kHidden),
        placed("SpecialNote", kHidden),
        placed("Offset_0", kHidden),
        placed("GridOn", kHidden),
        placed("Text1", kHidden),
        placed("Text4", kHidden),
        placed("Picture1", kHidden),
        placed("Picture3", kHidden),
    };
    // Strips reach from 240 down to 6120 + 855 = 6975, over the area of Picture1 and Picture3, so
    // both are hidden above.
    for (int b = 0; b <= 7; ++b)
        rows.push_back(
            {indexed("Picture4", b), kShown, QRectF(kDigitalStripLeft, 6120.0 - 840 * b, kDigitalStripWidth, 855)});
    addSeries(rows, "BitLabel", 8, kShown);
    addSeries(rows, "TimingDig", 14, kShown);
    // Under the strips.
    rows.push_back(placed("StartSlider1", kShown, QRectF(kDigitalStripLeft, 7200, kDigitalStripWidth, 330)));
    // Hiding Frame3 takes the whole channel panel away with it, whatever its children are set to.
    for (const char *name : {"SyncTrig", "Picture2", "Label1", "ToolBox", "Frame3"})
        rows.push_back(placed(name, kHidden));
    // "2ms" is offered only here. The other two lists hide it, and leaveTwoMilliseconds moves the
    // choice off it.
    rows.push_back(placed("picrate_5", kShown));
    addChannelOneReadings(rows, kHidden);
    return rows;
}

} // namespace

std::vector<ControlPlacement> displayPathPlacements(DisplayPathKind path)
{
    switch (path) {
    case DisplayPathKind::Scope: return scopePlacements();
    case DisplayPathKind::Spectrum: return spectrumPlacements();
    case DisplayPathKind::Digital: return digitalPlacements();
    }
    // Reached only by a value outside the three paths; an empty list places nothing, so the
    // controls stay as they were.
    return {};
}

std::vector<ControlSpec> mainWindowDesign()
{
    Design d;
    addChannelPanel(d);
    addTraceArea(d);
    addStrips(d);
    // The list is at the end of its use, so std::move lets rows() hand its contents over instead
    // of copying them.
    return std::move(d).rows();
}

} // namespace tracory
