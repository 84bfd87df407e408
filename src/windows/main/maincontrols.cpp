// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"

#include "ui/designsurface.h"
#include "ui/formbuilder.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/startslider.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace tracory {

namespace {

// Fills the pointers of MainControls from a built surface, using each member's own name as the
// name to look up. The type of the member decides which kind of control is asked for, and arrays
// are looked up as a series. The handlers use these pointers directly, so bind has to run after
// the surface is built and before they are connected.
template <typename T>
void find(const QObject &root, const QString &name, T *&out)
{
    out = requireControl<T>(root, name);
}

} // namespace

// The name is made from the member's spelling, so renaming a member means renaming its design row
// too; the compiler can't notice a mismatch.
#define BIND(member) find(s, QStringLiteral(#member), member)
#define BIND_ARRAY(member) requireControls(s, QStringLiteral(#member), member)

void MainControls::bind(DesignSurface &s)
{
    surface = &s;
    BIND(Picture1);
    // The line controls and Timer1 have no rows in mainWindowDesign, so they must be on the
    // surface before this runs.
    BIND_ARRAY(Line1);
    BIND_ARRAY(Timing);
    BIND(Line2);
    BIND(Line3);
    BIND(Picture2);
    BIND_ARRAY(Voltage);
    BIND(Picture3);
    BIND(Text2);
    BIND(Text3);
    BIND(Line4);
    BIND_ARRAY(Picture4);
    BIND_ARRAY(Line6);
    BIND(Picture5);
    BIND(Text1);
    BIND(Text4);
    BIND_ARRAY(TimingDig);
    BIND_ARRAY(BitLabel);
    BIND(StartSlider1);
    BIND(Label16);
    BIND(Label17);
    BIND(Label18);

    BIND(Frame3);
    BIND_ARRAY(ColourLabel);
    BIND_ARRAY(Chan);
    BIND_ARRAY(AC);
    BIND_ARRAY(ATN);
    BIND_ARRAY(Gain1);
    BIND_ARRAY(Gain2);
    BIND_ARRAY(bias1);
    BIND_ARRAY(Bias2);
    BIND(Sync);
    BIND_ARRAY(SyncDir);
    BIND_ARRAY(SyncChannel);
    BIND_ARRAY(Offset);
    BIND(ResetOffset);
    BIND_ARRAY(Max);
    BIND_ARRAY(Min);
    BIND_ARRAY(Peak);
    BIND(Label10);
    BIND(Label11);
    BIND(Label12);
    BIND(PeakOn);

    BIND(Label1);
    BIND(SyncTrig);
    BIND(Calib);
    BIND(WidthScroll);
    BIND(Label8);
    BIND(WidthReset);
    BIND(RecordingText);
    BIND(SpecialNote);
    BIND(LoadedFile);
    BIND(FileClass);
    BIND(ToolBox);
    BIND(GridOn);
    BIND(StartIt);
    BIND(Frame2);
    BIND_ARRAY(PathFunction);
    BIND_ARRAY(picrate);
    BIND(SaveMode);
    BIND(Label9);
    BIND(RefreshIt);
    BIND(DirRoute);
    BIND(Timer1);
}

} // namespace tracory
