// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "core/files/foldernames.h"

#include <QListWidget>

#include <optional>

namespace tracory {

// The folder list: the chosen folder with its parent folders above it and
// its subfolders below; a double-click moves into the folder clicked.
// pathChanged is emitted whenever the folder really changes, by the user or
// from code; a folder the user double-clicks that cannot be entered (gone
// since the list was read, or not readable) gives moveFailed instead.
//
// Only a list on the screen reads its folder: a hidden one moves and
// signals as a shown one does, and reads when it is next shown. The rows are
// all one height.
class FolderList : public QListWidget
{
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Moves to the folder; an empty path leaves the list where it is, a
    // folder that is not there or cannot be read fails and leaves it too.
    MaybeFailure setPath(const QString &path);
    // Reads the folder again.
    void refresh();
    // The files this list found in its folder when it last read it, until
    // the event loop next turns: within the handler that moved or showed
    // the list they are as fresh as a reading, and whoever lists the same
    // folder's files takes them instead of reading it a second time. Nothing
    // once the loop has turned, or when the list has read nothing (hidden).
    const std::optional<FilesOfFolder> &filesReadThisTurn() const { return m_filesReadThisTurn; }

Q_SIGNALS:
    void pathChanged(const QString &path);
    void moveFailed(const Failure &failure);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void list();

    QString m_path;
    // The folder in force has not been read yet.
    bool m_unread = true;
    std::optional<FilesOfFolder> m_filesReadThisTurn;
};

} // namespace tracory
