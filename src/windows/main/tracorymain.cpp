// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/tracorymain.h"

#include "core/drawing/digitaltrace.h"
#include "core/model/colours.h"
#include "core/model/tracorymodel.h"
#include "windows/main/displaycopy.h"
#include "windows/main/mainlayout.h"
#include "windows/main/loadedfilebinding.h"
#include "windows/main/modelbinding.h"
#include "windows/main/spectrumdisplay.h"
#include "ui/designsurface.h"
#include "ui/formbuilder.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace tracory {

namespace {

// The voltage column counts in units of 19.04295 twips.
constexpr double kVoltageTwipsPerUnit = 19.04295;
// The trace area and the tick strip count 256 units across, the trace area
// as many down; the grid divides it into ten by ten.
constexpr double kGridUnits = 256;
constexpr double kGridStep = kGridUnits / 10;
constexpr double kTraceAreaTwipsHeight = 6375;

} // namespace

// The order matters. The form, the line controls and the timer are made first, because m_controls
// is bound to what the surface holds. The model is tied to the controls next, and only then are
// the button handlers connected.
TracoryMain::TracoryMain(TracoryModel &model, SharedZoom &zoom, QWidget *parent)
    : QWidget(parent), m_model(model), m_zoom(zoom)
{
    setObjectName(QStringLiteral("TracoryMain"));
    setWindowTitle(kMainCaption);

    auto *surface = new DesignSurface(kMainDesignTwips, this);
    surface->setObjectName(QStringLiteral("TracoryMainSurface"));
    buildForm(*surface, mainWindowDesign());
    addLineControls(*surface);
    // The timer is only named and given its interval here; it is not started.
    auto *timer = new QTimer(surface);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(1);
    m_controls.bind(*surface);
    // Makes one unit of the column 19.04295 twips high whatever its design height. layOutGrid
    // places the voltage labels in these units.
    m_controls.Picture2->setScaleHeight(m_controls.Picture2->innerTwipsSize().height() / kVoltageTwipsPerUnit);
    standCaptionUnderTicks(m_controls);

    bindMainControls(m_model, m_controls);
    bindLoadedFile(m_model, m_controls);
    connect(&m_model, &TracoryModel::DisplayPathChanged, this, &TracoryMain::showDisplayPath);
    forwardButtons();
    new DisplayCopy(m_model, m_controls); // owned by the surface

    // Closes the loop that resizeEvent starts: the window's size sets the shared zoom, and the
    // zoom's signal scales the surface.
    connect(&m_zoom, &SharedZoom::zoomChanged, surface, &DesignSurface::setZoom);
    resize(surface->size());
}

// Calib is handled in this class; the clicks of the other two buttons are passed on for others to
// answer.
void TracoryMain::forwardButtons()
{
    connect(m_controls.Calib, &QPushButton::clicked, this, &TracoryMain::Calib_Click);
    connect(m_controls.ToolBox, &QPushButton::clicked, this, &TracoryMain::toolBoxClicked);
    connect(m_controls.DirRoute, &QPushButton::clicked, this, &TracoryMain::dirRouteClicked);
}

// Adds the lines that the form design does not bring along. The picture boxes they lie in are
// fetched by name, so buildForm must have run.
void TracoryMain::addLineControls(DesignSurface &surface)
{
    auto *picture1 = requireControl<PictureBox>(surface, QStringLiteral("Picture1"));
    const QSizeF inner1 = picture1->innerTwipsSize();
    // Ten divisions need eleven lines each way, both edges included. They get their ends and
    // colour in layOutGrid.
    for (int i = 0; i <= 10; ++i) {
        new LineControl(*picture1, picture1, indexed("Line1", i));
        new LineControl(*picture1, picture1, indexed("Timing", i));
    }
    auto *line2 = new LineControl(*picture1, picture1, QStringLiteral("Line2"));
    line2->setTwips(QLineF(0, 0, 0, inner1.height()));
    line2->setColour(kMarkerLineDesignColour);
    line2->setWidth(4);
    auto *line3 = new LineControl(*picture1, picture1, QStringLiteral("Line3"));
    // Half height is only a starting place; setUpTraceArea moves the line to the trigger level.
    line3->setTwips(QLineF(0, inner1.height() / 2, inner1.width(), inner1.height() / 2));
    line3->setColour(kTriggerLevelLineColour);

    auto *picture3 = requireControl<PictureBox>(surface, QStringLiteral("Picture3"));
    auto *line4 = new LineControl(*picture3, picture3, QStringLiteral("Line4"));
    line4->setTwips(QLineF(0, 0, 0, picture3->innerTwipsSize().height()));
    line4->setWidth(2);

    for (int b = 0; b <= 7; ++b) {
        auto *strip = requireControl<PictureBox>(surface, indexed("Picture4", b));
        new LineControl(*strip, strip, indexed("Line6", b));
        requireControl<LineControl>(*strip, indexed("Line6", b))->setTwips(QLineF(360, 0, 360, 840));
    }

    // These ticks lie on the surface itself, as they stand below the strips and not inside one.
    // They start hidden, and layOutGrid places the first kDigitalTicks of them, which must not
    // exceed the 14 made here.
    for (int k = 0; k <= 13; ++k) {
        auto *tick = new LineControl(surface, &surface, indexed("TimingDig", k));
        tick->setVisible(false);
    }
}

void TracoryMain::showFillingScreen()
{
    // Without a window manager a maximised window keeps its size; take the
    // screen's working area explicitly.
    if (const QScreen *s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

void TracoryMain::showStartButton()
{
    m_controls.StartIt->show();
}

// Sets the trace area's height and scale before the lines, because the line positions that follow
// are counted in that scale.
void TracoryMain::setUpTraceArea()
{
    MainControls &ui = m_controls;
    const int triggerLevel = m_model.SyncTrig();
    ui.surface->setHeight(ui.Picture1, kTraceAreaTwipsHeight);
    ui.Picture1->setScaleHeight(kGridUnits);
    ui.Line2->setX1(0);
    ui.Line2->setX2(0);
    // The line stands two units further along the scale than the level itself: a level of 128 puts
    // it at 130. Both ends get the same value, which keeps it level.
    ui.Line3->setY1(triggerLevel + 2);
    ui.Line3->setY2(triggerLevel + 2);

    // The strip keeps its design height.
    ui.surface->setTwipsGeometry(ui.Picture5, {1560, 6600, 10065, ui.surface->twipsGeometry(ui.Picture5).height()});
    ui.Picture5->setScaleWidth(kGridUnits);
}

void TracoryMain::showDisplayPath(DisplayPathKind path)
{
    // Checking an option that is already checked emits nothing, so a choice the user made here and
    // the model reports back ends at this line.
    m_controls.PathFunction[pathNumber(path)]->setChecked(true);
}

// The scales come first, since the grid lines are given in units of them.
void TracoryMain::layOutGrid()
{
    MainControls &ui = m_controls;
    ui.Picture1->setScaleHeight(kGridUnits);
    ui.Picture1->setScaleWidth(kGridUnits);
    for (int i = 0; i <= 10; ++i) {
        // Line1 runs across and Timing runs down, both at the same step: number 3 of each stands
        // at 76.8.
        ui.Line1[i]->setEnds(0, kGridStep * i, kGridUnits, kGridStep * i);
        ui.Line1[i]->setColour(kGridLineColour);
        ui.Timing[i]->setEnds(kGridStep * i, 0, kGridStep * i, kGridUnits);
        ui.Timing[i]->setColour(kGridLineColour);
    }
    // Under the digital strips, a scale of their time axis, which runs
    // across their drawing area inside the frames.
    const double axisLeft = kDigitalStripLeft + PictureBox::kBorderTwips;
    // The border is taken off on both sides, so that the ticks match the traces and not the outer
    // frame.
    const double axisWidth = kDigitalStripWidth - 2 * PictureBox::kBorderTwips;
    for (int k = 0; k < kDigitalTicks; ++k) {
        const double x = digitalTickX(k, axisLeft, axisWidth);
        ui.TimingDig[k]->setEnds(x, 6960, x, 7160);
    }
    // Ten labels 33 units apart, the last at the foot of the column.
    for (int i = 0; i <= 10; ++i) {
        // Labels 0 to 9 stand at 0, 33 and so on up to 297. The last would come to 330 and is held
        // at 327 instead.
        const double topUnits = i < 10 ? 33.0 * i : 327.0;
        ui.surface->setTop(ui.Voltage[i], ui.Picture2->unitsToTwips({0, topUnits}).y());
    }
}

void TracoryMain::showWidthSetting()
{
    m_controls.Label8->setText(QString::number(m_model.WidthScroll()));
}

void TracoryMain::repaintTraceArea()
{
    // repaint() paints before it returns, whereas update() would wait for the event loop.
    m_controls.Picture1->repaint();
}

// Keeps the present width setting as the calibration of the display path in force, under that
// path's number. The label is refreshed before the save, and a failed save is reported by signal
// without undoing either step.
void TracoryMain::Calib_Click()
{
    m_model.setScaleCalib(pathNumber(m_model.Mode()), m_model.WidthScroll());
    showWidthSetting();
    if (auto failure = m_model.SaveSettings())
        Q_EMIT settingsWriteFailed(*failure);
}

void TracoryMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The zoom goes first: its signal resizes the surface at once, so the centring below works
    // with the new size. A surface 900 wide in a window of 1000 then starts at 50.
    m_zoom.setZoom(zoomToFit(kMainDesignTwips, size()));
    DesignSurface &s = surface();
    s.move((width() - s.width()) / 2, (height() - s.height()) / 2);
}

void TracoryMain::closeEvent(QCloseEvent *event)
{
    // The close is accepted before unloading goes out, so the signal announces the closing and
    // does not ask for leave.
    event->accept();
    Q_EMIT unloading();
}

} // namespace tracory
