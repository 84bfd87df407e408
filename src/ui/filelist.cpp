#include "ui/filelist.h"

#include "core/files/namepattern.h"

#include <QDir>
#include <QFileInfo>

namespace tracory {

FileList::FileList(Qt::CaseSensitivity nameCase, QWidget *parent)
    : QListWidget(parent), m_nameCase(nameCase), m_folder(QDir::currentPath())
{
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { Q_EMIT fileClicked(item->text()); });
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { Q_EMIT fileDoubleClicked(item->text()); });
}

MaybeFailure FileList::setFolder(const QString &folder)
{
    // A refused pattern was reported when it was set; in a new folder the
    // list just stays empty until the pattern changes.
    return read(folder, m_pattern).folderFailure;
}

MaybeFailure FileList::setPattern(const QString &pattern)
{
    const ReadOutcome outcome = read(m_folder, pattern);
    if (outcome.folderFailure)
        return outcome.folderFailure;
    if (outcome.patternRefused)
        return failureOf(FailureNumber::kPathNotFound);
    return std::nullopt;
}

MaybeFailure FileList::refresh()
{
    return setPattern(m_pattern);
}

QStringList FileList::fileNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names.append(item(i)->text());
    return names;
}

FileList::ReadOutcome FileList::read(const QString &folder, const QString &pattern)
{
    clear();
    ReadOutcome outcome;
    const QFileInfo place(folder);
    const QDir dir(folder);
    if (!place.exists() || !place.isDir()) {
        outcome.folderFailure = failureOf(FailureNumber::kPathNotFound);
        return outcome;
    }
    if (!dir.isReadable()) {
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

    // Only the names of this one folder are ever matched, so no pattern can
    // take the list anywhere else.
    const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        for (const QString &wildcard : *wildcards) {
            if (matchesWildcard(name, wildcard, m_nameCase)) {
                addItem(name);
                break;
            }
        }
    }
    return outcome;
}

} // namespace tracory
