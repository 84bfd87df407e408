// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tracory {

// The names in one folder by kind, in no particular order: the files and the
// folders a file browser lists there. Hidden entries (a name that starts
// with a dot) and entries that are neither a file nor a folder (a device, a
// socket, a link that leads nowhere) are left out; a link counts as what it
// leads to. "." and ".." are not folders here.
struct FolderNames
{
    QStringList files;
    QStringList folders;
};

// The names of a folder's files as one reading found them: what a second
// list of the same folder can take instead of reading it again.
struct FilesOfFolder
{
    QString folder;
    QStringList files;
};

// One pass over the folder's entries, whose cost is that of reading their
// names: an entry is looked up on its own only when the folder does not say
// what it is (a link, or a file system that does not tell). A folder that
// cannot be read has no names.
FolderNames readFolderNames(const QString &folder);

// In the order of a folder listing sorted by name without regard to case
// (each name's lower case, compared code unit by code unit); names that
// differ only in case keep one fixed order between them.
void sortByName(QStringList &names);

} // namespace tracory
