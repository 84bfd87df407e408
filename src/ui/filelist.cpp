// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filelist.h"

#include "core/files/foldernames.h"
#include "core/files/namepattern.h"

#include <QDir>
#include <QFileInfo>
#include <QStringListModel>

namespace tracory {

FileList::FileList(Qt::CaseSensitivity nameCase, QWidget *parent)
    : QListView(parent), m_nameCase(nameCase), m_folder(QDir::currentPath()), m_names(new QStringListModel(this))
{
    setModel(m_names);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex &index) { Q_EMIT fileClicked(index.data().toString()); });
    connect(this, &QListView::doubleClicked, this,
            [this](const QModelIndex &index) { Q_EMIT fileDoubleClicked(index.data().toString()); });
}

MaybeFailure FileList::setFolder(const QString &folder, const std::optional<FilesOfFolder> &justRead)
{
    // A refused pattern was reported when it was set; in a new folder the
    // list just stays empty until the pattern changes.
    return take(folder, m_pattern, justRead).folderFailure;
}

MaybeFailure FileList::setPattern(const QString &pattern, const std::optional<FilesOfFolder> &justRead)
{
    const ReadOutcome outcome = take(m_folder, pattern, justRead);
    if (outcome.folderFailure)
        return outcome.folderFailure;
    if (outcome.patternRefused)
        return failureOf(FailureNumber::kPathNotFound);
    return std::nullopt;
}

MaybeFailure FileList::refresh()
{
    return setPattern(m_pattern, std::nullopt);
}

QStringList FileList::fileNames() const
{
    return m_names->stringList();
}

QModelIndex FileList::indexOf(const QString &name) const
{
    const qsizetype row = m_names->stringList().indexOf(name);
    return row < 0 ? QModelIndex() : m_names->index(int(row));
}

FileList::ReadOutcome FileList::take(const QString &folder, const QString &pattern,
                                     const std::optional<FilesOfFolder> &justRead)
{
    // What was listed is gone at once, shown or not: the list never shows
    // the files of a folder or pattern no longer in force.
    m_names->setStringList({});
    m_unread = false;
    ReadOutcome outcome;
    const QFileInfo place(folder);
    if (!place.exists() || !place.isDir()) {
        outcome.folderFailure = failureOf(FailureNumber::kPathNotFound);
        return outcome;
    }
    if (!QDir(folder).isReadable()) {
        outcome.folderFailure = failureOf(FailureNumber::kPermissionDenied);
        return outcome;
    }
    m_folder = QDir::cleanPath(place.absoluteFilePath());
    m_pattern = pattern;
    const std::optional<QStringList> wildcards = namePatterns(pattern);
    if (!wildcards) {
        outcome.patternRefused = true;
        return outcome;
    }
    m_wildcards = *wildcards;
    m_unread = true;
    if (isVisible())
        list(justRead);
    return outcome;
}

void FileList::list(const std::optional<FilesOfFolder> &justRead)
{
    m_unread = false;
    // Only the names of this one folder are ever matched, so no pattern can
    // take the list anywhere else.
    QStringList names;
    const bool taken = justRead && justRead->folder == m_folder;
    const QStringList files = taken ? justRead->files : readFolderNames(m_folder).files;
    for (const QString &name : files) {
        for (const QString &wildcard : std::as_const(m_wildcards)) {
            if (matchesWildcard(name, wildcard, m_nameCase)) {
                names.append(name);
                break;
            }
        }
    }
    sortByName(names);
    m_names->setStringList(names);
}

void FileList::listIfUnread()
{
    if (m_unread && isVisible())
        list();
}

void FileList::showEvent(QShowEvent *event)
{
    QListView::showEvent(event);
    // Read once the showing is done rather than here: whoever shows the list
    // often sets its pattern next, and that reads it anyway.
    if (m_unread)
        QMetaObject::invokeMethod(this, &FileList::listIfUnread, Qt::QueuedConnection);
}

} // namespace tracory
