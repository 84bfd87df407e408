// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/spectrumdisplay.h"
#include "ui/scalecaption.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace tracory;

// Words named by the placer stand centred where it says, kept whole inside
// the box; the others keep the gap the text gives them after the word before.
TEST(ScaleCaptionWords, PlacedWordsAreCentredAndTheOthersFollow)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetricsF m(font);
    auto w = [&](const char *text) { return m.horizontalAdvance(QString::fromLatin1(text)); };
    const std::map<QString, double> centres = {{QStringLiteral("A"), 100}, {QStringLiteral("BB"), 300},
                                               {QStringLiteral("edge"), 5}, {QStringLiteral("far"), 995}};
    const WordCentre centreOf = [&](const QString &word) -> std::optional<double> {
        const auto it = centres.find(word);
        return it == centres.end() ? std::nullopt : std::optional<double>(it->second);
    };
    constexpr double kLeft = 10, kRight = 990; // the text area
    const struct
    {
        const char *text;
        WordCentre centreOf;
        std::vector<std::pair<QString, double>> lefts;
    } cases[] = {
        {"A  BB", centreOf, {{"A", 100 - w("A") / 2}, {"BB", 300 - w("BB") / 2}}},
        // An unnamed word keeps its gap after the placed one, in the font's spaces.
        {"A   x|", centreOf, {{"A", 100 - w("A") / 2}, {"x|", 100 + w("A") / 2 + w("   ")}}},
        // Leading spaces count from the text's start.
        {"  x A", centreOf, {{"x", kLeft + w("  ")}, {"A", 100 - w("A") / 2}}},
        // A word centred at an edge would be cut: it stands just inside.
        {"edge far", centreOf, {{"edge", kLeft}, {"far", kRight - w("far")}}},
        // Without a placer every word stands where the plain text puts it.
        {"0   5kHz", {}, {{"0", kLeft}, {"5kHz", kLeft + w("0   ")}}},
        {"    ", centreOf, {}},
        {"", centreOf, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const std::vector<CaptionWord> words = placeCaptionWords(text, m, kLeft, kRight, c.centreOf);
        ASSERT_EQ(words.size(), c.lefts.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].text, c.lefts[i].first);
            EXPECT_EQ(text.mid(words[i].start, words[i].text.size()), words[i].text);
            EXPECT_NEAR(words[i].left, c.lefts[i].second, 0.01) << words[i].text.toStdString();
            EXPECT_NEAR(words[i].width, m.horizontalAdvance(words[i].text), 0.01);
        }
    }
}

TEST(ScaleCaptionWords, SpectrumLabelsNameTheirFrequency)
{
    const struct
    {
        const char *label;
        std::optional<double> hertz;
    } cases[] = {
        {"0", 0},        {"5kHz", 5000},  {"40kHz", 40000},       {"2.5kHz", 2500},
        {"200Hz", 200},  {"1MHz", 1e6},   {"15", 15000},          {"|", std::nullopt},
        {"kHz", std::nullopt}, {"-5kHz", std::nullopt}, {"5KHZ", std::nullopt}, {"5kHz.", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(captionLabelHertz(QString::fromLatin1(c.label)), c.hertz);
    }
    // A tick every 25.6 units of the strip is 5 kHz.
    EXPECT_DOUBLE_EQ(tickStripUnits(0), 0);
    EXPECT_DOUBLE_EQ(tickStripUnits(5000), 25.6);
    EXPECT_DOUBLE_EQ(tickStripUnits(40000), 204.8);
    // The closing bar stands at the strip's right end; other words nowhere.
    EXPECT_EQ(captionWordUnits(QStringLiteral("|")), 256.0);
    EXPECT_EQ(captionWordUnits(QStringLiteral("10kHz")), 51.2);
    EXPECT_EQ(captionWordUnits(QStringLiteral("||")), std::nullopt);
}

namespace {

// A caption beside a plain line edit of the same text, in one window, with
// the focus on a third control.
class Caption : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(elsewhere);
        layout->addWidget(caption);
        layout->addWidget(plain);
        for (QLineEdit *edit : {static_cast<QLineEdit *>(caption), plain}) {
            edit->setFixedSize(400, 24);
            edit->setCursorPosition(0);
        }
        caption->setWordCentre([](const QString &w) -> std::optional<double> {
            return w == QLatin1String("5kHz") ? std::optional<double>(300) : std::nullopt;
        });
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        elsewhere->setFocus();
        ASSERT_TRUE(elsewhere->hasFocus());
    }
    static QImage picture(QWidget &w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget window;
    QPushButton *elsewhere = new QPushButton(QStringLiteral("elsewhere"));
    const QString text = QStringLiteral("0       5kHz   |");
    ScaleCaption *caption = new ScaleCaption(text);
    QLineEdit *plain = new QLineEdit(text);
};

// The first and last columns of each run of dark pixels along the picture
// inside the box's frame, runs no more than gap blank columns apart joined.
// Grey counts as ink, so that a thin stroke that antialiasing lightens (as
// some platforms' fonts draw it) is not lost.
std::vector<std::pair<int, int>> inkRuns(const QImage &image, int gap)
{
    constexpr int kFrame = 3;
    std::vector<std::pair<int, int>> runs;
    for (int x = kFrame; x < image.width() - kFrame; ++x) {
        bool ink = false;
        for (int y = kFrame; y < image.height() - kFrame && !ink; ++y) {
            const QRgb p = image.pixel(x, y);
            ink = qRed(p) + qGreen(p) + qBlue(p) < 600;
        }
        if (!ink)
            continue;
        if (runs.empty() || x - runs.back().second - 1 > gap)
            runs.emplace_back(x, x);
        runs.back().second = x;
    }
    return runs;
}

} // namespace

// The stored text is what the box holds and what a screen reader reads;
// only the drawing spreads the words: the placed one is centred where it
// was told, and the stroke after it follows by its three spaces.
TEST_F(Caption, ReadsAsALineEditOfItsTextAndDrawsItsWordsSpread)
{
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(caption);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::EditableText);
    EXPECT_EQ(read->text(QAccessible::Value), text);
    EXPECT_EQ(caption->text(), text);

    const int gap = caption->fontInfo().pixelSize() / 2; // more than between letters, less than three spaces
    const QImage spread = picture(*caption);
    const std::vector<std::pair<int, int>> words = inkRuns(spread, gap);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_NEAR((words[1].first + words[1].second + 1) / 2.0, 300, 1.5);
    // The stroke keeps the gap it has in a plain line edit, which has the
    // label far to the left.
    const std::vector<std::pair<int, int>> typed = inkRuns(picture(*plain), gap);
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_LT(typed[1].second, 200);
    EXPECT_NEAR(words[2].first - words[1].second, typed[2].first - typed[1].second, 1);
    // A word nothing places stands just as the line edit sets it, to the pixel.
    const QRect first(0, 0, words[0].second + 2, spread.height());
    EXPECT_EQ(spread.copy(first), picture(*plain).copy(first));
}

// While it is edited the box shows its text as typed, as any line edit does
// (the cursor among the characters), and spreads the words again afterwards.
TEST_F(Caption, ShowsItsTextAsTypedWhileItIsEdited)
{
    const QImage spread = picture(*caption);
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0); // a cursor that stays on, for two equal pictures
    caption->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(caption->hasFocus());
    const QImage editing = picture(*caption);
    plain->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(plain->hasFocus());
    EXPECT_EQ(editing, picture(*plain));
    EXPECT_EQ(picture(*caption), spread);
    QApplication::setCursorFlashTime(flash);
}

// Editing begins with what the user does to the box, not with the focus a
// window hands back as it comes to the front; it outlasts another window or
// a menu in front, and ends when another control takes the focus.
TEST_F(Caption, EditingBeginsWithTheUserAndEndsWhenTheFocusMovesOn)
{
    auto focusOut = [&](Qt::FocusReason reason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(caption, &out);
    };
    const struct
    {
        const char *step;
        std::function<void()> act;
        bool editing;
    } steps[] = {
        {"the window hands the focus back", [&] { caption->setFocus(Qt::ActiveWindowFocusReason); }, false},
        {"a key typed", [&] { QTest::keyClick(caption, Qt::Key_End); }, true},
        {"another window in front", [&] { focusOut(Qt::ActiveWindowFocusReason); }, true},
        {"a context menu", [&] { focusOut(Qt::PopupFocusReason); }, true},
        {"another control", [&] { elsewhere->setFocus(Qt::TabFocusReason); }, false},
        {"Tab", [&] { caption->setFocus(Qt::TabFocusReason); }, true},
        {"a click elsewhere", [&] { elsewhere->setFocus(Qt::MouseFocusReason); }, false},
        {"a click", [&] { QTest::mouseClick(caption, Qt::LeftButton); }, true},
        {"the program moves on", [&] { plain->setFocus(); }, false},
        {"the program comes to it", [&] { caption->setFocus(); }, true},
    };
    const int gap = caption->fontInfo().pixelSize() / 2;
    const std::vector<std::pair<int, int>> spread = inkRuns(picture(*caption), gap);
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(caption->isBeingEdited(), s.editing);
        if (!s.editing) {
            EXPECT_EQ(inkRuns(picture(*caption), gap), spread);
        }
    }
    EXPECT_EQ(caption->text(), text);
}
