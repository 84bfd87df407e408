// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "coresupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tracory;

namespace {

// The two design texts are filled in here because the tests treat this record as the full default
// file. It serves both as the expected result and, through parse(), as the values in force, so a
// rejected or missing line shows up in a check as the default from here.
SettingsRecord defaults()
{
    SettingsRecord r;
    r.Text1 = text1DesignText();
    r.Text4 = text4DesignText();
    return r;
}

// A record with every field away from its default, each value one the
// reader takes.
SettingsRecord awayFromDefaults()
{
    SettingsRecord r = defaults();
    r.Baudrate = 57600;
    // The label in the file reads "Comport val + 1", but the number before it is the field as it
    // stands: 1 here is written as 1.
    r.ComPort = 1;
    r.AC = {1, 0};
    r.ATN = {0, 1};
    r.ChanGain = {22, 232};
    r.ChanBias = {0, 255};
    r.GainValue = {1, 2, 3, 4, 5, 6, 7};
    // The third colour has its top bit set, so as a signed 32-bit value it is -2147483633, and the
    // file holds it with the minus sign.
    r.ChanColour = {255, 65280, static_cast<std::int32_t>(0x8000000F)};
    r.BiasValue[0][1] = 100;
    r.BiasValue[1][1] = 101;
    r.BiasValue[0][2] = 102;
    r.BiasValue[1][2] = 103;
    // The leading blanks and the comma must survive, so a text line has to be taken whole, neither
    // trimmed nor split.
    r.Text1 = QStringLiteral("  5kHz, 10kHz");
    r.Text4 = QStringLiteral("");
    r.ScaleCalib = {80, 95, 120};
    r.ChansOn = 2;
    return r;
}

// Line numbers in the result's rejected list count from 1, as in the file.
SettingsParse parse(const QByteArray &file)
{
    return parseSettings(splitLines(file), defaults());
}

} // namespace

TEST(SettingsFormat, DefaultsAreTheDefaultFileByteForByte)
{
    // If a text changed alike in the record and in the default file, the byte comparison would
    // still pass; the lengths catch such a change when it alters the size.
    EXPECT_EQ(text1DesignText().size(), 144);
    EXPECT_EQ(text4DesignText().size(), 171);
    EXPECT_EQ(formatSettings(defaults()), defaultSettingsFile());
}

// The bytes of a record away from every default, line by line as the file
// has always held them: the writer may change inside, never its output.
TEST(SettingsFormat, ARecordIsWrittenAsTheFileHasAlwaysBeen)
{
    SettingsRecord r = awayFromDefaults();
    // A quarter is exact in binary, so the expected text is exactly 19200.25. This record is only
    // written, never parsed, so the speed need not be one the reader takes.
    r.Baudrate = 19200.25;
    const char *const lines[] = {
        "19200.25\tBaudrate", "1\tComport val + 1", "1\tAC/DC 1", "0\tAC/DC 2", "0\tatn 1/10 1", "1\tatn 1/10 2",
        "22\tgain 1", "232\tgain 2", "0\tbias 1", "255\tbias 2",
        "1\tdigital pot gain multiplier 0", "2\tdigital pot gain multiplier 1", "3\tdigital pot gain multiplier 2",
        "4\tdigital pot gain multiplier 3", "5\tdigital pot gain multiplier 4", "6\tdigital pot gain multiplier 5",
        "7\tdigital pot gain multiplier 6",
        "255\t waveform colour1", "65280\t waveform colour2", "-2147483633\t screen colour",
        "1\tgain value 0 x10", "2\tgain value 1 x5", "3\tgain value 2 x2", "4\tgain value 3 x1",
        "5\tgain value 4 /2", "6\tgain value 5 /5", "7\tgain value 6 /10",
        "100\tbias value 0 5V", "101\tbias value 0 +/-5V", "102\tbias value 1 5V", "103\tbias value 1 +/-5V",
        "  5kHz, 10kHz", "",
        "80\tscale calib value 0", "95\tscale calib value 1", "120\tscale calib value 2", "2\tchans needed on",
    };
    QByteArray expected;
    // The last line gets its CR LF too.
    for (const char *line : lines)
        expected += QByteArray(line) + "\r\n";
    EXPECT_EQ(formatSettings(r), expected);
}

TEST(SettingsFormat, EveryValueReadsBackAsWritten)
{
    const SettingsRecord r = awayFromDefaults();
    const QByteArray file = formatSettings(r);
    // The file ends in a line end, which must not count as one more, empty line.
    EXPECT_EQ(splitLines(file).size(), kSettingsLineCount);
    EXPECT_TRUE(file.contains("-2147483633\t screen colour\r\n"));
    // A fraction is written with every digit it needs to read back the same.
    for (const double speed : {9600.0000001, 0.1, 123456.789012345, -2.5}) {
        SettingsRecord fractional = r;
        fractional.Baudrate = speed;
        // The line goes straight to leadingNumber because parse() turns down speeds the unit does
        // not have. As leadingNumber stops at an "e" ("1e5" gives 1), the writer must spell these
        // values in plain decimals, without an exponent. The comparison is exact, so one lost
        // digit fails.
        EXPECT_EQ(leadingNumber(splitLines(formatSettings(fractional)).front()), speed) << speed;
    }
    const SettingsParse back = parse(file);
    EXPECT_FALSE(back.failure());
    EXPECT_EQ(back.record, r);
}

// Blanks and tabs before the number are skipped, then a sign, digits and one decimal point are
// taken, and the first other character ends it: "1.2.3" gives 1.2. Without a digit the result is
// 0, never an error, so the reader has to decide per field whether 0 will do.
TEST(SettingsNumbers, LeadingNumber)
{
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
    // Past a double's range: too large is no number, too small is 0.
    EXPECT_TRUE(std::isinf(leadingNumber(QByteArray(400, '9'))));
    EXPECT_TRUE(std::isinf(leadingNumber("-" + QByteArray(400, '9') + ".5")));
    // This is 10 to the power -401, far below the smallest double.
    EXPECT_EQ(leadingNumber("0." + QByteArray(400, '0') + "1"), 0);
}

TEST(SettingsNotice, NamesEachRejectedLineAndWhereTheFileIsKept)
{
    EXPECT_EQ(describeLines({7}), QStringLiteral("line 7"));
    EXPECT_EQ(describeLines({2, 7}), QStringLiteral("lines 2 and 7"));
    // Neighbours 2 and 3 are still listed singly, while the run of four, 31 to 34, is shortened to
    // its ends.
    EXPECT_EQ(describeLines({2, 3, 7, 31, 32, 33, 34}), QStringLiteral("lines 2, 3, 7 and 31 to 34"));

    const QString notice = rejectedSettingsNotice({{2, failureOf(380)}, {7, failureOf(6)}, {9, failureOf(6)}},
                                                  settingsBackupName(1));
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Tracory could not accept line 2 (Value not accepted by the control); "
                                                 "lines 7 and 9 (Number too large (overflow)) of TracorySettings.txt.")))
        << notice.toStdString();
    EXPECT_TRUE(notice.endsWith(QStringLiteral("kept as TracorySettings.txt.bak."))) << notice.toStdString();
    // Backup 1 has the bare .bak ending; number 3 puts its digit after it.
    EXPECT_EQ(settingsBackupName(3), QStringLiteral("TracorySettings.txt.bak3"));
}

TEST(SettingsNumbers, RoundsHalvesToEven)
{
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
    // Both blocks feed the one GainValue, so they get different numbers here to show which block
    // decides.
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
             EXPECT_EQ(p.record.GainValue, (std::array<int, 7>{71, 72, 73, 74, 75, 76, 77}));
         }},
        {"a Text1 with a comma and leading blanks", settingsFileWith({{32, "   0 Hz, then 5kHz,,\t|"}}),
         [](const SettingsParse &p) { EXPECT_EQ(p.record.Text1, QStringLiteral("   0 Hz, then 5kHz,,\t|")); }},
        {"port and check boxes round halves to even",
         settingsFileWith({{2, "1.5\t"}, {3, "0.5\t"}, {4, "1.4\t"}, {5, "-0.4\t"}}),
         [](const SettingsParse &p) {
             // Rounding comes before the check for an allowed value: 0.5 gives 0, 1.4 gives 1 and
             // -0.4 gives 0, so none of the boxes is rejected.
             EXPECT_FALSE(p.failure());
             EXPECT_EQ(p.record.ComPort, 2);
             EXPECT_EQ(p.record.AC, (std::array<int, 2>{0, 1}));
             EXPECT_EQ(p.record.ATN[0], 0);
         }},
        {"a pot above 255 and a colour outside 24 bits are taken unchanged",
         settingsFileWith({{7, "300\t"}, {18, "33554432\t"}}),
         [](const SettingsParse &p) {
             // 33554432 is 2 to the power 25, past the 24-bit limit of 16777215. Neither field is
             // clamped or refused here.
             EXPECT_FALSE(p.failure());
             EXPECT_EQ(p.record.ChanGain[0], 300);
             EXPECT_EQ(p.record.ChanColour[0], 33554432);
         }},
        {"lines ending in LF alone", defaultSettingsFile().replace("\r\n", "\n"),
         [](const SettingsParse &p) {
             EXPECT_FALSE(p.failure());
             EXPECT_EQ(p.record, defaults());
         }},
        {"a file that ends early keeps what was read and rejects the missing lines", first30.join("\r\n"),
         [](const SettingsParse &p) {
             // An ASSERT, because front() and back() below need a list that is not empty.
             ASSERT_EQ(p.rejected.size(), 7);
             EXPECT_EQ(p.rejected.front().line, 31);
             EXPECT_EQ(p.rejected.back().line, 37);
             EXPECT_EQ(p.failure()->number, 62);
             EXPECT_EQ(p.record.Baudrate, 19200);
             EXPECT_EQ(p.record.BiasValue[0][2], 99);
             EXPECT_EQ(p.record.Text1, text1DesignText()); // line 32 never came: the value in force stands
         }},
        // One bad line takes its default; every line after it still reads.
        {"a port too large for its field overflows", settingsFileWith({{2, "40000\tComport val + 1"}, {37, "2\t"}}),
         [](const SettingsParse &p) {
             // 40000 is past 32767, the most a signed 16-bit field holds, so the failure is 6 and
             // not the 380 of a port that fits but names no option.
             EXPECT_EQ(p.rejected, (QList<RejectedLine>{{2, failureOf(6)}}));
             EXPECT_EQ(p.record.ComPort, 2);
             EXPECT_EQ(p.record.ChansOn, 2);
         }},
        {"a port that names no port option, and a gain past 16 bits",
         settingsFileWith({{2, "9\t"}, {3, "1\t"}, {7, "99999\tgain 1"}, {8, "200\tgain 2"}}),
         [](const SettingsParse &p) {
             // The gain of 99999 leaves the default 128 in place, whereas the 300 of an earlier
             // case was taken: the limit is the field's size, not the pot's range.
             EXPECT_EQ(p.rejected, (QList<RejectedLine>{{2, failureOf(380)}, {7, failureOf(6)}}));
             EXPECT_EQ(p.record.ComPort, 2);
             EXPECT_EQ(p.record.AC[0], 1);
             EXPECT_EQ(p.record.ChanGain, (std::array<int, 2>{128, 200}));
         }},
        {"a check box state the box cannot take", settingsFileWith({{5, "1.5\tatn"}, {6, "1\tatn"}}),
         [](const SettingsParse &p) {
             ASSERT_EQ(p.rejected.size(), 1);
             EXPECT_EQ(p.rejected[0].line, 5);
             EXPECT_EQ(p.record.ATN, (std::array<int, 2>{0, 1}));
         }},
        {"a number too large for a double overflows", settingsFileWith({{9, QByteArray(400, '9') + "\tbias 1"}}),
         [](const SettingsParse &p) {
             // leadingNumber gives infinity for 400 nines, and that has to end as a rejected line
             // with the default 63 kept.
             EXPECT_EQ(p.rejected, (QList<RejectedLine>{{9, failureOf(6)}}));
             EXPECT_EQ(p.record.ChanBias[0], 63);
         }},
        {"a speed of 0 or one the unit does not have is no speed",
         settingsFileWith({{1, "1200\tBaudrate"}}),
         [](const SettingsParse &p) {
             ASSERT_EQ(p.rejected.size(), 1);
             EXPECT_EQ(p.rejected[0].line, 1);
             EXPECT_EQ(p.rejected[0].failure.number, 380);
             EXPECT_EQ(p.record.Baudrate, 9600);
         }},
        {"a file of junk keeps the defaults", QByteArray(37 * 4, 'z').replace("zzzz", "zzz\n"),
         [](const SettingsParse &p) {
             EXPECT_EQ(p.rejected.front().line, 1); // a line without a number is speed 0
             EXPECT_EQ(p.record.Baudrate, 9600);
             // The junk reads as 0 here too, but 0 is not a port the reader takes, so the default
             // stays.
             EXPECT_EQ(p.record.ComPort, 2);
             EXPECT_EQ(p.record.ChanGain[0], 0); // no number gives 0 where 0 is a value
         }},
        {"binary junk without line ends is one line, and the file ends early", QByteArray("\x01\x02\x03\x7f\xff\x00", 6),
         [](const SettingsParse &p) {
             ASSERT_EQ(p.rejected.size(), 37);
             EXPECT_EQ(p.rejected.back().failure.number, 62);
             EXPECT_EQ(p.record, defaults());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT that fails inside a check returns from that lambda only, so the remaining
        // cases still run; the trace above tells which case a message belongs to.
        c.check(parse(c.file));
    }
}
