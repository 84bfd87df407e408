#include "ui/folderlist.h"

#include <QDir>
#include <QFileInfo>

namespace tracory {

namespace {
constexpr int kPathRole = Qt::UserRole;
}

FolderList::FolderList(QWidget *parent) : QListWidget(parent), m_path(QDir::currentPath())
{
    refresh();
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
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
    refresh();
    Q_EMIT pathChanged(m_path);
    return std::nullopt;
}

void FolderList::refresh()
{
    clear();
    // The chain of parents from the root down to the folder itself.
    QStringList chain;
    for (QDir dir(m_path);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &folder : chain) {
        const QString name = depth == 0 ? folder : QFileInfo(folder).fileName();
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, folder);
        ++depth;
    }
    setCurrentRow(int(chain.size()) - 1);
    const QDir here(m_path);
    const QStringList children = here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &child : children) {
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + child, this);
        item->setData(kPathRole, here.absoluteFilePath(child));
    }
}

} // namespace tracory
