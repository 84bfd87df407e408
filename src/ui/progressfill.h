// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>

class QWidget;

namespace tracory {

// How far a long task has come, as a fill behind a control's own drawing:
// from its left edge across the given share of its width. The control keeps
// its caption and look; with no share it is drawn exactly as before. A task
// that moves on faster than the eye follows is painted at the eye's pace:
// each paint of a window costs a wake-up's worth of work.
class ProgressFill : public QObject
{
    Q_OBJECT
public:
    // Owned by the control; colour is 0x00BBGGRR or a system colour.
    ProgressFill(QWidget *control, std::int32_t colour);

    // 0 to 1; the control is painted again when it changes, at the eye's
    // pace (at once when painted for another reason).
    void setShare(double share);
    double share() const { return m_share; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_control;
    std::int32_t m_colour;
    double m_share = 0;
    QElapsedTimer m_sincePainted;
    QTimer m_paintLater;
};

} // namespace tracory
