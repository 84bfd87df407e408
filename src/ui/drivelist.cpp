// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/drivelist.h"

#include "core/files/volumes.h"

#include <QDir>
#include <QSignalBlocker>

namespace tracory {

DriveList::DriveList(const Volumes &volumes, QWidget *parent) : QComboBox(parent), m_volumes(volumes)
{
    refresh();
    // A new list opens on the drive of the current folder.
    const int current = findData(m_volumes.rootOf(QDir::currentPath()));
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(current >= 0 ? current : 0);
    }
    connect(this, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT driveChanged(drive()); });
}

void DriveList::refresh()
{
    const QString chosen = drive();
    const QSignalBlocker quiet(this);
    clear();
    for (const QString &root : m_volumes.roots())
        addItem(QDir::toNativeSeparators(root), root);
    const int index = findData(chosen);
    if (index >= 0)
        setCurrentIndex(index);
}

MaybeFailure DriveList::setDrive(const QString &root)
{
    int index = findData(root);
    if (index < 0) {
        refresh();
        index = findData(root);
    }
    if (index < 0)
        return failureOf(FailureNumber::kDeviceUnavailable);
    setCurrentIndex(index);
    return std::nullopt;
}

} // namespace tracory
