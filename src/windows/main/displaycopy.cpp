// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/displaycopy.h"

#include "core/model/tracorymodel.h"
#include "ui/designsurface.h"
#include "ui/picturebox.h"
#include "ui/picturecopy.h"
#include "windows/main/maincontrols.h"

#include <QKeySequence>
#include <QShortcut>

#include <algorithm>
#include <vector>

namespace tracory {

DisplayCopy::DisplayCopy(TracoryModel &model, MainControls &controls)
    : QObject(controls.surface), m_model(model), m_ui(controls)
{
    // A window shortcut: it works wherever the focus is in the main window.
    auto *shortcut = new QShortcut(QKeySequence::Copy, controls.surface);
    connect(shortcut, &QShortcut::activated, this, &DisplayCopy::copy);
}

QImage DisplayCopy::picture() const
{
    switch (m_model.DisplayPath()) {
    case DisplayPathKind::Scope: return renderedPicture(*m_ui.Picture1);
    case DisplayPathKind::Spectrum: return renderedPicture(*m_ui.Picture3);
    case DisplayPathKind::Digital: break;
    }
    std::vector<QWidget *> strips(m_ui.Picture4.begin(), m_ui.Picture4.end());
    // The highest bit's strip is at the top of the window.
    std::sort(strips.begin(), strips.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    return stackedPictures(strips);
}

void DisplayCopy::copy()
{
    copyImageToClipboard(picture());
}

} // namespace tracory
