// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/cursors.h"

#include "core/cursors/readoutlayout.h"
#include "core/drawing/spectrum.h"
#include "core/model/colours.h"
#include "core/model/tracorymodel.h"
#include "core/units/frontendscale.h"
#include "core/units/sampletiming.h"
#include "ui/colour.h"
#include "ui/cursoroverlay.h"
#include "ui/designsurface.h"
#include "ui/picturebox.h"
#include "ui/picturepointer.h"
#include "windows/main/displaydispatcher.h"
#include "windows/main/maincontrols.h"
#include "windows/main/spectrumdisplay.h"

#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace tracory {

namespace {

// A press this close to a cursor's line, in pixels, takes that cursor.
constexpr double kGrabPixels = 4;
// Shift with an arrow moves a cursor this many samples or bins.
constexpr int kShiftSteps = 10;
// Where the keys put a cursor not yet placed: A a quarter into the
// picture, B three quarters, so that the two never start on one line.
constexpr std::array<double, 2> kKeyPlace{0.25, 0.75};

// The surface owns the shortcut, so nothing here deletes it. Window context lets it fire wherever
// the focus is in the window, not just on the pictures.
QShortcut *windowKey(const QKeySequence &keys, QWidget *surface)
{
    auto *key = new QShortcut(keys, surface);
    key->setContext(Qt::WindowShortcut);
    return key;
}

} // namespace

TraceCursors::TraceCursors(TracoryModel &model, MainControls &controls, DisplayDispatcher &display,
                           SpectrumDisplay &spectrum)
    : m_model(model), m_ui(controls), m_spectrum(spectrum),
      m_overlay(new CursorOverlay(controls.surface)), m_pointer(new PicturePointer(this))
{
    m_overlay->setObjectName(QStringLiteral("CursorOverlay"));
    // All three paths' pictures are watched once, here, so a change of path needs no new watching;
    // pressed() ignores a box that is not in the path in force.
    for (const DisplayPathKind path : {DisplayPathKind::Scope, DisplayPathKind::Spectrum, DisplayPathKind::Digital}) {
        for (PictureBox *box : pictures(path))
            m_pointer->watch(box);
    }
    connect(m_pointer, &PicturePointer::pressed, this, &TraceCursors::pressed);
    connect(m_pointer, &PicturePointer::dragged, this, &TraceCursors::dragged);
    // A release ends the drag and leaves the cursor where the last move put it.
    connect(m_pointer, &PicturePointer::released, this, [this] { m_dragging.reset(); });
    // The signal comes after the pictures are drawn, so the read-out and the choice of corner work
    // from the new drawing.
    connect(&display, &DisplayDispatcher::drawn, this, &TraceCursors::refresh);
    // The cursors' colours and the box's follow the picture's at once.
    connect(&display, &DisplayDispatcher::colourShown, this, [this] {
        if (anyPlaced())
            refresh();
    });
    // The layer lies over the path's pictures all along, hidden until a
    // cursor is placed, so that it follows them through every zoom.
    coverPath(model.DisplayPath());
    // m_path is not touched here. It takes the new path when the next cursor is placed, by a press
    // or by a key.
    connect(&model, &TracoryModel::DisplayPathChanged, this, [this](DisplayPathKind path) {
        removeAll();
        coverPath(path);
    });

    connect(windowKey(QKeySequence(Qt::Key_A), controls.surface), &QShortcut::activated, this,
            [this] { placeByKey(CursorName::A); });
    connect(windowKey(QKeySequence(Qt::Key_B), controls.surface), &QShortcut::activated, this,
            [this] { placeByKey(CursorName::B); });
    const std::array<std::pair<QKeySequence, int>, 4> moves{{{QKeySequence(Qt::Key_Left), -1},
                                                             {QKeySequence(Qt::Key_Right), 1},
                                                             {QKeySequence(Qt::SHIFT | Qt::Key_Left), -kShiftSteps},
                                                             {QKeySequence(Qt::SHIFT | Qt::Key_Right), kShiftSteps}}};
    for (const auto &[keys, steps] : moves) {
        QShortcut *key = windowKey(keys, controls.surface);
        key->setAutoRepeat(true);
        // The init-capture copies steps, because a structured binding cannot be captured by name
        // before C++20 and the loop's own variable is gone when the key fires.
        connect(key, &QShortcut::activated, this, [this, steps = steps] { moveSelected(steps); });
        m_moveKeys.push_back(key);
    }
    QShortcut *escape = windowKey(QKeySequence(Qt::Key_Escape), controls.surface);
    connect(escape, &QShortcut::activated, this, &TraceCursors::removeAll);
    // Escape joins the arrows in m_moveKeys, so all five are off while no cursor is placed and
    // other widgets can use those keys. A and B stay out of the list, as they must work with no
    // cursor placed.
    m_moveKeys.push_back(escape);
    enableKeys();
}

// The first picture stands for the whole path where a width or an x position is needed. That holds
// for the strips because PlotDigital gives them all the same scale width.
std::vector<PictureBox *> TraceCursors::pictures(DisplayPathKind path) const
{
    switch (path) {
    case DisplayPathKind::Scope:
        return {m_ui.Picture1};
    case DisplayPathKind::Spectrum:
        return {m_ui.Picture3};
    case DisplayPathKind::Digital:
        return {m_ui.Picture4.begin(), m_ui.Picture4.end()};
    }
    return {};
}

void TraceCursors::coverPath(DisplayPathKind path)
{
    const std::vector<PictureBox *> boxes = pictures(path);
    m_overlay->cover({boxes.begin(), boxes.end()});
}

// True for just those kinds that pictures() returns boxes for. lastPlace() and pixelXOf() take
// front() of that list, so m_path must be one of them.
bool TraceCursors::hasCursors(DisplayPathKind path) const
{
    return path == DisplayPathKind::Scope || path == DisplayPathKind::Spectrum || path == DisplayPathKind::Digital;
}

// The Scope grid's divisions span as many samples as the width calibration
// stretches the trace to; the strips and the spectrum keep the option's clock.
double TraceCursors::secondsPerSampleInForce() const
{
    if (m_path == DisplayPathKind::Scope)
        return scopeSecondsPerSample(m_model.gridOptionInForce(), m_model.WidthScroll());
    return secondsPerSample(m_model.gridOptionInForce());
}

// On the spectrum the lowest bin is 2, and lastPlace() never returns less than this, so the clamps
// between the two always get a valid range.
int TraceCursors::firstPlace() const
{
    return m_path == DisplayPathKind::Spectrum ? 2 : 0;
}

// A cursor stands where the picture shows something: inside the drawn
// window and inside the picture's width (a width setting below 100 leaves
// the end of the trace past the right edge, and the spectrum area shows
// fewer bins than it draws).
int TraceCursors::lastPlace() const
{
    const int picRate = m_model.state().PicRate;
    const int shown = int(std::floor(pictures(m_path).front()->scaleWidth()));
    switch (m_path) {
    case DisplayPathKind::Scope:
        // The Scope's end point counts as a place: with PicRate 1 and a scale width of 80.6 the
        // last place is 80, and with a width of 100 or more it is 100.
        return std::max(0, std::min(100 * picRate, shown));
    case DisplayPathKind::Digital:
        // Here the place is a sample's index, hence one less than the count: PicRate 2 and a width
        // of 40 give 39.
        return std::max(0, std::min(20 * picRate, shown) - 1);
    case DisplayPathKind::Spectrum:
        return std::max(2, std::min(m_spectrum.tables().SpecLastBin - 1, shown));
    }
    return 0;
}

// Turns a stored position into a place on the picture now shown. On the spectrum the result is
// held to the bins in view but m_at is not changed: a cursor at bin 300 reads as 255 while that is
// the last place, and as 300 again once the range allows it.
double TraceCursors::unitsOf(double position) const
{
    if (m_path == DisplayPathKind::Spectrum)
        return std::clamp(std::round(position), double(firstPlace()), double(lastPlace()));
    return cursorSample(position, secondsPerSampleInForce(), lastPlace());
}

// The way back from unitsOf(): snaps to a whole place inside the window, then stores seconds, or
// the bin itself on the spectrum. At 0.001 s per sample, 12.4 units become place 12 and are kept
// as 0.012.
double TraceCursors::positionOfUnits(double unitsX) const
{
    const double place = std::clamp(std::round(unitsX), double(firstPlace()), double(lastPlace()));
    return m_path == DisplayPathKind::Spectrum ? place : place * secondsPerSampleInForce();
}

double TraceCursors::pixelXOf(double position) const
{
    const PictureBox *box = pictures(m_path).front();
    return m_overlay->fromSurface(box, box->unitsToPixels({unitsOf(position), 0})).x();
}

// m_path must already be the path the units belong to, since the conversion depends on it. Every
// placing, drag and arrow step ends here, so the selection and the overlay follow each of them.
void TraceCursors::placeAt(CursorName cursor, double unitsX)
{
    m_at[index(cursor)] = positionOfUnits(unitsX);
    m_selected = cursor;
    refresh();
}

void TraceCursors::pressed(PictureBox *box, QPointF pixel, QPointF units, Qt::KeyboardModifiers modifiers)
{
    const DisplayPathKind path = m_model.DisplayPath();
    const std::vector<PictureBox *> boxes = pictures(path);
    // A press on a picture of another path must not place a cursor or change m_path.
    if (std::find(boxes.begin(), boxes.end(), box) == boxes.end())
        return;
    // Set before the loop below, because pixelXOf() converts by m_path.
    m_path = path;
    const double x = m_overlay->fromSurface(box, pixel).x();
    // A is tried first, so where both lines are within reach the press takes A.
    for (const CursorName cursor : {CursorName::A, CursorName::B}) {
        const auto &at = m_at[index(cursor)];
        // Taking a cursor only selects it and arms the drag. Its position stays exact until the
        // pointer moves, so a press a few pixels off the line does not shift it.
        if (at && std::abs(pixelXOf(*at) - x) <= kGrabPixels) {
            m_dragging = cursor;
            m_selected = cursor;
            refresh();
            return;
        }
    }
    // Without Shift, a press away from both lines places A when neither or only B is placed, B
    // when only A is placed, and moves A when both are.
    const CursorName cursor = (modifiers & Qt::ShiftModifier) || (m_at[0] && !m_at[1]) ? CursorName::B : CursorName::A;
    // The drag is armed for a new cursor too, so the same press can go on to move it.
    m_dragging = cursor;
    placeAt(cursor, units.x());
}

// With m_dragging empty the move is ignored. That also covers Escape or a change of path in the
// middle of a drag, as removeAll() resets it.
void TraceCursors::dragged(PictureBox *, QPointF, QPointF units)
{
    if (m_dragging)
        placeAt(*m_dragging, units.x());
}

void TraceCursors::placeByKey(CursorName cursor)
{
    const DisplayPathKind path = m_model.DisplayPath();
    if (!hasCursors(path))
        return;
    // While a cursor is placed m_path already matches the model's path, since a change of path
    // removes both.
    if (!anyPlaced())
        m_path = path;
    if (!m_at[index(cursor)]) {
        const double span = lastPlace() - firstPlace();
        // With places 0 to 100, A starts at 25 and B at 75; with bins 2 to 102 they start at 27
        // and 77.
        placeAt(cursor, firstPlace() + std::round(span * kKeyPlace[index(cursor)]));
        return;
    }
    m_selected = cursor;
    refresh();
}

void TraceCursors::moveSelected(int steps)
{
    const auto &at = m_at[index(m_selected)];
    if (!at)
        return;
    // Steps count from the place shown, and placeAt() clamps the sum: from place 95 with 100 the
    // last, ten steps right stop at 100.
    placeAt(m_selected, unitsOf(*at) + steps);
}

void TraceCursors::removeAll()
{
    // With nothing placed there is nothing to undo, and returning here avoids a needless refresh.
    if (!anyPlaced())
        return;
    m_at = {};
    m_dragging.reset();
    m_selected = CursorName::A;
    refresh();
}

void TraceCursors::enableKeys()
{
    for (QShortcut *key : m_moveKeys)
        key->setEnabled(anyPlaced());
}

std::vector<ReadoutLine> TraceCursors::readoutLines() const
{
    const AppState &state = m_model.state();
    switch (m_path) {
    case DisplayPathKind::Scope: {
        ScopeCursorInputs in;
        for (int c = 0; c < 2; ++c) {
            DrawnChannel &channel = in.channels[c];
            channel.samples = state.ChanData[c];
            channel.drawn = m_model.Chan(c) && !channel.samples.isEmpty();
            channel.scale = channelScale({m_model.AC(c), m_model.ATN(c), state.ChanGain[c], state.ChanBias[c]});
        }
        // The two starts differ: the Scope window begins at TraceStart plus the slider, the
        // Digital one at 1 plus the slider, as TraceStart plays no part there.
        in.drawStart = state.TraceStart + m_model.StartSlider1();
        in.windowSamples = lastPlace();
        in.secondsPerSample = secondsPerSampleInForce();
        // The qualifier is needed: inside the class the plain name finds this member and hides the
        // free function.
        return tracory::readoutLines(scopeReadout(in, m_at[0], m_at[1]));
    }
    case DisplayPathKind::Digital: {
        DigitalCursorInputs in;
        in.samples = state.ChanData[0];
        in.drawStart = 1 + m_model.StartSlider1();
        // lastPlace() is an index here, so the count is one more: a last place of 39 means 40
        // samples.
        in.windowSamples = lastPlace() + 1;
        in.secondsPerSample = secondsPerSampleInForce();
        return tracory::readoutLines(digitalReadout(in, m_at[0], m_at[1]));
    }
    case DisplayPathKind::Spectrum: {
        SpectrumCursorInputs in;
        const FFTMagnitudes &magnitudes = m_spectrum.work().FFTMag;
        in.magnitudes.assign(magnitudes.begin(), magnitudes.end());
        in.lastBin = lastPlace();
        in.fftSize = kFFTSize;
        in.sampleRateHz = sampleRateHz(m_model.gridOptionInForce());
        // An unplaced cursor stays nullopt rather than becoming bin 0; a placed one is held to the
        // bins in view.
        auto bin = [&](const std::optional<double> &at) {
            return at ? std::optional<int>(int(unitsOf(*at))) : std::nullopt;
        };
        return tracory::readoutLines(spectrumReadout(in, bin(m_at[0]), bin(m_at[1])));
    }
    }
    return {};
}

// Where the picture has drawn something, in the layer's pixels: the ends of
// every line, and points down each cursor's line.
std::vector<QPointF> TraceCursors::pictureDrawing() const
{
    std::vector<QPointF> points;
    for (const PictureBox *box : pictures(m_path)) {
        for (const PictureBox::DrawnLine &line : box->drawnLines()) {
            // Drawn lines are kept in twips, so each end goes through the box's units and pixels
            // to the layer's pixels, the one space all strips share.
            for (const QPointF &twips : {line.from, line.to})
                points.push_back(m_overlay->fromSurface(box, box->unitsToPixels(box->twipsToUnits(twips))));
        }
    }
    for (const auto &at : m_at) {
        if (!at)
            continue;
        const double x = pixelXOf(*at);
        // A point every 4 pixels makes the cursor's own line count when the corner is chosen: a
        // layer 200 pixels high gives 50 points.
        for (int y = 0; y < m_overlay->height(); y += 4)
            points.emplace_back(x, y);
    }
    return points;
}

// The text goes to the pictures of m_path and the others are emptied. m_described keeps this from
// touching any picture before there is a first text to show, and from clearing twice.
void TraceCursors::describe(const QString &description)
{
    if (!m_described && description.isEmpty())
        return;
    for (const DisplayPathKind path : {DisplayPathKind::Scope, DisplayPathKind::Spectrum, DisplayPathKind::Digital}) {
        for (PictureBox *box : pictures(path))
            box->setAccessibleDescription(path == m_path ? description : QString());
    }
    m_described = !description.isEmpty();
}

// Rebuilds the whole overlay, the read-out and the keys' state from m_at, so any change to the
// cursors must be followed by a call to it.
void TraceCursors::refresh()
{
    enableKeys();
    if (!anyPlaced()) {
        // Read before the clearing below, so changed() goes out once when the last cursor is
        // removed and not at every later redraw.
        const bool had = !m_lines.empty() || m_overlay->isVisible();
        m_lines.clear();
        m_overlay->hide();
        m_overlay->setLines({});
        m_overlay->setBox({}, {}, {}, {});
        describe({});
        if (had)
            Q_EMIT changed();
        return;
    }
    // Comes first because the pixel positions and the area used below are measured on the layer.
    coverPath(m_path);
    const AppState &state = m_model.state();
    const std::int32_t screen = m_model.ScreenColour();
    const std::int32_t trace = m_path == DisplayPathKind::Digital ? kDigitalTraceColour : state.ChanColour[0];
    const CursorColours colours = cursorColours({screen, trace, state.ChanColour[1], kGridLineColour});
    const std::array<QColor, 2> lineColours{colourFromValue(colours.a), colourFromValue(colours.b)};

    std::vector<CursorOverlay::Line> lines;
    for (int i = 0; i < 2; ++i) {
        if (m_at[i])
            lines.push_back({pixelXOf(*m_at[i]), lineColours[i]});
    }
    m_overlay->setLines(lines);

    m_lines = readoutLines();
    const QColor text = colourFromValue(textColourOn(screen));
    std::vector<CursorOverlay::TextLine> boxLines;
    // A line that belongs to one cursor takes that cursor's colour; the rest take a text colour
    // chosen for the screen colour behind them.
    for (const ReadoutLine &line : m_lines)
        boxLines.push_back({line.text, line.cursor ? lineColours[index(*line.cursor)] : text});
    const QSizeF boxSize = m_overlay->boxSize(boxLines);
    const QSizeF area = m_overlay->size();
    const ReadoutCorner corner = leastCoveredCorner(pictureDrawing(), area, boxSize, CursorOverlay::kMargin);
    m_overlay->setBox(boxLines, readoutBox(corner, area, boxSize, CursorOverlay::kMargin), colourFromValue(screen), text);
    m_overlay->show();
    m_overlay->raise();
    describe(readoutDescription(m_lines));
    Q_EMIT changed();
}

} // namespace tracory
