// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/folderlist.h"

#include "core/files/foldernames.h"

#include <QDir>
#include <QFileInfo>

namespace tracory {

namespace {
constexpr int kPathRole = Qt::UserRole;
}

FolderList::FolderList(QWidget *parent) : QListWidget(parent), m_path(QDir::currentPath())
{
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // A move clears the list and deletes item, so item must not be used after setPath.
        if (const MaybeFailure failure = setPath(item->data(kPathRole).toString()))
            Q_EMIT moveFailed(*failure);
    });
}

MaybeFailure FolderList::setPath(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists())
        return failureOf(FailureNumber::kPathNotFound);
    if (!info.isDir())
        return failureOf(FailureNumber::kPathNotFound);
    if (!QDir(path).isReadable())
        return failureOf(FailureNumber::kPermissionDenied);
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    if (clean == m_path)
        return std::nullopt;
    m_path = clean;
    // Reading comes before the signal, so a visible list already holds the new folder's files when
    // pathChanged handlers run.
    refresh();
    Q_EMIT pathChanged(m_path);
    return std::nullopt;
}

void FolderList::refresh()
{
    // What was listed is gone at once, shown or not: the list never shows
    // the folders of a place no longer in force.
    clear();
    m_unread = true;
    if (isVisible())
        list();
}

void FolderList::showEvent(QShowEvent *event)
{
    QListWidget::showEvent(event);
    if (m_unread)
        list();
}

void FolderList::list()
{
    m_unread = false;
    FolderNames names = readFolderNames(m_path);
    // While a value is held its reset is already queued; a second reading in the same turn just
    // replaces the value.
    if (!m_filesReadThisTurn) {
        QMetaObject::invokeMethod(
            this, [this] { m_filesReadThisTurn.reset(); }, Qt::QueuedConnection);
    }
    m_filesReadThisTurn = FilesOfFolder{m_path, std::move(names.files)};
    // The chain of parents from the root down to the folder itself.
    QStringList chain;
    for (QDir dir(m_path);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &folder : chain) {
        // For /home/ann the rows are "/", "home" indented by 2 and "ann" by 4, with subfolders at
        // 6. A root has no file name, so its whole path is shown.
        const QString name = depth == 0 ? folder : QFileInfo(folder).fileName();
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, folder);
        ++depth;
    }
    setCurrentRow(int(chain.size()) - 1);
    const QDir here(m_path);
    sortByName(names.folders);
    for (const QString &child : std::as_const(names.folders)) {
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + child, this);
        item->setData(kPathRole, here.absoluteFilePath(child));
    }
}

} // namespace tracory
