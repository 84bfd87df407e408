#include "ui/messenger.h"

#include <QApplication>
#include <QMessageBox>

void DialogMessenger::showMessage(MessageIcon icon, const QString &text)
{
    QMessageBox::Icon boxIcon = QMessageBox::Information;
    if (icon == MessageIcon::Exclamation)
        boxIcon = QMessageBox::Warning;
    else if (icon == MessageIcon::Critical)
        boxIcon = QMessageBox::Critical;
    QMessageBox box(boxIcon, QStringLiteral("Tracory"), text, QMessageBox::Ok, m_boxParent);
    box.exec();
}

void DialogMessenger::beep()
{
    QApplication::beep();
}

void RecordingMessenger::showMessage(MessageIcon icon, const QString &text)
{
    m_events.push_back({Event::Kind::Message, icon, text});
    if (whileShown)
        whileShown(m_events.back());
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
