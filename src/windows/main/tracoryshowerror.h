// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tracory {

class TracoryModel;
class DesignSurface;
class Messenger;
class OpenFiles;
class SharedZoom;
struct Failure;

// The message window for failures caught while the program runs: what the
// system says (description, number) above, what the program says (the
// operation in progress, an advice line) below. It never blocks the other
// windows and stays up until OK hides it.
class TracoryShowError : public QWidget
{
    Q_OBJECT
public:
    explicit TracoryShowError(SharedZoom &zoom, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // advice
    QLabel *Label2 = nullptr; // description
    QLabel *Label3 = nullptr; // number
    QLabel *Label7 = nullptr; // error context
    QPushButton *Exit = nullptr;

    // Shows the window without blocking; one already up comes to the front.
    void present();

private:
    DesignSurface *m_surface = nullptr;
};

// Fills the message window from the failure, ErrorContext and ErrText,
// empties both texts, and closes every file the program holds open except
// the recording file of a running capture. It does not wait: the failing
// procedure goes on at once.
void WaitResponse(const Failure &failure, TracoryModel &model, TracoryShowError &window, OpenFiles &files,
                  Messenger &messenger);

} // namespace tracory
