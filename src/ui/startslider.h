// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSlider>

namespace tracory {

// A horizontal slider that reports a click: the user letting go of the knob,
// or a step from the track or the keyboard, once the new value is in place.
// Values set in code report nothing.
class StartSlider : public QSlider
{
    Q_OBJECT
public:
    explicit StartSlider(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

private:
    bool m_stepPending = false;
};

} // namespace tracory
