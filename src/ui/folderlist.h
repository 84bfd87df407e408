#pragma once

#include "core/failures/failure.h"

#include <QListWidget>

namespace tracory {

// The folder list: the chosen folder with its parent folders above it and
// its subfolders below; a double-click moves into the folder clicked.
// pathChanged is emitted whenever the folder really changes, by the user or
// from code; a folder the user double-clicks that cannot be entered (gone
// since the list was read, or not readable) gives moveFailed instead.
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

Q_SIGNALS:
    void pathChanged(const QString &path);
    void moveFailed(const Failure &failure);

private:
    QString m_path;
};

} // namespace tracory
