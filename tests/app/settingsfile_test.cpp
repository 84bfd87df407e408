/*
 * Checks that the settings record and its text file convert into each other, and what reading does
 * with odd, short or damaged input. Parsing starts from a record of defaults and applies the file
 * line by line. At the first line it cannot take it stops with a numbered failure, and the lines
 * before it stay applied while later fields keep their starting values. The number tests cover the
 * two steps beneath this: taking the number at the start of a line, and rounding it.
 */
#include "app/settingsfile.h"
#include "app/textfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The two design texts are filled in by hand, on top of the record's own initial values, to make
// up the full set of defaults.
SettingsRecord defaults()
{
    SettingsRecord r;
    r.Text1 = text1DesignText();
    r.Text4 = text4DesignText();
    return r;
}

// The defaults passed here are the values in force: a field whose line is missing or refused still
// holds them afterwards, which the failure rows below rely on.
SettingsParse parse(const QByteArray &file)
{
    return parseSettings(splitLines(file), defaults());
}

} // namespace

TEST(SettingsFormat, DefaultsAreTheDefaultFileByteForByte)
{
    // The lengths are pinned apart from the file comparison, so a character lost from a design
    // text shows up as such and not only as a difference somewhere in the file.
    EXPECT_EQ(text1DesignText().size(), 144);
    EXPECT_EQ(text4DesignText().size(), 171);
    EXPECT_EQ(formatSettings(defaults()), defaultSettingsFile());
}

TEST(SettingsFormat, EveryValueReadsBackAsWritten)
{
    // Neighbouring values differ, such as 1 to 7 for the gains and 100 to 103 for the bias values,
    // so two lines written or read in swapped order would break the comparison at the end. Text1
    // has leading blanks and a comma, which must survive, and the empty Text4 must still take up a
    // line.
    SettingsRecord r = defaults();
    r.Baudrate = 57600;
    r.ComPort = 1;
    r.AC = {1, 0};
    r.ATN = {0, 1};
    r.ChanGain = {22, 232};
    r.ChanBias = {0, 255};
    r.GainValue = {1, 2, 3, 4, 5, 6, 7};
    r.ChanColour = {255, 65280, static_cast<std::int32_t>(0x8000000F)};
    r.BiasValue[0][1] = 100;
    r.BiasValue[1][1] = 101;
    r.BiasValue[0][2] = 102;
    r.BiasValue[1][2] = 103;
    r.Text1 = QStringLiteral("  5kHz, 10kHz");
    r.Text4 = QStringLiteral("");
    r.ScaleCalib = {80, 95, 120};
    r.ChansOn = 2;
    const QByteArray file = formatSettings(r);
    EXPECT_EQ(splitLines(file).size(), kSettingsLineCount);
    // Colours are written as signed 32-bit numbers: 0x8000000F is 2147483663 unsigned, and less
    // 4294967296 that gives -2147483633.
    EXPECT_TRUE(file.contains("-2147483633\t screen colour\r\n"));
    const SettingsParse back = parse(file);
    EXPECT_FALSE(back.failure);
    EXPECT_EQ(back.record, r);
}

TEST(SettingsNumbers, LeadingNumber)
{
    // Leading blanks and tabs are skipped, then a sign, digits and one decimal point are taken,
    // and reading ends at the first character that does not fit. So "1.2.3" gives 1.2, "12 34"
    // gives 12, and "1e5" gives 1 because exponents are not read. A line without a number at its
    // start gives 0 and is no error.
    const struct
    {
        const char *line;
        double value;
    } cases[] = {
        {"9600\tBaudrate", 9600}, {"\tBaudrate", 0},     {"", 0},         {"  \t 42\tgain 1", 42},
        {"-12.5x", -12.5},        {"+7", 7},             {".5", 0.5},     {"5.", 5},
        {"-", 0},                 {"1.2.3", 1.2},        {"1e5", 1},      {"12 34", 12},
        {"0\t waveform colour1", 0}, {"-2147483633\t screen colour", -2147483633.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(c.line), c.value) << c.line;
}

TEST(SettingsNumbers, RoundsHalvesToEven)
{
    // Only exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5001 is
    // past the half and gives 3.
    const double cases[][2] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(roundHalfEven(c[0]), c[1]) << c[0];
}

// Each row edits lines of the default file and checks what reading gives.
TEST(SettingsReader, Cases)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        std::function<void(const SettingsParse &)> check;
    };
    QByteArray gains = settingsFileWith({{11, "1\tx"}, {12, "2\tx"}, {13, "3\tx"}, {14, "4\tx"},
                                         {15, "5\tx"}, {16, "6\tx"}, {17, "7\tx"},
                                         {21, "71\tx"}, {22, "72\tx"}, {23, "73\tx"}, {24, "74\tx"},
                                         {25, "75\tx"}, {26, "76\tx"}, {27, "77\tx"}});
    QList<QByteArray> first30 = splitLines(settingsFileWith({{1, "19200\tBaudrate"}, {30, "99\tbias"}})).mid(0, 30);
    const Case cases[] = {
        {"a first line of 19200", settingsFileWith({{1, "19200\tBaudrate"}}),
         [](const SettingsParse &p) { EXPECT_EQ(p.record.Baudrate, 19200); }},
        {"a line holding only a label gives 0", settingsFileWith({{7, "\tgain 1"}}),
         [](const SettingsParse &p) { EXPECT_EQ(p.record.ChanGain[0], 0); }},
        {"ChansOn 0 becomes 1", settingsFileWith({{37, "0\tchans needed on"}}),
         [](const SettingsParse &p) { EXPECT_EQ(p.record.ChansOn, 1); }},
        {"ChansOn 128 stays", settingsFileWith({{37, "128\tchans needed on"}}),
         [](const SettingsParse &p) { EXPECT_EQ(p.record.ChansOn, 128); }},
        {"ScaleCalib is clamped later, not here", settingsFileWith({{34, "60\t"}, {35, "150\t"}}),
         [](const SettingsParse &p) { EXPECT_EQ(p.record.ScaleCalib, (std::array<int, 3>{60, 150, 100})); }},
        {"lines 21 to 27 win over 11 to 17", gains,
         [](const SettingsParse &p) {
             // The parentheses around the expected array keep its commas from being taken as
             // separators between the macro's arguments.
             EXPECT_EQ(p.record.GainValue, (std::array<int, 7>{71, 72, 73, 74, 75, 76, 77}));
         }},
        {"a Text1 with a comma and leading blanks", settingsFileWith({{32, "   0 Hz, then 5kHz,,\t|"}}),
         [](const SettingsParse &p) { EXPECT_EQ(p.record.Text1, QStringLiteral("   0 Hz, then 5kHz,,\t|")); }},
        {"port and check boxes round halves to even",
         settingsFileWith({{2, "1.5\t"}, {3, "0.5\t"}, {4, "1.4\t"}, {5, "-0.4\t"}}),
         [](const SettingsParse &p) {
             // 1.5 becomes port 2, 0.5 becomes 0, 1.4 becomes 1 and -0.4 becomes 0, so rounding
             // comes before the check for allowed values.
             EXPECT_FALSE(p.failure);
             EXPECT_EQ(p.record.ComPort, 2);
             EXPECT_EQ(p.record.AC, (std::array<int, 2>{0, 1}));
             EXPECT_EQ(p.record.ATN[0], 0);
         }},
        {"a pot above 255 and a colour outside 24 bits are taken unchanged",
         settingsFileWith({{7, "300\t"}, {18, "33554432\t"}}),
         [](const SettingsParse &p) {
             // Reading sets no upper limit here: 300 stays 300, and 33554432, above the 24-bit
             // maximum of 16777215, stays as it is.
             EXPECT_FALSE(p.failure);
             EXPECT_EQ(p.record.ChanGain[0], 300);
             EXPECT_EQ(p.record.ChanColour[0], 33554432);
         }},
        {"lines ending in LF alone", defaultSettingsFile().replace("\r\n", "\n"),
         [](const SettingsParse &p) {
             EXPECT_FALSE(p.failure);
             EXPECT_EQ(p.record, defaults());
         }},
        {"a file that ends early keeps what was read and stops at the missing line", first30.join("\r\n"),
         [](const SettingsParse &p) {
             ASSERT_TRUE(p.failure);
             EXPECT_EQ(p.failure->number, 62);
             EXPECT_EQ(p.linesApplied, 30);
             EXPECT_EQ(p.record.Baudrate, 19200);
             EXPECT_EQ(p.record.BiasValue[0][2], 99);
             EXPECT_EQ(p.record.Text1, text1DesignText()); // line 32 never came: the value in force stands
         }},
        {"a port too large for its field overflows", settingsFileWith({{2, "40000\tComport val + 1"}}),
         [](const SettingsParse &p) {
             // Only the baud line before it was applied, and ComPort keeps its default of 2. An
             // overflow reports 6, unlike a port that fits the field but names no option, which
             // reports 380.
             ASSERT_TRUE(p.failure);
             EXPECT_EQ(p.failure->number, 6);
             EXPECT_EQ(p.linesApplied, 1);
             EXPECT_EQ(p.record.ComPort, 2);
         }},
        {"a port that names no port option", settingsFileWith({{2, "3\t"}}),
         [](const SettingsParse &p) {
             ASSERT_TRUE(p.failure);
             EXPECT_EQ(p.failure->number, 380);
         }},
        {"a check box state the box cannot take", settingsFileWith({{5, "1.5\tatn"}}),
         [](const SettingsParse &p) {
             ASSERT_TRUE(p.failure);
             EXPECT_EQ(p.failure->number, 380);
             EXPECT_EQ(p.linesApplied, 4);
         }},
        {"a file of junk stops at the port line", QByteArray(37 * 4, 'z').replace("zzzz", "zzz\n"),
         [](const SettingsParse &p) {
             ASSERT_TRUE(p.failure);
             EXPECT_EQ(p.failure->number, 380);
             EXPECT_EQ(p.record.Baudrate, 0);
             EXPECT_EQ(p.record.ComPort, 2);
         }},
        {"binary junk without line ends is one line, and the file ends early", QByteArray("\x01\x02\x03\x7f\xff\x00", 6),
         [](const SettingsParse &p) {
             ASSERT_TRUE(p.failure);
             EXPECT_EQ(p.failure->number, 62);
         }},
    };
    // The trace adds the row's name to a failure message. A failed ASSERT inside a check leaves
    // only that lambda, so the remaining rows still run.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(parse(c.file));
    }
}
