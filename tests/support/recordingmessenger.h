// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/messenger.h"

#include <QString>

#include <functional>
#include <vector>

namespace tracory {

// Records every box and beep in order; a box "closes" at once.
class RecordingMessenger final : public Messenger
{
public:
    struct Event
    {
        enum class Kind { Message, Beep };
        Kind kind = Kind::Message;
        MessageIcon icon = MessageIcon::Information;
        QString text;
        bool question = false; // asked with Yes and No
    };

    void showMessage(MessageIcon icon, const QString &text) override;
    // Answers with `answer`.
    bool askYesNo(MessageIcon icon, const QString &text) override;
    void beep() override;

    const std::vector<Event> &events() const { return m_events; }
    std::vector<Event> messages() const;
    int beeps() const;
    void clear() { m_events.clear(); }

    // Runs while a box is "up", as a user would look at the screen then.
    std::function<void(const Event &)> whileShown;
    // What the "user" answers every question with.
    bool answer = false;

private:
    std::vector<Event> m_events;
};

} // namespace tracory
