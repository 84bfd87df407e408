// SPDX-License-Identifier: GPL-3.0-or-later
// The settings table walked row by row: each line's first-run value and label
// against the default file, a value of its own through the writer, the reader
// and the model, and the numbers its type and range let in.
#include "core/files/settingsfile.h"
#include "core/files/textfile.h"
#include "core/model/tracorymodel.h"
#include "coresupport.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <utility>

using namespace tracory;

namespace {

// What each line is, as the file's description gives it, kept apart from the
// table so that a row that says otherwise shows.
struct Expected
{
    enum Kind { Speed, States, Whole16, Colour, Text, Clamped, Channels };
    Kind kind = Whole16;
    int low = 0; // the states a check box or option takes, or the clamp
    int high = 0;
};

Expected expectedOf(int line)
{
    if (line == 1)
        return {Expected::Speed};
    if (line == 2)
        return {Expected::States, 1, 2};
    if (line >= 3 && line <= 6)
        return {Expected::States, 0, 1};
    if (line >= 18 && line <= 20)
        return {Expected::Colour};
    if (line == 32 || line == 33)
        return {Expected::Text};
    if (line >= 34 && line <= 36)
        return {Expected::Clamped, kWidthMin, kWidthMax};
    if (line == 37)
        return {Expected::Channels};
    return {Expected::Whole16};
}

// The model value each line feeds, read through the model's own getters, and
// the signal that tells its change (none for a value that no view shows).
SettingValue fedValue(const TracoryModel &m, int line)
{
    if (line >= 11 && line <= 17)
        return double(m.GainValue(line - 11));
    if (line >= 21 && line <= 27)
        return double(m.GainValue(line - 21));
    if (line >= 34 && line <= 36)
        return double(m.ScaleCalib(line - 34));
    switch (line) {
    case 1: return m.Baudrate();
    case 2: return double(m.ComPort());
    case 3: return m.AC(0) ? 1.0 : 0.0;
    case 4: return m.AC(1) ? 1.0 : 0.0;
    case 5: return m.ATN(0) ? 1.0 : 0.0;
    case 6: return m.ATN(1) ? 1.0 : 0.0;
    case 7: return double(m.ChanGain(0));
    case 8: return double(m.ChanGain(1));
    case 9: return double(m.ChanBias(0));
    case 10: return double(m.ChanBias(1));
    case 18: return double(m.ChanColour(0));
    case 19: return double(m.ChanColour(1));
    case 20: return double(m.ChanColour(2));
    case 28: return double(m.BiasValue(0, 1));
    case 29: return double(m.BiasValue(1, 1));
    case 30: return double(m.BiasValue(0, 2));
    case 31: return double(m.BiasValue(1, 2));
    case 32: return m.Text1();
    case 33: return m.Text4();
    case 37: return double(m.ChansOn());
    default: return {};
    }
}

QString fedSignal(int line)
{
    if (line >= 28 && line <= 31)
        return QStringLiteral("BiasValueChanged");
    if (line >= 18 && line <= 20)
        return QStringLiteral("ChanColourChanged");
    switch (line) {
    case 1: return QStringLiteral("BaudrateChanged");
    case 2: return QStringLiteral("ComPortChanged");
    case 3: case 4: return QStringLiteral("ACChanged");
    case 5: case 6: return QStringLiteral("ATNChanged");
    case 7: case 8: return QStringLiteral("ChanGainChanged");
    case 9: case 10: return QStringLiteral("ChanBiasChanged");
    case 32: return QStringLiteral("Text1Changed");
    case 33: return QStringLiteral("Text4Changed");
    default: return {}; // the gain values, the width calibrations, ChansOn
    }
}

// A value of the line's own that its type and range take, away from the
// first run's and from every other line's.
SettingValue ownValue(int line, const SettingValue &firstRun)
{
    const Expected e = expectedOf(line);
    switch (e.kind) {
    case Expected::Speed: return 57600.0;
    case Expected::States: return std::get<double>(firstRun) == e.low ? double(e.high) : double(e.low);
    case Expected::Colour: return -2147483000.0 + line;
    case Expected::Text: return QStringLiteral("\t line %1's own, 5kHz,|").arg(line);
    case Expected::Clamped: return double(e.low + line - 33);
    case Expected::Channels: return 2.0;
    case Expected::Whole16: return -100.0 * line;
    }
    return {};
}

QString shown(const SettingValue &value)
{
    if (const QString *text = std::get_if<QString>(&value))
        return QLatin1Char('"') + *text + QLatin1Char('"');
    return QString::number(std::get<double>(value), 'g', 17);
}

QByteArray valueLine(const SettingLine &setting, const SettingValue &value)
{
    if (const QString *text = std::get_if<QString>(&value))
        return text->toLatin1();
    return QByteArray::number(std::get<double>(value), 'g', 17) + '\t' + setting.label;
}

// A later line that holds the same field wins over this one when read.
bool hasLaterTwin(const SettingLine &setting)
{
    for (const SettingLine &other : settingLines())
        if (other.line > setting.line && other.place.fromRecord == setting.place.fromRecord)
            return true;
    return false;
}

SettingsParse readFile(const QByteArray &file)
{
    return parseSettings(splitLines(file), SettingsRecord{});
}

// The names of the model's signals, in the order they were sent.
class SignalNames : public QObject
{
    Q_OBJECT
public:
    explicit SignalNames(TracoryModel &model)
    {
        const QMetaObject &meta = TracoryModel::staticMetaObject;
        const QMetaMethod heard = staticMetaObject.method(staticMetaObject.indexOfSlot("heard()"));
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            if (meta.method(i).methodType() == QMetaMethod::Signal)
                connect(&model, meta.method(i), this, heard);
    }
    QStringList take() { return std::exchange(m_names, {}); }

public Q_SLOTS:
    void heard() { m_names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }

private:
    QStringList m_names;
};

} // namespace

TEST(SettingsTable, HoldsEveryLineOnceInFileOrder)
{
    ASSERT_EQ(settingLines().size(), std::size_t(kSettingsLineCount));
    int line = 0;
    for (const SettingLine &setting : settingLines())
        EXPECT_EQ(setting.line, ++line);
}

// The default file is what a first run has always written: each row's
// first-run value and label are that file's line.
TEST(SettingsTable, EachLineHasTheFirstRunValueAndLabelOfTheDefaultFile)
{
    const QList<QByteArray> golden = splitLines(defaultSettingsFile());
    ASSERT_EQ(golden.size(), kSettingsLineCount);
    for (const SettingLine &setting : settingLines()) {
        SCOPED_TRACE(setting.line);
        const QByteArray &expected = golden[setting.line - 1];
        if (expectedOf(setting.line).kind == Expected::Text) {
            EXPECT_EQ(setting.firstRunValue(), SettingValue(QString::fromLatin1(expected)));
            continue;
        }
        const qsizetype tab = expected.indexOf('\t');
        ASSERT_GT(tab, 0);
        EXPECT_EQ(setting.firstRunValue(), SettingValue(expected.left(tab).toDouble()));
        EXPECT_EQ(QByteArray(setting.label), expected.mid(tab + 1));
    }
    EXPECT_EQ(formatSettings(SettingsRecord{}), defaultSettingsFile());
}

// Each line's own value goes out through the writer as its line, comes back
// through the reader, into the model through the setter that tells its
// change once, and out of the model again; read alone, it wins unless a
// later line holds the same value.
TEST(SettingsTable, EachLineRoundTripsThroughTheFileAndTheModel)
{
    const QList<QByteArray> golden = splitLines(defaultSettingsFile());
    for (const SettingLine &setting : settingLines()) {
        const SettingValue value = ownValue(setting.line, setting.firstRunValue());
        SCOPED_TRACE(QStringLiteral("line %1, value %2").arg(setting.line).arg(shown(value)).toStdString());

        SettingsRecord record;
        setting.place.toRecord(record, value);
        const QByteArray file = formatSettings(record);
        const QList<QByteArray> lines = splitLines(file);
        ASSERT_EQ(lines.size(), kSettingsLineCount);
        EXPECT_EQ(lines[setting.line - 1], valueLine(setting, value));
        // Only the line and a twin of it differ from the default file.
        for (int i = 0; i < kSettingsLineCount; ++i) {
            if (lines[i] != golden[i]) {
                EXPECT_EQ(settingLines()[i].place.fromRecord, setting.place.fromRecord) << "line " << i + 1 << " changed";
            }
        }

        const SettingsParse back = readFile(file);
        EXPECT_TRUE(back.rejected.isEmpty());
        EXPECT_EQ(back.record, record);

        const SettingsParse alone = readFile(settingsFileWith({{setting.line, valueLine(setting, value)}}));
        EXPECT_TRUE(alone.rejected.isEmpty());
        EXPECT_EQ(setting.place.fromRecord(alone.record), hasLaterTwin(setting) ? setting.firstRunValue() : value);

        TracoryModel model;
        model.applySettings(SettingsRecord{});
        SignalNames heard(model);
        model.applySettings(record);
        const QString told = fedSignal(setting.line);
        EXPECT_EQ(heard.take(), told.isEmpty() ? QStringList{} : QStringList{told});
        EXPECT_EQ(fedValue(model, setting.line), value);
        EXPECT_EQ(model.settings(), record);
        model.applySettings(record);
        EXPECT_EQ(heard.take(), QStringList{});
    }
}

// What each line's type and range let in. A rejected line keeps the value in
// force; a clamped one is read as it stands and brought into range once the
// whole file is read.
TEST(SettingsTable, EachLineTakesWhatItsTypeAndRangeAllow)
{
    const double int32Max = std::numeric_limits<std::int32_t>::max();
    const double int32Min = std::numeric_limits<std::int32_t>::min();
    for (const SettingLine &setting : settingLines()) {
        SCOPED_TRACE(setting.line);
        const SettingValue firstRun = setting.firstRunValue();
        const auto read = [&](const QByteArray &text) { return readFile(settingsFileWith({{setting.line, text}})); };
        const auto taken = [&](const QByteArray &text, const SettingValue &value) {
            const SettingsParse p = read(text + "\tx");
            EXPECT_TRUE(p.rejected.isEmpty()) << text.constData();
            EXPECT_EQ(setting.place.fromRecord(p.record), value) << text.constData();
        };
        const auto rejected = [&](const QByteArray &text, int failure) {
            const SettingsParse p = read(text + "\tx");
            ASSERT_EQ(p.rejected.size(), 1) << text.constData();
            EXPECT_EQ(p.rejected[0].line, setting.line) << text.constData();
            EXPECT_EQ(p.rejected[0].failure.number, failure) << text.constData();
            EXPECT_EQ(setting.place.fromRecord(p.record), firstRun) << text.constData();
        };
        const bool twin = hasLaterTwin(setting);
        const Expected e = expectedOf(setting.line);
        switch (e.kind) {
        case Expected::Speed:
            taken("115200", 115200.0);
            rejected("1200", FailureNumber::kInvalidValue);
            rejected("", FailureNumber::kInvalidValue);
            break;
        case Expected::States:
            taken(QByteArray::number(e.high), double(e.high));
            taken(QByteArray::number(e.low), double(e.low));
            rejected(QByteArray::number(e.low - 1), FailureNumber::kInvalidValue);
            rejected(QByteArray::number(e.high + 1), FailureNumber::kInvalidValue);
            rejected("32768", FailureNumber::kOverflow);
            break;
        case Expected::Colour:
            taken(QByteArray::number(int32Max, 'f', 0), int32Max);
            taken(QByteArray::number(int32Min, 'f', 0), int32Min);
            rejected(QByteArray::number(int32Max + 1, 'f', 0), FailureNumber::kOverflow);
            break;
        case Expected::Text: {
            const QByteArray text = "  9600\tBaudrate, kept whole";
            const SettingsParse p = read(text);
            EXPECT_TRUE(p.rejected.isEmpty());
            EXPECT_EQ(setting.place.fromRecord(p.record), SettingValue(QString::fromLatin1(text)));
            break;
        }
        case Expected::Clamped: {
            for (const int number : {e.low - 20, e.high + 30, e.low + 1}) {
                SCOPED_TRACE(number);
                const QByteArray text = QByteArray::number(number);
                taken(text, double(number));
                TracoryModel model;
                model.applySettings(read(text + "\tx").record);
                model.finishSettingsRead();
                EXPECT_EQ(fedValue(model, setting.line), SettingValue(double(std::clamp(number, e.low, e.high))));
            }
            rejected("-32769", FailureNumber::kOverflow);
            break;
        }
        case Expected::Channels:
            taken("0", 1.0);
            taken("128", 128.0);
            rejected("32768", FailureNumber::kOverflow);
            break;
        case Expected::Whole16:
            // A line with a later twin is read, but the twin's value stands.
            if (!twin) {
                taken("32767", 32767.0);
                taken("-32768", -32768.0);
                taken("2.5", 2.0);
            }
            rejected("32768", FailureNumber::kOverflow);
            rejected("-32769", FailureNumber::kOverflow);
            break;
        }
    }
}

// A record is applied in file order: a tick's handler, which computes the
// bytes for the unit from the pots in force, sees the lines before the tick
// and not yet those after it, as when the file was read line by line.
TEST(SettingsTable, ARecordIsAppliedInFileOrder)
{
    SettingsRecord record;
    record.Baudrate = 57600;    // line 1
    record.AC = {1, 0};         // line 3
    record.ChanGain = {42, 42}; // line 7
    TracoryModel model;
    model.applySettings(SettingsRecord{});
    QStringList seen;
    QObject::connect(&model, &TracoryModel::ACChanged, [&] {
        seen << QStringLiteral("speed %1, gain %2").arg(model.Baudrate()).arg(model.ChanGain(0));
    });
    model.applySettings(record);
    EXPECT_EQ(seen, QStringList{QStringLiteral("speed 57600, gain 128")});
    EXPECT_EQ(model.ChanGain(0), 42);
}

#include "settingstable_test.moc"
