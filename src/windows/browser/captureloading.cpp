// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's two ways out: the loader (a double-click on a file) and EXIT.
// They are members of TracoryDir, kept here apart from the window's browsing
// handlers.

#include "windows/browser/captureloading.h"

#include "core/failures/errorcontextscope.h"
#include "core/files/capturefile.h"
#include "core/files/captureread.h"
#include "core/files/history.h"
#include "core/files/textfile.h"
#include "core/model/appstate.h"
#include "core/model/tracorymodel.h"
#include "windows/browser/tracorydir.h"
#include "ui/folderlist.h"
#include "ui/messenger.h"
#include "ui/sortedcombobox.h"

#include <QDir>
#include <QLabel>

namespace tracory {

void TracoryDir::File1_dblClick(const QString &name)
{
    const int slot = m_state.FileSlot;
    const QString path = listedPath(name);
    m_slots.SlotPath[slot] = path;
    m_slots.SlotName[slot] = name;

    const std::optional<FileMeasure> measured = measureReporting(path);
    if (!measured)
        return;
    const FileMeasure &measure = *measured;
    m_slots.SlotBytes[slot] = measure.dataBytes;
    if (!measure.loadable) {
        Label2->setText(QStringLiteral("NOT ENOUGH BYTES IN FILE!"));
        m_messenger.beep();
        return;
    }

    if (const MaybeFailure failure = probeReadable(path)) {
        report(*failure);
        return;
    }
    m_model.setLoadedFile(QStringLiteral("File = ") + m_slots.SlotName[slot]);
    const LoadedCapture loaded = readCaptureFile(path);
    m_model.storeLoadedCapture(loaded);
    if (loaded.read)
        m_model.announceLoadedFile(path, name, !loaded.failure);
    if (loaded.failure) {
        report(*loaded.failure);
        return;
    }
    // A file of neither kind is only named; the browser stays open.
    if (!loaded.read)
        return;
    Quit_Click();
}

void TracoryDir::Quit_Click()
{
    addToHistory(Dir1->path());
    writeHistory();

    hide();
    Q_EMIT exited();
    m_model.setRefreshIt(true);
    // Redrawn on every EXIT, from whatever the buffers hold.
    m_model.requestRedraw();
}

void TracoryDir::writeHistory()
{
    const QString remembered = Combo1->currentText();
    const QList<QString> written = m_model.tidyHistory();
    Combo1->clear();
    for (const QString &entry : written)
        Combo1->addSorted(entry);

    // Replaced in one step, so that a failed write keeps the previous file.
    {
        const ErrorContextScope context(m_model, kHistoryFileName);
        if (const MaybeFailure failure =
                replaceFile(QDir::current().filePath(kHistoryFileName), historyFileBytes(written)))
            report(*failure);
    }
    Combo1->setEditText(remembered);
}

} // namespace tracory
