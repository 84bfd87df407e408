// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

class QWidget;

namespace tracory {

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

// The real boxes, under the program's title, and beep.
class DialogMessenger final : public Messenger
{
public:
    explicit DialogMessenger(QString title, QWidget *boxParent = nullptr)
        : m_title(std::move(title)), m_boxParent(boxParent)
    {
    }
    void setBoxParent(QWidget *parent) { m_boxParent = parent; }
    void showMessage(MessageIcon icon, const QString &text) override;
    bool askYesNo(MessageIcon icon, const QString &text) override;
    void beep() override;

private:
    QString m_title;
    QWidget *m_boxParent = nullptr;
};

} // namespace tracory
