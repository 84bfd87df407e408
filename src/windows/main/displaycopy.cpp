// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/displaycopy.h"

#include "core/files/capturefile.h"
#include "core/files/recordingnotekeeper.h"
#include "core/model/tracorymodel.h"
#include "core/unit/gridtiming.h"
#include "core/units/sampletiming.h"
#include "ui/colour.h"
#include "ui/designsurface.h"
#include "ui/picturebox.h"
#include "ui/picturecopy.h"
#include "windows/main/maincontrols.h"

#include <QKeySequence>
#include <QRegularExpression>
#include <QShortcut>

#include <algorithm>
#include <vector>

namespace tracory {

// The surface is the QObject parent, so this object and its shortcuts last as long as the window's
// surface.
DisplayCopy::DisplayCopy(TracoryModel &model, MainControls &controls)
    : QObject(controls.surface), m_model(model), m_ui(controls)
{
    // A window shortcut: it works wherever the focus is in the main window.
    auto *shortcut = new QShortcut(QKeySequence::Copy, controls.surface);
    connect(shortcut, &QShortcut::activated, this, &DisplayCopy::copy);
    auto *framed = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), controls.surface);
    connect(framed, &QShortcut::activated, this, &DisplayCopy::copyAnnotated);
}

QImage DisplayCopy::picture() const
{
    switch (m_model.DisplayPath()) {
    case DisplayPathKind::Scope: return renderedPicture(*m_ui.Picture1);
    case DisplayPathKind::Spectrum: return renderedPicture(*m_ui.Picture3);
    // Digital leaves the switch for the code below, which has to join several strips into one
    // image.
    case DisplayPathKind::Digital: break;
    }
    // A copy of the pointers is sorted, so Picture4 itself keeps its order by bit.
    std::vector<QWidget *> strips(m_ui.Picture4.begin(), m_ui.Picture4.end());
    // The highest bit's strip is at the top of the window.
    std::sort(strips.begin(), strips.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    return stackedPictures(strips);
}

void DisplayCopy::copy()
{
    copyImageToClipboard(picture());
}

// The picture and its axes both follow the model's display path at the moment of the call, so they
// describe the same display.
QImage DisplayCopy::annotatedPicture() const
{
    const PictureAxes axes = axesOf(m_model.DisplayPath(), notesInForce(m_model), m_ui);
    return framedPicture(picture(), axes, frameLookOf(m_model, m_ui));
}

void DisplayCopy::copyAnnotated()
{
    copyImageToClipboard(annotatedPicture());
}

FrameLook frameLookOf(const TracoryModel &model, const MainControls &controls)
{
    const QPalette palette = controls.surface->palette();
    return {palette.color(QPalette::Window), palette.color(QPalette::WindowText),
            colourFromValue(model.ChanColour(0), palette), colourFromValue(model.ChanColour(1), palette),
            controls.surface->font()};
}

// The result is indexed by bit, not by place on screen. So the bit numbers are sorted by their
// strips' y, and each middle is written back under its own bit.
std::array<double, 8> lineMiddles(const MainControls &controls)
{
    // As the strips are stacked: in the order they stand, each whole.
    std::vector<int> order(controls.Picture4.size());
    for (std::size_t b = 0; b < order.size(); ++b)
        order[b] = int(b);
    std::sort(order.begin(), order.end(),
              [&controls](int a, int b) { return controls.Picture4[std::size_t(a)]->y() < controls.Picture4[std::size_t(b)]->y(); });
    int total = 0;
    for (const PictureBox *strip : controls.Picture4)
        total += strip->height();
    std::array<double, 8> middles{};
    int above = 0;
    for (const int b : order) {
        const int height = controls.Picture4[std::size_t(b)]->height();
        // With eight strips of 50 pixels the total is 400: the top one's middle is 25 / 400 =
        // 0.0625, the next one's 75 / 400 = 0.1875. Dividing by 2.0 keeps the half pixel of an odd
        // height, and a total of 0 gives 0 instead of a division by zero.
        if (b < 8)
            middles[std::size_t(b)] = total > 0 ? (above + height / 2.0) / total : 0;
        above += height;
    }
    return middles;
}

// Only the Scope and Digital pictures get axes; the spectrum gets the heading alone.
PictureAxes axesOf(DisplayPathKind path, const PictureNotes &notes, const MainControls &controls)
{
    switch (path) {
    case DisplayPathKind::Scope: return scopeAxes(notes);
    case DisplayPathKind::Digital: return digitalAxes(notes, lineMiddles(controls));
    case DisplayPathKind::Spectrum: break;
    }
    return headingOnly(notes);
}

PictureNotes notesInForce(const TracoryModel &model)
{
    PictureNotes notes;
    // "File = NAME" after a load, "File = NAME (3 of 120)" while its records
    // are stepped through.
    static const QRegularExpression kLoaded(QStringLiteral("^File = (.*?)(?: \\((\\d+) of \\d+\\))?$"));
    // The name is matched lazily and the pattern is anchored at the end, so a record suffix goes
    // to the second group and not into the name: "File = RUN1 (3 of 120)" gives RUN1 and 3.
    const QRegularExpressionMatch loaded = kLoaded.match(model.LoadedFile());
    // During a capture the text may still name a file, but the samples shown are live, so the
    // file's notes keep their defaults.
    if (!model.capturing() && loaded.hasMatch()) {
        notes.fileName = loaded.captured(1);
        // Without a suffix the second group captures nothing and the record is 1.
        notes.record = loaded.hasCaptured(2) ? loaded.captured(2).toLongLong() : 1;
        // A Digital record is one stream of samples, an analogue one two channels of half of it.
        const int samplesPerRecord = model.DisplayPath() == DisplayPathKind::Digital ? kCaptureBytes : kRecordingBlockBytes;
        // Records count from 1, so record 1 has no samples before it and record 3 has two records'
        // worth.
        notes.samplesBefore = (notes.record - 1) * samplesPerRecord;
    }
    // From here on the notes are filled for a loaded file and a live capture alike, from the
    // settings in force.
    notes.gridOption = model.gridOptionInForce();
    notes.rateHz = sampleRateHzRounded(notes.gridOption);
    const FrontEndSent sent = frontEndOf(model);
    for (std::size_t c = 0; c < 2; ++c) {
        const NoteChannel &channel = sent.channels[c];
        notes.scales[c] = {channel.voltsPerCount, channel.zeroCount};
        // Reads notes.scales[c], so the scale must be stored before this call.
        notes.frontEnd[c] = frontEndWords({channel.dcCoupled, channel.attenuated, channel.gainPot, channel.biasPot},
                                          channel.gainStep, channel.biasRange, notes.scales[c]);
    }
    return notes;
}

} // namespace tracory
