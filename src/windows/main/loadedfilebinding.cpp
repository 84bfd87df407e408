// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/loadedfilebinding.h"

#include "core/model/tracorymodel.h"
#include "windows/main/maincontrols.h"

#include <QLabel>
#include <QPushButton>

namespace tracory {

namespace {

void showCaption(QLabel *label, const QString &designText, const QString &caption)
{
    label->setText(caption.isEmpty() ? designText : caption);
}

} // namespace

void bindLoadedFile(TracoryModel &model, MainControls &controls)
{
    // Taken before the model is shown, as bindMainControls takes the design
    // values: the text that stands for "no file".
    QLabel *label = controls.LoadedFile;
    const QString designText = label->text();
    showCaption(label, designText, model.LoadedFile());
    QObject::connect(&model, &TracoryModel::LoadedFileChanged, label,
                     [label, designText](const QString &caption) { showCaption(label, designText, caption); });

    QPushButton *refresh = controls.RefreshIt;
    refresh->setVisible(model.RefreshIt());
    QObject::connect(&model, &TracoryModel::RefreshItChanged, refresh, &QWidget::setVisible);
}

} // namespace tracory
