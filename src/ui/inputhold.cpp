// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/inputhold.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWindow>

namespace tracory {

namespace {

bool isMouseButtonOrMove(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// What the user does, as opposed to what the windows need from the desktop
// (exposure, moves and resizes, activation, focus that follows it, paints).
// A close is the user's when the desktop asks a window for it.
bool isUsersDoing(const QObject &receiver, QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
        return true;
    case QEvent::Close:
        return receiver.isWindowType();
    default:
        return false;
    }
}

} // namespace

InputHold::InputHold(QAbstractButton *button, QObject *parent) : QObject(parent), m_button(button) {}

InputHold::~InputHold()
{
    end();
}

void InputHold::begin()
{
    if (m_holding)
        return;
    m_holding = true;
    m_pressed = false;
    m_buttonHeldDown = false;
    QCoreApplication::instance()->installEventFilter(this);
}

void InputHold::end()
{
    if (!m_holding)
        return;
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
    m_holding = false;
    if (m_button)
        m_button->setDown(false);
}

void InputHold::handOn()
{
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held;
    held.swap(m_held);
    for (auto &[receiver, event] : held) {
        if (receiver)
            QCoreApplication::sendEvent(receiver, event.get());
    }
}

void InputHold::serviceWindows()
{
    if (m_holding)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!isUsersDoing(*watched, type))
        return false;
    if (isMouseButtonOrMove(type)) {
        // What follows the taken press until its button comes up is the
        // press's own: it goes nowhere, later or now.
        if (m_buttonHeldDown) {
            if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                m_buttonHeldDown = false;
            return true;
        }
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && hitsButton(watched, *event)) {
            takePress();
            return true;
        }
    }
    m_held.emplace_back(watched, event->clone());
    return true;
}

bool InputHold::hitsButton(QObject *receiver, const QEvent &event) const
{
    if (!m_button || !m_button->isVisible() || !m_button->isEnabled())
        return false;
    const auto &mouse = static_cast<const QMouseEvent &>(event);
    if (mouse.button() != Qt::LeftButton)
        return false;
    // The desktop's press comes to the window first, which would hand it to
    // the control under the pointer.
    QWidget *target = nullptr;
    if (receiver->isWindowType()) {
        QWidget *top = m_button->window();
        if (static_cast<QObject *>(top->windowHandle()) != receiver)
            return false;
        target = top->childAt(mouse.position().toPoint());
    } else if (receiver->isWidgetType()) {
        target = static_cast<QWidget *>(receiver);
    }
    return target && (target == m_button || m_button->isAncestorOf(target));
}

void InputHold::takePress()
{
    m_pressed = true;
    m_buttonHeldDown = true;
    m_button->setDown(true);
    Q_EMIT buttonPressed();
}

} // namespace tracory
