// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tracory {

// The volumes (drives) that hold files. The browser lists them and asks which
// one a folder lies on; tests put in volumes of their own.
class Volumes
{
public:
    virtual ~Volumes() = default;
    // Root paths of the volumes, the default drive first.
    virtual QStringList roots() const = 0;
    // Root of the volume that holds path.
    virtual QString rootOf(const QString &path) const = 0;
};

// The mounted volumes of this machine, less the kernel's pseudo file systems.
class SystemVolumes final : public Volumes
{
public:
    explicit SystemVolumes(QString defaultDrive) : m_defaultDrive(std::move(defaultDrive)) {}
    QStringList roots() const override;
    QString rootOf(const QString &path) const override;

private:
    QString m_defaultDrive;
};

} // namespace tracory
