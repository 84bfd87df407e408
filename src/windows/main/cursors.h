// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cursors/cursorreadout.h"
#include "core/model/displaypathkind.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QShortcut;

namespace tracory {

class CursorOverlay;
class DisplayDispatcher;
class PictureBox;
class PicturePointer;
class SpectrumDisplay;
class TracoryModel;
struct MainControls;

// Two cursors, A and B, on the picture of the display path in force: the
// Scope trace, the Digital strips or the spectrum. A click places A, a
// click with Shift (or a second click, once A is placed) places B; a press
// on a cursor drags it; Escape removes both. The keys A and B place a
// cursor (or pick the one placed) for the arrows, which move it by a sample
// or a bin, by ten with Shift.
//
// Each cursor is a line in a colour that no colour of the picture can hide;
// a box in the corner that hides the least of the picture reads, for each
// cursor, its time and what lies under it there, and between them the
// differences, with the readings of each drawn channel on the Scope trace.
// The same text is the pictures' accessible description.
//
// A cursor keeps its time (or its frequency) when the picture is drawn
// again, from a new capture or another record, and reads what is drawn
// there then. A change of path removes both. Until a cursor is placed
// nothing is drawn over the pictures and nothing about them changes.
class TraceCursors : public QObject
{
    Q_OBJECT
public:
    TraceCursors(TracoryModel &model, MainControls &controls, DisplayDispatcher &display,
                 SpectrumDisplay &spectrum);

    // What a key does.
    void placeByKey(CursorName cursor);
    void moveSelected(int steps);
    void removeAll();

    bool anyPlaced() const { return m_at[0] || m_at[1]; }
    // Where a cursor stands: its time from the picture's left edge in
    // seconds, or on the spectrum its bin.
    std::optional<double> position(CursorName cursor) const { return m_at[index(cursor)]; }
    CursorName selected() const { return m_selected; }
    // The read-out's lines as they are drawn; empty with no cursor.
    const std::vector<ReadoutLine> &readout() const { return m_lines; }
    const CursorOverlay &overlay() const { return *m_overlay; }

Q_SIGNALS:
    // The cursors or what they read changed.
    void changed();

private:
    static int index(CursorName cursor) { return cursor == CursorName::A ? 0 : 1; }
    std::vector<PictureBox *> pictures(DisplayPathKind path) const;
    bool hasCursors(DisplayPathKind path) const;
    void coverPath(DisplayPathKind path);

    void pressed(PictureBox *box, QPointF pixel, QPointF units, Qt::KeyboardModifiers modifiers);
    void dragged(PictureBox *box, QPointF pixel, QPointF units);
    void placeAt(CursorName cursor, double unitsX);

    // The cursors' positions on the picture's x axis, in its units.
    double unitsOf(double position) const;
    double positionOfUnits(double unitsX) const;
    double pixelXOf(double position) const;
    // The last sample (or bin) a cursor can stand on, the first and the step.
    int lastPlace() const;
    int firstPlace() const;
    double secondsPerSampleInForce() const;

    void refresh();
    std::vector<ReadoutLine> readoutLines() const;
    std::vector<QPointF> pictureDrawing() const;
    void describe(const QString &description);
    void enableKeys();

    TracoryModel &m_model;
    MainControls &m_ui;
    SpectrumDisplay &m_spectrum;
    CursorOverlay *m_overlay = nullptr;
    PicturePointer *m_pointer = nullptr;
    std::array<std::optional<double>, 2> m_at;
    DisplayPathKind m_path = DisplayPathKind::Scope;
    CursorName m_selected = CursorName::A;
    std::optional<CursorName> m_dragging;
    std::vector<ReadoutLine> m_lines;
    std::vector<QShortcut *> m_moveKeys; // live while a cursor is placed
    bool m_described = false;
};

} // namespace tracory
