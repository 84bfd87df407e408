/*
 * Fills a combo box with the volume roots and announces the chosen one. Filling and the opening
 * choice run with signals blocked, so driveChanged comes from later index changes, by the user or
 * through setDrive.
 */
#include "ui/drivelist.h"

#include "core/files/volumes.h"

#include <QDir>
#include <QSignalBlocker>

namespace tracory {

DriveList::DriveList(const Volumes &volumes, QWidget *parent) : QComboBox(parent), m_volumes(volumes)
{
    refresh();
    // A new list opens on the drive of the current folder.
    const int current = findText(m_volumes.rootOf(QDir::currentPath()));
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(current >= 0 ? current : 0);
    }
    connect(this, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT driveChanged(drive()); });
}

void DriveList::refresh()
{
    const QString chosen = currentText();
    const QSignalBlocker quiet(this);
    clear();
    addItems(m_volumes.roots());
    const int index = findText(chosen);
    if (index >= 0)
        setCurrentIndex(index);
}

MaybeFailure DriveList::setDrive(const QString &root)
{
    int index = findText(root);
    if (index < 0) {
        // A root missing from the list may belong to a volume that appeared since the last
        // filling, so the list is refilled once before failing.
        refresh();
        index = findText(root);
    }
    if (index < 0)
        return failureOf(FailureNumber::kDeviceUnavailable);
    setCurrentIndex(index);
    return std::nullopt;
}

} // namespace tracory
