// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowpicture.h"

#include "core/files/captureread.h"
#include "core/files/capturefile.h"
#include "core/model/appstate.h"
#include "core/model/settingsinforce.h"
#include "core/model/tracorymodel.h"
#include "core/unit/gridtiming.h"
#include "ui/picturebox.h"
#include "windows/main/digitaldisplay.h"
#include "windows/main/displaycopy.h"
#include "windows/main/displaydispatcher.h"
#include "windows/main/displaypaths.h"
#include "windows/main/maincontrols.h"
#include "windows/main/spectrumdisplay.h"
#include "windows/main/tracorymain.h"
#include "windows/startup/startup.h"

#include <QBuffer>

namespace tracory {

namespace {

QRect areaOf(const QWidget &window, const QWidget &control)
{
    return {control.mapTo(&window, QPoint(0, 0)), control.size()};
}

// The channel buffers as the loader fills them from a file that holds the
// record alone: whole 2048-byte blocks, or a simulation file's one channel.
LoadedCapture loadedRecord(RecordKind kind, std::span<const std::uint8_t> samples)
{
    LoadedCapture loaded;
    loaded.read = true;
    const auto *bytes = reinterpret_cast<const char *>(samples.data());
    if (kind == RecordKind::Spectrum) {
        loaded.buffers.emplace_back(bytes, qsizetype(samples.size()));
        return loaded;
    }
    for (std::size_t at = 0; at + kRecordingBlockBytes <= samples.size(); at += kRecordingBlockBytes)
        loaded.buffers.emplace_back(bytes + at, kRecordingBlockBytes);
    return loaded;
}

} // namespace

DisplayPathKind displayPathOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Scope: return DisplayPathKind::Scope;
    case RecordKind::Spectrum: return DisplayPathKind::Spectrum;
    case RecordKind::Digital: return DisplayPathKind::Digital;
    }
    return DisplayPathKind::Scope;
}

QRect picturedArea(const TracoryMain &window, const MainControls &ui, DisplayPathKind path)
{
    switch (path) {
    case DisplayPathKind::Scope:
        return areaOf(window, *ui.Picture1);
    case DisplayPathKind::Spectrum:
        return areaOf(window, *ui.Picture1) | areaOf(window, *ui.Picture5) | areaOf(window, *ui.Picture3);
    case DisplayPathKind::Digital: {
        QRect area;
        for (const PictureBox *strip : ui.Picture4)
            area |= areaOf(window, *strip);
        return area;
    }
    }
    return {};
}

WindowPicturer::WindowPicturer()
    : m_model(std::make_unique<TracoryModel>()), m_main(std::make_unique<TracoryMain>(*m_model, m_zoom))
{
    DisplayParts parts = makeDisplayParts(*m_main);
    m_spectrum = std::move(parts.spectrum);
    m_digital = std::move(parts.digital);
    m_display = std::move(parts.display);
    m_paths = m_main->makePart<DisplayPaths>(*m_display);
    // The channel boxes' handler saves the settings file in the current
    // folder, which a picture must not touch. A display made later takes
    // the boxes over, and its end ends their handler; the boxes' ticks only
    // show and hide the channel panel's controls, which lie outside every
    // picture, so nothing drawn depends on the handler.
    { const DigitalDisplay takeover(*m_model, m_main->controls()); }
    startUpDisplay({*m_model, *m_main, *m_display, *m_spectrum});
}

WindowPicturer::~WindowPicturer() = default;

QImage WindowPicturer::picture(RecordKind kind, std::span<const std::uint8_t> samples)
{
    const DisplayPathKind path = displayPathOf(kind);
    // As a user's click on the path's option: a path already in force stays.
    m_main->showDisplayPath(path);
    m_model->storeLoadedCapture(loadedRecord(kind, samples));
    m_model->requestRedraw();
    return m_main->grab(picturedArea(*m_main, m_main->controls(), path)).toImage();
}

QImage WindowPicturer::annotatedPicture(RecordKind kind, std::span<const std::uint8_t> samples,
                                        const PictureNotes &notes)
{
    const QImage plain = picture(kind, samples);
    if (plain.isNull())
        return {};
    const MainControls &controls = m_main->controls();
    return framedPicture(plain, axesOf(displayPathOf(kind), notes, controls), frameLookOf(*m_model, controls));
}

QByteArray WindowPicturer::annotatedPng(RecordKind kind, std::span<const std::uint8_t> samples,
                                        const PictureNotes &notes)
{
    return pngOf(annotatedPicture(kind, samples, notes));
}

QByteArray WindowPicturer::png(RecordKind kind, std::span<const std::uint8_t> samples)
{
    return pngOf(picture(kind, samples));
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace tracory
