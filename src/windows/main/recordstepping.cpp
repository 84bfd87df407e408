// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/recordstepping.h"

#include "core/files/capturefile.h"
#include "core/files/captureread.h"
#include "core/files/recordstep.h"
#include "core/model/tracorymodel.h"
#include "ui/designsurface.h"
#include "windows/main/maincontrols.h"

#include <QFileInfo>
#include <QShortcut>

namespace tracory {

RecordStepping::RecordStepping(TracoryModel &model, MainControls &controls) : m_model(model), m_ui(controls)
{
    // Window-wide, so that the keys step from whichever control holds the
    // focus; a text box keeps Home and End for its own cursor, as text
    // boxes do. They are live only while there is a recording to step.
    const std::array<Qt::Key, 4> keys{Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End};
    const std::array<void (RecordStepping::*)(), 4> actions{&RecordStepping::next, &RecordStepping::previous,
                                                            &RecordStepping::first, &RecordStepping::last};
    for (std::size_t k = 0; k < keys.size(); ++k) {
        m_keys[k] = new QShortcut(QKeySequence(keys[k]), controls.surface);
        m_keys[k]->setContext(Qt::WindowShortcut);
        // Holding a key down keeps stepping, record after record.
        m_keys[k]->setAutoRepeat(true);
        connect(m_keys[k], &QShortcut::activated, this, actions[k]);
    }
    // No file is loaded yet and m_records is 0, so the keys start switched off.
    enableKeys();
    connect(&model, &TracoryModel::captureFileLoaded, this, &RecordStepping::fileLoaded);
    connect(&model, &TracoryModel::captureStored, this, &RecordStepping::end);
}

void RecordStepping::fileLoaded(const QString &path, const QString &name, bool whole)
{
    // The loader has just named the new file in the caption.
    m_numbered = false;
    // Ends the old stepping before the new file is judged, so a file that cannot be stepped leaves
    // nothing of the previous one active. With m_numbered already false, end() does not write the
    // old name over the new caption.
    end();
    if (!whole || captureKindOfPath(path) != CaptureKind::Recording)
        return;
    m_path = path;
    m_name = name;
    // The count comes from the file's size alone; no record is read until a key asks for one.
    m_records = wholeRecordCount(QFileInfo(path).size());
    m_shown = 0;
    enableKeys();
}

void RecordStepping::end()
{
    // The caption is put back only if show() had numbered it; otherwise it is left alone.
    if (m_numbered)
        m_model.setLoadedFile(QStringLiteral("File = ") + m_name);
    m_numbered = false;
    m_records = 0;
    m_shown = 0;
    enableKeys();
}

void RecordStepping::enableKeys()
{
    for (QShortcut *key : m_keys)
        key->setEnabled(stepping());
}

void RecordStepping::next()
{
    // Needs no stepping() check: with m_records at 0 or 1 and m_shown at 0 the test fails. Of 120
    // records the last has index 119, and 120 < 120 stops there.
    if (m_shown + 1 < m_records)
        show(m_shown + 1);
}

void RecordStepping::previous()
{
    if (stepping() && m_shown > 0)
        show(m_shown - 1);
}

void RecordStepping::first()
{
    // The record is read and drawn again even if it is already the one shown.
    if (stepping())
        show(0);
}

void RecordStepping::last()
{
    if (stepping())
        show(m_records - 1);
}

// Reads the one record from the file at each step, so the file must still be at m_path. State
// changes only after a successful read.
void RecordStepping::show(qint64 index)
{
    if (m_model.capturing())
        return;
    const SteppedRecord record = readRecordAt(m_path, index);
    if (record.failure) {
        // Stepping ends before the signal goes out, so a receiver of failed finds stepping() false
        // and the keys off.
        end();
        Q_EMIT failed(*record.failure);
        return;
    }
    // Set before the caption is built, because numberedCaption() reads it.
    m_shown = index;
    m_model.storeLoadedCapture(loadedRecordOf(record.samples));
    m_numbered = true;
    m_model.setLoadedFile(numberedCaption());
    m_model.requestRedraw();
    Q_EMIT recordShown(index);
}

QString RecordStepping::numberedCaption() const
{
    // m_shown counts from 0 and the caption from 1, so index 119 of 120 reads "(120 of 120)".
    return QStringLiteral("File = %1 (%2 of %3)").arg(m_name).arg(m_shown + 1).arg(m_records);
}

} // namespace tracory
