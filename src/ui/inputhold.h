// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QAbstractButton;
class QEvent;

namespace tracory {

// Holds the user's input back while the program works on the user-interface
// thread, so that the windows can repaint and follow the desktop in the
// meantime (covered, uncovered, moved, asked by accessibility tools) without
// a click or a key running a handler half way through the work. What the
// user did waits, as it would have waited in the system's queue, until the
// holder hands it on in order once the work is done.
//
// One button is the exception: a press on it is taken at once, shown, and
// told through buttonPressed, so that the work can be cut short; the press
// and its release reach no handler.
class InputHold : public QObject
{
    Q_OBJECT
public:
    explicit InputHold(QAbstractButton *button, QObject *parent = nullptr);
    ~InputHold() override;

    void begin();
    // Lets the button up; what was held stays held until handed on.
    void end();
    // Delivers what was held, in the order it came, to the receivers still there.
    void handOn();
    bool isHolding() const { return m_holding; }

    // While holding: lets through what the windows need now (painting, the
    // desktop's events, the button's press); the rest stays held.
    void serviceWindows();
    // The button was pressed since the hold began.
    bool buttonWasPressed() const { return m_pressed; }

Q_SIGNALS:
    void buttonPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hitsButton(QObject *receiver, const QEvent &event) const;
    void takePress();

    QPointer<QAbstractButton> m_button;
    bool m_holding = false;
    bool m_pressed = false;
    bool m_buttonHeldDown = false; // the taken press's release is still to come
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

} // namespace tracory
