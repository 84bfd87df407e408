// The browser's two ways out: the loader (a double-click on a file) and EXIT.
// They are members of TracoryDir, kept here apart from the window's browsing
// handlers.

#include "windows/browser/captureloading.h"

#include "core/model/appstate.h"
#include "core/failures/errorcontextscope.h"
#include "windows/main/maincontrols.h"
#include "core/files/textfile.h"
#include "core/files/capturefile.h"
#include "core/files/history.h"
#include "windows/browser/tracorydir.h"
#include "ui/designsurface.h"
#include "ui/filelist.h"
#include "ui/folderlist.h"
#include "ui/messenger.h"
#include "ui/sortedcombobox.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace tracory {

CaptureRead readCaptureInto(ChannelBuffers &ChanData, const QString &path)
{
    CaptureRead result;
    switch (captureKindOfPath(path)) {
    case CaptureKind::Other:
        return result;
    case CaptureKind::Simulation: {
        result.read = true;
        SimulationSamples simulation = readSimulationSamples(path);
        if (simulation.failure) {
            result.failure = simulation.failure;
            return result;
        }
        for (QByteArray &buffer : ChanData)
            buffer.clear();
        ChanData[0] = std::move(simulation.samples);
        return result;
    }
    case CaptureKind::Recording: {
        result.read = true;
        RecordingBlocks recording = readRecordingBlocks(path, kChannelBuffers);
        std::size_t i = 0;
        for (; i < recording.blocks.size(); ++i)
            ChanData[i] = std::move(recording.blocks[i]);
        if (recording.failure) {
            result.failure = recording.failure;
            return result;
        }
        for (; i < ChanData.size(); ++i)
            ChanData[i].clear();
        return result;
    }
    }
    return result;
}

void TracoryDir::File1_dblClick(const QString &name)
{
    const int slot = m_state.FileSlot;
    const QString path = listedPath(name);
    m_slots.SlotPath[slot] = path;
    m_slots.SlotName[slot] = name;

    FileMeasure measure;
    {
        const ErrorContextScope context(m_state, path);
        measure = measureCaptureFile(path);
        if (measure.failure) {
            report(*measure.failure);
            return;
        }
    }
    m_slots.SlotBytes[slot] = measure.dataBytes;
    if (!measure.loadable) {
        Label2->setText(QStringLiteral("NOT ENOUGH BYTES IN FILE!"));
        if (m_services.messenger)
            m_services.messenger->beep();
        return;
    }

    if (const MaybeFailure failure = probeReadable(path)) {
        report(*failure);
        return;
    }
    if (m_services.main && m_services.main->LoadedFile)
        m_services.main->LoadedFile->setText(QStringLiteral("File = ") + m_slots.SlotName[slot]);
    const CaptureRead read = readCaptureInto(m_state.ChanData, path);
    if (read.failure) {
        report(*read.failure);
        return;
    }
    // A file of neither kind is only named; the browser stays open.
    if (!read.read)
        return;
    Quit_Click();
}

void TracoryDir::Quit_Click()
{
    addToHistory(Dir1->path());
    writeHistory();

    hide();
    QWidget *mainWindow = m_services.main && m_services.main->surface ? m_services.main->surface->window() : nullptr;
    if (mainWindow) {
        mainWindow->repaint();
        mainWindow->raise();
        mainWindow->activateWindow();
    }
    if (m_services.main && m_services.main->RefreshIt)
        m_services.main->RefreshIt->show();

    // Redrawn on every EXIT, from whatever the buffers hold.
    if (m_state.DisplayPath == DisplayPathKind::Scope || m_state.DisplayPath == DisplayPathKind::Spectrum) {
        if (m_services.analysis)
            m_services.analysis();
        if (m_services.plotScope)
            m_services.plotScope();
    } else if (m_state.DisplayPath == DisplayPathKind::Digital && m_services.plotDigital) {
        m_services.plotDigital();
    }
}

void TracoryDir::writeHistory()
{
    const QString remembered = Combo1->currentText();
    const QList<QString> written = tidyHistory(m_state);
    Combo1->clear();
    for (const QString &entry : written)
        Combo1->addSorted(entry);

    // Replaced in one step, so that a failed write keeps the previous file.
    {
        const ErrorContextScope context(m_state, kHistoryFileName);
        if (const MaybeFailure failure =
                replaceFile(QDir::current().filePath(kHistoryFileName), historyFileBytes(written)))
            report(*failure);
    }
    Combo1->setEditText(remembered);
}

} // namespace tracory
