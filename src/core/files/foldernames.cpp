// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/foldernames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace tracory {

namespace {

enum class EntryKind { File, Folder, Other };

#ifdef Q_OS_UNIX
// What a link or an entry of unknown kind leads to.
EntryKind kindByLookup(const QByteArray &path)
{
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        return EntryKind::Other;
    if (S_ISREG(info.st_mode))
        return EntryKind::File;
    if (S_ISDIR(info.st_mode))
        return EntryKind::Folder;
    return EntryKind::Other;
}

EntryKind kindOf(const struct dirent &entry, const QByteArray &folder)
{
    switch (entry.d_type) {
    case DT_REG: return EntryKind::File;
    case DT_DIR: return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN: return kindByLookup(folder + '/' + entry.d_name);
    default: return EntryKind::Other;
    }
}

// The toolkit's iterator builds a file record for every entry; reading the
// folder directly keeps a folder of many files to the cost of its names.
FolderNames readNames(const QString &folder)
{
    FolderNames names;
    const QByteArray path = QFile::encodeName(folder);
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return names;
    while (const struct dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue; // hidden, and "." and ".."
        switch (kindOf(*entry, path)) {
        case EntryKind::File: names.files.append(QFile::decodeName(entry->d_name)); break;
        case EntryKind::Folder: names.folders.append(QFile::decodeName(entry->d_name)); break;
        case EntryKind::Other: break;
        }
    }
    ::closedir(dir);
    return names;
}
#else
FolderNames readNames(const QString &folder)
{
    FolderNames names;
    QDirIterator entries(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        (info.isDir() ? names.folders : names.files).append(entries.fileName());
    }
    return names;
}
#endif

// The name's lower case, as QString::toLower gives it, at the end of keys;
// a name wholly in ASCII, as recordings are named, is lowered character by
// character without a string of its own.
void appendLowerCase(QString &keys, const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            keys.append(name.toLower());
            return;
        }
    }
    for (const QChar c : name)
        keys.append(c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c);
}

} // namespace

FolderNames readFolderNames(const QString &folder)
{
    return readNames(folder);
}

void sortByName(QStringList &names)
{
    // Every name's lower case goes into one buffer, and the sort moves small
    // rows that point into it: a long list then sorts in the cache rather
    // than across a heap of strings.
    struct Row
    {
        qsizetype keyAt;
        qsizetype keyLength;
        qsizetype name;
    };
    QString keys;
    std::vector<Row> rows;
    rows.reserve(std::size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qsizetype at = keys.size();
        appendLowerCase(keys, names[i]);
        rows.push_back({at, keys.size() - at, i});
    }
    const QChar *key = keys.constData();
    std::sort(rows.begin(), rows.end(), [key, &names](const Row &a, const Row &b) {
        const int byKey = QStringView(key + a.keyAt, a.keyLength).compare(QStringView(key + b.keyAt, b.keyLength));
        return byKey != 0 ? byKey < 0 : names[a.name].compare(names[b.name]) < 0;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const Row &row : rows)
        sorted.append(std::move(names[row.name]));
    names = std::move(sorted);
}

} // namespace tracory
