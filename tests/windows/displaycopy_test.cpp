// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picturebox.h"
#include "windows/main/capturecontrol.h"
#include "windows/main/displaycopy.h"
#include "core/model/tracorymodel.h"
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "scriptedserial.h"
#include "windowsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tracory;

namespace {

QImage own(PictureBox *box)
{
    return box->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage clipboardImage()
{
    return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
}

// More than one colour: something was drawn on the background.
bool drawnOn(const QImage &picture)
{
    const QRgb first = picture.pixel(picture.width() / 2, picture.height() / 2);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

// The eight strips as they stand, top to bottom.
std::vector<PictureBox *> stripsFromTop(const MainControls &ui)
{
    std::vector<PictureBox *> strips(ui.Picture4.begin(), ui.Picture4.end());
    std::sort(strips.begin(), strips.end(), [](PictureBox *a, PictureBox *b) { return a->y() < b->y(); });
    return strips;
}

// The main window shown and active, captures from a scripted unit drawn in
// the path a test chooses.
class DisplayCopyKey : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.startShownAndActive(folder, serial));
    }
    MainControls &ui() { return h.app->main().controls(); }

    void captureIn(int path)
    {
        ui().PathFunction[path]->setChecked(true);
        h.app->capture().Start();
        h.app->capture().GetPICdata();
        h.app->capture().Stop();
    }
    // Ctrl+C where the focus is, as a user presses it.
    void pressCopy(QWidget *focus)
    {
        focus->setFocus();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    }

    CurrentFolder folder;
    ScriptedSerial serial{wellBehavedUnit()};
    AppHarness h;
};

} // namespace

// In each path the clipboard gets the picture box of that path exactly as it
// renders itself, whichever control holds the focus; not another path's box.
TEST_F(DisplayCopyKey, CopiesThePictureOfThePathInForce)
{
    struct Case
    {
        int path;
        PictureBox *MainControls::*box; // null: the eight strips
        PictureBox *MainControls::*other;
    };
    const Case cases[] = {
        {0, &MainControls::Picture1, &MainControls::Picture3},
        {1, &MainControls::Picture3, &MainControls::Picture1},
        {2, nullptr, &MainControls::Picture1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        captureIn(c.path);
        for (QWidget *focus : {static_cast<QWidget *>(ui().StartIt), static_cast<QWidget *>(ui().PathFunction[c.path])}) {
            pressCopy(focus);
            const QImage copied = clipboardImage();
            ASSERT_FALSE(copied.isNull());
            if (c.box) {
                const QImage expected = own(ui().*c.box);
                EXPECT_TRUE(drawnOn(expected));
                EXPECT_EQ(copied, expected);
            } else {
                int top = 0;
                for (PictureBox *strip : stripsFromTop(ui())) {
                    const QImage expected = own(strip);
                    EXPECT_TRUE(drawnOn(expected)) << strip->objectName().toStdString();
                    EXPECT_EQ(copied.copy(0, top, expected.width(), expected.height()), expected)
                        << strip->objectName().toStdString();
                    top += expected.height();
                }
                EXPECT_EQ(copied.height(), top);
            }
            EXPECT_NE(copied, own(ui().*c.other));
        }
    }
}

// A text box with the focus keeps Ctrl+C for its selected text.
TEST_F(DisplayCopyKey, ATextBoxWithTheFocusCopiesItsText)
{
    captureIn(1);
    QLineEdit *box = ui().Text1;
    ASSERT_TRUE(box->isVisible());
    ASSERT_FALSE(box->text().isEmpty());
    box->selectAll();
    pressCopy(box);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), box->text());
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());
}

// Ctrl+Shift+C copies the picture framed for a report: Ctrl+C's picture,
// its pixels as they are, inside a frame of the axes in seconds at the
// grid's rate and the volts of the front end in force (or the lines' names).
TEST_F(DisplayCopyKey, ShiftCopiesThePictureFramedWithItsAxes)
{
    for (const int path : {0, 2}) {
        SCOPED_TRACE(path);
        // Channel 1 at x10: its axis runs over a tenth of the volts of x1.
        ui().Gain1[0]->setChecked(true);
        h.app->model().setPicrate(2); // "0.2ms": 250 kHz, 2 ms across the grid
        captureIn(path);
        pressCopy(ui().StartIt);
        const QImage plain = clipboardImage();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(ui().StartIt, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QImage framed = clipboardImage();
        ASSERT_FALSE(framed.isNull());
        const PictureNotes notes = notesInForce(h.app->model());
        EXPECT_TRUE(notes.fileName.isEmpty());
        EXPECT_EQ(notes.rateHz, 250000);
        EXPECT_NEAR(notes.scales[0].voltsPerCount, 22.0 / (25.6 * 233.0), 1e-12);
        const PictureAxes axes = axesOf(path == 0 ? DisplayPathKind::Scope : DisplayPathKind::Digital, notes, ui());
        const FrameLook look = frameLookOf(h.app->model(), ui());
        const QPoint at = pictureOrigin(plain, axes, look);
        EXPECT_GT(at.x(), 0);
        EXPECT_GT(at.y(), 0);
        EXPECT_EQ(framed.copy(QRect(at, plain.size())), plain);
        EXPECT_EQ(framed, framedPicture(plain, axes, look).convertToFormat(QImage::Format_RGB32));
        ASSERT_EQ(axes.bottom.size(), 11u);
        EXPECT_EQ(axes.bottom.back().text, path == 0 ? QStringLiteral("2.0") : QStringLiteral("400")); // ms, then us
        if (path == 0) {
            EXPECT_EQ(axes.left.front().text, QStringLiteral("0.472"));
            EXPECT_EQ(axes.heading.value(1).left(37), QStringLiteral("ch1: AC, 1/1, gain x10 (pot 22), bias"));
        } else {
            ASSERT_EQ(axes.left.size(), 8u);
            EXPECT_EQ(axes.left[7].text, QStringLiteral("D7"));
            // D7's strip stands at the top.
            EXPECT_LT(axes.left[7].at, axes.left[0].at);
        }
    }
}
