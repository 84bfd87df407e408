// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startslider.h"

namespace tracory {

StartSlider::StartSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    connect(this, &QSlider::sliderReleased, this, &StartSlider::clicked);
    // A step is announced before the value moves; report it after.
    connect(this, &QSlider::actionTriggered, this, [this](int action) {
        m_stepPending = action != SliderMove && action != SliderNoAction;
    });
    connect(this, &QSlider::valueChanged, this, [this] {
        if (m_stepPending && !isSliderDown()) {
            m_stepPending = false;
            Q_EMIT clicked();
        }
    });
}

} // namespace tracory
