// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/designsurface.h"
#include "ui/formbuilder.h"
#include "ui/linecontrol.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace tracory;

namespace {

// Builds a small form on a design surface and checks how its controls are found by name and type,
// and how placement rows move, show and hide them. The fixture feeds rows to buildForm before each
// test, and the tests then look the controls up by the names given there. The last test runs
// lookups that must fail and matches the message each one ends the program with.
ControlSpec row(const char *name, ControlKind kind, const char *parent = "")
{
    ControlSpec control;
    control.name = QString::fromLatin1(name);
    control.kind = kind;
    // Each row gets the same place, which the placement test expects again for a control it hides
    // without moving.
    control.twips = {0, 0, 600, 255};
    control.parent = QString::fromLatin1(parent);
    return control;
}

// A named window whose surface holds a label inside a frame and a
// two-element check box array.
class ControlLookup : public ::testing::Test
{
protected:
    // Must stay declared before surface, whose initialiser takes its address: members are
    // initialised in order of declaration.
    QWidget window;
    DesignSurface *surface = new DesignSurface(QSizeF(3000, 2000), &window);

    void SetUp() override
    {
        // The messages expected by the death tests begin with this name.
        window.setObjectName(QStringLiteral("TestWindow"));
        buildForm(*surface, {row("Frame1", ControlKind::Frame), row("Label1", ControlKind::Label, "Frame1"),
                             row("Chan_0", ControlKind::CheckBox), row("Chan_1", ControlKind::CheckBox)});
    }
};

using ControlLookupDeathTest = ControlLookup;
using Placements = ControlLookup;

} // namespace

TEST_F(ControlLookup, FindsControlsAtAnyDepthAndArraysInIndexOrder)
{
    QLabel *label = requireControl<QLabel>(*surface, QStringLiteral("Label1"));
    EXPECT_EQ(label->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(label->parent(), requireControl<QWidget>(*surface, QStringLiteral("Frame1")));

    std::array<QCheckBox *, 2> chan{};
    // The array's size sets how many elements are sought: two here, so Chan_0 and Chan_1.
    requireControls(*surface, QStringLiteral("Chan"), chan);
    EXPECT_EQ(chan[0]->objectName(), QStringLiteral("Chan_0"));
    EXPECT_EQ(chan[1]->objectName(), QStringLiteral("Chan_1"));
}

// An arrangement sets what its rows name, in its rows' order, and nothing else.
TEST_F(Placements, MoveAndShowOnlyTheControlsTheRowsName)
{
    auto *tick = new LineControl(*surface, surface, QStringLiteral("Tick_0"));
    auto *label = requireControl<QLabel>(*surface, QStringLiteral("Label1"));
    auto *chan0 = requireControl<QCheckBox>(*surface, QStringLiteral("Chan_0"));
    auto *chan1 = requireControl<QCheckBox>(*surface, QStringLiteral("Chan_1"));
    // Hidden beforehand, so that the first Chan_1 row has to show it and the second to hide it
    // again.
    chan1->hide();

    // A row without a rectangle changes only whether the control is shown.
    applyPlacements(*surface, {{QStringLiteral("Label1"), true, QRectF(120, 240, 900, 300)},
                               {QStringLiteral("Chan_0"), false, std::nullopt},
                               {QStringLiteral("Tick_0"), false, std::nullopt},
                               {QStringLiteral("Chan_1"), true, std::nullopt},
                               {QStringLiteral("Chan_1"), false, std::nullopt}});
    EXPECT_EQ(surface->twipsGeometry(label), QRectF(120, 240, 900, 300)); // relative to its frame
    // The window is never shown, so isVisible() would be false for each widget in it; isHidden()
    // tells whether the widget itself was hidden.
    EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(chan0->isHidden());
    EXPECT_EQ(surface->twipsGeometry(chan0), QRectF(0, 0, 600, 255));
    EXPECT_FALSE(tick->isVisible());
    EXPECT_TRUE(chan1->isHidden()); // the last row for it wins

    // A second call does not reset what the first one set: Chan_0 stays hidden and Label1 keeps
    // its place.
    applyPlacements(*surface, {{QStringLiteral("Tick_0"), true, std::nullopt}});
    EXPECT_TRUE(tick->isVisible());
    EXPECT_TRUE(chan0->isHidden());
    EXPECT_EQ(surface->twipsGeometry(label), QRectF(120, 240, 900, 300));
}

// Each fault stops the program in every build, with a message that names the
// window, the control and what was wrong with it.
TEST_F(ControlLookupDeathTest, AMissingOrWronglyTypedControlStopsTheProgramNamingIt)
{
    // Each death is seen in a fresh run of this executable, not a fork of a
    // process that has a running application object.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char *what;
        // Takes the surface as an argument, so the lambdas need no capture and work on the fixture
        // of the process that runs them.
        std::function<void(DesignSurface &)> lookUp;
        // A regular expression, which is why the parentheses in the messages are escaped.
        const char *message;
    };
    const Case cases[] = {
        {"missing control", [](DesignSurface &s) { requireControl<QLabel>(s, QStringLiteral("Label9")); },
         "TestWindow: no control \"Label9\" \\(a QLabel\\)"},
        {"wrong type", [](DesignSurface &s) { requireControl<QPushButton>(s, QStringLiteral("Label1")); },
         "TestWindow: the control \"Label1\" is a QLabel, not a QPushButton"},
        {"array longer than the design",
         [](DesignSurface &s) {
             // One element more than the form has: Chan_0 and Chan_1 exist, so the message names
             // Chan_2.
             std::array<QCheckBox *, 3> chan{};
             requireControls(s, QStringLiteral("Chan"), chan);
         },
         "TestWindow: no control \"Chan_2\" \\(a QCheckBox\\)"},
        {"row inside a container that is not there",
         [](DesignSurface &s) { buildForm(s, {row("Label2", ControlKind::Label, "Frame9")}); },
         "TestWindow: no control \"Frame9\" \\(a QWidget\\)"},
        {"placement of a control that is not there",
         [](DesignSurface &s) { applyPlacements(s, {{QStringLiteral("Label9"), false, std::nullopt}}); },
         "TestWindow: no control \"Label9\" \\(a QWidget\\)"},
        {"a line control given a place",
         [](DesignSurface &s) {
             // Created inside the dying process, so the surface of the parent process never gets
             // this control.
             new LineControl(s, &s, QStringLiteral("Tick_0"));
             // The rectangle is what makes this row fail; a row that only shows or hides Tick_0 is
             // accepted.
             applyPlacements(s, {{QStringLiteral("Tick_0"), true, QRectF(0, 0, 10, 10)}});
         },
         "TestWindow: the control \"Tick_0\" is a LineControl, not a QWidget"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(c.lookUp(*surface), c.message);
    }
}
