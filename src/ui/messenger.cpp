// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/messenger.h"

#include <QApplication>
#include <QMessageBox>

namespace tracory {

namespace {

// Shows modal message boxes and turns the button chosen into a plain answer; each call builds its
// own box and blocks in exec until it is closed.
QMessageBox::Icon boxIcon(MessageIcon icon)
{
    if (icon == MessageIcon::Exclamation)
        return QMessageBox::Warning;
    if (icon == MessageIcon::Critical)
        return QMessageBox::Critical;
    return QMessageBox::Information;
}

} // namespace

void DialogMessenger::showMessage(MessageIcon icon, const QString &text)
{
    QMessageBox box(boxIcon(icon), m_title, text, QMessageBox::Ok, m_boxParent);
    box.exec();
}

bool DialogMessenger::askYesNo(MessageIcon icon, const QString &text)
{
    QMessageBox box(boxIcon(icon), m_title, text, QMessageBox::Yes | QMessageBox::No, m_boxParent);
    // Enter answers Yes unless the user moves to the other button.
    box.setDefaultButton(QMessageBox::Yes);
    // Any result other than Yes counts as no.
    return box.exec() == QMessageBox::Yes;
}

void DialogMessenger::beep()
{
    QApplication::beep();
}

} // namespace tracory
