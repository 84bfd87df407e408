// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"

#include <QComboBox>

namespace tracory {

class Volumes;

// The drive choice: the volumes that hold files, the default drive first.
// driveChanged is emitted whenever the chosen drive really changes, by the
// user or from code.
class DriveList : public QComboBox
{
    Q_OBJECT
public:
    DriveList(const Volumes &volumes, QWidget *parent = nullptr);

    // Each drive is shown as the platform writes it ("C:\\") and known by its root ("C:/").
    QString drive() const { return currentData().toString(); }
    // Chooses the drive with this root; a drive that is not there fails.
    MaybeFailure setDrive(const QString &root);
    void refresh();

Q_SIGNALS:
    void driveChanged(const QString &root);

private:
    const Volumes &m_volumes;
};

} // namespace tracory
