// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/export/export.h"
#include "core/model/displaypathkind.h"
#include "ui/twips.h"

#include <QImage>
#include <QRect>

#include <memory>

namespace tracory {

class DigitalDisplay;
class DisplayDispatcher;
class DisplayPaths;
class SpectrumDisplay;
class TracoryMain;
class TracoryModel;
struct MainControls;

// The main window's own picture of a record: a main window that is never
// shown, put in the state start-up gives it in a folder without settings,
// in the display path of the record's kind (Scope for a recording whose
// name begins with S, Digital for D, Spectrum for a simulation file). The
// record goes into the channel buffers as the browser's loader puts a file
// holding that record alone, and the window's own display parts draw it as
// they do when the browser closes after a load. Needs a QApplication.
//
// The picture is the part of the window that shows the path's drawing:
// - Scope: the trace area with its grid;
// - Spectrum: the time strip, the tick strip and the spectrum;
// - Digital: the eight logic-line strips.
class WindowPicturer final : public RecordPicturer
{
public:
    WindowPicturer();
    ~WindowPicturer() override;
    WindowPicturer(const WindowPicturer &) = delete;
    WindowPicturer &operator=(const WindowPicturer &) = delete;

    QByteArray png(RecordKind kind, std::span<const std::uint8_t> samples) override;
    // The picture framed as the window's Ctrl+Shift+C frames its own, with
    // what the export knows of the record.
    QByteArray annotatedPng(RecordKind kind, std::span<const std::uint8_t> samples, const PictureNotes &notes) override;
    QImage picture(RecordKind kind, std::span<const std::uint8_t> samples);
    QImage annotatedPicture(RecordKind kind, std::span<const std::uint8_t> samples, const PictureNotes &notes);

private:

    SharedZoom m_zoom;
    std::unique_ptr<TracoryModel> m_model;
    std::unique_ptr<TracoryMain> m_main;
    std::unique_ptr<SpectrumDisplay> m_spectrum;
    std::unique_ptr<DigitalDisplay> m_digital;
    std::unique_ptr<DisplayDispatcher> m_display;
    std::unique_ptr<DisplayPaths> m_paths;
};

// The image as PNG bytes; empty when it cannot be.
QByteArray pngOf(const QImage &image);

// The display path that draws records of the kind.
DisplayPathKind displayPathOf(RecordKind kind);

// Where the window shows the path's drawing, in the window's own pixels.
QRect picturedArea(const TracoryMain &window, const MainControls &controls, DisplayPathKind path);

} // namespace tracory
