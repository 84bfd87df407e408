// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordingmessenger.h"

namespace tracory {

void RecordingMessenger::showMessage(MessageIcon icon, const QString &text)
{
    // The event is stored before whileShown runs, so the callback finds it in events() too. What
    // it receives is a reference into that vector, good only until another event is recorded or
    // the list is cleared.
    m_events.push_back({Event::Kind::Message, icon, text});
    if (whileShown)
        whileShown(m_events.back());
}

bool RecordingMessenger::askYesNo(MessageIcon icon, const QString &text)
{
    m_events.push_back({Event::Kind::Message, icon, text, true});
    if (whileShown)
        whileShown(m_events.back());
    // Read after whileShown, so the callback can still choose the answer to this very question.
    return answer;
}

void RecordingMessenger::beep()
{
    m_events.push_back({Event::Kind::Beep, MessageIcon::Information, {}});
}

std::vector<RecordingMessenger::Event> RecordingMessenger::messages() const
{
    std::vector<Event> boxes;
    for (const Event &e : m_events) {
        if (e.kind == Event::Kind::Message)
            boxes.push_back(e);
    }
    return boxes;
}

int RecordingMessenger::beeps() const
{
    int n = 0;
    for (const Event &e : m_events)
        n += e.kind == Event::Kind::Beep ? 1 : 0;
    return n;
}

} // namespace tracory
