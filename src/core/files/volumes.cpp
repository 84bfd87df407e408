// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/volumes.h"

#include <QStorageInfo>

namespace tracory {

namespace {

// Lists the mounted volumes a user may keep files on, and finds the volume a path lies on. roots()
// starts with the default drive and passes each mounted volume through holdsUserFiles, which
// refuses it by state, file system type or mount place. rootOf() asks Qt directly and applies none
// of these tests, so it can name a root that roots() leaves out.
bool holdsUserFiles(const QStorageInfo &volume)
{
    static const QStringList kPseudoTypes = {
        QStringLiteral("proc"),      QStringLiteral("sysfs"),     QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),    QStringLiteral("cgroup"),    QStringLiteral("cgroup2"),
        QStringLiteral("mqueue"),    QStringLiteral("tracefs"),   QStringLiteral("debugfs"),
        QStringLiteral("securityfs"), QStringLiteral("pstore"),   QStringLiteral("bpf"),
        QStringLiteral("configfs"),  QStringLiteral("fusectl"),   QStringLiteral("hugetlbfs"),
        QStringLiteral("autofs"),    QStringLiteral("binfmt_misc"), QStringLiteral("squashfs"),
        QStringLiteral("nsfs"),      QStringLiteral("efivarfs"),
    };
    static const QStringList kSystemPlaces = {
        QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
        QStringLiteral("/run"),  QStringLiteral("/snap"), QStringLiteral("/boot/efi"),
    };
    if (!volume.isValid() || !volume.isReady())
        return false;
    if (kPseudoTypes.contains(QString::fromLatin1(volume.fileSystemType())))
        return false;
    const QString root = volume.rootPath();
    for (const QString &place : kSystemPlaces) {
        // The added slash keeps the match to whole folder names: /dev/shm is refused with /dev, a
        // volume at /devices is not.
        if (root == place || root.startsWith(place + QLatin1Char('/')))
            return false;
    }
    return true;
}

} // namespace

QStringList SystemVolumes::roots() const
{
    // The default drive goes in untested; the contains check below keeps it from appearing twice
    // when it is mounted too.
    QStringList roots{m_defaultDrive};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (holdsUserFiles(volume) && !roots.contains(volume.rootPath()))
            roots.append(volume.rootPath());
    }
    return roots;
}

QString SystemVolumes::rootOf(const QString &path) const
{
    return QStorageInfo(path).rootPath();
}

} // namespace tracory
