// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "core/files/settingsfile.h"
#include "windows/startup/startup.h"
#include "core/files/textfile.h"
#include "windows/main/tracorymain.h"
#include "windows/main/tracoryshowerror.h"
#include "core/model/tracorymodel.h"
#include "windows/main/capturecontrol.h"
#include "scriptedserial.h"
#include "core/model/colours.h"
#include "core/model/palette.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "ui/colour.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/twips.h"
#include "core/drawing/startrange.h"
#include "core/files/capturefile.h"
#include "link/captureengine.h"
#include "ui/startslider.h"
#include "windowsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tracory;

namespace {

// These values carry red in the lowest byte and blue in the third, so 0x000000FF is red and cyan,
// being green plus blue, is 0x00FFFF00.
constexpr std::int32_t kCyan = 0x00FFFF00;
constexpr std::int32_t kWhite = 0x00FFFFFF;

// The back colour a control was given, checked against the colour it shows.
std::int32_t backColourOf(const QWidget *control)
{
    // The property is returned rather than the palette colour because it keeps kButtonFace
    // recognisable; the palette holds only the colour that value turns into.
    const std::int32_t value = control->property("backColour").toInt();
    EXPECT_EQ(control->palette().color(QPalette::Button), colourFromValue(value)) << control->objectName().toStdString();
    return value;
}

// The application in a later-run folder with both serial controls scripted,
// and the tool box opened.
class ToolBoxWindow : public ::testing::Test
{
protected:
    void load(const QByteArray &settings = defaultSettingsFile())
    {
        folder.write(kClearFileName, "Tracory first loaded 01-02-2007 03:04:05\r\n");
        folder.write(kSettingsFileName, settings);
        h.serial = &mainSerial;
        h.toolBoxSerial = &toolSerial;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        h.messenger.clear();
        toolBox().open();
    }
    TracoryToolBox &toolBox() { return *h.app->toolBox(); }
    const AppState &state() const { return h.app->state(); }
    MainControls &ui() { return h.app->main().controls(); }
    QByteArray settingsLine(int number) { return splitLines(folder.read(kSettingsFileName)).value(number - 1); }

    // Members are destroyed in reverse order, so the harness, declared last, goes first, while the
    // folder and the two ports it was given pointers to still exist.
    CurrentFolder folder;
    ScriptedSerial mainSerial{wellBehavedUnit()};
    // The tool box's port answers each byte with that same byte.
    ScriptedSerial toolSerial{[](char sent) { return QByteArray(1, sent); }};
    AppHarness h;
};

} // namespace

TEST_F(ToolBoxWindow, OpensShownNarrowWithChannelOneSelected)
{
    load();
    TracoryToolBox &tb = toolBox();
    EXPECT_TRUE(tb.isVisible());
    EXPECT_FALSE(tb.isModal());
    EXPECT_EQ(tb.windowTitle(), QStringLiteral("Tracory ToolBox 01AUG05"));
    EXPECT_EQ(tb.width(), int(twipsToPixels(4800, h.app->zoom().zoom())));
    // The calibration panels wait outside the shown part.
    EXPECT_FALSE(tb.controls().Frame1->isHidden());
    EXPECT_TRUE(tb.controls().Frame2->isHidden());
    EXPECT_TRUE(tb.controls().Frame3->isHidden());

    ASSERT_EQ(tb.controls().Combo1->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tb.controls().Combo1->itemText(i), TracoryToolBox::speedEntries()[i]);
    EXPECT_EQ(tb.controls().Combo1->currentText(), QStringLiteral("9600 Baud"));
    EXPECT_TRUE(tb.controls().Label9->isHidden());
    EXPECT_EQ(h.app->model().toolBox().ToolTarget, 0);
    EXPECT_EQ(backColourOf(tb.controls().Label2[0]), kCyan);
    EXPECT_EQ(backColourOf(tb.controls().Label2[2]), kButtonFace);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(backColourOf(tb.controls().chancol[t]), state().ChanColour[t]);
    EXPECT_TRUE(tb.controls().Port[1]->isChecked()); // as start-up set it from ComPort 2
}

TEST_F(ToolBoxWindow, PaletteSquaresStandInTheirPlacesWithTheirColours)
{
    load();
    const struct
    {
        int index;
        std::int32_t colour;
        QPointF place;
    } cases[] = {
        {0, 0x00FFFFFF, {120, 720}},   {7, 0x00FFC0FF, {2640, 720}},  {9, 0x008080FF, {480, 1080}},
        {16, kButtonFace, {120, 1440}}, {21, 0x00FFFF00, {1920, 1440}}, {34, 0x00004080, {840, 2160}},
        {40, 0x00000000, {120, 2520}}, {47, 0x00400040, {2640, 2520}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(paletteColour(c.index), c.colour);
        EXPECT_EQ(palettePlace(c.index), c.place);
        EXPECT_EQ(toolBox().controls().Colour[c.index]->backColour(), c.colour);
    }
}

TEST_F(ToolBoxWindow, ColoursGoToTheTargetAndToTheSettingsFile)
{
    load(settingsFileWith({{20, "255\t screen colour"}}));
    TracoryToolBox &tb = toolBox();
    ASSERT_EQ(state().ScreenColour, 255);

    tb.controls().chancol[2]->click();
    EXPECT_EQ(backColourOf(tb.controls().Label2[2]), kCyan);
    EXPECT_EQ(backColourOf(tb.controls().Label2[0]), kButtonFace);
    QTest::mouseClick(tb.controls().Colour[0], Qt::LeftButton); // white
    EXPECT_EQ(state().ScreenColour, kWhite);
    EXPECT_EQ(state().ChanColour[2], kWhite);
    EXPECT_EQ(backColourOf(tb.controls().chancol[2]), kWhite);
    EXPECT_EQ(ui().Picture1->backColour(), kWhite);
    EXPECT_EQ(ui().Picture3->backColour(), kWhite);
    for (PictureBox *strip : ui().Picture4)
        EXPECT_EQ(strip->backColour(), kWhite);
    EXPECT_EQ(ui().Line2->colour(), kWhite);
    EXPECT_EQ(ui().Line4->colour(), kWhite);
    EXPECT_EQ(settingsLine(20), "16777215\t screen colour");

    tb.controls().chancol[1]->click();
    QTest::mouseClick(tb.controls().Colour[17], Qt::LeftButton); // red
    EXPECT_EQ(state().ChanColour[1], 0x000000FF);
    EXPECT_EQ(backColourOf(tb.controls().chancol[1]), 0x000000FF);
    EXPECT_EQ(backColourOf(ui().ColourLabel[1]), 0x000000FF);
    EXPECT_EQ(state().ScreenColour, kWhite);
    EXPECT_EQ(settingsLine(19), "255\t waveform colour2");

    // The button-face square hands on the system colour, not its look today.
    tb.controls().chancol[0]->click();
    QTest::mouseClick(tb.controls().Colour[16], Qt::LeftButton);
    EXPECT_EQ(state().ChanColour[0], kButtonFace);
    EXPECT_EQ(backColourOf(ui().ColourLabel[0]), kButtonFace);
}

namespace {

// The pixels of a control's middle, away from whatever border its style
// draws, that are not the given colour: how many, and the first of them.
// Empty when every one is that colour.
std::string pixelsOtherThan(QWidget &control, const QColor &colour)
{
    const QImage image = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int inset = std::max(3, image.width() / 5);
    int others = 0;
    std::string first;
    for (int y = inset; y < image.height() - inset; ++y) {
        for (int x = inset; x < image.width() - inset; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRgb(qRed(p), qGreen(p), qBlue(p)) == colour.rgb())
                continue;
            if (others++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " + std::to_string(qRed(p)) + " "
                        + std::to_string(qGreen(p)) + " " + std::to_string(qBlue(p));
        }
    }
    return others == 0 ? std::string() : std::to_string(others) + " pixels; " + first;
}

} // namespace

// What a person sees: the palette square and the target's button show the
// colour itself, not a shade of it that a style makes of a button's colour,
// whether the button is up or held down.
TEST_F(ToolBoxWindow, ColourSquaresAndTargetButtonsShowTheirColourExactly)
{
    load();
    TracoryToolBox &tb = toolBox();
    // A button face of its own, so that the system colour cannot pass for
    // the window's grey.
    const QPalette desktop = QApplication::palette();
    QPalette tinted = desktop;
    tinted.setColor(QPalette::Button, QColor(200, 170, 40));
    const struct
    {
        int square;
        QColor shown;
    } cases[] = {
        {17, QColor(255, 0, 0)},  {20, QColor(0, 255, 0)},  {22, QColor(0, 0, 255)},
        {40, QColor(0, 0, 0)},    {0, QColor(255, 255, 255)}, {16, QColor(200, 170, 40)},
    };
    tb.controls().chancol[0]->click();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.square);
        QApplication::setPalette(c.square == 16 ? tinted : desktop);
        QTest::mouseClick(tb.controls().Colour[c.square], Qt::LeftButton);
        EXPECT_EQ(pixelsOtherThan(*tb.controls().Colour[c.square], c.shown), std::string());
        EXPECT_EQ(pixelsOtherThan(*tb.controls().chancol[0], c.shown), std::string());
        tb.controls().chancol[0]->setDown(true);
        EXPECT_EQ(pixelsOtherThan(*tb.controls().chancol[0], c.shown), std::string()) << "held down";
        tb.controls().chancol[0]->setDown(false);
    }
    QApplication::setPalette(desktop);
}

TEST_F(ToolBoxWindow, TheScreenAsTargetLeavesTheCalibrationAlone)
{
    load();
    TracoryToolBox &tb = toolBox();
    tb.controls().Option1[1]->click();
    tb.controls().Option2[0]->click();
    tb.controls().VScroll1->setValue(77);
    tb.controls().Option1[2]->click();
    tb.controls().Gain1[0]->click();
    const AppState before = state();

    tb.controls().chancol[2]->click();
    EXPECT_EQ(tb.controls().VScroll1->value(), 77);
    EXPECT_TRUE(tb.controls().Option2[0]->isChecked());
    EXPECT_EQ(tb.controls().VScroll2->value(), 22);
    EXPECT_TRUE(tb.controls().Gain1[0]->isChecked());
    // Nothing on the panels stands for the screen: they keep their values,
    // cannot be moved, and changing them from code stores nothing.
    EXPECT_FALSE(tb.controls().VScroll1->isEnabled());
    EXPECT_FALSE(tb.controls().Gain1[3]->isEnabled());
    tb.controls().Option1[1]->click();
    tb.controls().Option1[2]->click();
    tb.controls().Gain1[5]->setChecked(true);
    tb.controls().VScroll2->setValue(200);
    tb.controls().Option2[1]->setChecked(true);
    tb.controls().VScroll1->setValue(9);
    EXPECT_EQ(state().ChanGain, before.ChanGain);
    EXPECT_EQ(state().ChanBias, before.ChanBias);
    EXPECT_EQ(state().BiasValue, before.BiasValue);
    EXPECT_EQ(state().Pot, before.Pot);

    tb.controls().chancol[0]->click();
    EXPECT_TRUE(tb.controls().VScroll1->isEnabled());
}

TEST_F(ToolBoxWindow, BiasSliderStoresTheRangeValueAndTheLiveBias)
{
    load();
    TracoryToolBox &tb = toolBox();
    tb.controls().chancol[1]->click();
    tb.controls().Option1[1]->click();
    EXPECT_FALSE(tb.controls().Frame2->isHidden());
    EXPECT_TRUE(tb.controls().Frame1->isHidden());
    EXPECT_EQ(h.app->model().toolBox().BiasRange, 1);
    EXPECT_EQ(tb.controls().VScroll1->value(), state().BiasValue[1][2]);

    tb.controls().Option2[0]->click(); // "+5V"
    EXPECT_EQ(h.app->model().toolBox().BiasRange, 0);
    EXPECT_EQ(tb.controls().VScroll1->value(), 127);
    EXPECT_EQ(tb.controls().Label3->text(), QStringLiteral("127"));
    tb.controls().SendPIC->click();
    ASSERT_FALSE(tb.controls().OK->isHidden());

    tb.controls().VScroll1->setValue(100);
    EXPECT_EQ(state().BiasValue[0][2], 100);
    EXPECT_EQ(state().ChanBias[1], 100);
    EXPECT_EQ(state().Pot[3], 155);
    EXPECT_EQ(state().BiasValue[1][2], 63);
    EXPECT_EQ(state().ChanBias[0], 63);
    EXPECT_EQ(tb.controls().Label3->text(), QStringLiteral("100"));
    EXPECT_TRUE(tb.controls().OK->isHidden());
    EXPECT_TRUE(tb.controls().Ok2->isHidden());
}

TEST_F(ToolBoxWindow, GainStepsAndTheGainSliderSetTheLiveGainOnly)
{
    load();
    TracoryToolBox &tb = toolBox();
    ASSERT_EQ(state().GainValue[0], 22);
    tb.controls().Option1[2]->click();
    EXPECT_FALSE(tb.controls().Frame3->isHidden());
    EXPECT_EQ(tb.controls().VScroll2->value(), state().ChanGain[0]);
    h.app->model().setRegChanged(false);

    tb.controls().Gain1[0]->click(); // "x10"
    EXPECT_EQ(state().ChanGain[0], 22);
    EXPECT_EQ(tb.controls().VScroll2->value(), 22);
    EXPECT_EQ(tb.controls().Label8->text(), QStringLiteral("22"));
    EXPECT_EQ(state().Pot[0], 233);
    EXPECT_TRUE(state().RegChanged);

    tb.controls().VScroll2->setValue(200);
    EXPECT_EQ(state().ChanGain[0], 200);
    EXPECT_EQ(state().Pot[0], 55);
    EXPECT_EQ(state().GainValue[0], 22);

    // Choosing the channel again selects "x1", which is a change here, so
    // the channel takes the x1 gain.
    tb.controls().chancol[0]->click();
    EXPECT_TRUE(tb.controls().Gain1[3]->isChecked());
    EXPECT_EQ(state().ChanGain[0], state().GainValue[3]);
    EXPECT_EQ(tb.controls().VScroll2->value(), state().GainValue[3]);
}

TEST_F(ToolBoxWindow, SendToPicSendsTheSettingsAndShowsOkWhateverTheOutcome)
{
    load();
    TracoryToolBox &tb = toolBox();
    tb.controls().Option1[1]->click();
    h.app->model().setChanGain(1, 85);

    tb.controls().SendPIC->click();
    EXPECT_EQ(mainSerial.sent, QByteArray("S\x00\x7F\xC0\xAA\xC0\x00", 7));
    EXPECT_FALSE(mainSerial.isPortOpen());
    EXPECT_TRUE(h.messenger.messages().empty());
    EXPECT_FALSE(tb.controls().OK->isHidden());
    EXPECT_FALSE(tb.controls().Ok2->isHidden());
    EXPECT_EQ(settingsLine(8), "85\tgain 2");

    // A silent unit: the exchange's own message, then the two labels.
    mainSerial.setScript([](char) { return QByteArray(); });
    mainSerial.sent.clear();
    bool okShownWithTheMessage = true;
    h.messenger.whileShown = [&](const RecordingMessenger::Event &) { okShownWithTheMessage = tb.controls().OK->isVisible(); };
    tb.controls().SendPIC2->click();
    const auto boxes = h.messenger.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("An error occured - Point B\r\nSent S Received  Timeout exceeded"));
    EXPECT_FALSE(okShownWithTheMessage);
    EXPECT_FALSE(tb.controls().OK->isHidden());
    EXPECT_FALSE(tb.controls().Ok2->isHidden());
    EXPECT_FALSE(h.app->capture().isCapturing());
    EXPECT_FALSE(mainSerial.isPortOpen());

    // A port that cannot be opened: named with its device, nothing sent.
    mainSerial.openFailure = Failure{FailureNumber::kDeviceUnavailable,
                                     QStringLiteral("Com2 (/dev/scripted2) cannot be opened: No such file or directory")};
    mainSerial.sent.clear();
    h.messenger.clear();
    tb.controls().SendPIC->click();
    ASSERT_EQ(h.messenger.messages().size(), 1u);
    EXPECT_EQ(h.messenger.messages()[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(h.messenger.messages()[0].text.startsWith(
        QStringLiteral("Com2 (/dev/scripted2) cannot be opened: No such file or directory. ")));
    EXPECT_TRUE(mainSerial.sent.isEmpty());
    EXPECT_FALSE(tb.controls().OK->isHidden());
    EXPECT_EQ(ui().StartIt->text(), QStringLiteral("Start"));
}

TEST_F(ToolBoxWindow, SendToPicDuringACaptureHandsTheSettingsToTheCapture)
{
    load();
    CaptureControl &capture = h.app->capture();
    capture.Start();
    capture.GetPICdata();
    ASSERT_FALSE(state().RegChanged);
    mainSerial.sent.clear();

    toolBox().controls().Option1[2]->click();
    toolBox().controls().Gain1[0]->click();
    h.app->model().setRegChanged(false);
    toolBox().controls().SendPIC2->click();
    EXPECT_TRUE(capture.isCapturing());
    EXPECT_TRUE(mainSerial.isPortOpen());
    EXPECT_TRUE(mainSerial.sent.isEmpty());
    EXPECT_FALSE(toolBox().controls().Ok2->isHidden());
    EXPECT_TRUE(state().RegChanged);

    capture.GetPICdata();
    EXPECT_EQ(mainSerial.sent, QByteArray("S\x00\xE9\xC0\x7F\xC0\x00G", 8) + QByteArray(16, 'B'));
    EXPECT_EQ(state().ChanData[0].size(), 2048);
    capture.Stop();
}

TEST_F(ToolBoxWindow, PortAndSpeedList)
{
    load();
    TracoryToolBox &tb = toolBox();
    tb.controls().Port[0]->click();
    EXPECT_EQ(state().ComPort, 1);

    chooseEntry(*tb.controls().Combo1, 1);
    EXPECT_EQ(tb.controls().Combo1->currentText(), QStringLiteral("57600  Baud"));
    EXPECT_EQ(state().Baudrate, 57600);
    EXPECT_EQ(settingsLine(1), "57600\tBaudrate");
    EXPECT_EQ(settingsLine(2), "1\tComport val + 1");

    // Typing runs nothing until the baud change reads the text.
    const QByteArray written = folder.read(kSettingsFileName);
    typeText(*tb.controls().Combo1, QStringLiteral("1200"));
    QTest::keyClick(tb.controls().Combo1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(tb.controls().Combo1->currentText(), QStringLiteral("1200"));
    EXPECT_EQ(state().Baudrate, 57600);
    EXPECT_EQ(folder.read(kSettingsFileName), written);
}

// As a user meets it: the Tool Box button, a port chosen, Exit, and the
// button again, twice over; each new window shows the port in force, and
// showing it changes nothing, neither the port nor the settings file.
TEST_F(ToolBoxWindow, AReopenedToolBoxShowsThePortInForce)
{
    load();
    toolBox().controls().Exit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const struct
    {
        int chosen;      // the option the user picks in the first window
        int comPort;     // ComPort afterwards
    } cases[] = {{0, 1}, {1, 2}, {0, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        ui().ToolBox->click();
        ASSERT_NE(h.app->toolBox(), nullptr);
        h.app->toolBox()->controls().Port[c.chosen]->click();
        ASSERT_EQ(state().ComPort, c.comPort);
        h.app->toolBox()->controls().Exit->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QByteArray settings = folder.read(kSettingsFileName);
        for (int reopening = 0; reopening < 2; ++reopening) {
            ui().ToolBox->click();
            TracoryToolBox &reopened = *h.app->toolBox();
            EXPECT_TRUE(reopened.isVisible());
            EXPECT_EQ(reopened.controls().Port[0]->isChecked(), c.comPort == 1);
            EXPECT_EQ(reopened.controls().Port[1]->isChecked(), c.comPort == 2);
            reopened.controls().Exit->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(state().ComPort, c.comPort);
        EXPECT_EQ(folder.read(kSettingsFileName), settings);
    }
    EXPECT_TRUE(h.messenger.events().empty());
}

TEST_F(ToolBoxWindow, ClosingDiscardsAndANewWindowStartsFromItsDesign)
{
    load();
    ASSERT_TRUE(toolBox().controls().Port[1]->isChecked());
    TracoryModel &model = h.app->model();

    TracoryToolBox first(model, h.app->unitLink(), toolSerial, h.messenger, h.app->zoom());
    first.open();
    first.controls().Port[0]->click();
    typeText(*first.controls().Combo1, QStringLiteral("57600  Baud"));
    first.controls().ChangeBaud->click();
    ASSERT_EQ(model.toolBox().BaudCode, 21);
    first.controls().Option1[2]->click();
    QSignalSpy closed(&first, &TracoryToolBox::closed);
    first.controls().Exit->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(first.isVisible());
    // Closing by the window's frame says the same.
    first.open();
    first.close();
    EXPECT_EQ(closed.count(), 2);

    TracoryToolBox fresh(model, h.app->unitLink(), toolSerial, h.messenger, h.app->zoom());
    fresh.open();
    // The port in force is shown, as in the window start-up set up.
    EXPECT_TRUE(fresh.controls().Port[0]->isChecked());
    EXPECT_FALSE(fresh.controls().Port[1]->isChecked());
    EXPECT_EQ(state().ComPort, 1);
    EXPECT_TRUE(fresh.controls().Option1[0]->isChecked());
    EXPECT_TRUE(fresh.controls().Frame3->isHidden());
    // The tool box's variables are the program's, not the window's: a typed
    // speed sends the code the first window found.
    typeText(*fresh.controls().Combo1, QStringLiteral("1200"));
    toolSerial.sent.clear();
    fresh.controls().ChangeBaud->click();
    EXPECT_EQ(toolSerial.sent, QByteArray("V\x15"));
    EXPECT_EQ(fresh.controls().Label9->text(), QStringLiteral("Baud 1200 21"));
}

// Through the main window's button, as a user opens it: every opening builds
// the window afresh, and opening never rewrites a calibration value.
TEST_F(ToolBoxWindow, TheToolBoxButtonOpensAFreshWindowAndKeepsTheCalibration)
{
    load();
    const auto calibration = state().BiasValue;
    EXPECT_EQ(calibration[0][1], 127); // the "+5V" values of the settings file
    EXPECT_EQ(calibration[0][2], 127);
    ui().ToolBox->click();
    TracoryToolBox *first = h.app->toolBox();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(state().BiasValue, calibration);

    // "+5V" chosen, then the window closed and opened again.
    first->controls().Option1[1]->click();
    first->controls().Option2[0]->click();
    first->controls().Exit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(h.app->toolBox(), nullptr);
    ui().ToolBox->click();
    ASSERT_NE(h.app->toolBox(), nullptr);
    EXPECT_TRUE(h.app->toolBox()->isVisible());
    EXPECT_EQ(state().BiasValue, calibration);
}

// The main window learns of the tool box's changes from the model alone: its
// channel label follows the model's colour, whoever set it.
TEST_F(ToolBoxWindow, PalettePicksAndPotsReachTheMainWindowThroughTheModel)
{
    load();
    TracoryToolBox &tb = toolBox();
    TracoryModel &model = h.app->model();
    QSignalSpy colours(&model, &TracoryModel::ChanColourChanged);
    QSignalSpy gains(&model, &TracoryModel::ChanGainChanged);

    tb.controls().chancol[1]->click();
    QTest::mouseClick(tb.controls().Colour[17], Qt::LeftButton); // red
    ASSERT_EQ(colours.count(), 1);
    EXPECT_EQ(colours[0][0].toInt(), 1);
    EXPECT_EQ(colours[0][1].value<std::int32_t>(), 0x000000FF);
    EXPECT_EQ(backColourOf(ui().ColourLabel[1]), 0x000000FF);
    model.setChanColour(1, kCyan);
    EXPECT_EQ(backColourOf(ui().ColourLabel[1]), kCyan);

    tb.controls().Option1[2]->click();
    gains.clear();
    tb.controls().VScroll2->setValue(200);
    ASSERT_EQ(gains.count(), 1);
    EXPECT_EQ(gains[0][0].toInt(), 1);
    EXPECT_EQ(gains[0][1].toInt(), 200);
    EXPECT_EQ(state().Pot[2], 55);
}

TEST_F(ToolBoxWindow, ASettingsWriteThatFailsIsReportedInTheMessageWindow)
{
    load();
    QFile::remove(folder.file(kSettingsFileName));
    QDir(folder.path()).mkdir(kSettingsFileName);
    QTest::mouseClick(toolBox().controls().Colour[0], Qt::LeftButton);
    TracoryShowError &window = h.app->showError();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Label3->text(), QStringLiteral("Error number 75"));
    EXPECT_TRUE(window.Label7->text().contains(kSettingsFileName));
    EXPECT_EQ(state().ChanColour[0], kWhite); // the colour is taken all the same
}

// The roads by which a value reaches the model from a window, or a window
// from the model: each change is told once, a value set again to what it
// holds is told nothing, and what shows the value follows it.
class ModelRoads : public ToolBoxWindow
{
protected:
    void SetUp() override { load(); }
    TracoryModel &model() { return h.app->model(); }
    ToolBoxControls &tools() { return toolBox().controls(); }
    int sliderMaximumFor(DisplayPathKind mode)
    {
        return startSliderMaximum(mode, state().PicRate, int(state().ChanData[0].size()));
    }
};

TEST_F(ModelRoads, APathSwitchIsToldOnceAndThePathSetInTheModelArrangesTheWindow)
{
    QSignalSpy paths(&model(), &TracoryModel::DisplayPathChanged);
    QSignalSpy modes(&model(), &TracoryModel::ModeChanged);

    ui().PathFunction[2]->setChecked(true);
    ui().PathFunction[2]->setChecked(true);
    ASSERT_EQ(paths.count(), 1);
    EXPECT_EQ(paths[0][0].value<DisplayPathKind>(), DisplayPathKind::Digital);
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes[0][0].value<DisplayPathKind>(), DisplayPathKind::Digital);
    EXPECT_EQ(ui().StartSlider1->maximum(), sliderMaximumFor(DisplayPathKind::Digital));
    EXPECT_FALSE(ui().Picture4[0]->isHidden());

    // Set in the model, the path is selected in the window, which takes its
    // arrangement and its mode, as the user's choice does.
    model().setDisplayPath(DisplayPathKind::Spectrum);
    model().setDisplayPath(DisplayPathKind::Spectrum);
    EXPECT_EQ(paths.count(), 2);
    EXPECT_TRUE(ui().PathFunction[1]->isChecked());
    EXPECT_EQ(model().Mode(), DisplayPathKind::Spectrum);
    EXPECT_EQ(modes.count(), 2);
    EXPECT_FALSE(ui().Picture3->isHidden());
    EXPECT_TRUE(ui().Picture4[0]->isHidden());
}

TEST_F(ModelRoads, TheModeInForceIsToldOnceAndTagsTheCaptureAndItsRecording)
{
    QSignalSpy modes(&model(), &TracoryModel::ModeChanged);
    model().setMode(DisplayPathKind::Digital);
    model().setMode(DisplayPathKind::Digital);
    ASSERT_EQ(modes.count(), 1);
    // The window the start slider moves over is the mode's.
    EXPECT_EQ(ui().StartSlider1->maximum(), sliderMaximumFor(DisplayPathKind::Digital));
    EXPECT_NE(sliderMaximumFor(DisplayPathKind::Digital), sliderMaximumFor(DisplayPathKind::Scope));

    std::vector<Capture> delivered;
    QObject listening;
    QObject::connect(&h.app->captureEngine(), &CaptureEngine::captureReady, &listening,
                     [&delivered](const Capture &capture) { delivered.push_back(capture); });
    model().setSaveFlag(true);
    h.app->capture().Start();
    h.app->capture().GetPICdata();
    h.app->capture().Stop();

    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].mode, DisplayPathKind::Digital);
    EXPECT_EQ(state().ChanData[0].size(), 4096); // all of it in the first buffer, as the logic lines are
    EXPECT_TRUE(state().ChanData[1].isEmpty());
    const QString recording = recordingFileName(h.clock.now(), DisplayPathKind::Digital);
    EXPECT_TRUE(recording.startsWith(QLatin1Char('D')));
    EXPECT_FALSE(folder.read(recording).isEmpty());
}

TEST_F(ModelRoads, CalibStoresTheWidthOfThePathInForceWhichItsNextSwitchShows)
{
    ui().PathFunction[1]->setChecked(true);
    model().setWidthScroll(95);
    ui().Calib->click();
    EXPECT_EQ(state().ScaleCalib[1], 95);
    EXPECT_EQ(ui().Label8->text(), QStringLiteral("95"));
    EXPECT_EQ(settingsLine(35), "95\tscale calib value 1");

    QSignalSpy widths(&model(), &TracoryModel::WidthScrollChanged);
    ui().PathFunction[0]->setChecked(true);
    ASSERT_EQ(widths.count(), 1);
    EXPECT_EQ(ui().WidthScroll->value(), state().ScaleCalib[0]);
    ui().PathFunction[1]->setChecked(true);
    ASSERT_EQ(widths.count(), 2);
    EXPECT_EQ(ui().WidthScroll->value(), 95);
    EXPECT_EQ(ui().Label8->text(), QStringLiteral("95"));
}

TEST_F(ModelRoads, TheToolBoxSlidersFollowTheCalibrationOfTheirChannel)
{
    QSignalSpy gains(&model(), &TracoryModel::ChanGainChanged);
    tools().Option1[2]->click(); // the gain panel, channel 1
    ui().Gain1[0]->click();      // "x10" on the main window
    ui().Gain1[0]->click();
    ASSERT_EQ(gains.count(), 1);
    EXPECT_EQ(gains[0], QVariantList({0, state().GainValue[0]}));
    EXPECT_EQ(tools().VScroll2->value(), state().GainValue[0]);
    EXPECT_EQ(tools().Label8->text(), QString::number(state().GainValue[0]));
    // Channel 2's gain is not the slider's.
    ui().Gain2[6]->click();
    EXPECT_EQ(gains.count(), 2);
    EXPECT_EQ(tools().VScroll2->value(), state().GainValue[0]);

    QSignalSpy calibrations(&model(), &TracoryModel::BiasValueChanged);
    tools().Option1[1]->click(); // the bias panel, "+/-5V"
    model().setBiasValue(1, 1, 70);
    model().setBiasValue(1, 1, 70);
    EXPECT_EQ(calibrations.count(), 1);
    EXPECT_EQ(tools().VScroll1->value(), 70);
    EXPECT_EQ(tools().Label3->text(), QStringLiteral("70"));
    // Another range's, and the other channel's, are not the slider's.
    model().setBiasValue(0, 1, 80);
    model().setBiasValue(1, 2, 90);
    EXPECT_EQ(calibrations.count(), 3);
    EXPECT_EQ(tools().VScroll1->value(), 70);
}

TEST_F(ModelRoads, TheToolBoxShowsThePortAndTheSpeedWhoeverSetsThem)
{
    QSignalSpy ports(&model(), &TracoryModel::ComPortChanged);
    QSignalSpy speeds(&model(), &TracoryModel::BaudrateChanged);

    model().setComPort(1);
    model().setComPort(1);
    ASSERT_EQ(ports.count(), 1);
    EXPECT_TRUE(tools().Port[0]->isChecked());
    EXPECT_FALSE(tools().Port[1]->isChecked());
    tools().Port[1]->click();
    EXPECT_EQ(ports.count(), 2);
    EXPECT_EQ(state().ComPort, 2);

    model().setBaudrate(38400);
    model().setBaudrate(38400);
    ASSERT_EQ(speeds.count(), 1);
    EXPECT_EQ(tools().Combo1->currentText(), QStringLiteral("38400 Baud"));
    // A chosen entry keeps its own text.
    chooseEntry(*tools().Combo1, 1);
    EXPECT_EQ(speeds.count(), 2);
    EXPECT_EQ(state().Baudrate, 57600);
    EXPECT_EQ(tools().Combo1->currentText(), QStringLiteral("57600  Baud"));

    // A capture that meets a silent unit at this speed goes back to 9600 when
    // the user says so; the tool box shows it.
    mainSerial.setScript([](char) { return QByteArray(); });
    h.messenger.answer = true;
    h.app->capture().StartIt_Click();
    h.app->capture().Timer1_Timer();
    EXPECT_EQ(speeds.count(), 3);
    EXPECT_EQ(state().Baudrate, 9600);
    EXPECT_EQ(tools().Combo1->currentText(), QStringLiteral("9600 Baud"));
}
