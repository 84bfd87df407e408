#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

enum class MessageIcon { Information, Exclamation, Critical };

// Message boxes (with an OK button) and the system beep. Windows report
// through this, so that tests can record what the user would have seen
// instead of blocking on a modal box.
class Messenger
{
public:
    virtual ~Messenger() = default;
    // Shows the box and returns once the user has closed it.
    virtual void showMessage(MessageIcon icon, const QString &text) = 0;
    // Shows the box with Yes and No buttons; true once the user chose Yes.
    virtual bool askYesNo(MessageIcon icon, const QString &text) = 0;
    virtual void beep() = 0;
};

// The real boxes and beep.
class DialogMessenger final : public Messenger
{
public:
    explicit DialogMessenger(QWidget *boxParent = nullptr) : m_boxParent(boxParent) {}
    void setBoxParent(QWidget *parent) { m_boxParent = parent; }
    void showMessage(MessageIcon icon, const QString &text) override;
    bool askYesNo(MessageIcon icon, const QString &text) override;
    void beep() override;

private:
    QWidget *m_boxParent = nullptr;
};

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
