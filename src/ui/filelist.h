// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "core/files/foldernames.h"

#include <QListView>
#include <QStringList>

#include <optional>

class QStringListModel;

namespace tracory {

// The file list: the files of one folder whose names match its pattern,
// sorted by name. Setting the folder or the pattern reads the folder again,
// even when the value is the one already in force.
//
// Only a list on the screen reads: a hidden one takes the folder and the
// pattern, checks them, and reads when it is next shown, so that a hidden
// browser costs nothing however many files its folder holds. Reading costs
// the names and nothing more: no file is looked up one by one, and the rows
// are all one height, so the view lays out a long list at once.
class FileList : public QListView
{
    Q_OBJECT
public:
    // nameCase: how names are matched against the pattern (the platform's
    // file-name rule).
    explicit FileList(Qt::CaseSensitivity nameCase, QWidget *parent = nullptr);

    QString folder() const { return m_folder; }
    QString pattern() const { return m_pattern; }

    // A folder that is not there or cannot be read fails; the list is then
    // empty and keeps the folder it had.
    //
    // justRead, here and below: the files of a folder as another list read
    // them a moment ago, in the same handler; when they are of the folder
    // in force, a shown list matches those instead of reading it again.
    MaybeFailure setFolder(const QString &folder, const std::optional<FilesOfFolder> &justRead = std::nullopt);
    // A pattern that would reach outside the folder is kept but lists
    // nothing, and fails as a path that is not there; nothing outside the
    // folder is ever looked at.
    MaybeFailure setPattern(const QString &pattern, const std::optional<FilesOfFolder> &justRead = std::nullopt);
    // Reads the folder again with the pattern in force.
    MaybeFailure refresh();

    // The names listed, in their order; none before the list is first shown.
    QStringList fileNames() const;
    // The row of a listed name; invalid when it is not listed.
    QModelIndex indexOf(const QString &name) const;

Q_SIGNALS:
    void fileClicked(const QString &name);
    void fileDoubleClicked(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct ReadOutcome
    {
        MaybeFailure folderFailure;
        bool patternRefused = false;
    };
    ReadOutcome take(const QString &folder, const QString &pattern, const std::optional<FilesOfFolder> &justRead);
    // Lists the folder's files that match, from the names given when they
    // are of the folder in force, else from the folder read now.
    void list(const std::optional<FilesOfFolder> &justRead = std::nullopt);
    void listIfUnread();

    Qt::CaseSensitivity m_nameCase;
    QString m_folder;
    QString m_pattern = QStringLiteral("*.*");
    QStringList m_wildcards;
    // The folder and pattern in force have not been read yet.
    bool m_unread = true;
    QStringListModel *m_names = nullptr;
};

} // namespace tracory
