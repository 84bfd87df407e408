// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windows/main/tracoryshowerror.h"
#include "windows/browser/tracorydir.h"
#include "windows/toolbox/tracorytoolbox.h"
#include "windowsupport.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

#include <gtest/gtest.h>

#include <map>

using namespace tracory;

namespace {

// The application after a later-run start-up, its secondary windows loaded,
// with the main window sized so that the design fills it at a zoom.
class Zoom : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        h.app->main().show();
    }
    void zoomTo(double zoom)
    {
        h.app->main().resize(int(794 * zoom), int(575 * zoom));
        ASSERT_NEAR(h.app->zoom().zoom(), zoom, 0.002);
    }
    std::vector<QWidget *> windows()
    {
        return {&h.app->main(), h.app->toolBox(), h.app->dir(), &h.app->showError()};
    }

    CurrentFolder folder;
    AppHarness h;
};

// The size of a check box's or an option button's mark as its style draws it.
int markWidth(const QWidget *control)
{
    const bool check = qobject_cast<const QCheckBox *>(control) != nullptr;
    return control->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                                         nullptr, control);
}

struct Looks
{
    QRect geometry;
    int fontPixels = 0;
    int mark = 0;
};

std::map<QString, Looks> looksOf(const std::vector<QWidget *> &windows)
{
    std::map<QString, Looks> looks;
    for (QWidget *window : windows) {
        for (QWidget *control : window->findChildren<QWidget *>()) {
            if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
                continue;
            Looks &l = looks[window->objectName() + QLatin1Char('/') + control->objectName()];
            l.geometry = control->geometry();
            l.fontPixels = QFontInfo(control->font()).pixelSize();
            if (qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control))
                l.mark = markWidth(control);
        }
    }
    return looks;
}

} // namespace

// From zoom 1 to zoom 2 every named control of every window doubles: its
// box, its type, and the mark of a check box or option button; the colour
// and status labels among them.
TEST_F(Zoom, EveryControlAndEveryMarkFollowsTheZoom)
{
    zoomTo(1);
    const std::map<QString, Looks> one = looksOf(windows());
    zoomTo(2);
    const std::map<QString, Looks> two = looksOf(windows());
    ASSERT_EQ(one.size(), two.size());
    int marks = 0;
    for (const auto &[name, a] : one) {
        SCOPED_TRACE(name.toStdString());
        const Looks &b = two.at(name);
        // Each edge is rounded to a pixel at either zoom.
        EXPECT_NEAR(b.geometry.width(), 2 * a.geometry.width(), 3);
        EXPECT_NEAR(b.geometry.height(), 2 * a.geometry.height(), 3);
        EXPECT_NEAR(b.fontPixels, 2 * a.fontPixels, 1);
        EXPECT_EQ(b.mark, 2 * a.mark);
        marks += a.mark > 0;
    }
    EXPECT_GT(marks, 40); // the check boxes and option buttons were among them
    for (const char *indicator : {"TracoryMain/ColourLabel_0", "TracoryMain/ColourLabel_1", "TracoryMain/Label9",
                                  "TracoryMain/RecordingText", "TracoryMain/FileClass", "TracoryMain/LoadedFile",
                                  "TracoryToolBox/Label2_0", "TracoryToolBox/OK", "TracoryToolBox/Ok2"})
        EXPECT_EQ(one.count(QString::fromLatin1(indicator)), 1u) << indicator;
}

// A one-line caption fits its box at every zoom, the browser's hints at
// zoom 1 among them, whose type comes out a pixel larger than the box was
// measured for.
TEST_F(Zoom, EveryOneLineCaptionFitsItsBox)
{
    for (double zoom : {1.0, 1.25, 1.612, 2.0}) {
        zoomTo(zoom);
        for (QWidget *window : windows()) {
            for (const QLabel *label : window->findChildren<QLabel *>()) {
                if (label->wordWrap() || label->text().isEmpty())
                    continue;
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                    << "zoom " << zoom << ": " << label->objectName().toStdString() << " \""
                    << label->text().toStdString() << "\"";
            }
        }
    }
    zoomTo(1);
    const TracoryDir &dir = *h.app->dir();
    for (const QLabel *hint : {dir.controls().Label13, dir.controls().Label12})
        EXPECT_LE(hint->fontMetrics().horizontalAdvance(hint->text()), hint->contentsRect().width() - 4);
}
